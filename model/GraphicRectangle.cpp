/*
 * Paints a filled, outlined rectangle. The geometry is held as centre and size in the element
 * base, so the constructors turn their corner into that form, and painting turns it back into a
 * pixel rectangle through ShapePixelRect, which ignores the rotation.
 */
#include "model/GraphicRectangle.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "model/DrawHelpers.h"
#include "model/GraphicShapePaint.h"
#include "model/TypedFind.h"

namespace jek {

CGraphicRectangle::CGraphicRectangle() : m_brush(*wxBLACK_BRUSH) {}

CGraphicRectangle::CGraphicRectangle(const wxPen& pen, const wxBrush& brush, double left,
                                     double top, double width, double height)
    : CGraphicRectangle() {
    SetSize({width, height});
    // The centre lies half the size from the corner: left 10 and width 40 give 30.
    SetCenter({left + width * 0.5, top + height * 0.5});
    SetPen(pen);
    m_brush = brush;
}

CGraphicRectangle::CGraphicRectangle(const wxPen& pen, const wxBrush& brush,
                                     const CDoublePoint& topLeft, const CDoubleSize& size)
    : CGraphicRectangle() {
    SetSize(size);
    SetTopLeft(topLeft);
    SetPen(pen);
    m_brush = brush;
}

CGraphicRectangle::~CGraphicRectangle() = default;

void CGraphicRectangle::Paint(const CDrawContext& context) {
    // A context without a device, as a container's bookkeeping passes it, shows nothing.
    if (!context.dc) return;
    context.dc->SetPen(ScalePixelPen(GetPen(), context));
    context.dc->SetBrush(m_brush);
    context.dc->DrawRectangle(ShapePixelRect(*this, context));
}

void CGraphicRectangle::CopyFrom(const CGraphicBase& source) {
    CGraphicElement::CopyFrom(source);
    if (const auto* other = queryObject<CGraphicRectangle>(&source, true)) {
        // CGraphicShape has no CopyFrom of its own, so the pen must be taken here along with the
        // brush. A source of another kind leaves both as they were.
        SetPen(other->GetPen());
        m_brush = other->m_brush;
    }
}

GraphicType CGraphicRectangle::GetType() const {
    return GraphicTypeRectangle;
}

tolv::P<CGraphicRectangle> CGraphicRectangle::NewInstance() {
    return tolv::newObject<CGraphicRectangle>();
}

}  // namespace jek
