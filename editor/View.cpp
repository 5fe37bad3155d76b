/*
 * Shows a document with optional layers in a window, maps between window and document coordinates,
 * and turns mouse, scroll and timer events into state changes and repaints. The visible area, view
 * rectangle and zoom factor feed UpdateTransform, which builds the matrix; hit tests, scroll bars
 * and visibility checks read positions back through it. A change to those inputs therefore reaches
 * them only after UpdateTransform, and UpdateScrollBars has to follow that. Mouse events look up
 * the graphic under the pointer with HitTest and hand it to hooks that do nothing here.
 */
#include "editor/View.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

#include "editor/ViewFont.h"
#include "editor/ViewGeometry.h"
#include "foundation/core/Exception.h"
#include "model/Enumerations.h"
#include "model/GraphicControl.h"
#include "model/GraphicElement.h"
#include "model/TypedFind.h"
#include "model/ValueText.h"
#include "wxutil/SkinServices.h"

namespace jek {

namespace {}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CView, wxWindow);

// First half of two-step creation: the timer, the notify hub and the scroll bars stay null until
// Create has run Init.
CView::CView() {
    BindEvents();
}

CView::CView(wxWindow* parent, wxWindowID id, const wxSize& size) {
    BindEvents();
    Create(parent, id, wxDefaultPosition, size);
}

// Bind works on the event handler object, so this can run before the native window exists. Left
// and right buttons share their handlers, which have to ask the event when the difference matters.
void CView::BindEvents() {
    Bind(wxEVT_PAINT, &CView::OnPaint, this);
    Bind(wxEVT_MOTION, &CView::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CView::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CView::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &CView::OnMouseUp, this);
    Bind(wxEVT_RIGHT_UP, &CView::OnMouseUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CView::OnMouseDoubleClick, this);
    Bind(wxEVT_LEAVE_WINDOW, &CView::OnMouseLeave, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CView::OnEraseBackground, this);
    // Bound by id: only a timer made with BlinkTimerId, as in Init, reaches OnTimer.
    Bind(wxEVT_TIMER, &CView::OnTimer, this, BlinkTimerId);
    // Every kind of scroll bar event.
    for (const auto type :
         {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
          wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
          wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED}) {
        Bind(type, &CView::OnScroll, this);
    }
    Bind(wxEVT_SIZE, &CView::OnSize, this);
}

bool CView::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size) {
    // wxWANTS_CHARS lets the window receive keys such as Tab and Enter that wx would otherwise use
    // for dialog navigation. On failure Init is not run.
    if (!wxWindow::Create(parent, id, position, size, wxWANTS_CHARS, wxS("panel"))) return false;
    Init();
    return true;
}

