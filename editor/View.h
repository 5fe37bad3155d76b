// The canvas window: one graphic document shown through a document-to-window matrix that fits
// the visible part of the document into the view rectangle, with zoom, optional scroll bars,
// optional rulers, a hint line, a message text, extra layers in front of or behind the document,
// and a blink timer for layers that blink. It paints its whole area through a back buffer and
// tracks the graphics under the mouse. The editing view, the print preview and the table control
// derive from it and override single steps.
#pragma once

#include <wx/bitmap.h>
#include <wx/scrolbar.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/EventHub.h"
#include "foundation/core/Object.h"
#include "model/DrawContext.h"
#include "model/Geometry.h"
#include "model/GraphicContainer.h"
#include "model/GraphicDocument.h"
#include "model/GraphicDocumentMask.h"
#include "model/MatrixStack.h"
#include "model/SurfaceBitmap.h"

class wxDC;

namespace jek {

class CGraphicBase;

// One extra layer of a view.
struct CViewLayer {
    // Above 0 a front layer, drawn after the document; otherwise a back layer, drawn and hit
    // last. Within the front and the back layers the order added counts, not the magnitude.
    int z = 0;
    // What is drawn and whose bounding box counts into the content rectangle.
    tolv::P<CGraphicContainer> container;
    // Set for document layers, painted through their mask and hit-tested for elements.
    tolv::P<CGraphicDocument> document;
    // Set for object layers, hit-tested for controls.
    tolv::P<CGraphicContainer> object;
    bool blinking = false;
    tolv::P<CGraphicDocumentMask> mask;
};

class CView : public wxWindow {
public:
    // Thickness of the rulers and height of the hint line, in pixels.
    static constexpr int RulerSize = 22;
    static constexpr int HintLineHeight = 22;
    static constexpr int BlinkTimerId = 1000;
    static constexpr int HorizontalScrollBarId = 1001;
    static constexpr int VerticalScrollBarId = 1002;
    // The behaviour bits the view's own mouse handling looks for.
    static constexpr std::int32_t MouseHitMask = 0x11;

