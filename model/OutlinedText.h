// Multi-line and outlined text over any device context. The effect device contexts draw their
// outlined text with these, so their colour effects apply to what is drawn here.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/string.h>

namespace jek {

// Draws the text split at line feeds, consecutive line feeds counting as one (empty lines take no
// space): each line at (x, y), y then growing by that line's height in the current font.
void DrawTextLines(wxDC& dc, const wxString& text, int x, int y);

// Draws the text in the outline colour at the nine positions (x + dx, y + dy), dx and dy each -1,
// 0 and 1, then once in the text colour at (x, y). The text colour stays the context's.
void DrawOutlinedText(wxDC& dc, const wxString& text, int x, int y, const wxColour& textColour,
                      const wxColour& outlineColour);

}  // namespace jek
