#include "model/GraphicShape.h"

#include <wx/gdicmn.h>

namespace jek {

CGraphicShape::CGraphicShape() : m_pen(*wxBLACK_PEN) {
    SetFlags(GetFlags() & ~(GraphicFoundByMouse | GraphicSelectable));
}

CGraphicShape::~CGraphicShape() = default;

CGraphicSegment::CGraphicSegment(double grow) : m_grow(grow) {}

CGraphicSegment::~CGraphicSegment() = default;

void CGraphicSegment::Transform(const ttm::CMatrix& matrix) {
    const CDoublePoint start = ttm::CMatrix::TransformPoint(matrix, {m_points.x1, m_points.y1});
    const CDoublePoint end = ttm::CMatrix::TransformPoint(matrix, {m_points.x2, m_points.y2});
    SetPoints(start.x, start.y, end.x, end.y);
}

void CGraphicSegment::SetPoints(double x1, double y1, double x2, double y2) {
    SetCenter({x1 + (x2 - x1) * 0.5, y1 + (y2 - y1) * 0.5});
    SetSize({x2 - x1 + m_grow, y2 - y1 + m_grow});
    m_points = {x1, y1, x2, y2};
    NotifyListeners();
}

}  // namespace jek
