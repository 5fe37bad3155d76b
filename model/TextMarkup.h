// Inline markup of the short texts the program draws itself (the hint line above all): an image
// tag "img[" name "]" puts a skin picture into the line, a font tag "font[" keyword "]" changes the
// weight of the rest of the line. Tags match case-sensitively, end at the first "]" after their
// opener and do not nest; an opener without a "]" after it is plain text, like everything after
// it. Hint texts come from language files, so any text must draw.
#pragma once

#include <wx/dc.h>
#include <wx/string.h>

#include <vector>

namespace jek {

inline constexpr wxStringCharType ImageTagOpener[] = wxS("img[");
inline constexpr wxStringCharType FontTagOpener[] = wxS("font[");

// One piece of a marked-up text: plain text, or the name inside a complete tag.
struct SMarkupPiece {
    bool isTag = false;
    wxString text;
};

// The text cut at the complete tags of one opener, in order; empty plain pieces are left out.
std::vector<SMarkupPiece> SplitMarkup(const wxString& text, const wxString& opener);

// The font weight a font-tag keyword selects: bold, normal or light; wxFONTWEIGHT_INVALID for any
// other keyword, which changes nothing.
wxFontWeight MarkupFontWeight(const wxString& keyword);

// Draws a text with image and font tags as one line whose left edge is at x = 2 and whose top is
// at y; each picture is centred on the line's height.
void DrawImageMarkup(wxDC& dc, const wxString& text, int y);

// How far DrawImageMarkup draws the text: its right end, the left margin included. The context's
// font stays as it was.
int ImageMarkupWidth(wxDC& dc, const wxString& text);

// The text in lines that DrawImageMarkup draws no wider than the width (its left margin
// included): the text itself when it fits, else cut at the spaces outside tags, a word wider than
// the width alone on its line. Drawn one below the other, each line starts in the weight the lines
// before it chose. The context's font stays as it was.
std::vector<wxString> WrapImageMarkup(wxDC& dc, const wxString& text, int width);

// Draws a text with font tags from (x, y) and returns the width drawn. The last weight chosen
// stays on the context.
int DrawFontMarkup(wxDC& dc, const wxString& text, int x, int y);

}  // namespace jek
