#include "model/GraphicArrow.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <algorithm>
#include <cmath>

#include "model/DrawHelpers.h"
#include "model/GraphicShapePaint.h"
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

void CGraphicArrow::Paint(const CDrawContext& context) {
    // A context without a device, as a container's bookkeeping passes it, shows nothing.
    if (!context.dc) return;
    const CDeviceSegment segment = MapSegment(GetPoints(), context.matrix);
    const CDoublePoint p1{std::floor(segment.start.x), std::floor(segment.start.y)};
    const CDoublePoint p2{std::floor(segment.end.x), std::floor(segment.end.y)};
    wxDC& dc = *context.dc;
    const wxPen pen = ScalePixelPen(GetPen(), context);
    dc.SetPen(pen);
    dc.SetBrush(m_brush);
    // Back along the shaft; the 1 under the root keeps a zero-length arrow from dividing by 0,
    // its head then collapsing onto the end point.
    const double dx = p1.x - p2.x;
    const double dy = p1.y - p2.y;
    const double length = std::sqrt(dx * dx + dy * dy + 1);
    const CDoublePoint u{dx / length, dy / length};
    const CDoublePoint across{-u.y, u.x};
    dc.DrawLine(Truncate(p1), Truncate(p2));
    // The head is 8 by 10 of the editor's pixels, on paper as on screen at 100 %. Its outline
    // adds half the pen all round; a pen widened for paper would make the head larger than the
    // editor shows it, so the head gives back what the pen grew by.
    const double scale = ScreenPixelScale(context);
    const double grown = (pen.GetWidth() - std::max(GetPen().GetWidth(), 1)) / 2.0;
    const double headLength = 8 * scale - grown;
    const double half = 5 * scale - grown;
    const CDoublePoint base{p2.x + headLength * u.x, p2.y + headLength * u.y};
    const wxPoint head[3] = {Truncate(p2),
                             Truncate({base.x - half * across.x, base.y - half * across.y}),
                             Truncate({base.x + half * across.x, base.y + half * across.y})};
    dc.DrawPolygon(3, head, 0, 0, wxODDEVEN_RULE);
}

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

tolv::P<CGraphicArrow> CGraphicArrow::NewInstance(const CDoublePoint& first,
                                                  const CDoublePoint& second, const wxPen& pen,
                                                  const wxBrush& brush) {
    return tolv::newObject<CGraphicArrow>(pen, brush, first.x, first.y, second.x, second.y);
}

}  // namespace jek
