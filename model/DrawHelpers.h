// Drawing helpers shared by the element painters, the views and the dialogs: pens scaled from
// millimetres, frames of whole pixels, the placeholder of an empty element, the content-id label,
// centred text and the grey of a colour. None of them keeps state; each draws with the context it
// is given, so the effects of an effect context apply.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/pen.h>
#include <wx/string.h>

#include "model/DrawContext.h"
#include "model/Geometry.h"

namespace jek {

// The grey weights of the effect contexts (red, green, blue).
inline constexpr double GreyWeightRed = 0.299;
inline constexpr double GreyWeightGreen = 0.587;
inline constexpr double GreyWeightBlue = 0.114;

// The pixels of what the context draws into to one of its logical units: more than 1 for a
// window, or a bitmap made for one, on a high-density screen.
double ContentScale(const wxDC& dc);
// A bitmap of the logical size at that content scale (of the screen's depth unless given): the
// pixels of a high-density screen, drawn into in logical units.
wxBitmap ScaledBitmap(int width, int height, double scale, int depth = wxBITMAP_SCREEN_DEPTH);

// The context's pixels per inch in its logical units, which the elements draw in: a context over
// a bitmap or window of several pixels to the logical unit reports the pixels of the bitmap.
wxSize LogicalPpi(const wxDC& dc);

// A copy of the pen when the width is below 0.0001 mm; otherwise a pen of its colour and style
// whose width is the millimetres in the context's horizontal pixels, rounded half up.
wxPen ScalePenWidth(double millimetres, const wxPen& pen, const wxDC& dc);

// The dots per inch the context draws for: its resolution when one is set (printing), otherwise
// the horizontal resolution of its device context.
double DrawingPpi(const CDrawContext& context);
// Device pixels per pixel of the editor at 100 % (96 dots per inch): 1 unless the context has a
// resolution of its own, so screen drawing keeps its sizes and paper gets the editor's.
double ScreenPixelScale(const CDrawContext& context);
// As ScalePenWidth on the device context, at the context's resolution; a pen kept with its own
// width has that width in the editor's pixels and gets ScalePixelPen.
wxPen ScalePenWidth(double millimetres, const wxPen& pen, const CDrawContext& context);
// The pen with its width, taken as the editor's pixels, made device pixels (rounded, at least 1);
// the pen itself when the scale is 1.
wxPen ScalePixelPen(const wxPen& pen, const CDrawContext& context);

// A frame of the thickness in logical pixels, drawn inside the rectangle as four filled bands:
// exact pixels on every context, also at a content scale above 1, where an outlined rectangle's
// line straddles the pixels of its edge. Leaves the context with no pen and the colour's brush.
void DrawRing(wxDC& dc, const wxRect& rect, int thickness, const wxColour& colour);

// Draws the text centred in the rectangle with the current font, only when it fits strictly.
void DrawTextCentered(const wxString& text, const CDoubleRect& rect, wxDC& dc);

// What an empty element shows: the icon above the skin's label of the text (hover style when
// hovered), both centred on the rectangle; in a small rectangle the icon goes first, then the
// label.
void DrawPlaceholder(const CDoubleRect& rect, wxDC& dc, const wxString& text, bool hovered,
                     const wxBitmap& icon);

// What an element shows in the editing views in place of a text it holds but could not read from
// its package: a red dashed frame around the rectangle and, when it fits, a plain red notice
// centred in it. The context's pen, brush, font and text colour stay as they were.
void DrawUnreadableText(const CDoubleRect& rect, wxDC& dc);

// The small framed label at (x, y) naming an element's content id: grey and light, or red, bold
// and starred when modified. The context keeps the font, colours, pen and brush set here.
void DrawContentIdLabel(const wxString& text, bool modified, int x, int y, wxDC& dc);

// (g, g, g) with the alpha, g being the weighted sum of the colour's levels rounded half up,
// modulo 256.
wxColour GreyColour(const wxColour& colour, unsigned char alpha, double redWeight,
                    double greenWeight, double blueWeight);

}  // namespace jek
