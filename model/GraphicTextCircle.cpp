/*
 * Sizes and paints rich text bent into a circle. Paint first has the text laid out under the
 * identity transform in a very wide rectangle, then gives the effect context its circle settings
 * and lets the buffer draw itself through it. A resize only marks the layout; the next paint makes
 * it.
 */
#include "model/GraphicTextCircle.h"

#include <wx/graphics.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>

#include "model/EffectDC.h"
#include "model/SharedEffectDC.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

constexpr double millimetresPerInch = 25.4;
constexpr double radiansPerDegree = 0.017453292519943295;
// Paragraphs wrap only beyond this many pixels: the circle takes the runs one after another.
constexpr int layoutExtent = 10000;

}  // namespace

CGraphicTextCircle::CGraphicTextCircle() = default;

CGraphicTextCircle::~CGraphicTextCircle() = default;

void CGraphicTextCircle::SetSize(const CDoubleSize& size) {
    CDoubleSize square = size;
    // From 50 x 50, a request for 50 x 80 gives 80 x 80; with both sides changed, 70 x 80 takes
    // the width and gives 70 x 70.
    if (std::abs(size.width - size.height) >= 0.0001) {
        const double side =
            std::abs(size.width - GetSize().width) < 0.0001 ? size.height : size.width;
        square = {side, side};
    }
    StoreAndNotifySize(square);
}

void CGraphicTextCircle::Paint(const CDrawContext& context) {
    if (!context.dc) return;
    wxDC& dc = *context.dc;
    const CDoubleRect rect = DeviceRect(context);
    if (Text()) {
        wxRichTextBuffer* buffer = &Text().Laid();
        const wxSize ppi = DevicePpi(dc);
        const double dx = ppi.x / millimetresPerInch;
        const double dy = ppi.y / millimetresPerInch;
        const CTextEffectDC lent(context);
        CEffectDC* effect = lent.Get();
        wxGraphicsContext* gc = effect ? effect->GetGraphicsContext() : nullptr;
        const double w = std::trunc(GetSize().width * dx);
        // The bounds keep the conversions to int in range, and a NaN fails them too.
        if (gc && w >= 0 && w < 1e6) {
            if (!IsColoured()) effect->SetGreyMode(true);
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            UseLinearTextMetrics(*gc);
            wxRichTextDrawingContext drawing(buffer);
            gc->SetTransform(gc->CreateMatrix());
            const wxRect extent(0, 0, layoutExtent, layoutExtent);
            // The diameter goes in as the layout size although the wrapping width is fixed, so a
            // resize still counts as a change.
            LayOutText(*effect, extent, int(w), int(w), ppi);
            // Set only after the layout; it puts the origin at the element's centre, hence the
            // circle centre 0, 0.
            gc->SetTransform(CentredMatrix(*gc, context, rect, dx, dy));
            effect->SetCircleMode(true);
            effect->SetCircleCentre(0, 0);
            effect->SetCircleAngle((GetRotation() - 90) * radiansPerDegree);
            // At 96 dots per inch, 50 mm gives 188 pixels and a radius of 94.
            effect->SetCircleRadius(double(int(w) / 2));
            wxRichTextSelection selection;
            buffer->Draw(*effect, drawing, buffer->GetOwnRange(), selection, extent, 0, 0);
            effect->SetUserScale(1, 1);
        }
    }
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (!DrawsEditingDecorations(context.mode)) return;
    PaintOutline(dc, rect);
    // A text that could not be read is not empty, so it gets no placeholder.
    if (IsEmpty()) {
        PaintPlaceholder(dc, rect,
                         TranslateToWx(tolv::String("jek.GraphicTextCircle.ClickToEdit"),
                                       tolv::String("Double click to edit!")));
    }
}

GraphicType CGraphicTextCircle::GetType() const {
    return GraphicTypeTextCircle;
}

tolv::P<CGraphicTextCircle> CGraphicTextCircle::NewInstance() {
    return tolv::newObject<CGraphicTextCircle>();
}

}  // namespace jek
