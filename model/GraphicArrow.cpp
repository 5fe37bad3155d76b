#include "model/GraphicArrow.h"

#include <wx/gdicmn.h>

#include "model/TypedFind.h"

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

void CGraphicArrow::CopyFrom(const CGraphicBase& source) {
    CGraphicSegment::CopyFrom(source);
    if (const auto* other = queryObject<CGraphicArrow>(&source, true)) m_brush = other->m_brush;
}

GraphicType CGraphicArrow::GetType() const {
    return GraphicTypeArrow;
}

tolv::P<CGraphicArrow> CGraphicArrow::NewInstance() {
    return tolv::newObject<CGraphicArrow>();
}

}  // namespace jek
