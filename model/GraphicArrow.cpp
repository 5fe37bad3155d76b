#include "model/GraphicArrow.h"

#include <wx/gdicmn.h>

namespace jek {

CGraphicArrow::CGraphicArrow() : CGraphicSegment(0), m_brush(*wxBLACK_BRUSH) {}

CGraphicArrow::CGraphicArrow(const wxPen& pen, const wxBrush& brush, double x1, double y1,
                             double x2, double y2)
    : CGraphicArrow() {
    SetPoints(x1, y1, x2, y2);
    SetPen(pen);
    m_brush = brush;
}

CGraphicArrow::~CGraphicArrow() = default;

GraphicType CGraphicArrow::GetType() const {
    return GraphicTypeArrow;
}

tolv::P<CGraphicArrow> CGraphicArrow::NewInstance() {
    return tolv::newObject<CGraphicArrow>();
}

}  // namespace jek
