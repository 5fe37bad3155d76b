/*
 * Draws a sleeve as one rectangle with a spine in its middle. The spine's edges are worked out
 * from the width and the width fold at each call, so preview, outline, cut marks, hot spots and
 * fold area agree after a measure changes. None of this depends on m_folded.
 */
#include "formats/SheetItemFormatDVDCase.h"

#include <string>

#include "formats/ItemShapes.h"
#include "model/GraphicContainer.h"
#include "wxutil/WxString.h"

namespace jek {

CSheetItemFormatDVDCase::CSheetItemFormatDVDCase() {
    m_width = 273;
    m_height = 183;
    m_widthFold = 16;
}

tolv::P<CSheetItemFormatDVDCase> CSheetItemFormatDVDCase::Create() {
    return tolv::newObject<CSheetItemFormatDVDCase>();
}

ItemType CSheetItemFormatDVDCase::GetType() const {
    return ItemDVDCase;
}

const char* CSheetItemFormatDVDCase::LabelKeyClass() const {
    return "jek.CSheetItemFormatDVDCase";
}

bool CSheetItemFormatDVDCase::AddPreview(CGraphicContainer& container, int mode) const {
    AddRectangle(container, *wxBLACK_PEN, LightBrush(mode), 0, 0, m_width, m_height);
    // The spine goes over the full-size rectangle, so it has to be added second. The defaults put
    // it from (273 - 16) / 2 = 128.5 to 144.5.
    AddRectangle(container, *wxBLACK_PEN, DarkBrush(mode), SpineLeft(), 0, m_widthFold, m_height);
    AddOverlapFrame(container);
    return true;
}

bool CSheetItemFormatDVDCase::AddOutline(CGraphicContainer& container, int) const {
    AddRectangle(container, *wxBLACK_PEN, *wxTRANSPARENT_BRUSH, 0, 0, m_width, m_height);
    AddRectangle(container, DottedGreyPen(), *wxTRANSPARENT_BRUSH, SpineLeft(), 0, m_widthFold,
                 m_height);
    return true;
}

bool CSheetItemFormatDVDCase::AddCutMarks(CGraphicContainer& container) const {
    container.BeginUpdate();
    // Calling the base AddCutMarks instead would open a second update inside this one.
    AddBaseCutMarks(container);
    for (const double x : {SpineLeft(), SpineRight()}) {
        // Each end of a spine edge gets a line to both sides and one pointing out of the sleeve.
        AddCutMark(container, true, true, true, false, x, 0);
        AddCutMark(container, true, false, true, true, x, m_height);
    }
    container.EndUpdate();
    return true;
}

void CSheetItemFormatDVDCase::GetHotspotAreas(std::vector<CHotspotArea>& areas) const {
    CSheetItemFormat::GetHotspotAreas(areas);
    const std::string keyClass = LabelKeyClass();
    // Joins the class part and the key, as in "jek.CSheetItemFormatDVDCase.Fold" for the spine.
    // The class part comes from a virtual method, so a derived case gets its own texts for the
    // same areas.
    const auto label = [&](const char* key, const char* english) {
        return TranslateToWx(tolv::String((keyClass + key).c_str()), english);
    };
    const double h = m_height;
    areas.push_back({wxS("back"), label(".Back", "Back"), {0, 0, SpineLeft(), h}});
    areas.push_back({wxS("spine"), label(".Fold", "Spine"), {SpineLeft(), 0, m_widthFold, h}});
    areas.push_back(
        {wxS("front"), label(".Front", "Front"), {SpineRight(), 0, m_width - SpineRight(), h}});
}

CDoubleRect CSheetItemFormatDVDCase::GetFoldRect(int) const {
    return {SpineLeft(), 0, m_widthFold, m_height};
}

}  // namespace jek
