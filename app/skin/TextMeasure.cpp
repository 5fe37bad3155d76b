/*
 * Measures text in pixels through a memory device context and breaks it to a given width. The
 * measurer takes its font once, at construction; WrapText then asks it for the width of the
 * growing line after each character. MeasureTextLines uses the caller's context, which must
 * already hold the same font for the sizes to match.
 */
#include "app/skin/TextMeasure.h"

#include <algorithm>

namespace jek {

CTextMeasurer::CTextMeasurer(const wxFont& font) : m_bitmap(200, 200), m_dc(m_bitmap) {
    m_dc.SetFont(font);
}

int CTextMeasurer::TextWidth(const wxString& text) {
    wxCoord width = 0;
    wxCoord height = 0;
    m_dc.GetTextExtent(text, &width, &height);
    return width;
}

wxSize MeasureTextLines(const wxString& text, wxDC& dc) {
    wxSize total(0, 0);
    size_t start = 0;
    while (start <= text.length()) {
        size_t end = text.find(wxS('\n'), start);
        if (end == wxString::npos) end = text.length();
        if (end > start) {
            wxCoord width = 0;
            wxCoord height = 0;
            dc.GetTextExtent(text.substr(start, end - start), &width, &height);
            total.x = std::max(total.x, static_cast<int>(width));
            total.y += height;
        }
        start = end + 1;
    }
    return total;
}

wxString WrapText(CTextMeasurer& measurer, const wxString& text, int maxWidth) {
    static const wxString breakCharacters = wxS(" ,-.:?");
    wxString result;
    wxString line;
    // The index within `line` of the character after which it may break, or npos.
    size_t breakAfter = wxString::npos;
    for (const wxUniChar character : text) {
        if (breakCharacters.find(character) != wxString::npos) breakAfter = line.length();
        line += character;
        if (measurer.TextWidth(line) <= maxWidth) continue;
        if (breakAfter == wxString::npos) breakAfter = line.length() - 1;
        result += line.substr(0, breakAfter + 1);
        result += wxS('\n');
        // The rest starts the next line and holds no break character, so the mark is cleared. At
        // 10 pixels a character and maxWidth 40, "ab cdef" overflows at "d", giving "ab " and then
        // "cdef".
        line = line.substr(breakAfter + 1);
        breakAfter = wxString::npos;
    }
    result += line;
    return result;
}

}  // namespace jek
