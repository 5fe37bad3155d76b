#include "model/TextMarkup.h"

#include <wx/font.h>

#include "wxutil/SkinServices.h"

namespace jek {

std::vector<SMarkupPiece> SplitMarkup(const wxString& text, const wxString& opener) {
    std::vector<SMarkupPiece> pieces;
    size_t start = 0;
    while (start < text.length()) {
        const size_t open = text.find(opener, start);
        const size_t close =
            open == wxString::npos ? wxString::npos : text.find(wxS(']'), open + opener.length());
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

void DrawImageMarkup(wxDC& dc, const wxString& text, int y) {
    int x = 2;
    wxCoord lineWidth = 0;
    wxCoord lineHeight = 0;
    dc.GetTextExtent(text, &lineWidth, &lineHeight);
    for (const SMarkupPiece& piece : SplitMarkup(text, ImageTagOpener)) {
        if (!piece.isTag) {
            x += DrawFontMarkup(dc, piece.text, x, y);
            continue;
        }
        const wxBitmap* bitmap = piece.text.empty() ? nullptr : SkinBitmap(piece.text);
        if (!bitmap || !bitmap->IsOk()) continue;
        dc.DrawBitmap(*bitmap, x, y + lineHeight / 2 - bitmap->GetHeight() / 2, true);
        x += bitmap->GetWidth();
    }
}

int DrawFontMarkup(wxDC& dc, const wxString& text, int x, int y) {
    int total = 0;
    const std::vector<SMarkupPiece> pieces = SplitMarkup(text, FontTagOpener);
    // A text without tags (the empty one included) is one call.
    if (pieces.empty()) dc.DrawText(text, x, y);
    for (const SMarkupPiece& piece : pieces) {
        if (piece.isTag) {
            const wxFontWeight weight = MarkupFontWeight(piece.text);
            if (weight == wxFONTWEIGHT_INVALID) continue;
            wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : *wxNORMAL_FONT;
            font.SetWeight(weight);
            dc.SetFont(font);
            continue;
        }
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetTextExtent(piece.text, &width, &height);
        dc.DrawText(piece.text, x, y);
        x += width;
        total += width;
    }
    return total;
}

}  // namespace jek
