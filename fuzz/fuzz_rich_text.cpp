// Feeds arbitrary bytes to the rich-text reader: first its parse step alone, which needs no
// buffer, then the whole load into a buffer. A document is read or refused; what was read writes
// and reads back to the same paragraphs and texts. Depth, hexadecimal data and numbers never
// crash, hang or allocate without bound.

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "model/RichTextXMLHandler.h"
#include "model/XmlTree.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 64 * 1024;

constexpr fuzzcheck::Checker check("rich-text");

std::vector<wxString> ParagraphTexts(wxRichTextBuffer& buffer) {
    std::vector<wxString> texts;
    for (const wxRichTextObject* child : buffer.GetChildren()) {
        const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(child);
        if (!paragraph) continue;
        wxString text;
        for (const wxRichTextObject* part : paragraph->GetChildren()) {
            if (const auto* run = dynamic_cast<const wxRichTextPlainText*>(part)) {
                text += run->GetText();
            }
        }
        texts.push_back(text);
    }
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    if (size > maximumInput) return 0;
    wxLogNull quiet;

    {
        wxMemoryInputStream in(data, size);
        ParseRichTextDocument(in);
    }

    wxRichTextBuffer buffer;
    wxMemoryInputStream in(data, size);
    CRichTextXMLHandler handler;
    if (!handler.LoadFile(&buffer, in)) {
        check(buffer.GetText().empty(), "a refused document leaves no text");
        return 0;
    }

    wxMemoryOutputStream out;
    check(handler.SaveFile(&buffer, out), "saved");
    std::vector<char> written(out.GetLength());
    out.CopyTo(written.data(), written.size());
    wxRichTextBuffer again;
    wxMemoryInputStream reread(written.data(), written.size());
    check(handler.LoadFile(&again, reread), "what was written loads");
    check(ParagraphTexts(again) == ParagraphTexts(buffer), "the same paragraphs read back");
    return 0;
}
