/*
 * Builds sheet items by type, moves their measures to and from XML attributes, and turns those
 * measures into shapes and hot spots. The measures are plain fields read at each call, so a change
 * shows only in shapes built after it. A new item starts with its kind's defaults, FromXml
 * overwrites just what the node holds, and ToXml creates another default item to decide which
 * zeros must be written. The drawing methods here suit a rectangular, perhaps folded item; the
 * kinds override some of them and reuse the protected helpers.
 */
#include "formats/SheetItemFormat.h"

#include <wx/xml/xml.h>

#include <cmath>

#include "formats/ItemShapes.h"
#include "formats/LenientXml.h"
#include "formats/SheetItemFormatBluRayCase.h"
#include "formats/SheetItemFormatBooklet.h"
#include "formats/SheetItemFormatDVDCase.h"
#include "formats/SheetItemFormatDisc.h"
#include "formats/SheetItemFormatJewelCaseBack.h"
#include "formats/SheetItemFormatJewelCaseFront.h"
#include "formats/SheetItemFormatSlimCase.h"
#include "model/GraphicContainer.h"
#include "model/GraphicHotspot.h"
#include "model/GraphicLine.h"
#include "model/XmlHelpers.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

constexpr double CutMarkLength = 5;
constexpr double CutMarkLineWidthMm = 0.2;

void ReadLength(const wxXmlNode* node, const wxString& name, double& value) {
    // An unparsable number gives 0; an absent one keeps the value.
    GetXmlAttrDouble(node, name, value);
}

// A zero inner diameter on a disc, whose default is 41, is written as "0", since leaving it out
// would bring back 41 in a new disc; on a booklet, whose default is 0, nothing is written.
// Magnitudes below the tolerance count as zero here.
void WriteOptionalLength(wxXmlNode* node, const wxString& name, double value, double kindDefault) {
    if (!IsZeroLength(value)) {
        SetXmlAttrDouble(node, name, value);
    } else if (!IsZeroLength(kindDefault)) {
        SetXmlAttrDouble(node, name, 0);
    }
}

}  // namespace

bool IsZeroLength(double value) {
    return std::fabs(value) < FormatZeroTolerance;
}

// Each kind needs a case here for saving too: ToXml passes the item's own type to this method, so
// a kind without a case would throw there as well.
tolv::P<CSheetItemFormat> CSheetItemFormat::NewInstance(std::int32_t type) {
    switch (type) {
        case ItemDVDCase:
            return CSheetItemFormatDVDCase::Create();
        case ItemBooklet:
            return CSheetItemFormatBooklet::Create();
        case ItemSlimCase:
            return CSheetItemFormatSlimCase::Create();
        case ItemJewelCaseFront:
            return CSheetItemFormatJewelCaseFront::Create();
        case ItemJewelCaseBack:
            return CSheetItemFormatJewelCaseBack::Create();
        case ItemDisc:
            return CSheetItemFormatDisc::Create();
        case ItemBluRayCase:
            return CSheetItemFormatBluRayCase::Create();
        default:
            throw wxutil::CWXError(wxS("CSheetItemFormat.NewInstance unknwown type"));
    }
}

bool CSheetItemFormat::AddBackgroundFill(CGraphicContainer& container, int) const {
    const double o = m_backgroundOverlap;
    // The transparent pen keeps a border from adding to the white area. A width of 110 with an
    // overlap of 3 gives a rectangle from x = -3 that is 116 wide.
    AddRectangle(container, *wxTRANSPARENT_PEN, *wxWHITE_BRUSH, -o, -o, m_width + 2 * o,
                 m_height + 2 * o);
    return true;
}

bool CSheetItemFormat::AddOutline(CGraphicContainer&, int) const {
    return false;
}

// The update bracket is opened here and not in AddBaseCutMarks, so that an override can put the
// base marks and its own into a single update.
bool CSheetItemFormat::AddCutMarks(CGraphicContainer& container) const {
    container.BeginUpdate();
    AddBaseCutMarks(container);
    container.EndUpdate();
    return true;
}

