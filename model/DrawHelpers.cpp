/*
 * Converts sizes between millimetres, editor pixels and device pixels, and draws the small frames,
 * labels and notices built on them. The pen functions take their resolution from LogicalPpi or,
 * for a draw context, from DrawingPpi and ScreenPixelScale, which put a set resolution before the
 * device's own. Computed positions pass through the PixelMath conversions, and the placeholder and
 * text functions skip a drawing whose position cannot be converted.
 */
#include "model/DrawHelpers.h"

#include <wx/font.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>

#include "model/PixelMath.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {
namespace {

// One inch is 25.4 mm, so 25.4 mm at 96 dots per inch comes to 96 pixels.
constexpr double inchesPerMillimetre = 0.03937007874015748;
// The resolution the editor's pixel sizes are given for: the editor at 100 %.
constexpr double screenPpi = 96;

struct CBitmapSize {
    int width = 0;
    int height = 0;
};

// A missing or invalid bitmap counts as 0 by 0, so layout sums can include it without a test of
// their own.
CBitmapSize SizeOf(const wxBitmap* bitmap) {
    if (!bitmap || !bitmap->IsOk()) return {};
    return {bitmap->GetWidth(), bitmap->GetHeight()};
}

}  // namespace

double ContentScale(const wxDC& dc) {
    // A context draws at the scale of what it draws on: a window's or a bitmap's. A smooth
    // context's own device context does not carry that scale, its graphics context does.
    const wxGraphicsContext* gc = dc.GetGraphicsContext();
    const double scale = gc ? gc->GetContentScaleFactor() : dc.GetContentScaleFactor();
    return scale > 0 ? scale : 1.0;
}

wxBitmap ScaledBitmap(int width, int height, double scale, int depth) {
    wxBitmap bitmap;
    // CreateScaled takes the logical size: 100 by 50 at scale 2 has 200 by 100 real pixels. A
    // failed creation shows only in the returned bitmap's IsOk.
    bitmap.CreateScaled(width, height, depth, scale);
    return bitmap;
}

wxSize LogicalPpi(const wxDC& dc) {
    const wxSize ppi = dc.GetPPI();
    // A window's context made before the window shows has the screen's resolution and scale, but
    // a graphics context still at scale 1: the larger of the two scales is the one the
    // resolution was given for.
    const double scale = std::max(ContentScale(dc), dc.GetContentScaleFactor());
    // At scale 2 a reported 192 becomes 96; at scale 1 or below the reported value stands.
    if (!(scale > 1)) return ppi;
    return {int(std::lround(ppi.x / scale)), int(std::lround(ppi.y / scale))};
}

void DrawRing(wxDC& dc, const wxRect& rect, int thickness, const wxColour& colour) {
    // Without a pen the bands get no outline of their own. Pen and brush are set before the early
    // return, so they change even when nothing is drawn.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    // The limit keeps each band inside a rectangle thinner than the frame.
    const int t = std::min({thickness, rect.width, rect.height});
    if (t <= 0) return;
    dc.DrawRectangle(rect.x, rect.y, rect.width, t);
    // GetBottom is the last row inside the rectangle: with y 10, height 20 and t 2 it is 29, so
    // the band starts at 28 and fills rows 28 and 29.
    dc.DrawRectangle(rect.x, rect.GetBottom() - t + 1, rect.width, t);
    dc.DrawRectangle(rect.x, rect.y, t, rect.height);
    dc.DrawRectangle(rect.GetRight() - t + 1, rect.y, t, rect.height);
}

wxPen ScalePenWidth(double millimetres, const wxPen& pen, const wxDC& dc) {
    // Written as a negated comparison so that a NaN width also returns the pen unchanged.
    if (!(std::fabs(millimetres) >= 0.0001)) return pen;
    int width = 0;
    // Adding 0.5 before the floor rounds half up: 0.5 mm at 96 is 1.89, plus 0.5 is 2.39, giving
    // width 2.
    FloorToPixel(millimetres * LogicalPpi(dc).x * inchesPerMillimetre + 0.5, width);
    return wxPen(pen.GetColour(), width, pen.GetStyle());
}

double DrawingPpi(const CDrawContext& context) {
    if (context.resolution > 0) return context.resolution;
    // Without a device context there is nothing to ask, so the editor's 96 is used.
    return context.dc ? LogicalPpi(*context.dc).x : screenPpi;
}

double ScreenPixelScale(const CDrawContext& context) {
    // A resolution of 600 gives 6.25, one of 300 gives 3.125.
    return context.resolution > 0 ? context.resolution / screenPpi : 1;
}

wxPen ScalePenWidth(double millimetres, const wxPen& pen, const CDrawContext& context) {
    if (!(std::fabs(millimetres) >= 0.0001)) return ScalePixelPen(pen, context);
    int width = 0;
    // At a resolution of 600, 0.5 mm is 11.81, which rounds to a width of 12.
    FloorToPixel(millimetres * DrawingPpi(context) * inchesPerMillimetre + 0.5, width);
    return wxPen(pen.GetColour(), width, pen.GetStyle());
}

