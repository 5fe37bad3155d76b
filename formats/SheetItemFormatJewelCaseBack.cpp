/*
 * Draws a back insert with a fold strip of the same width, m_widthFold, along both its left and
 * right edges. The right strip is always measured back from the width, so changing either measure
 * keeps the two alike. Unlike the foldable kinds, it shows its folds whatever m_folded says.
 */
#include "formats/SheetItemFormatJewelCaseBack.h"

#include "formats/ItemShapes.h"
#include "model/GraphicContainer.h"
#include "wxutil/WxString.h"

namespace jek {

CSheetItemFormatJewelCaseBack::CSheetItemFormatJewelCaseBack() {
    m_width = 151;
    m_height = 118;
    m_widthFold = 6;
}

tolv::P<CSheetItemFormatJewelCaseBack> CSheetItemFormatJewelCaseBack::Create() {
    return tolv::newObject<CSheetItemFormatJewelCaseBack>();
}

ItemType CSheetItemFormatJewelCaseBack::GetType() const {
    return ItemJewelCaseBack;
}

bool CSheetItemFormatJewelCaseBack::AddPreview(CGraphicContainer& container, int mode) const {
    AddRectangle(container, *wxBLACK_PEN, LightBrush(mode), 0, 0, m_width, m_height);
    // The fold lines follow the filled rectangle, which would cover them if it came later.
    AddFoldLine(container, m_widthFold, m_height);
    AddFoldLine(container, m_width - m_widthFold, m_height);
    AddOverlapFrame(container);
    return true;
}

// Adds just the two fold lines and no frame around the item.
bool CSheetItemFormatJewelCaseBack::AddOutline(CGraphicContainer& container, int) const {
    const double f = m_widthFold;
    AddLine(container, DottedGreyPen(), f, 0, f, m_height);
    AddLine(container, DottedGreyPen(), m_width - f, 0, m_width - f, m_height);
    return true;
}

bool CSheetItemFormatJewelCaseBack::AddCutMarks(CGraphicContainer& container) const {
    container.BeginUpdate();
    AddBaseCutMarks(container);
    // With the defaults the folds lie at x = 6 and 151 - 6 = 145; both ends of each get a mark
    // with one line pointing out of the item.
    for (const double x : {m_widthFold, m_width - m_widthFold}) {
        AddCutMark(container, true, true, true, false, x, 0);
        AddCutMark(container, true, false, true, true, x, m_height);
    }
    container.EndUpdate();
    return true;
}

void CSheetItemFormatJewelCaseBack::GetHotspotAreas(std::vector<CHotspotArea>& areas) const {
    CSheetItemFormat::GetHotspotAreas(areas);
    const double w = m_width;
    const double h = m_height;
    const double f = m_widthFold;
    // The three areas lie side by side without the overlap: by default 0 to 6, 6 to 145 and 145 to
    // 151.
    areas.push_back({wxS("fold-left"),
                     TranslateToWx("jek.CSheetItemFormatDVDCase.LeftFold", "Left Fold"),
                     {0, 0, f, h}});
    areas.push_back({wxS("body"),
                     TranslateToWx("jek.CSheetItemFormatDVDCase.Body", "Body"),
                     {f, 0, w - 2 * f, h}});
    areas.push_back({wxS("fold-right"),
                     TranslateToWx("jek.CSheetItemFormatDVDCase.RightFold", "Right Fold"),
                     {w - f, 0, f, h}});
}

// The count must match GetFoldRect, which tells the indices 0 and 1 apart.
int CSheetItemFormatJewelCaseBack::HasFold() const {
    return IsZeroLength(m_widthFold) ? 0 : 2;
}

// Index 1 is the right strip; any other index gives the left one.
CDoubleRect CSheetItemFormatJewelCaseBack::GetFoldRect(int index) const {
    if (index == 1) return {m_width - m_widthFold, 0, m_widthFold, m_height};
    return {0, 0, m_widthFold, m_height};
}

}  // namespace jek