void CSheetItemFormat::AddBaseCutMarks(CGraphicContainer& container) const {
    const double w = m_width;
    const double h = m_height;
    // Corner marks run inwards along the edges: at (0, 0) one line comes from (5, 0) and one from
    // (0, 5). The marks at half height reach 5 mm up and down along the left and right edges.
    AddCutMark(container, false, false, true, true, 0, 0);
    AddCutMark(container, true, false, false, true, w, 0);
    AddCutMark(container, true, true, false, false, w, h);
    AddCutMark(container, false, true, true, false, 0, h);
    AddCutMark(container, false, true, false, true, 0, h / 2);
    AddCutMark(container, false, true, false, true, w, h / 2);
    if (m_folded) {
        // Unlike the corner marks, these also have a line outside the item, above the top edge and
        // below the bottom one.
        AddCutMark(container, true, true, true, false, w / 2, 0);
        AddCutMark(container, true, false, true, true, w / 2, h);
    }
}

void CSheetItemFormat::GetHotspotAreas(std::vector<CHotspotArea>& areas) const {
    const double o = m_backgroundOverlap;
    const double w = m_width;
    const double h = m_height;
    const double wf = m_widthFold;
    // The background comes first, so that AddHotspots puts the smaller areas that follow on top of
    // it.
    areas.push_back({wxS("background"),
                     TranslateToWx("jek.CSheetItemFormat.Background", "Background"),
                     {-o, -o, w + 2 * o, h + 2 * o}});
    // The halves meet at the fold and together cover the background area: with a width of 220, a
    // width fold of 110 and an overlap of 3, the back runs from x = -3 to 110 and the front from
    // 110 to 223.
    if (m_folded) {
        areas.push_back({wxS("back"),
                         TranslateToWx("jek.CSheetItemFormat.Back", "Back"),
                         {-o, -o, wf + o, h + 2 * o}});
        areas.push_back({wxS("front"),
                         TranslateToWx("jek.CSheetItemFormat.Front", "Front"),
                         {wf, -o, w + o - wf, h + 2 * o}});
    }
}

// The areas come from a virtual call, so a kind changes its hot spots by overriding
// GetHotspotAreas alone.
bool CSheetItemFormat::AddHotspots(CGraphicContainer& controls) const {
    std::vector<CHotspotArea> areas;
    GetHotspotAreas(areas);
    controls.BeginUpdate();
    for (const CHotspotArea& area : areas) {
        const CDoubleRect& r = area.rect;
        // AddHotspot takes the right and bottom edges, not a size, hence the sums.
        AddHotspot(controls, area.label, r.x, r.y, r.x + r.width, r.y + r.height, area.name);
    }
    controls.SetContentBox(GetHotspotBox());
    controls.EndUpdate();
    return true;
}

void CSheetItemFormat::AddHotspot(CGraphicContainer& controls, const wxString& label, double left,
                                  double top, double right, double bottom, const wxString& name) {
    const tolv::P<CGraphicHotspot> spot =
        tolv::newObject<CGraphicHotspot>(left, top, right - left, bottom - top);
    spot->SetName(name);
    if (!name.empty()) spot->SetTag(name);
    spot->SetLabelText(label);
    controls.Add(spot);
}

CDoubleRect CSheetItemFormat::GetHotspotBox() const {
    const double o = m_backgroundOverlap;
    return {-o, -o, m_width + 2 * o, m_height + 2 * o};
}

bool CSheetItemFormat::AddBoundingRect(CGraphicContainer& container) const {
    const double o = m_backgroundOverlap;
    AddRectangle(container, *wxTRANSPARENT_PEN, *wxTRANSPARENT_BRUSH, -o, -o, m_width + 2 * o,
                 m_height + 2 * o);
    return true;
}

// Looks at the width fold and not at m_folded. The result is a count, not a yes or no: a kind with
// two folds returns 2.
int CSheetItemFormat::HasFold() const {
    return IsZeroLength(m_widthFold) ? 0 : 1;
}

CDoubleRect CSheetItemFormat::GetFoldRect(int) const {
    return {0, 0, m_widthFold, m_height};
}

wxString CSheetItemFormat::GetDisplayName() const {
    wxString name = ItemTypeToStr(GetType());
    if (m_folded) name += wxS(",") + TranslateToWx("jek.CSheetFormat.Folded", "Folded");
    return name;
}