// The bars are child windows, which wx destroys with their parent, so plain pointers are enough.
// They must exist before LayoutScrollBars, which uses them unchecked, and they start hidden and
// disabled until UpdateScrollBars decides.
void CView::Init() {
    m_notifyHub = CNotifyEventHub::NewInstance();
    m_blinkTimer = std::make_unique<wxTimer>(this, BlinkTimerId);
    m_verticalBar = new wxScrollBar(this, VerticalScrollBarId, wxDefaultPosition, wxDefaultSize,
                                    wxSB_VERTICAL, wxDefaultValidator, wxS("scrollBar"));
    m_verticalBar->Hide();
    m_verticalBar->Disable();
    m_horizontalBar = new wxScrollBar(this, HorizontalScrollBarId, wxDefaultPosition, wxDefaultSize,
                                      wxSB_HORIZONTAL, wxDefaultValidator, wxS("scrollBar"));
    m_horizontalBar->Hide();
    m_horizontalBar->Disable();
    LayoutScrollBars();
    // The view paints every pixel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

CView::~CView() {
    // The timer is null when Create never got as far as Init.
    if (m_blinkTimer) m_blinkTimer->Stop();
}

void CView::SetDocument(const tolv::P<CGraphicDocument>& document) {
    m_document = document;
    // With the area zeroed, GetVisibleArea falls back to the content box of the new document, so
    // the place shown in the former one is not carried over.
    m_contentRect = CDoubleRect();
    m_visibleArea = CDoubleRect();
    Refresh(false);
}

void CView::SetDocumentMask(const tolv::P<CGraphicDocumentMask>& mask) {
    m_documentMask = mask;
    Refresh(false);
}

CDoubleRect CView::GetContentRect() const {
    return m_contentRect;
}

CDoubleRect CView::GetCanvasRect() const {
    const wxSize client = GetClientSize();
    if (m_rulers) {
        // The rulers take a strip at the left and the top. The size shrinks by as much as the
        // origin moves, so the right and bottom edges stay those of the client area.
        return {double(RulerSize), double(RulerSize), double(client.x - RulerSize),
                double(client.y - RulerSize)};
    }
    return {0, 0, double(client.x), double(client.y)};
}

// Only the size changes, because the bars sit at the right and bottom edges. The null checks
// matter before Init.
CDoubleRect CView::GetCanvasWithoutScrollBars() const {
    CDoubleRect canvas = GetCanvasRect();
    if (m_verticalBar && m_verticalBar->IsShown()) canvas.width -= m_verticalBar->GetSize().x;
    if (m_horizontalBar && m_horizontalBar->IsShown()) {
        canvas.height -= m_horizontalBar->GetSize().y;
    }
    return canvas;
}

// An explicit rectangle wins only when both its sides are non-zero, so setting one with a zero
// side returns to the computed one. With a canvas of 800 by 600 at (0, 0) and margins of 10 left
// and right and 20 top and bottom, the result is 780 by 560 at (10, 20).
CDoubleRect CView::GetViewRect() const {
    if (m_explicitViewRect.width != 0 && m_explicitViewRect.height != 0) return m_explicitViewRect;
    const CDoubleRect canvas = GetCanvasWithoutScrollBars();
    return {canvas.x + m_marginLeft, canvas.y + m_marginTop,
            canvas.width - m_marginRight - m_marginLeft,
            canvas.height - m_marginTop - m_marginBottom};
}

void CView::SetViewRect(const CDoubleRect& rect) {
    // Only stored: the matrix keeps the old rectangle until the next UpdateTransform. The same
    // holds for SetMargins.
    m_explicitViewRect = rect;
}

bool CView::IsOverlayMode() const {
    return m_overlayMode;
}

void CView::SetOverlayMode(bool overlay) {
    m_overlayMode = overlay;
    Refresh(false);
}

void CView::ClearDocument() {
    m_document = nullptr;
    m_documentMask = nullptr;
    m_layers.clear();
    Refresh(false);
}

void CView::SetVisibleArea(double x, double y, double width, double height) {
    m_visibleArea = {x, y, width, height};
    Refresh(false);
    // The order matters: UpdateScrollBars reads the shown rectangle through the matrix that
    // UpdateTransform builds.
    UpdateTransform();
    UpdateScrollBars();
}

CDoubleRect CView::GetVisibleArea(bool zoomed) const {
    CDoubleRect area;
    // A width of 0.001 or less means that no area has been set. Then the document's content box is
    // used, or an empty rectangle without a document.
    if (m_visibleArea.width > 0.001) {
        area = m_visibleArea;
    } else if (m_document) {
        area = m_document->GetContentBox();
    }
    if (!zoomed || m_zoomFactor == 1.0) return area;
    // Zooming shrinks the area around its centre: 200 by 100 at (0, 0) with factor 2 becomes 100
    // by 50 at (50, 25).
    const double width = area.width / m_zoomFactor;
    const double height = area.height / m_zoomFactor;
    return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

void CView::SetZoomFactor(double factor) {
    // GetVisibleArea divides by the factor, so zero, negative, infinite and NaN values are
    // refused. An accepted factor shows only after the next UpdateTransform.
    if (!std::isfinite(factor) || factor <= 0) {
        throw tolv::CInvalidArgError(tolv::String("factor"), tolv::String("CView::SetZoomFactor"));
    }
    m_zoomFactor = factor;
}

int CView::MeasureMessageHeight() {
    int width = 0;
    int height = 0;
    const wxFont font = ViewFont();
    GetTextExtent(m_message, &width, &height, nullptr, nullptr, &font);
    return height;
}

// Fits the zoomed visible area into the view rectangle and rebuilds the matrix from it. Without a
// document, or when FitArea finds no fit, the former matrix stays in force.
void CView::UpdateTransform() {
    if (!m_document) return;
    CDoubleRect view = GetViewRect();
    const CDoubleRect area = GetVisibleArea(true);
    if (!m_overlayMode) {
        // The hint line takes its height from the bottom, so only the height shrinks. A message in
        // mode 1 takes its strip from the top, so the origin moves down as well. Overlay mode uses
        // the whole view rectangle.
        view.height -= GetHintLineHeight();
        if (!m_message.empty() && m_messageMode == 1) {
            const int margin = MeasureMessageHeight() + 2;
            view.y += margin;
            view.height -= margin;
        }
    }
    const std::optional<CAreaFit> fit = FitArea(view, area);
    if (!fit) return;
    m_viewTransform.Reset();
    // A document point passes through these from the last push to the first. With the area at
    // (100, 50), scale 2 and the fitted origin at (15, 20), point (110, 60) becomes (10, 10), then
    // (20, 20), then (35, 40).
    m_viewTransform.Push(ttm::CMatrix::TranslationXY(view.x + fit->offsetX, view.y + fit->offsetY));
    m_viewTransform.Push(ttm::CMatrix::Scale(fit->scale, fit->scale));
    m_viewTransform.Push(ttm::CMatrix::TranslationXY(-area.x, -area.y));
}

// Throws ttm::CNotInvertable when the matrix has no inverse; event code goes through
// TryViewToDocument instead.
CDoublePoint CView::ViewToDocument(const CDoublePoint& point) const {
    return ttm::CMatrix::TransformPoint(ttm::CMatrix::Inverse(m_viewTransform.GetCurrent()), point);
}

bool CView::TryViewToDocument(const CDoublePoint& point, CDoublePoint& result) const {
    try {
        result = ViewToDocument(point);
    } catch (const ttm::CNotInvertable&) {
        return false;
    }
    // An inverse can exist and still give infinite or NaN coordinates, which count as failure too.
    // The result may then have been written already, so it is meaningful only when this returns
    // true.
    return std::isfinite(result.x) && std::isfinite(result.y);
}

CDoubleRect CView::GetVisibleDocumentRect() const {
    const CDoubleRect view = GetViewRect();
    // Two corners are enough because the matrix only scales and shifts; with a rotation in it, all
    // four would be needed.
    const CDoublePoint topLeft = ViewToDocument({view.x, view.y});
    const CDoublePoint bottomRight = ViewToDocument({view.x + view.width, view.y + view.height});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

bool CView::IsDocumentRectVisible(const CDoubleRect& rect) const {
    const CDoubleRect shown = GetVisibleDocumentRect();
    // Both rectangles lie along the axes, so two opposite corners inside mean the whole rectangle
    // is inside.
    return RectContains(shown, rect.x, rect.y) &&
           RectContains(shown, rect.x + rect.width, rect.y + rect.height);
}

void CView::ScrollIntoView(const CDoubleRect& rect) {
    if (IsDocumentRectVisible(rect)) return;
    const CDoubleRect area = ScrollIntoViewArea(rect, GetVisibleDocumentRect(), GetVisibleArea());
    SetVisibleArea(area.x, area.y, area.width, area.height);
}

void CView::ZoomIn() {
    if (!m_document) return;
    // Zooming by command replaces the visible area and leaves m_zoomFactor alone. When ZoomInArea
    // gives no area, nothing changes.
    const CDoubleRect base =
        m_visibleArea.width > 0.001 ? m_visibleArea : m_document->GetContentBox();
    if (const auto area = ZoomInArea(base, GetVisibleArea())) {
        SetVisibleArea(area->x, area->y, area->width, area->height);
    }
}

void CView::ZoomOut() {
    // Without a document the base stays empty and ZoomOutArea decides whether there is anything to
    // show.
    CDoubleRect base;
    if (m_document) {
        base = m_visibleArea.width > 0.001 ? m_visibleArea : m_document->GetContentBox();
    }
    if (const auto area = ZoomOutArea(base, GetContentRect(), GetVisibleArea())) {
        SetVisibleArea(area->x, area->y, area->width, area->height);
    }
}

// Modes as used here: 0 no bars, 1 horizontal, 2 vertical, 3 both. Each bar keeps its own
// thickness and is only placed and stretched.
void CView::LayoutScrollBars() {
    if (m_scrollBarMode == 0) return;
    const CDoubleRect canvas = GetCanvasRect();
    const wxSize vertical = m_verticalBar->GetSize();
    const wxSize horizontal = m_horizontalBar->GetSize();
    int verticalLength = int(canvas.height);
    int horizontalLength = int(canvas.width);
    // With both bars, each is shortened by the other's thickness. For a canvas of 800 by 600 at
    // (0, 0) and bars 17 thick, the vertical one starts at x = 782 with length 583, and the
    // horizontal one at y = 582 with length 783.
    if (m_scrollBarMode == 3) {
        verticalLength -= horizontal.y;
        horizontalLength -= vertical.x;
    }
    // A window smaller than the bars gives them no length rather than a negative one.
    if (m_scrollBarMode == 2 || m_scrollBarMode == 3) {
        m_verticalBar->SetSize(int(canvas.x + canvas.width) - vertical.x - 1, int(canvas.y),
                               vertical.x, std::max(verticalLength, 0));
    }
    if (m_scrollBarMode == 1 || m_scrollBarMode == 3) {
        m_horizontalBar->SetSize(int(canvas.x), int(canvas.y + canvas.height) - horizontal.y - 1,
                                 std::max(horizontalLength, 0), horizontal.y);
    }
}

// The mode decides which bars are visible, and the scroll range decides which can be used, so a
// bar with nothing to scroll stays in place but disabled.
void CView::UpdateScrollBars() {
    if (m_scrollBarMode == 0) return;
    const bool verticalShown = m_scrollBarMode == 2 || m_scrollBarMode == 3;
    const bool horizontalShown = m_scrollBarMode == 1 || m_scrollBarMode == 3;
    m_verticalBar->Show(verticalShown);
    m_horizontalBar->Show(horizontalShown);
    if (!m_document) {
        m_verticalBar->Disable();
        m_horizontalBar->Disable();
        m_scrollOrigin = {0, 0};
        return;
    }
    const CDoubleRect shown = GetVisibleDocumentRect();
    const CScrollRange range = ComputeScrollRange(shown, GetContentRect());
    // Kept for OnScroll, which adds it to the thumb position to get back to document coordinates.
    m_scrollOrigin = range.origin;
    m_verticalBar->Enable(range.verticalEnabled);
    m_horizontalBar->Enable(range.horizontalEnabled);
    if (verticalShown && range.verticalEnabled) {
        // A scroll bar counts from 0, so the origin is subtracted: with the origin at -50 and the
        // shown top at 30, the thumb stands at 80. The page step is one less than the shown
        // height, so paging keeps a little of the previous view.
        m_verticalBar->SetScrollbar(int(shown.y - range.origin.y), int(shown.height),
                                    int(range.height), int(shown.height - 1), true);
    }
    if (horizontalShown && range.horizontalEnabled) {
        m_horizontalBar->SetScrollbar(int(shown.x - range.origin.x), int(shown.width),
                                      int(range.width), int(shown.width - 1), true);
    }
}

void CView::SetContentRect(const CDoubleRect& rect) {
    m_contentRect = rect;
}

void CView::OnScroll(wxScrollEvent& event) {
    const CDoubleRect area = GetVisibleArea();
    const CDoubleRect shown = GetVisibleDocumentRect();
    // Starting from the shown corner means that the axis not being scrolled gets a difference of
    // zero.
    CDoublePoint target{shown.x, shown.y};
    if (event.GetId() == HorizontalScrollBarId) {
        target.x = m_horizontalBar->GetThumbPosition() + m_scrollOrigin.x;
    } else if (event.GetId() == VerticalScrollBarId) {
        target.y = m_verticalBar->GetThumbPosition() + m_scrollOrigin.y;
    }
    // The stored area can start elsewhere than the rectangle the view shows, so it is shifted by
    // the difference, not set to the thumb. With the area at x = 100, the shown left at 80 and a
    // target of 90, it moves to 110.
    const CDoubleRect moved{area.x + target.x - shown.x, area.y + target.y - shown.y, area.width,
                            area.height};
    // One scroll action can send several event kinds for the same position; repeats end here
    // without a repaint.
    if (RectEquals(moved, m_visibleArea, 0.001)) return;
    // Set directly and not through SetVisibleArea, which would also reset the scroll bar from
    // inside its own event.
    m_visibleArea = moved;
    Refresh(false);
    UpdateTransform();
}

void CView::OnSize(wxSizeEvent&) {
    UpdateTransform();
    LayoutScrollBars();
    UpdateScrollBars();
    Refresh(true);
    // Last, so that listeners find the matrix and the bars already adapted to the new size.
    FireNotify();
}

void CView::FireNotify() {
    CNotifyEvent notify(0);
    notify.SetEventObject(this);
    m_notifyHub->Dispatch(notify);
}

void CView::SetBlinking(bool blinking) {
    // Needs the timer that Init makes. A running timer is stopped first, so the 500 ms interval
    // starts afresh.
    if (m_blinkTimer->IsRunning()) m_blinkTimer->Stop();
    m_blinking = blinking;
    if (blinking) m_blinkTimer->Start(500, wxTIMER_CONTINUOUS);
    Refresh(false);
}

void CView::OnTimer(wxTimerEvent&) {
    // The phase flips every 500 ms, so a full on and off cycle takes one second.
    m_blinkPhase = !m_blinkPhase;
    Refresh(false);
}

void CView::SetHintText(const wxString& text) {
    if (text == m_hintText) return;
    m_hintText = text;
    // Dropped together with the text it belonged to. An equal text returns earlier and keeps the
    // bitmap.
    m_hintBitmap.reset();
}

void CView::SetRulers(bool shown) {
    m_rulers = shown;
    Refresh(false);
}

void CView::SetHintLine(bool shown) {
    m_hintLine = shown;
    Refresh(false);
}

void CView::SetMessage(const wxString& message) {
    m_message = message;
    Refresh(false);
}

void CView::SetMessageMode(int mode) {
    m_messageMode = mode;
    Refresh(false);
}

void CView::SetScrollBarMode(int mode) {
    if (mode == m_scrollBarMode) return;
    m_scrollBarMode = mode;
    LayoutScrollBars();
    UpdateScrollBars();
}

void CView::SetMargins(int left, int top, int right, int bottom) {
    m_marginLeft = left;
    m_marginTop = top;
    m_marginRight = right;
    m_marginBottom = bottom;
}

int CView::AddLayer(const tolv::P<CGraphicContainer>& container, int z) {
    CViewLayer layer;
    layer.z = z;
    layer.container = container;
    // HitTest looks at object and document to choose the kind of search; a layer with object alone
    // is searched for controls. The returned index counts in order of adding and holds until
    // ClearDocument empties the list.
    layer.object = container;
    m_layers.push_back(layer);
    return int(m_layers.size()) - 1;
}

int CView::AddDocumentLayer(const tolv::P<CGraphicDocument>& document,
                            const tolv::P<CGraphicDocumentMask>& mask, int z, bool blinking) {
    CViewLayer layer;
    layer.z = z;
    layer.container = document;
    // With document set, HitTest searches this layer for elements in document coordinates.
    layer.document = document;
    layer.blinking = blinking;
    layer.mask = mask;
    m_layers.push_back(layer);
    return int(m_layers.size()) - 1;
}

void CView::PrepareContext(CDrawContext& context) {
    context.matrix = m_viewTransform.GetCurrent();
}

CDrawContext CView::MakeContext(wxDC* dc) {
    CDrawContext context;
    context.dc = dc;
    const wxSize client = GetClientSize();
    context.deviceRect = {0, 0, double(client.x), double(client.y)};
    context.viewRect = GetViewRect();
    context.view = this;
    // Called last, so an override finds the other fields filled in and can still change them.
    PrepareContext(context);
    return context;
}

// Searches the layers with positive z from the last added to the first, then the document, then
// the remaining layers in the order added. Layers with z 1, 0, 2, -1 are tried as 2, 1, document,
// 0, -1. Among positive layers the order of adding counts, not the size of z.
tolv::P<CGraphicBase> CView::HitTest(double x, double y, const CDrawContext& context,
                                     std::int32_t mask) {
    CDoublePoint p;
    // Without a usable inverse nothing is hit, not even controls, which are tested in view
    // coordinates.
    if (!TryViewToDocument({x, y}, p)) return nullptr;
    auto testLayer = [&](const CViewLayer& layer) -> tolv::P<CGraphicBase> {
        if (layer.document) return layer.document->FindElementAt(p.x, p.y, context, mask);
        if (layer.object) {
            return layer.object->FindControlAt(std::int32_t(x), std::int32_t(y), context, mask);
        }
        return nullptr;
    };
    for (std::size_t i = m_layers.size(); i-- > 0;) {
        if (m_layers[i].z <= 0) continue;
        if (tolv::P<CGraphicBase> found = testLayer(m_layers[i])) return found;
    }
    if (m_document) {
        if (tolv::P<CGraphicBase> found = m_document->FindElementAt(p.x, p.y, context, mask)) {
            return found;
        }
    }
    for (const CViewLayer& layer : m_layers) {
        if (layer.z > 0) continue;
        if (tolv::P<CGraphicBase> found = testLayer(layer)) return found;
    }
    return nullptr;
}

void CView::OnMouseMove(wxMouseEvent& event) {
    wxClientDC dc(this);
    PrepareDC(dc);
    const double x = dc.DeviceToLogicalX(event.GetX());
    const double y = dc.DeviceToLogicalY(event.GetY());
    const CDrawContext context = MakeContext(&dc);
    const tolv::P<CGraphicBase> hit = HitTest(x, y, context, MouseHitMask);
    CDoublePoint p;
    const bool mapped = TryViewToDocument({x, y}, p);

    bool changed = false;
    // Backwards, so that erasing an entry does not shift the ones still to be visited.
    for (std::size_t i = m_hoverList.size(); i-- > 0;) {
        CGraphicBase* entry = m_hoverList[i].get();
        if (entry == hit.get()) continue;
        bool left = false;
        if (CGraphicElement* element = queryObject<CGraphicElement>(entry, true)) {
            // Asks the element itself, not whether it is on top, so an element covered by another
            // stays hovered while the pointer is within it. If the position cannot be mapped, the
            // element counts as left.
            left = !mapped || !element->HitTest(p.x, p.y);
        } else if (CGraphicControl* control = queryObject<CGraphicControl>(entry, true)) {
            left = !control->HitTest(std::int32_t(x), std::int32_t(y), context);
        }
        if (left) {
            entry->SetFlags(entry->GetFlags() & ~GraphicHovered);
            m_hoverList.erase(m_hoverList.begin() + std::ptrdiff_t(i));
            changed = true;
        }
    }
    // The flag guards against adding the same graphic twice and against calling OnElementEnter
    // again on every move within it.
    if (hit && !(hit->GetFlags() & GraphicHovered)) {
        hit->SetFlags(hit->GetFlags() | GraphicHovered);
        m_hoverList.push_back(hit);
        OnElementEnter(event, hit.get());
        changed = true;
    }
    OnElementMouseMove(event, hit.get());
    UpdateCursor(hit.get());
    // Any change of position repaints, hover change or not; a move event at the same position
    // repaints only when the hover list changed.
    if (x != m_mousePosition.x || y != m_mousePosition.y) {
        m_mousePosition = {x, y};
        Refresh(false);
    } else if (changed) {
        Refresh(false);
    }
}

tolv::P<CGraphicBase> CView::HitUnderMouse(const wxMouseEvent& event) {
    wxClientDC dc(this);
    PrepareDC(dc);
    // Holds only the dc and what PrepareContext fills in, without the rectangles and the view that
    // MakeContext sets.
    CDrawContext context;
    context.dc = &dc;
    PrepareContext(context);
    return HitTest(dc.DeviceToLogicalX(event.GetX()), dc.DeviceToLogicalY(event.GetY()), context,
                   MouseHitMask);
}

void CView::OnMouseDown(wxMouseEvent& event) {
    if (!m_document) return;
    // The temporary pointer keeps the graphic referenced until the call returns. The hook gets
    // null when nothing was hit, and must take its own reference to keep the graphic longer.
    OnElementMouseDown(event, HitUnderMouse(event).get());
}

void CView::OnMouseUp(wxMouseEvent&) {}

void CView::OnMouseDoubleClick(wxMouseEvent& event) {
    if (!m_document) return;
    OnElementDoubleClick(event, HitUnderMouse(event).get());
}

void CView::OnMouseLeave(wxMouseEvent&) {
    const bool hadHover = !m_hoverList.empty();
    for (const tolv::P<CGraphicBase>& graphic : m_hoverList) {
        // The flag must go before the list is cleared, or the graphics would stay marked as
        // hovered with nothing left to unmark them.
        graphic->SetFlags(graphic->GetFlags() & ~GraphicHovered);
    }
    m_hoverList.clear();
    bool reset = false;
    if (m_mousePosition.x > 0) {
        m_mousePosition = {0, 0};
        reset = true;
    }
    SetCursor(*wxSTANDARD_CURSOR);
    if (hadHover || reset) Refresh(false);
}

void CView::OnEraseBackground(wxEraseEvent& event) {
    event.Skip();
}

void CView::OnElementMouseDown(wxMouseEvent&, CGraphicBase*) {}

void CView::OnElementDoubleClick(wxMouseEvent&, CGraphicBase*) {}

// Unlike the other hooks, this one is not called with null, and the hover flag is already set by
// then.
void CView::OnElementEnter(wxMouseEvent&, CGraphicBase*) {}

void CView::OnElementMouseMove(wxMouseEvent&, CGraphicBase*) {}

void CView::UpdateCursor(CGraphicBase* graphic) {
    // Without a graphic, -1 selects the standard cursor.
    SetCursorById(graphic ? graphic->GetCursor() : -1);
}

// A skin cursor with this id comes first, then the wx stock cursor of the same number, and the
// standard cursor when neither exists. The bounds keep the cast within the real stock cursors, as
// both end values are excluded.
void CView::SetCursorById(int id) {
    if (id < 0) {
        SetCursor(*wxSTANDARD_CURSOR);
        return;
    }
    ISkinServices* skin = GetSkinServices();
    const wxCursor* cursor = skin ? skin->GetCursor(id) : nullptr;
    if (cursor) {
        SetCursor(*cursor);
    } else if (id > wxCURSOR_NONE && id < wxCURSOR_MAX) {
        SetCursor(wxCursor(static_cast<wxStockCursor>(id)));
    } else {
        SetCursor(*wxSTANDARD_CURSOR);
    }
}

}  // namespace jek