wxPen ScalePixelPen(const wxPen& pen, const CDrawContext& context) {
    const double scale = ScreenPixelScale(context);
    if (scale == 1 || !pen.IsOk()) return pen;
    int width = 1;
    // A width of 0 counts as 1 here. At 600 dots per inch a pen of width 1 gives 6.25 + 0.5,
    // floored to 6.
    FloorToPixel(std::max(pen.GetWidth(), 1) * scale + 0.5, width);
    // Copying the pen and changing just its width keeps its other attributes, such as cap and
    // join, and leaves the caller's pen alone.
    wxPen scaled(pen);
    scaled.SetWidth(std::max(width, 1));
    return scaled;
}

void DrawTextCentered(const wxString& text, const CDoubleRect& rect, wxDC& dc) {
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(text, &width, &height);
    // A text exactly as wide or as high as the rectangle is not drawn.
    if (!(width < rect.width && height < rect.height)) return;
    int x = 0;
    int y = 0;
    // A text 40 wide in a rectangle at x 10 and 100 wide starts at 30 + 10 = 40.
    if (!TruncateToPixel((rect.width - width) / 2 + rect.x, x) ||
        !TruncateToPixel((rect.height - height) / 2 + rect.y, y)) {
        return;
    }
    dc.DrawText(text, x, y);
}

void DrawPlaceholder(const CDoubleRect& rect, wxDC& dc, const wxString& text, bool hovered,
                     const wxBitmap& icon) {
    const double cx = rect.x + rect.width / 2;
    const double cy = rect.y + rect.height / 2;
    int maxWidth = 0;
    if (!TruncateToPixel(rect.width, maxWidth)) return;
    const wxBitmap* label = SkinStyledText(text, hovered ? 2 : 1, maxWidth);
    const CBitmapSize iconSize = SizeOf(&icon);
    const CBitmapSize labelSize = SizeOf(label);

    // The icon needs room for both heights, the label just for itself. With an icon 32 high and a
    // label 14 high, a height of 50 shows both (46), while 40 leaves the label alone.
    const bool showIcon = iconSize.height + labelSize.height < rect.height;
    const bool showText = labelSize.height < rect.height && labelSize.width < rect.width;
    // Only the parts shown count, so a single one is centred by itself.
    const int total = (showIcon ? iconSize.height : 0) + (showText ? labelSize.height : 0);
    int y = 0;
    if (!FloorToPixel(cy - total * 0.5, y)) return;
    if (showIcon && icon.IsOk()) {
        int x = 0;
        if (TruncateToPixel(cx - iconSize.width * 0.5, x)) dc.DrawBitmap(icon, x, y, true);
        // This moves on even when the icon's x could not be converted, so the label keeps its
        // place in the block.
        y += iconSize.height;
    }
    if (showText && label && label->IsOk()) {
        int x = 0;
        if (TruncateToPixel(cx - labelSize.width / 2, x)) dc.DrawBitmap(*label, x, y, true);
    }
}

void DrawUnreadableText(const CDoubleRect& rect, wxDC& dc) {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // All four values are converted before the context is touched, so a refused rectangle draws
    // nothing at all.
    if (!TruncateToPixel(rect.x, x) || !TruncateToPixel(rect.y, y) ||
        !TruncateToPixel(rect.width, width) || !TruncateToPixel(rect.height, height))
        return;
    const wxColour red(200, 0, 0);
    // The changer objects restore the context when the function ends; font and text colour must
    // still be in force when DrawTextCentered measures and draws.
    const wxDCPenChanger pen(dc, wxPen(red, 1, wxPENSTYLE_SHORT_DASH));
    const wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(x, y, width, height);
    const wxDCFontChanger font(dc, wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS)));
    const wxDCTextColourChanger colour(dc, red);
    DrawTextCentered(TranslateToWx(tolv::String("jek.CGraphicText.TextUnreadable"),
                                   tolv::String("The text could not be read")),
                     rect, dc);
}

void DrawContentIdLabel(const wxString& text, bool modified, int x, int y, wxDC& dc) {
    const wxString label = modified ? text + wxS("*") : text;
    dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                      modified ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_LIGHT, false, wxS("Arial")));
    dc.SetTextForeground(modified ? *wxRED : wxColour(128, 128, 128, 255));
    wxCoord width = 0;
    wxCoord height = 0;
    // Measured after SetFont and with the star included, so the box fits the text actually drawn.
    // Its 4 extra pixels of width leave 2 on either side.
    dc.GetTextExtent(label, &width, &height);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x, y, width + 4, height + 1);
    dc.DrawText(label, x + 2, y + 1);
}

wxColour GreyColour(const wxColour& colour, unsigned char alpha, double redWeight,
                    double greenWeight, double blueWeight) {
    // With the weights 0.299, 0.587 and 0.114, the colour (200, 100, 50) gives 124.2 + 0.5,
    // truncated to 124.
    const double sum =
        colour.Red() * redWeight + colour.Green() * greenWeight + colour.Blue() * blueWeight + 0.5;
    int level = 0;
    TruncateToPixel(sum, level);
    // Weights adding up to more than 1 can pass 255 and wrap: white with three weights of 1 gives
    // 765, which becomes 253.
    const auto grey = static_cast<unsigned char>(static_cast<unsigned>(level) % 256u);
    return wxColour(grey, grey, grey, alpha);
}

}  // namespace jek
