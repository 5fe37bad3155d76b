// The rich-text XML document of packages and of buffer copies: root "richtext", one
// "paragraphlayout", its paragraphs with their text runs, symbols and images. The writer streams
// the document byte for byte as the format lays it down; the reader parses it into a tree first
// and builds the buffer from that.
//
// The handler is never put into the toolkit's global handler list: every user makes one for one
// save or one load.
#pragma once

#include <wx/richtext/richtextbuffer.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/RichTextCounts.h"

namespace jek {

struct CXmlTreeNode;

class CRichTextXMLHandler : public wxRichTextFileHandler {
    wxDECLARE_DYNAMIC_CLASS(CRichTextXMLHandler);

public:
    CRichTextXMLHandler(const wxString& name = wxS("XML"), const wxString& ext = wxS("xml"),
                        int type = wxRICHTEXT_TYPE_XML);

    bool CanSave() const override { return true; }
    bool CanLoad() const override { return true; }

    // Elements nested deeper than this make the whole document unreadable.
    static constexpr int MaxDepth = 256;

protected:
    // False only when the stream is not usable; then the buffer is untouched.
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    // False only when the stream is not usable; then nothing is written.
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;
};

// The counts of the document the writer makes of the buffer, without writing it: each piece
// of text and each symbol the writer writes a run, an empty piece between two symbols too, as an
// open counts them.
CRichTextCounts CountRichText(const wxRichTextBuffer& buffer);

// Whether the writer writes a run of that text as one piece, as a "text" element alone: a text
// without symbols (control characters but tab and line breaks, and what no XML document holds).
bool IsOnePieceText(const wxString& text);
// Appends the content of the "text" element the writer writes for a run of that text written as
// one piece (IsOnePieceText): the text escaped, and wrapped in quotes where its ends would not
// read back.
void AppendPieceText(std::string& out, const wxString& text);

// Told the counts of a document once it is parsed, before its buffer is made; throws to refuse it.
using RichTextCountCheck = std::function<void(const CRichTextCounts&)>;

// What the handler's LoadFile does, from bytes in memory without a copy of them: the buffer
// emptied, then filled from the document; false, the buffer empty, when the document is not
// well-formed, nested too deep or its root is no "richtext". The check, when given, is told the
// document's counts before anything of the buffer is made, and what it throws leaves the buffer
// empty.
bool LoadRichTextDocument(wxRichTextBuffer& buffer, const char* data, std::size_t size,
                          const RichTextCountCheck& check = {});

// The parse step of loading, without a buffer: the document's tree when it is well-formed, no
// deeper than the handler accepts and its root is "richtext"; null otherwise.
std::unique_ptr<CXmlTreeNode> ParseRichTextDocument(wxInputStream& stream);

// The bytes of hexadecimal text, two digits a byte; false for an odd length or a character that
// is no hexadecimal digit.
bool DecodeHexData(const wxString& text, std::vector<std::uint8_t>& bytes);

// The font weights as the document numbers them (90 normal, 91 light, 92 bold) and the
// toolkit's; a toolkit weight between those three is written as the nearest of them.
int FontWeightToXml(int toolkitWeight);
wxFontWeight FontWeightFromXml(int xmlWeight);

}  // namespace jek
