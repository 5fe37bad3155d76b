/*
 * Draws a circle through the context's matrix and tests hits in the element's own coordinates. The
 * width alone stands for the diameter in both; the mapped height only helps to place the centre,
 * so a stretched element still shows a round shape.
 */
#include "model/GraphicCircle.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <cmath>

#include "model/DrawHelpers.h"
#include "model/GraphicShapePaint.h"
#include "model/TypedFind.h"

namespace jek {

CGraphicCircle::CGraphicCircle() : m_brush(*wxBLACK_BRUSH) {}

CGraphicCircle::CGraphicCircle(const wxPen& pen, const wxBrush& brush, const CDoublePoint& center,
                               double diameter)
    : CGraphicCircle() {
    SetSize({diameter, diameter});
    SetCenter(center);
    SetPen(pen);
    m_brush = brush;
}

CGraphicCircle::CGraphicCircle(const wxPen& pen, const wxBrush& brush, const CDoublePoint& center,
                               double diameter, double penWidthMm)
    : CGraphicCircle(pen, brush, center, diameter) {
    m_penWidthMm = penWidthMm;
}

CGraphicCircle::~CGraphicCircle() = default;

void CGraphicCircle::Paint(const CDrawContext& context) {
    // A context without a device, as a container's bookkeeping passes it, shows nothing.
    if (!context.dc) return;
    const CDoubleRect t = ShapeDeviceRect(*this, context);
    context.dc->SetPen(ScalePenWidth(m_penWidthMm, GetPen(), context));
    context.dc->SetBrush(m_brush);
    // Only the width decides the radius.
    const int r = static_cast<int>(t.width * 0.5);
    // Width 25 at x 10 gives r = 12 and left = 22 - 12 = 10, drawn 24 wide: the drawn diameter is
    // even.
    const int left = static_cast<int>(t.x + t.width * 0.5) - r;
    const int top = static_cast<int>(t.y + t.height * 0.5) - r;
    context.dc->DrawEllipse(left, top, 2 * r, 2 * r);
}

bool CGraphicCircle::HitTest(double x, double y) const {
    const CDoublePoint c = GetCenter();
    const double dx = c.x - x;
    const double dy = c.y - y;
    // With diameter 20, a point 9.9 from the centre gives about 9.95 and hits, while one 9.95 away
    // gives just over 10 and misses. At a diameter of 2 or less even the centre misses.
    return std::sqrt(dy * dy + dx * dx + 1) < GetSize().width * 0.5;
}

void CGraphicCircle::CopyFrom(const CGraphicBase& source) {
    CGraphicElement::CopyFrom(source);
    // Pen, brush and pen width come only from another circle; a source of another kind gives just
    // what CGraphicElement::CopyFrom takes.
    if (const auto* other = queryObject<CGraphicCircle>(&source, true)) {
        SetPen(other->GetPen());
        m_brush = other->m_brush;
        m_penWidthMm = other->m_penWidthMm;
    }
}

GraphicType CGraphicCircle::GetType() const {
    return GraphicTypeCircle;
}

tolv::P<CGraphicCircle> CGraphicCircle::NewInstance() {
    return tolv::newObject<CGraphicCircle>();
}

}  // namespace jek
