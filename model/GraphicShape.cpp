/*
 * Gives the program's own shapes their pen and keeps the end points of a segment in step with its
 * centre and size. SetPoints is the way in for Transform and CopyFrom; FromXml works the other
 * way, from centre and size to points.
 */
#include "model/GraphicShape.h"

#include <wx/gdicmn.h>

#include "model/TypedFind.h"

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

void CGraphicSegment::CopyFrom(const CGraphicBase& source) {
    CGraphicElement::CopyFrom(source);
    const auto* other = queryObject<CGraphicSegment>(&source, true);
    // Other kinds of segment pass the query too, so the types are compared: a line takes no end
    // points from an arrow.
    if (!other || other->GetType() != GetType()) return;
    SetPen(other->GetPen());
    SetPoints(other->m_points.x1, other->m_points.y1, other->m_points.x2, other->m_points.y2);
}

void CGraphicSegment::FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                              CZipCatalogue* catalogue) {
    CGraphicElement::FromXml(node, stream, catalogue);
    // The inverse of SetPoints: the centre lies midway, the size reaches `grow` past the end.
    const CDoublePoint center = GetCenter();
    const CDoubleSize size = GetSize();
    // With centre 20, width 12 and a growth of 2 the half width is 5, which gives 15 and 25, the
    // points SetPoints started from.
    const double halfWidth = (size.width - m_grow) * 0.5;
    const double halfHeight = (size.height - m_grow) * 0.5;
    m_points = {center.x - halfWidth, center.y - halfHeight, center.x + halfWidth,
                center.y + halfHeight};
}

void CGraphicSegment::SetPoints(double x1, double y1, double x2, double y2) {
    SetCenter({x1 + (x2 - x1) * 0.5, y1 + (y2 - y1) * 0.5});
    SetSize({x2 - x1 + m_grow, y2 - y1 + m_grow});
    m_points = {x1, y1, x2, y2};
    // Told last, so that listeners find centre, size and end points already agreeing.
    NotifyListeners();
}

}  // namespace jek