// Works on top of the values the item already has. As ToXml leaves out a false "folded" and some
// zeros, an item is sure to read back as written only when it starts from its kind's defaults, as
// one from NewInstance does.
void CSheetItemFormat::FromXml(const wxXmlNode* node) {
    ReadLength(node, wxS("top-distance"), m_topDistance);
    ReadLength(node, wxS("left-distance"), m_leftDistance);
    ReadLength(node, wxS("inner-diameter"), m_innerDiameter);
    ReadLength(node, wxS("width"), m_width);
    ReadLength(node, wxS("height"), m_height);
    ReadLength(node, wxS("width-fold"), m_widthFold);
    ReadLength(node, wxS("background-overlap"), m_backgroundOverlap);
    GetXmlAttrBoolNoCase(node, wxS("folded"), m_folded);
}

// Expects a node without these attributes: leaving out a zero measure or a false "folded" does not
// remove an old attribute, which a later read would then take up.
void CSheetItemFormat::ToXml(wxXmlNode* node) const {
    SetXmlAttrDouble(node, wxS("top-distance"), m_topDistance);
    SetXmlAttrDouble(node, wxS("left-distance"), m_leftDistance);
    SetXmlAttrDouble(node, wxS("width"), m_width);
    SetXmlAttrDouble(node, wxS("height"), m_height);
    // A zero measure is left out, as readers take an absent one for the kind's default; where
    // that default is not zero, "0" is written so that the item reads back as it was.
    const tolv::P<CSheetItemFormat> defaults = NewInstance(GetType());
    WriteOptionalLength(node, wxS("inner-diameter"), m_innerDiameter, defaults->m_innerDiameter);
    WriteOptionalLength(node, wxS("width-fold"), m_widthFold, defaults->m_widthFold);
    if (m_folded) {
        // wxXmlNode::AddAttribute appends without looking for the same name, so an old value is
        // deleted first.
        node->DeleteAttribute(wxS("folded"));
        node->AddAttribute(wxS("folded"), wxS("true"));
    }
    SetXmlAttrDouble(node, wxS("background-overlap"), m_backgroundOverlap);
}

// The kind itself is not copied. A new measure has to be added here as well as in FromXml and
// ToXml.
void CSheetItemFormat::CopyMeasuresFrom(const CSheetItemFormat& other) {
    m_topDistance = other.m_topDistance;
    m_leftDistance = other.m_leftDistance;
    m_innerDiameter = other.m_innerDiameter;
    m_width = other.m_width;
    m_height = other.m_height;
    m_widthFold = other.m_widthFold;
    m_backgroundOverlap = other.m_backgroundOverlap;
    m_folded = other.m_folded;
}

// The flags name the side a line starts from, not the way it points: left draws from (x - 5, y) to
// (x, y).
void CSheetItemFormat::AddCutMark(CGraphicContainer& container, bool left, bool up, bool right,
                                  bool down, double x, double y) {
    const wxPen pen(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID);
    const auto add = [&](double fromX, double fromY) {
        container.Add(tolv::newObject<CGraphicLine>(pen, fromX, fromY, x, y, CutMarkLineWidthMm));
    };
    if (left) add(x - CutMarkLength, y);
    if (up) add(x, y - CutMarkLength);
    if (right) add(x + CutMarkLength, y);
    if (down) add(x, y + CutMarkLength);
}

void CSheetItemFormat::AddOverlapFrame(CGraphicContainer& container) const {
    const double o = m_backgroundOverlap;
    // Without an overlap the dotted frame would lie exactly on the item's own edge.
    if (IsZeroLength(o)) return;
    AddRectangle(container, DottedGreyPen(), *wxTRANSPARENT_BRUSH, -o, -o, m_width + 2 * o,
                 m_height + 2 * o);
}

void CSheetItemFormat::AddFoldablePreview(CGraphicContainer& container,
                                          const wxBrush& brush) const {
    // The filled area is added before the fold line, which it would otherwise cover.
    AddRectangle(container, *wxBLACK_PEN, brush, 0, 0, m_width, m_height);
    if (m_folded) AddFoldLine(container, m_widthFold, m_height);
    AddOverlapFrame(container);
}

void CSheetItemFormat::AddFoldableOutline(CGraphicContainer& container) const {
    AddRectangle(container, *wxBLACK_PEN, *wxTRANSPARENT_BRUSH, 0, 0, m_width, m_height);
    if (m_folded) AddFoldLine(container, m_widthFold, m_height);
}

}  // namespace jek
