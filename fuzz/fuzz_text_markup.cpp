// Feeds arbitrary text to the markup splitter of the drawn hint texts (which come from language
// files) for both tag kinds. The pieces must rebuild the text exactly, a tag name never holds the
// closing bracket, no plain piece is empty and no two plain pieces are adjacent.

#include <wx/font.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzCheck.h"
#include "fuzz/TextFuzzInput.h"
#include "model/TextMarkup.h"

namespace {

using namespace jek;

constexpr fuzzcheck::Checker check("markup");

void checkSplit(const wxString& text, const wxString& opener) {
    const std::vector<SMarkupPiece> pieces = SplitMarkup(text, opener);
    wxString rebuilt;
    bool previousPlain = false;
    for (const SMarkupPiece& piece : pieces) {
        if (piece.isTag) {
            check(piece.text.find(wxS(']')) == wxString::npos, "tag name holds ']'");
            rebuilt += opener + piece.text + wxS("]");
            MarkupFontWeight(piece.text);
            previousPlain = false;
        } else {
            check(!piece.text.empty(), "empty plain piece");
            check(!previousPlain, "two plain pieces in a row");
            rebuilt += piece.text;
            previousPlain = true;
        }
    }
    check(rebuilt == text, "pieces rebuild the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const wxString text = InputText(data, size);
    checkSplit(text, ImageTagOpener);
    checkSplit(text, FontTagOpener);
    // Plain pieces of the image split are what the font split then sees.
    for (const SMarkupPiece& piece : SplitMarkup(text, ImageTagOpener)) {
        if (!piece.isTag) checkSplit(piece.text, FontTagOpener);
    }
    return 0;
}