    // Two steps: Create makes the window.
    CView();
    CView(wxWindow* parent, wxWindowID id, const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~CView() override;

    // Shows the document whole (the visible area and the content rectangle are cleared).
    virtual void SetDocument(const tolv::P<CGraphicDocument>& document);
    virtual void SetDocumentMask(const tolv::P<CGraphicDocumentMask>& mask);
    // The extent of everything painted last time: the document box grown by the layers.
    virtual CDoubleRect GetContentRect() const;
    // The client area less the rulers.
    virtual CDoubleRect GetCanvasRect() const;
    // The explicit view rectangle when set; else the canvas less shown scroll bars and margins.
    virtual CDoubleRect GetViewRect() const;
    // Replaces the computed view rectangle while its width and height are not 0.
    virtual void SetViewRect(const CDoubleRect& rect);
    virtual bool IsOverlayMode() const;
    virtual void SetOverlayMode(bool overlay);
    // The graphic under the window point: front layers from the last added, the document, then
    // the back layers in the order added. A point the matrix cannot map hits nothing.
    virtual tolv::P<CGraphicBase> HitTest(double x, double y, const CDrawContext& context,
                                          std::int32_t mask);

    virtual void DrawBackground(CDrawContext& context, int width, int height);
    virtual void DrawContent(CDrawContext& context);
    virtual void DrawDocument(CDrawContext& context);
    virtual void DrawFrontLayers(CDrawContext& context);
    virtual void DrawBackLayers(CDrawContext& context);
    virtual void DrawRulers(CDrawContext& context);
    virtual void DrawMessage(CDrawContext& context);
    virtual void DrawHintLine(CDrawContext& context);
    virtual void DrawLayer(CDrawContext& context, const CViewLayer& layer);
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnScroll(wxScrollEvent& event);
    virtual void OnMouseMove(wxMouseEvent& event);
    virtual void OnMouseDown(wxMouseEvent& event);
    virtual void OnMouseUp(wxMouseEvent& event);
    virtual void OnMouseDoubleClick(wxMouseEvent& event);
    virtual void OnMouseLeave(wxMouseEvent& event);
    virtual void OnEraseBackground(wxEraseEvent& event);
    // Hooks for derived views; the canvas does nothing. The graphic may be null.
    virtual void OnElementMouseDown(wxMouseEvent& event, CGraphicBase* graphic);
    virtual void OnElementDoubleClick(wxMouseEvent& event, CGraphicBase* graphic);
    virtual void OnElementEnter(wxMouseEvent& event, CGraphicBase* graphic);
    virtual void OnElementMouseMove(wxMouseEvent& event, CGraphicBase* graphic);
    // The graphic's cursor from the skin, or the standard cursor.
    virtual void UpdateCursor(CGraphicBase* graphic);
    // The skin's cursor of the id, else the stock cursor of that number, else the arrow (id < 0).
    void SetCursorById(int id);
    // Copies the view's current matrix into the context.
    virtual void PrepareContext(CDrawContext& context);
    // Fits the visible area into the view rectangle. Without a document, or while the fit has
    // no finite positive scale (a window not yet laid out, an area without extent), the last
    // matrix stays.
    virtual void UpdateTransform();
    virtual void SetContentRect(const CDoubleRect& rect);
    virtual void UpdateScrollBars();

    tolv::P<CGraphicDocument> GetDocument() const { return m_document; }
    tolv::P<CGraphicDocumentMask> GetDocumentMask() const { return m_documentMask; }
    // Releases the document and the mask and erases every layer.
    void ClearDocument();
    void SetVisibleArea(double x, double y, double width, double height);
    // The visible area when set; else the document's content box; else all zero. Zoomed, the
    // area shrunk by the zoom factor around its centre: the part the fit shows.
    CDoubleRect GetVisibleArea(bool zoomed = false) const;
    // How far the view magnifies its visible area: 1 when made; a factor that is not finite or
    // not above 0 is tolv::CInvalidArgError and changes nothing. Takes effect at the next
    // transform update.
    void SetZoomFactor(double factor);
    double GetZoomFactor() const { return m_zoomFactor; }
    // The view rectangle in document units.
    CDoubleRect GetVisibleDocumentRect() const;
    // The window point in document units; throws ttm::CNotInvertable for a singular matrix.
    CDoublePoint ViewToDocument(const CDoublePoint& point) const;
    bool IsDocumentRectVisible(const CDoubleRect& rect) const;
    void ScrollIntoView(const CDoubleRect& rect);
    void ZoomIn();
    void ZoomOut();
    void LayoutScrollBars();
    // Drops the rendered hint line when the text changes; shown at the next paint.
    void SetHintText(const wxString& text);
    const wxString& GetHintText() const { return m_hintText; }
    void SetBlinking(bool blinking);
    bool IsBlinking() const { return m_blinking; }
    bool GetBlinkPhase() const { return m_blinkPhase; }

    void SetRulers(bool shown);
    bool HasRulers() const { return m_rulers; }
    void SetHintLine(bool shown);
    bool HasHintLine() const { return m_hintLine; }
    // The hint line's height as drawn at the present width; 0 when none is drawn.
    int GetHintLineHeight();
    void SetMessage(const wxString& message);
    const wxString& GetMessage() const { return m_message; }
    // 0 centred, 1 at the top-left of the view rectangle, anything else not drawn.
    void SetMessageMode(int mode);
    int GetMessageMode() const { return m_messageMode; }
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    void SetScrollBarMode(int mode);
    int GetScrollBarMode() const { return m_scrollBarMode; }
    void SetMargins(int left, int top, int right, int bottom);
    int GetMarginTop() const { return m_marginTop; }

    // An object layer: the container is drawn and searched for controls.
    int AddLayer(const tolv::P<CGraphicContainer>& container, int z);
    // A document layer, drawn through its mask (which may be null) and searched for elements.
    int AddDocumentLayer(const tolv::P<CGraphicDocument>& document,
                         const tolv::P<CGraphicDocumentMask>& mask, int z, bool blinking);
    const std::vector<CViewLayer>& GetLayers() const { return m_layers; }

    // Paints the whole view into its back buffer and copies the buffer into the device context.
    void PaintTo(wxDC& dc);
    // The same, copying only the damaged rectangle (window pixels): the window keeps the rest.
    void PaintTo(wxDC& dc, const wxRect& damaged);

    const ttm::CMatrix& GetViewMatrix() const { return m_viewTransform.GetCurrent(); }
    // Fired with an event of id 0 after every size change.
    const tolv::P<CNotifyEventHub>& GetNotifyHub() const { return m_notifyHub; }
    wxScrollBar* GetHorizontalScrollBar() const { return m_horizontalBar; }
    wxScrollBar* GetVerticalScrollBar() const { return m_verticalBar; }
    CDoublePoint GetMousePosition() const { return m_mousePosition; }
    const std::vector<tolv::P<CGraphicBase>>& GetHoverList() const { return m_hoverList; }

protected:
    void OnTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    // The point in document units, or none when the matrix cannot be inverted.
    bool TryViewToDocument(const CDoublePoint& point, CDoublePoint& result) const;
    // A draw context over the device context with the device rectangle (0, 0, client size),
    // the view rectangle and the view's matrix.
    CDrawContext MakeContext(wxDC* dc);
    // The graphic under the mouse for a click, through a context that holds only a device
    // context and the matrix.
    tolv::P<CGraphicBase> HitUnderMouse(const wxMouseEvent& event);
    // The height of the message line in overlay-off mode 1, measured on a client DC.
    int MeasureMessageHeight();
    // The canvas less the scroll bars that are shown.
    CDoubleRect GetCanvasWithoutScrollBars() const;
    // The document-to-window matrix, for views that build it their own way.
    CMatrixStack& ViewTransform() { return m_viewTransform; }
    // The hint line of that width, drawn on red and made translucent; kept until the text or
    // the width changes. HintLineHeight high, and a text's height more for every further line
    // that a text too long for the width takes.
    virtual std::unique_ptr<wxBitmap> RenderHintBitmap(int width);
    // GradientFillLinear over the rectangle, from a picture of a strip of it kept until the
    // rectangle's size, the colours or the direction change: filling a window-sized gradient
    // costs several times what copying one does.
    void DrawGradient(wxDC& dc, const wxRect& rect, const wxColour& from, const wxColour& to,
                      wxDirection direction);

private:
    void Init();
    void FireNotify();
    // The hint line for the canvas's present width, rendered when the cache does not hold it;
    // null when none is drawn.
    const CSurfaceBitmap* HintBitmap();

    tolv::P<CGraphicDocument> m_document;
    tolv::P<CGraphicDocumentMask> m_documentMask;
    bool m_rulers = false;
    bool m_hintLine = false;
    CMatrixStack m_viewTransform;
    CDoublePoint m_mousePosition;
    std::vector<tolv::P<CGraphicBase>> m_hoverList;
    std::vector<CViewLayer> m_layers;
    wxString m_message;
    int m_marginLeft = 4;
    int m_marginTop = 4;
    int m_marginRight = 4;
    int m_marginBottom = 4;
    int m_messageMode = 0;
    std::unique_ptr<wxTimer> m_blinkTimer;
    bool m_blinkPhase = true;
    bool m_blinking = false;
    bool m_overlayMode = true;
    int m_scrollBarMode = 0;
    tolv::P<CNotifyEventHub> m_notifyHub;
    wxScrollBar* m_verticalBar = nullptr;
    wxScrollBar* m_horizontalBar = nullptr;
    CDoubleRect m_contentRect;
    CDoubleRect m_visibleArea;
    double m_zoomFactor = 1.0;
    std::unique_ptr<CSurfaceBitmap> m_hintBitmap;
    wxString m_hintText;
    CDoublePoint m_scrollOrigin;
    CDoubleRect m_explicitViewRect;
    // Kept between paints while the client size stays.
    std::unique_ptr<wxBitmap> m_backBuffer;
    // The gradient DrawGradient drew last, and what it was drawn for.
    struct SKeptGradient {
        wxSize size;
        wxColour from;
        wxColour to;
        wxDirection direction = wxSOUTH;
        std::unique_ptr<CSurfaceBitmap> picture;
    };
    SKeptGradient m_gradient;
    // The kept strip's width across the gradient, in pixels.
    static constexpr int GradientStrip = 64;

    // The view's own handlers; every constructor binds them.
    void BindEvents();

    wxDECLARE_DYNAMIC_CLASS(CView);
};

}  // namespace jek
