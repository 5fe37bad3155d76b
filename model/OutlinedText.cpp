/*
 * Draws text line by line, and outlines it by drawing shifted copies of the whole text first, so
 * that the text colour lands on top.
 */
#include "model/OutlinedText.h"

namespace jek {

void DrawTextLines(wxDC& dc, const wxString& text, int x, int y) {
    size_t start = 0;
    while (start <= text.length()) {
        size_t end = text.find(wxS('\n'), start);
        if (end == wxString::npos) end = text.length();
        if (end > start) {
            const wxString line = text.substr(start, end - start);
            dc.DrawText(line, x, y);
            wxCoord width = 0;
            wxCoord height = 0;
            dc.GetTextExtent(line, &width, &height);
            y += height;
        }
        // Steps over the line feed; after the last line, end is the text's length, so start
        // becomes length + 1 and the loop ends.
        start = end + 1;
    }
}

void DrawOutlinedText(wxDC& dc, const wxString& text, int x, int y, const wxColour& textColour,
                      const wxColour& outlineColour) {
    dc.SetTextForeground(outlineColour);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) DrawTextLines(dc, text, x + dx, y + dy);
    }
    dc.SetTextForeground(textColour);
    DrawTextLines(dc, text, x, y);
}

}  // namespace jek
