/*
 * Reads XML from memory, a stream or a file into the toolkit's node tree, within the caller's
 * limits. A file is opened and read as a stream, a stream is first read whole into a byte string,
 * and the bytes then go through CWxTreeBuilder, whose callbacks build the tree. The document is
 * changed only after the whole parse has succeeded; otherwise the caller gets a reason. The
 * remaining functions walk a finished tree in document order and count its nodes.
 */
#include "model/XmlLoad.h"

#include <wx/file.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <memory>
#include <string>

#include "foundation/platform/RegularFile.h"

namespace jek {

namespace {

// Tests for the four characters XML counts as white space; an empty piece passes too.
bool IsWhiteOnly(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

// Expat passes null for a part that is absent, such as a doctype's public identifier, which
// becomes an empty string. Its other strings are already valid UTF-8, so they are not checked
// again.
wxString FromExpat(const XML_Char* text) {
    return text ? wxString::FromUTF8Unchecked(text) : wxString();
}

// Single-byte encodings expat does not know itself, through the toolkit's converters as the
// toolkit's reader does.
int OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    wxCSConv conv(wxString::FromUTF8(name));
    if (!conv.IsOk()) return XML_STATUS_ERROR;
    // Byte 0 is set by hand because it ends the string given to the converter and so cannot be
    // converted itself.
    info->map[0] = 0;
    for (int byte = 1; byte < 256; ++byte) {
        const char multibyte[2] = {static_cast<char>(byte), 0};
        wchar_t wide[4] = {};
        // A byte the encoding does not define is marked -1, which makes expat reject a document
        // that uses it.
        info->map[byte] =
            conv.MB2WC(wide, multibyte, 2) == wxCONV_FAILED ? -1 : static_cast<int>(wide[0]);
    }
    info->data = nullptr;
    // No conversion function is needed, as each entry stands for one whole byte. The table is
    // filled in completely here, so the local converter need not outlive the call.
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// Builds the toolkit's node tree. A text run is kept as bytes while it grows and becomes the
// node's content when the run ends: the toolkit appends every piece to the content string,
// which copies the whole run for each line of it.
class CWxTreeBuilder final : public tolv::xml::CReader {
public:
    explicit CWxTreeBuilder(const XmlLoadLimits& limits)
        : tolv::xml::CReader(limits),
          m_documentNode(new wxXmlNode(wxXML_DOCUMENT_NODE, wxEmptyString)),
          m_node(m_documentNode.get()) {
        XML_SetUnknownEncodingHandler(parser(), &OnUnknownEncoding, nullptr);
    }

    // To be called once, after a successful parse: the document takes over the tree, and the
    // builder has none afterwards. Without a declared version the document keeps its own.
    void MoveInto(wxXmlDocument& document) {
        CloseText();
        if (!m_version.empty()) document.SetVersion(m_version);
        document.SetFileEncoding(m_encoding);
        document.SetDoctype(m_doctype);
        document.SetDocumentNode(m_documentNode.release());
    }

private:
    // Inserting after the known last child takes constant time, where the toolkit's AddChild walks
    // all the children. m_lastChild must therefore be the last child of m_node, or null while it
    // has none.
    void Attach(wxXmlNode* node) {
        m_node->InsertChildAfter(node, m_lastChild);
        m_lastChild = node;
    }

    // Handlers that start or end a node call this first, so that a run's bytes reach their own
    // node before the position in the tree changes. Without an open run it does nothing.
    void CloseText() {
        if (!m_openText) return;
        m_openText->SetContent(wxString::FromUTF8Unchecked(m_textBytes.data(), m_textBytes.size()));
        m_openText = nullptr;
        m_textBytes.clear();
    }

    void startElement(const XML_Char* name, const XML_Char** attributes) override {
        CloseText();
        auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, FromExpat(name), wxEmptyString, line());
        // Linked here with a tail: the node's own AddAttribute walks the whole list each time.
        wxXmlAttribute* last = nullptr;
        // Expat's array alternates names and values and ends with a null name.
        for (const XML_Char** a = attributes; a[0]; a += 2) {
            auto* attribute = new wxXmlAttribute(FromExpat(a[0]), FromExpat(a[1]));
            if (last) {
                last->SetNext(attribute);
            } else {
                element->SetAttributes(attribute);
            }
            last = attribute;
        }
        Attach(element);
        // The new element becomes the parent of what follows; it has no children yet, so the next
        // Attach puts its node first.
        m_node = element;
        m_lastChild = nullptr;
    }

    void endElement() override {
        CloseText();
        // The element just ended is its parent's last child, so the parent links replace a stack.
        // In "<a><b/>x</a>", the end of b makes a the current node and b its last child, and x is
        // inserted after b. This line must come before m_node moves up.
        m_lastChild = m_node;
        m_node = m_node->GetParent();
    }

    void text(const XML_Char* text, int length) override {
        // Inside an open run white space counts as well: the pieces "a", a line end and "b" stay
        // together in one node.
        if (m_openText) {
            m_textBytes.append(text, static_cast<std::size_t>(length));
            return;
        }
        // The toolkit drops a run whose first piece is only white space (expat hands over
        // line ends as pieces of their own), and keeps the rest of the run as a node.
        if (IsWhiteOnly(text, length)) return;
        m_openText = new wxXmlNode(wxXML_TEXT_NODE, wxS("text"), wxEmptyString, line());
        Attach(m_openText);
        m_textBytes.assign(text, static_cast<std::size_t>(length));
    }

    void startCdata() override {
        CloseText();
        // The node is opened before its text arrives, so an empty section still gives a node, and
        // text() keeps a section of white space only.
        m_openText = new wxXmlNode(wxXML_CDATA_SECTION_NODE, wxS("cdata"), wxEmptyString, line());
        Attach(m_openText);
    }

    void endCdata() override { CloseText(); }

    void comment(const XML_Char* text) override {
        CloseText();
        Attach(new wxXmlNode(wxXML_COMMENT_NODE, wxS("comment"), FromExpat(text), line()));
    }

    void processingInstruction(const XML_Char* target, const XML_Char* data) override {
        CloseText();
        Attach(new wxXmlNode(wxXML_PI_NODE, FromExpat(target), FromExpat(data), line()));
    }

    void declaration(const XML_Char* version, const XML_Char* encoding) override {
        if (version) m_version = FromExpat(version);
        if (encoding) m_encoding = FromExpat(encoding);
    }

    void doctype(const XML_Char* name, const XML_Char* systemId,
                 const XML_Char* publicId) override {
        m_doctype = wxXmlDoctype(FromExpat(name), FromExpat(systemId), FromExpat(publicId));
    }

    // Owns all nodes built so far, so a failed parse frees them with the builder. It is declared
    // before m_node, which is initialised from it.
    std::unique_ptr<wxXmlNode> m_documentNode;
    wxXmlNode* m_node;
    wxXmlNode* m_lastChild = nullptr;
    // The text or CDATA node whose bytes are still being collected, null between runs. It is
    // already in the tree, which owns it.
    wxXmlNode* m_openText = nullptr;
    std::string m_textBytes;
    wxString m_version;
    // What the toolkit assumes without a declaration.
    wxString m_encoding = wxS("UTF-8");
    wxXmlDoctype m_doctype;
};

}  // namespace

// On failure the half-built tree goes with the builder, and the document stays as it was.
bool LoadXml(wxXmlDocument& document, const char* data, std::size_t size, wxString& error,
             const XmlLoadLimits& limits) {
    CWxTreeBuilder builder(limits);
    if (!builder.parse(data, size)) {
        error = wxString::FromUTF8(builder.error());
        return false;
    }
    builder.MoveInto(document);
    return true;
}

std::uint64_t XmlElementNodes(const wxXmlNode& node) {
    if (node.GetType() != wxXML_ELEMENT_NODE) return 0;
    std::size_t attributes = 0;
    for (const wxXmlAttribute* a = node.GetAttributes(); a; a = a->GetNext()) ++attributes;
    return tolv::xml::elementNodes(attributes);
}

// Gives the node after this one in document order: its first child, else the next sibling of the
// nearest node on the way up that has one. The climb does not stop at the node a caller began
// with, so a walk of one subtree needs its own end test.
const wxXmlNode* NextXmlNode(const wxXmlNode& node) {
    if (node.GetChildren()) return node.GetChildren();
    const wxXmlNode* at = &node;
    while (at && !at->GetNext()) at = at->GetParent();
    return at ? at->GetNext() : nullptr;
}

std::uint64_t CountXmlNodes(const wxXmlNode& element) {
    std::uint64_t nodes = XmlElementNodes(element);
    // Depth first along the nodes' own links.
    const wxXmlNode* node = element.GetChildren();
    // The links are followed in a loop, not by recursion, so deep nesting takes no stack.
    while (node) {
        nodes += XmlElementNodes(*node);
        if (node->GetChildren()) {
            node = node->GetChildren();
            continue;
        }
        while (node != &element && !node->GetNext()) node = node->GetParent();
        // Having climbed back to the starting element ends the walk; going on would count its
        // siblings.
        node = node == &element ? nullptr : node->GetNext();
    }
    return nodes;
}

bool ReadWholeStream(wxInputStream& stream, std::size_t limit, std::string& bytes,
                     wxString& error) {
    bytes.clear();
    constexpr std::size_t piece = 64 * 1024;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + piece);
        // Each piece is read straight into the grown string, which is then cut to what arrived. A
        // short read is not taken for the end; only a read of nothing is.
        stream.Read(bytes.data() + at, piece);
        const std::size_t got = stream.LastRead();
        bytes.resize(at + got);
        // Tested after each piece, so an endless stream is stopped at most one piece past the
        // limit. Exactly the limit is still accepted.
        if (bytes.size() > limit) {
            error = wxString::FromUTF8(tolv::xml::tooLargeReason(limit));
            return false;
        }
        if (got == 0) break;
    }
    // The loop also ends when reading fails, so the end of the data has to be told from an error
    // here, or a cut-off text would be parsed.
    if (stream.GetLastError() == wxSTREAM_READ_ERROR) {
        error = wxS("it could not be read to its end");
        return false;
    }
    return true;
}

