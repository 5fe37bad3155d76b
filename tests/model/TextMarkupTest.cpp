/*
 * Checks how a text with tags is cut into pieces and how a font keyword becomes a weight. Each row
 * of the split table goes through SplitMarkup, and Describe flattens the pieces into one string,
 * so a single literal states the cuts, their order and which pieces are tags. The keyword checks
 * call MarkupFontWeight directly.
 */
#include <gtest/gtest.h>
#include <wx/font.h>

#include "model/TextMarkup.h"

namespace jek {
namespace {

// Pieces written as "text" for plain and "[name]" for tags.
wxString Describe(const std::vector<SMarkupPiece>& pieces) {
    wxString out;
    for (const SMarkupPiece& piece : pieces) {
        if (!out.empty()) out += wxS("|");
        out += piece.isTag ? wxS("[") + piece.text + wxS("]") : piece.text;
    }
    return out;
}

// The first ] after an opener ends its tag, so img[img[x]] gives the tag "img[x" and then a plain
// "]". An opener with no ] after it stays plain text.
TEST(TextMarkupTest, SplitsAtCompleteTagsOnly) {
    struct Case {
        const char* text;
        const char* opener;
        const char* pieces;
    } cases[] = {
        {"", "img[", ""},
        {"plain", "img[", "plain"},
        {"P img[KEY_ALT] Q", "img[", "P |[KEY_ALT]| Q"},
        {"img[KEY_ALT]", "img[", "[KEY_ALT]"},
        {"unclosed img[KEY_ALT", "img[", "unclosed img[KEY_ALT"},
        {"img[a] then img[b", "img[", "[a]| then img[b"},
        {"img[]Q", "img[", "[]|Q"},
        {"img[a]img[b]", "img[", "[a]|[b]"},
        {"a]img[b]]", "img[", "a]|[b]|]"},
        {"img[img[x]]", "img[", "[img[x]|]"},
        {"IMG[x]", "img[", "IMG[x]"},
        {"font[BOLD]%s font[NORMAL]", "font[", "[BOLD]|%s |[NORMAL]"},
        {"font[BOLD]font[NORMAL]", "font[", "[BOLD]|[NORMAL]"},
        {"img[x]", "font[", "img[x]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(SplitMarkup(wxString(c.text), wxString(c.opener))), wxString(c.pieces))
            << c.text;
    }
}

TEST(TextMarkupTest, FontKeywordsSelectTheirWeights) {
    EXPECT_EQ(MarkupFontWeight(wxS("BOLD")), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(MarkupFontWeight(wxS("NORMAL")), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(MarkupFontWeight(wxS("LIGHT")), wxFONTWEIGHT_LIGHT);
    // Keywords match as a whole and by case; other text gives the invalid weight, not a default.
    for (const char* other : {"", "bold", "ITALIC", " BOLD"}) {
        EXPECT_EQ(MarkupFontWeight(wxString(other)), wxFONTWEIGHT_INVALID) << other;
    }
}

}  // namespace
}  // namespace jek
