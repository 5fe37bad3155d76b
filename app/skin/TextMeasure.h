// Measuring and wrapping texts without a window: the skin's labels are laid out with these.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/string.h>

namespace jek {

// A memory device context over a 200 x 200 bitmap, given a font, used only to measure text.
class CTextMeasurer {
public:
    explicit CTextMeasurer(const wxFont& font);
    CTextMeasurer(const CTextMeasurer&) = delete;
    CTextMeasurer& operator=(const CTextMeasurer&) = delete;

    wxDC& GetDC() { return m_dc; }
    // The width of the text as one line in the measurer's font.
    int TextWidth(const wxString& text);

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

// The width of the widest line and the sum of the line heights, the text split at "\n" with
// empty lines skipped; 0 by 0 for an empty text.
wxSize MeasureTextLines(const wxString& text, wxDC& dc);

// The text with "\n" inserted so that each line fits maxWidth pixels where it can. A line breaks
// after its last blank, comma, hyphen, full stop, colon or question mark, which stays on the
// line; a line without one is cut after the character that made it too wide. Line breaks already
// in the text count as ordinary characters.
wxString WrapText(CTextMeasurer& measurer, const wxString& text, int maxWidth);

}  // namespace jek
