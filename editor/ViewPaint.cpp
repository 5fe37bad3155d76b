// How the canvas paints: everything goes into a back buffer in a fixed order (background, back
// layers, document, front layers, hint line, rulers, message, frame, scroll-bar corner), then
// the damaged part of the buffer is copied to the window in one go.

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

#include "editor/View.h"
#include "editor/ViewFont.h"
#include "editor/ViewGeometry.h"
#include "model/DrawHelpers.h"
#include "model/EffectDC.h"
#include "model/Enumerations.h"
#include "model/SharedEffectDC.h"
#include "model/TextMarkup.h"
#include "model/ValueText.h"
#include "wxutil/SkinServices.h"

namespace jek {

void CView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PrepareDC(dc);
    const wxRect damaged = GetUpdateRegion().GetBox();
    if (damaged.IsEmpty()) {
        PaintTo(dc);
    } else {
        PaintTo(dc, damaged);
    }
}

void CView::PaintTo(wxDC& target) {
    const wxSize client = GetClientSize();
    PaintTo(target, wxRect(0, 0, client.x, client.y));
}

void CView::PaintTo(wxDC& target, const wxRect& damaged) {
    const wxSize client = GetClientSize();
    const int w = client.x;
    const int h = client.y;
    // A window not laid out yet has nothing to show.
    if (w < 1 || h < 1) return;
    const wxRect copied = damaged.Intersect(wxRect(0, 0, w, h));
    // At the window's content scale: on a screen of several pixels to the toolkit's one the
    // buffer has the screen's pixels, and what is drawn into it is as sharp as the toolkit's own
    // texts beside it.
    const double scale = GetContentScaleFactor();
    if (!m_backBuffer || m_backBuffer->GetScaledWidth() != w ||
        m_backBuffer->GetScaledHeight() != h || m_backBuffer->GetScaleFactor() != scale) {
        m_backBuffer = std::make_unique<wxBitmap>(ScaledBitmap(w, h, scale));
    }
    TEffectDC<wxMemoryDC, wxBitmap&> dc(*m_backBuffer);
    // Made after the context it draws into and gone before it: the texts of the whole paint
    // borrow one effect context.
    CSharedEffectDC textEffect;
    CDrawContext context;
    context.dc = &dc;
    context.sharedEffect = &textEffect;
    context.deviceRect = {0, 0, double(w), double(h)};
    context.viewRect = GetViewRect();
    context.view = this;
    PrepareContext(context);

    DrawBackground(context, w, h);
    if (m_document) {
        context.clipRect = m_document->GetContentBox();
        UpdateTransform();
        PrepareContext(context);
        DrawContent(context);
        const CDoubleRect old = GetContentRect();
        SetContentRect(context.clipRect);
        if (!RectEquals(GetContentRect(), old, 0.001)) UpdateScrollBars();
    }
    if (m_hintLine && !m_hintText.empty()) DrawHintLine(context);
    if (m_rulers) DrawRulers(context);
    if (!m_message.empty()) DrawMessage(context);

    // The frame and the corner between the bars as filled bands, exact at every scale: outlined,
    // their right and bottom lines covered half their pixels on a screen of scale 2.
    DrawRing(dc, wxRect(0, 0, w, h), 1, wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
    if (m_verticalBar->IsShown() && m_horizontalBar->IsShown()) {
        const int barWidth = m_verticalBar->GetSize().x;
        const int barHeight = m_horizontalBar->GetSize().y;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.DrawRectangle(w - barWidth, h - barHeight, barWidth - 1, barHeight - 1);
    }
    if (copied.IsEmpty()) return;
    // From the memory context the buffer is selected into, which knows the buffer's scale: copied
    // from the effect context over it, the buffer's pixels were taken for logical ones on a
    // screen of scale 2, and its top-left quarter showed doubled.
    target.Blit(copied.x, copied.y, copied.width, copied.height, &dc.Effects().GetMemoryTarget(),
                copied.x, copied.y, wxCOPY, false);
}

void CView::DrawBackground(CDrawContext& context, int width, int height) {
    DrawGradient(*context.dc, wxRect(0, 0, width, height), SkinColour(2), SkinColour(3), wxSOUTH);
}

void CView::DrawGradient(wxDC& dc, const wxRect& rect, const wxColour& from, const wxColour& to,
                         wxDirection direction) {
    if (rect.IsEmpty()) return;
    // Translucent colours blend with what is under them: nothing to keep.
    if (from.Alpha() != wxALPHA_OPAQUE || to.Alpha() != wxALPHA_OPAQUE) {
        dc.GradientFillLinear(rect, from, to, direction);
        return;
    }
    // The colour changes along one side only, so a strip across it, repeated, is the whole:
    // a window-sized picture would cost as much memory as the back buffer.
    const bool vertical = direction == wxSOUTH || direction == wxNORTH;
    const wxSize strip = vertical ? wxSize(std::min(rect.width, GradientStrip), rect.height)
                                  : wxSize(rect.width, std::min(rect.height, GradientStrip));
    SKeptGradient& kept = m_gradient;
    const double scale = ContentScale(dc);
    if (!kept.picture || kept.size != strip || kept.from != from || kept.to != to ||
        kept.direction != direction || kept.picture->GetScaleFactor() != scale) {
        // Filled the way the back buffer would be: the same kind of context over a bitmap of the
        // same kind and scale, so that copying it gives the very pixels filling the buffer gives.
        auto picture = std::make_unique<CSurfaceBitmap>(ScaledBitmap(strip.x, strip.y, scale));
        {
            TEffectDC<wxMemoryDC, wxBitmap&> gradientDC(*picture);
            gradientDC.GradientFillLinear(wxRect(strip), from, to, direction);
        }
        kept = {strip, from, to, direction, std::move(picture)};
    }
    // The last strip ends at the rectangle's end, over part of the one before it.
    const int length = vertical ? rect.width : rect.height;
    const int step = vertical ? strip.x : strip.y;
    for (int offset = 0; offset < length; offset += step) {
        const int at = std::min(offset, length - step);
        kept.picture->Draw(dc, vertical ? rect.x + at : rect.x, vertical ? rect.y : rect.y + at);
    }
}

void CView::DrawContent(CDrawContext& context) {
    DrawBackLayers(context);
    DrawDocument(context);
    DrawFrontLayers(context);
}

void CView::DrawDocument(CDrawContext& context) {
    if (!m_document) return;
    CViewLayer layer;
    layer.container = m_document;
    layer.document = m_document;
    layer.mask = m_documentMask;
    DrawLayer(context, layer);
}

void CView::DrawBackLayers(CDrawContext& context) {
    for (const CViewLayer& layer : m_layers) {
        if (layer.z < 1 && (!layer.blinking || m_blinkPhase)) DrawLayer(context, layer);
    }
}

void CView::DrawFrontLayers(CDrawContext& context) {
    for (const CViewLayer& layer : m_layers) {
        if (layer.z > 0 && (!layer.blinking || m_blinkPhase)) DrawLayer(context, layer);
    }
}

void CView::DrawLayer(CDrawContext& context, const CViewLayer& layer) {
    if (!layer.container) return;
    if (layer.document) {
        PaintMasked(layer.mask.get(), context, *layer.document);
    } else {
        layer.container->Paint(context);
    }
    UnionRect(context.clipRect, layer.container->GetBoundingBox());
}

std::unique_ptr<wxBitmap> CView::RenderHintBitmap(int width) {
    // A text too long for the line goes on over more lines, the band growing with them, rather
    // than being cut at the view's edge.
    std::vector<wxString> lines;
    int textHeight = 0;
    {
        wxBitmap scratch(1, 1);
        wxMemoryDC measure(scratch);
        measure.SetFont(ViewFont());
        textHeight = measure.GetTextExtent(m_hintText).y;
        // Two pixels to the right as to the left, inside the view's frame line (the bar is a
        // pixel wider than the canvas).
        lines = WrapImageMarkup(measure, m_hintText, width - 4);
    }
    const int height = HintLineHeight + int(lines.size() - 1) * textHeight;
    // At the window's scale, as the back buffer it is copied into.
    const double scale = GetContentScaleFactor();
    wxBitmap bar = ScaledBitmap(width, height, scale, 24);
    {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(bar);
        const wxColour red(255, 0, 0);
        dc.SetPen(wxPen(red));
        dc.SetBrush(wxBrush(red));
        dc.DrawRectangle(0, 0, width, height);
        dc.SetFont(ViewFont());
        dc.SetTextForeground(*wxWHITE);
        int y = 11 - textHeight / 2 - 1;
        for (const wxString& line : lines) {
            DrawImageMarkup(dc, line, y);
            y += textHeight;
        }
    }
    wxImage image = bar.ConvertToImage();
    image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    std::fill(alpha, alpha + long(image.GetWidth()) * image.GetHeight(),
              static_cast<unsigned char>(150));
    return std::make_unique<wxBitmap>(image, -1, scale);
}

const CSurfaceBitmap* CView::HintBitmap() {
    if (!m_hintLine || m_hintText.empty()) return nullptr;
    const int width = int(GetCanvasWithoutScrollBars().width) + 1;
    if (width < 1) return nullptr;
    if (!m_hintBitmap || m_hintBitmap->GetScaledWidth() != width ||
        m_hintBitmap->GetScaleFactor() != GetContentScaleFactor()) {
        m_hintBitmap.reset();
        const std::unique_ptr<wxBitmap> rendered = RenderHintBitmap(width);
        if (!rendered) return nullptr;
        m_hintBitmap = std::make_unique<CSurfaceBitmap>(*rendered);
    }
    return m_hintBitmap.get();
}

int CView::GetHintLineHeight() {
    const CSurfaceBitmap* bar = HintBitmap();
    return bar ? int(bar->GetScaledHeight()) : 0;
}

void CView::DrawHintLine(CDrawContext& context) {
    const CSurfaceBitmap* bar = HintBitmap();
    if (!bar) return;
    const CDoubleRect canvas = GetCanvasWithoutScrollBars();
    bar->Draw(*context.dc, int(canvas.x),
              int(canvas.y + canvas.height) - (int(bar->GetScaledHeight()) - 1));
}

void CView::DrawMessage(CDrawContext& context) {
    wxDC& dc = *context.dc;
    dc.SetFont(ViewFont());
    dc.SetTextForeground(*wxBLACK);
    const wxSize extent = dc.GetTextExtent(m_message);
    if (m_messageMode == 0) {
        const double cx = context.deviceRect.x + context.deviceRect.width / 2;
        const double cy = context.deviceRect.y + context.deviceRect.height / 2;
        dc.DrawText(m_message, int(std::trunc(cx - extent.x / 2)),
                    int(std::trunc(cy - extent.y / 2.0)));
    } else if (m_messageMode == 1) {
        dc.DrawText(m_message, int(context.viewRect.x), int(context.viewRect.y));
    }
}

void CView::DrawRulers(CDrawContext& context) {
    wxDC& dc = *context.dc;
    const wxSize client = GetClientSize();
    const int cw = client.x;
    const int ch = client.y;
    dc.SetFont(ViewFont());
    dc.SetTextForeground(*wxBLACK);
    const wxString unit = UnitToStr(false);
    const int unitWidth = dc.GetTextExtent(unit).x;
    // Where the unit labels begin, seen from the numbers: the top one at the right end, the left
    // one (turned) at the bottom. A number that would reach into one keeps its tick only.
    const int unitLeft = cw - 1 - unitWidth - 4;
    const int unitTop = ch - 5 - unitWidth;
    constexpr int labelGap = 3;

    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetPen(wxPen(face));
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(1, 1, 20, ch - 2);
    dc.DrawRectangle(1, 1, cw - 2, 20);
    dc.DrawRotatedText(unit, 1, ch - 5, 90);
    dc.DrawText(unit, cw - 1 - unitWidth - 4, 1);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(21, 21, cw - 1, 21);
    dc.DrawLine(21, 21, 21, ch - 1);
    if (!m_document) return;

    const CDoubleRect view = context.viewRect;
    const CDoubleRect box = m_document->GetContentBox();
    const ttm::CMatrix& m = context.matrix;
    auto windowX = [&](double x, double y) { return ttm::CMatrix::TransformPoint(m, {x, y}).x; };
    auto windowY = [&](double x, double y) { return ttm::CMatrix::TransformPoint(m, {x, y}).y; };
    // Only ticks the window can show are laid out.
    double clipLeft = -HUGE_VAL;
    double clipRight = HUGE_VAL;
    double clipTop = -HUGE_VAL;
    double clipBottom = HUGE_VAL;
    CDoublePoint first;
    CDoublePoint last;
    if (TryViewToDocument({view.x, view.y}, first) &&
        TryViewToDocument({view.x + view.width, view.y + view.height}, last)) {
        clipLeft = std::min(first.x, last.x);
        clipRight = std::max(first.x, last.x);
        clipTop = std::min(first.y, last.y);
        clipBottom = std::max(first.y, last.y);
    }

    for (double edge : {box.x, box.x + box.width}) {
        const int x = int(windowX(edge, box.y));
        dc.DrawLine(x, 21, x, 15);
    }
    for (const CRulerTick& tick : RulerTicks(box.x, box.x + box.width, clipLeft, clipRight)) {
        const double x = windowX(tick.value, 0);
        if (!(view.x <= x && x < view.x + view.width && x > 21)) continue;
        dc.DrawLine(int(x), 21, int(x), 21 - tick.length);
        if (tick.labelled) {
            const wxString label = FormatLength(tick.value, 0, false);
            const int labelWidth = dc.GetTextExtent(label).x;
            const int labelX = int(std::trunc(x - labelWidth / 2.0));
            if (labelX + labelWidth + labelGap <= unitLeft) dc.DrawText(label, labelX, 1);
        }
    }

    for (double edge : {box.y, box.y + box.height}) {
        const double y = windowY(box.x, edge);
        if (y > 21) dc.DrawLine(21, int(y), 15, int(y));
    }
    const double centreX = view.x + view.width / 2;
    for (const CRulerTick& tick : RulerTicks(box.y, box.y + box.height, clipTop, clipBottom)) {
        const double y = windowY(0, tick.value);
        if (!(RectContains(view, centreX, y) && y > 21)) continue;
        dc.DrawLine(21, int(y), 21 - tick.length, int(y));
        if (tick.labelled) {
            const wxString label = FormatLength(tick.value, 0, false);
            const int labelWidth = dc.GetTextExtent(label).x;
            const int labelY = int(std::trunc(y + labelWidth / 2.0));
            if (labelY + labelGap <= unitTop) dc.DrawRotatedText(label, 1, labelY, 90);
        }
    }
}

}  // namespace jek
