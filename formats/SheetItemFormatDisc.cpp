/*
 * Draws a disc label as concentric circles where the base class uses rectangles. The overlap is
 * added to a diameter, so an edge moves by half of it, while the base class grows a rectangle by
 * the whole overlap on every side. The hot spots are not overridden and stay rectangular.
 */
#include "formats/SheetItemFormatDisc.h"

#include "formats/ItemShapes.h"
#include "model/GraphicContainer.h"

namespace jek {

namespace {

constexpr double HoleDiameter = 15;
constexpr double CutLineWidthMm = 0.2;

}  // namespace

CSheetItemFormatDisc::CSheetItemFormatDisc() {
    m_width = 117;
    m_height = 117;
    m_innerDiameter = 41;
}

tolv::P<CSheetItemFormatDisc> CSheetItemFormatDisc::Create() {
    return tolv::newObject<CSheetItemFormatDisc>();
}

ItemType CSheetItemFormatDisc::GetType() const {
    return ItemDisc;
}

bool CSheetItemFormatDisc::AddPreview(CGraphicContainer& container, int mode) const {
    if (IsZeroLength(m_width) || IsZeroLength(m_innerDiameter)) return false;
    const double c = m_width / 2;
    const wxBrush outer = mode == 1 ? *wxWHITE_BRUSH : wxBrush(wxColour(170, 170, 170));
    const wxBrush inner =
        mode == 1 ? wxBrush(wxColour(230, 230, 230)) : wxBrush(wxColour(200, 200, 200));
    // The filled circles are stacked from large to small, as each covers the middle of the one
    // before.
    AddCircle(container, *wxBLACK_PEN, outer, c, c, m_width);
    AddCircle(container, *wxBLACK_PEN, inner, c, c, m_innerDiameter);
    AddCircle(container, *wxBLACK_PEN, *wxWHITE_BRUSH, c, c, HoleDiameter);
    const double o = m_backgroundOverlap;
    if (!IsZeroLength(o)) {
        // With the default measures and an overlap of 3, the dotted circles are 117 + 3 = 120 and
        // 41 - 3 + 1 = 39 across.
        AddCircle(container, DottedGreyPen(), *wxTRANSPARENT_BRUSH, c, m_height / 2, m_width + o);
        AddCircle(container, DottedGreyPen(), *wxTRANSPARENT_BRUSH, c, m_height / 2,
                  m_innerDiameter - o + 1);
    }
    return true;
}

bool CSheetItemFormatDisc::AddOutline(CGraphicContainer& container, int) const {
    if (IsZeroLength(m_width) || IsZeroLength(m_innerDiameter)) return false;
    const double c = m_width / 2;
    for (const double diameter : {m_width, m_innerDiameter, HoleDiameter}) {
        AddCircle(container, *wxBLACK_PEN, *wxTRANSPARENT_BRUSH, c, c, diameter);
    }
    return true;
}

bool CSheetItemFormatDisc::AddBackgroundFill(CGraphicContainer& container, int) const {
    if (IsZeroLength(m_width) || IsZeroLength(m_height)) return false;
    const double c = m_width / 2;
    const double o = m_backgroundOverlap;
    // The black circle added later masks the centre of this white one: with the default measures
    // and an overlap of 3, white is 120 across and black 38.
    AddCircle(container, *wxWHITE_PEN, *wxWHITE_BRUSH, c, c, m_width + o);
    // An overlap that reaches the centre's diameter leaves no hole to keep free.
    const double hole = m_innerDiameter - o;
    // This test also rejects a negative diameter, which IsZeroLength would let through: 41 with an
    // overlap of 45 gives -4.
    if (hole >= FormatZeroTolerance) {
        AddCircle(container, *wxBLACK_PEN, *wxBLACK_BRUSH, c, c, hole);
    }
    return true;
}

bool CSheetItemFormatDisc::AddCutMarks(CGraphicContainer& container) const {
    const double c = m_width / 2;
    container.BeginUpdate();
    AddCircle(container, DottedGreyPen(), *wxTRANSPARENT_BRUSH, c, c, m_width, CutLineWidthMm);
    AddCircle(container, DottedGreyPen(), *wxTRANSPARENT_BRUSH, c, c, m_innerDiameter,
              CutLineWidthMm);
    container.EndUpdate();
    return true;
}

// Smaller than the hot spot box: at the default width an overlap of 3 makes this circle 120 across
// and the box 123.
bool CSheetItemFormatDisc::AddBoundingRect(CGraphicContainer& container) const {
    AddCircle(container, *wxTRANSPARENT_PEN, *wxTRANSPARENT_BRUSH, m_width / 2, m_height / 2,
              m_width + m_backgroundOverlap);
    return true;
}

}  // namespace jek
