/*
 * Draws a small square of fixed pixel size at the handle's centre, tests the mouse against it, and
 * starts the drag that follows. Painting and hit testing both map the centre through the matrix of
 * the context they are given, so they must get the same matrix for the square seen to be the
 * square that reacts. The direction selects the cursor, the tooltip and the kind of drag
 * controller, while the hovered flag only changes the fill.
 */
#include "model/GraphicHandle.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <cmath>

#include "model/DragControllerFactory.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

constexpr int HandleHalf = 4;
// Must stay twice HandleHalf, or the square no longer lies evenly about the centre.
constexpr int HandleSide = 8;
// The skin's frame grey: at least 3:1 against white paper and against black, while the white
// fill carries the square on dark and busy pictures. The system's caption colours are near white
// in the GTK themes and left the handle invisible on light designs.
constexpr int HandleOutlineSlot = 7;

// Only the centre is mapped, never a size, which is why zooming moves a handle but does not make
// it grow. The result keeps its fraction; each caller rounds it in its own way.
CDoublePoint DevicePosition(const CGraphicBase& handle, const CDrawContext& context) {
    return ttm::CMatrix::TransformPoint(context.matrix, handle.GetCenter());
}

}  // namespace

CGraphicHandle::CGraphicHandle() {
    // Clears one bit and adds one, leaving the base's other default bits, such as the one by which
    // the mouse finds it, as they are.
    SetFlags((GetFlags() & ~GraphicSelectable) | GraphicDragHandle);
}

CGraphicHandle::~CGraphicHandle() = default;

tolv::P<CGraphicHandle> CGraphicHandle::NewInstance() {
    return tolv::newObject<CGraphicHandle>();
}

void CGraphicHandle::Paint(const CDrawContext& context) {
    if (!context.dc) return;
    const CDoublePoint p = DevicePosition(*this, context);
    context.dc->SetBrush((GetFlags() & GraphicHovered) ? *wxRED_BRUSH : *wxWHITE_BRUSH);
    context.dc->SetPen(wxPen(SkinColour(HandleOutlineSlot), 1, wxPENSTYLE_SOLID));
    // The half side is taken off before the fraction is cut: a centre mapped to 100.7 gives 96.7
    // and a left edge at 96. The brush and pen set above stay on the device context afterwards.
    context.dc->DrawRectangle(static_cast<int>(std::trunc(p.x - HandleHalf)),
                              static_cast<int>(std::trunc(p.y - HandleHalf)), HandleSide,
                              HandleSide);
}

int CGraphicHandle::GetCursor() const {
    return HandleCursor(m_direction);
}

wxString CGraphicHandle::GetHint() const {
    switch (m_direction) {
        case HandleTopLeft:
            return TranslateToWx("jek.CGraphicBase.ResizeTopLeft",
                                 "Resize proportional from top left");
        case HandleTop:
            return TranslateToWx("jek.CGraphicBase.ResizeTop", "Resize from top");
        case HandleTopRight:
            return TranslateToWx("jek.CGraphicBase.ResizeTopRight",
                                 "Resize proportional from top right");
        case HandleLeft:
            return TranslateToWx("jek.CGraphicBase.ResizeLeft", "Resize from left");
        case HandleRight:
            return TranslateToWx("jek.CGraphicBase.ResizeRight", "Resize from right");
        case HandleBottomLeft:
            return TranslateToWx("jek.CGraphicBase.ResizeBottomLeft",
                                 "Resize proportionally from bottom left");
        case HandleBottom:
            return TranslateToWx("jek.CGraphicBase.ResizeBottom", "Resize from bottom");
        case HandleBottomRight:
            return TranslateToWx("jek.CGraphicBase.ResizeBottomRight",
                                 "Resize proportional from bottom right");
        default:
            return wxString();
    }
}

bool CGraphicHandle::HitTest(std::int32_t x, std::int32_t y, const CDrawContext& context) {
    const CDoublePoint p = DevicePosition(*this, context);
    const double px = std::floor(p.x);
    const double py = std::floor(p.y);
    // For a centre mapped to 100.7 the box runs from 96 up to but not including 104, so x = 96
    // hits and x = 104 misses.
    const CDoubleRect box{px - HandleHalf, py - HandleHalf, HandleSide, HandleSide};
    return RectContains(box, x, y);
}

void CGraphicHandle::CreateDragController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                                          std::int32_t startY, const ttm::CMatrix& startTransform,
                                          tolv::P<CDragController>& controller) {
    IDragControllerFactory* factory = GetDragControllerFactory();
    // The controller is left as the caller passed it, so one who passes an empty pointer can tell
    // by it that no drag begins.
    if (!factory) return;
    if (m_direction == HandleCenter) {
        factory->NewMoveController(infos, startX, startY, startTransform, controller);
    } else {
        factory->NewResizeController(infos, startX, startY, startTransform, m_direction,
                                     controller);
    }
}

int HandleCursor(std::int32_t direction) {
    switch (direction) {
        // Opposite handles share a cursor because they pull along the same line, here the falling
        // diagonal.
        case HandleTopLeft:
        case HandleBottomRight:
            return wxCURSOR_SIZENWSE;
        case HandleTop:
        case HandleBottom:
            return wxCURSOR_SIZENS;
        case HandleTopRight:
        case HandleBottomLeft:
            return wxCURSOR_SIZENESW;
        case HandleLeft:
        case HandleRight:
            return wxCURSOR_SIZEWE;
        case HandleCenter:
            return wxCURSOR_HAND;
        default:
            // No stock cursor has this number, so a caller must test for it before making a cursor
            // from the result.
            return -1;
    }
}

}  // namespace jek
