/*
 * Draws and measures lines of text that carry tags for pictures and font weights. Drawing and
 * measuring run the same walk with a flag, so the widths match what is drawn. A line is first
 * split at its image tags, then the text between them at its font tags. A weight stays on the
 * context until another tag changes it, so wrapped lines must be drawn in order.
 */
#include "model/TextMarkup.h"

#include <wx/font.h>

#include "wxutil/SkinServices.h"

namespace jek {

// With "[x:" as the opener, "ab[x:BOLD]c" has open 2 and close 9, giving text "ab", tag "BOLD" and
// text "c".
std::vector<SMarkupPiece> SplitMarkup(const wxString& text, const wxString& opener) {
    std::vector<SMarkupPiece> pieces;
    size_t start = 0;
    while (start < text.length()) {
        const size_t open = text.find(opener, start);
        const size_t close =
            open == wxString::npos ? wxString::npos : text.find(wxS(']'), open + opener.length());
        // An opener without a closing bracket is no tag: the rest of the text, opener included,
        // becomes one plain piece below.
        if (close == wxString::npos) break;
        if (open > start) pieces.push_back({false, text.substr(start, open - start)});
        const size_t nameStart = open + opener.length();
        pieces.push_back({true, text.substr(nameStart, close - nameStart)});
        start = close + 1;
    }
    if (start < text.length()) pieces.push_back({false, text.substr(start)});
    return pieces;
}

wxFontWeight MarkupFontWeight(const wxString& keyword) {
    if (keyword == wxS("BOLD")) return wxFONTWEIGHT_BOLD;
    if (keyword == wxS("NORMAL")) return wxFONTWEIGHT_NORMAL;
    if (keyword == wxS("LIGHT")) return wxFONTWEIGHT_LIGHT;
    return wxFONTWEIGHT_INVALID;
}

namespace {

// Walks a text with font tags from x, drawing it when asked; the width it takes. The last weight
// chosen stays on the context either way.
int WalkFontMarkup(wxDC& dc, const wxString& text, int x, int y, bool draw) {
    int total = 0;
    const std::vector<SMarkupPiece> pieces = SplitMarkup(text, FontTagOpener);
    // A text without tags (the empty one included) is one call.
    if (pieces.empty() && draw) dc.DrawText(text, x, y);
    for (const SMarkupPiece& piece : pieces) {
        if (piece.isTag) {
            const wxFontWeight weight = MarkupFontWeight(piece.text);
            // An unknown keyword is dropped: nothing drawn, no width, weight unchanged.
            if (weight == wxFONTWEIGHT_INVALID) continue;
            wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : *wxNORMAL_FONT;
            font.SetWeight(weight);
            dc.SetFont(font);
            continue;
        }
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetTextExtent(piece.text, &width, &height);
        if (draw) dc.DrawText(piece.text, x, y);
        x += width;
        total += width;
    }
    return total;
}

// Walks a text with image and font tags as DrawImageMarkup draws it; the right end of the line.
int WalkImageMarkup(wxDC& dc, const wxString& text, int y, bool draw) {
    // The 2 counts in the returned right end, so an empty text measures 2.
    int x = 2;
    wxCoord lineWidth = 0;
    wxCoord lineHeight = 0;
    // Measured once, in the starting font, so the pictures of a line centre on one height: y 10,
    // height 16 and a picture 20 high give 10 + 8 - 10 = 8.
    dc.GetTextExtent(text, &lineWidth, &lineHeight);
    for (const SMarkupPiece& piece : SplitMarkup(text, ImageTagOpener)) {
        if (!piece.isTag) {
            x += WalkFontMarkup(dc, piece.text, x, y, draw);
            continue;
        }
        const wxBitmap* bitmap = piece.text.empty() ? nullptr : SkinBitmap(piece.text);
        // A picture that can't be had takes no room, whether drawing or measuring.
        if (!bitmap || !bitmap->IsOk()) continue;
        if (draw) dc.DrawBitmap(*bitmap, x, y + lineHeight / 2 - bitmap->GetHeight() / 2, true);
        x += bitmap->GetWidth();
    }
    return x;
}

// The text's words: cut at the spaces that lie outside complete tags.
std::vector<wxString> MarkupWords(const wxString& text) {
    std::vector<wxString> words;
    wxString word;
    size_t at = 0;
    while (at < text.length()) {
        bool tag = false;
        for (const wxString& opener : {wxString(ImageTagOpener), wxString(FontTagOpener)}) {
            if (text.compare(at, opener.length(), opener) != 0) continue;
            const size_t close = text.find(wxS(']'), at + opener.length());
            if (close == wxString::npos) continue;
            // A tag joins the word it touches, its own spaces included; an unclosed one is cut
            // like plain text.
            word += text.substr(at, close + 1 - at);
            at = close + 1;
            tag = true;
            break;
        }
        if (tag) continue;
        if (text[at] == wxS(' ')) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += text[at];
        }
        ++at;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

void DrawImageMarkup(wxDC& dc, const wxString& text, int y) {
    WalkImageMarkup(dc, text, y, true);
}

int ImageMarkupWidth(wxDC& dc, const wxString& text) {
    // The walk leaves the last tag's weight on the context, so the font is put back afterwards.
    const wxFont font = dc.GetFont();
    const int width = WalkImageMarkup(dc, text, 0, false);
    dc.SetFont(font);
    return width;
}

std::vector<wxString> WrapImageMarkup(wxDC& dc, const wxString& text, int width) {
    if (ImageMarkupWidth(dc, text) <= width) return {text};
    const wxFont font = dc.GetFont();
    std::vector<wxString> lines;
    wxString line;
    for (const wxString& word : MarkupWords(text)) {
        const wxString longer = line.empty() ? word : line + wxS(' ') + word;
        // A line's first word is kept even when too wide. With width 60, two words of 30 and a
        // space of 5 make 2 + 65 = 67 and break.
        if (line.empty() || ImageMarkupWidth(dc, longer) <= width) {
            line = longer;
            continue;
        }
        lines.push_back(line);
        // The next line is measured in the weight this one leaves.
        WalkImageMarkup(dc, line, 0, false);
        line = word;
    }
    // A text of spaces alone has no words but still yields one empty line.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    dc.SetFont(font);
    return lines;
}

int DrawFontMarkup(wxDC& dc, const wxString& text, int x, int y) {
    return WalkFontMarkup(dc, text, x, y, true);
}

}  // namespace jek