bool LoadXml(wxXmlDocument& document, wxInputStream& stream, wxString& error,
             const XmlLoadLimits& limits) {
    std::string bytes;
    return ReadWholeStream(stream, limits.maxBytes, bytes, error) &&
           LoadXml(document, bytes.data(), bytes.size(), error, limits);
}

bool LoadXmlFile(wxXmlDocument& document, const wxString& path, wxString& error,
                 const XmlLoadLimits& limits) {
    // The reason goes to the caller, not to the toolkit's log.
    wxLogNull quiet;
    // A FIFO or a device under the name is not opened: it would keep the reader waiting.
    int failure = 0;
    tolv::FileKind kind = tolv::FileKind::Regular;
    const int descriptor = tolv::openRegularFile(std::string(path.fn_str()), failure, kind);
    if (descriptor < 0) {
        // A failure code of 0 means the file was refused for its kind, which the message then
        // describes; any other code means that opening it failed.
        error = failure == 0 ? wxString::FromUTF8(tolv::describeRefusal(0, kind))
                             : wxString(wxS("it cannot be opened"));
        return false;
    }
    // Takes over the descriptor and closes it on return. The stream only refers to this object, so
    // it must be declared after it and be destroyed first.
    wxFile opened(descriptor);
    wxFileInputStream file(opened);
    return LoadXml(document, file, error, limits);
}

}  // namespace jek
