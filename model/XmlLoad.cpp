#include "model/XmlLoad.h"

#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <climits>
#include <memory>
#include <string>

#include "model/ExpatReader.h"

namespace jek {

namespace {

wxString TooLarge(std::size_t limit) {
    constexpr std::size_t mebibyte = std::size_t{1} << 20;
    if (limit % mebibyte == 0) {
        return wxString::Format(wxS("it is larger than %zu MiB"), limit / mebibyte);
    }
    return wxString::Format(wxS("it is larger than %zu bytes"), limit);
}

bool IsWhiteOnly(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

wxString FromExpat(const XML_Char* text) {
    return text ? wxString::FromUTF8Unchecked(text) : wxString();
}

// Single-byte encodings expat does not know itself, through the toolkit's converters as the
// toolkit's reader does.
int OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    wxCSConv conv(wxString::FromUTF8(name));
    if (!conv.IsOk()) return XML_STATUS_ERROR;
    info->map[0] = 0;
    for (int byte = 1; byte < 256; ++byte) {
        const char multibyte[2] = {static_cast<char>(byte), 0};
        wchar_t wide[4] = {};
        info->map[byte] =
            conv.MB2WC(wide, multibyte, 2) == wxCONV_FAILED ? -1 : static_cast<int>(wide[0]);
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// Builds the toolkit's node tree. A text run is kept as bytes while it grows and becomes the
// node's content when the run ends: the toolkit appends every piece to the content string,
// which copies the whole run for each line of it.
class CWxTreeBuilder final : public CExpatReader {
public:
    explicit CWxTreeBuilder(const XmlLoadLimits& limits)
        : CExpatReader(limits),
          m_documentNode(new wxXmlNode(wxXML_DOCUMENT_NODE, wxEmptyString)),
          m_node(m_documentNode.get()) {
        XML_SetUnknownEncodingHandler(Parser(), &OnUnknownEncoding, nullptr);
    }

    void MoveInto(wxXmlDocument& document) {
        CloseText();
        if (!m_version.empty()) document.SetVersion(m_version);
        document.SetFileEncoding(m_encoding);
        document.SetDoctype(m_doctype);
        document.SetDocumentNode(m_documentNode.release());
    }

private:
    void Attach(wxXmlNode* node) {
        m_node->InsertChildAfter(node, m_lastChild);
        m_lastChild = node;
    }

    void CloseText() {
        if (!m_openText) return;
        m_openText->SetContent(wxString::FromUTF8Unchecked(m_textBytes.data(), m_textBytes.size()));
        m_openText = nullptr;
        m_textBytes.clear();
    }

    void StartElement(const XML_Char* name, const XML_Char** attributes) override {
        CloseText();
        auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, FromExpat(name), wxEmptyString, Line());
        // Linked here with a tail: the node's own AddAttribute walks the whole list each time.
        wxXmlAttribute* last = nullptr;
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
        m_node = element;
        m_lastChild = nullptr;
    }

    void EndElement() override {
        CloseText();
        m_lastChild = m_node;
        m_node = m_node->GetParent();
    }

    void Text(const XML_Char* text, int length) override {
        if (m_openText) {
            m_textBytes.append(text, static_cast<std::size_t>(length));
            return;
        }
        // The toolkit drops a run whose first piece is only white space (expat hands over
        // line ends as pieces of their own), and keeps the rest of the run as a node.
        if (IsWhiteOnly(text, length)) return;
        m_openText = new wxXmlNode(wxXML_TEXT_NODE, wxS("text"), wxEmptyString, Line());
        Attach(m_openText);
        m_textBytes.assign(text, static_cast<std::size_t>(length));
    }

    void StartCdata() override {
        CloseText();
        m_openText = new wxXmlNode(wxXML_CDATA_SECTION_NODE, wxS("cdata"), wxEmptyString, Line());
        Attach(m_openText);
    }

    void EndCdata() override { CloseText(); }

    void Comment(const XML_Char* text) override {
        CloseText();
        Attach(new wxXmlNode(wxXML_COMMENT_NODE, wxS("comment"), FromExpat(text), Line()));
    }

    void ProcessingInstruction(const XML_Char* target, const XML_Char* data) override {
        CloseText();
        Attach(new wxXmlNode(wxXML_PI_NODE, FromExpat(target), FromExpat(data), Line()));
    }

    void Declaration(const XML_Char* version, const XML_Char* encoding) override {
        if (version) m_version = FromExpat(version);
        if (encoding) m_encoding = FromExpat(encoding);
    }

    void Doctype(const XML_Char* name, const XML_Char* systemId,
                 const XML_Char* publicId) override {
        m_doctype = wxXmlDoctype(FromExpat(name), FromExpat(systemId), FromExpat(publicId));
    }

    std::unique_ptr<wxXmlNode> m_documentNode;
    wxXmlNode* m_node;
    wxXmlNode* m_lastChild = nullptr;
    wxXmlNode* m_openText = nullptr;
    std::string m_textBytes;
    wxString m_version;
    // What the toolkit assumes without a declaration.
    wxString m_encoding = wxS("UTF-8");
    wxXmlDoctype m_doctype;
};

}  // namespace

CExpatReader::CExpatReader(const XmlLoadLimits& limits)
    : m_limits(limits), m_parser(XML_ParserCreate(nullptr)) {
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(m_parser, &OnText);
    XML_SetCdataSectionHandler(m_parser, &OnCdataStart, &OnCdataEnd);
    XML_SetCommentHandler(m_parser, &OnComment);
    XML_SetProcessingInstructionHandler(m_parser, &OnProcessingInstruction);
    XML_SetXmlDeclHandler(m_parser, &OnDeclaration);
    XML_SetStartDoctypeDeclHandler(m_parser, &OnDoctype);
    XML_SetEntityDeclHandler(m_parser, &OnEntityDeclaration);
    // Never read: an external DTD, and the entities one would declare.
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // Expat's own guard against expanding entities, at its standard settings, should a
    // declaration ever get past the refusal above.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(m_parser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(m_parser, 8ULL * 1024 * 1024);
}

CExpatReader::~CExpatReader() {
    XML_ParserFree(m_parser);
}

bool CExpatReader::Parse(const char* data, std::size_t size) {
    if (size > m_limits.maxBytes) {
        m_error = TooLarge(m_limits.maxBytes);
        return false;
    }
    // One call for the whole document: expat 2.5 scans an unfinished token again for every
    // further piece it is given, so feeding pieces makes a long token cost its length squared.
    // Only documents past 2 GiB, which no limit lets through, would need a second call.
    constexpr std::size_t slice = INT_MAX;
    do {
        const std::size_t now = size < slice ? size : slice;
        if (XML_Parse(m_parser, data, static_cast<int>(now), now == size) != XML_STATUS_OK) {
            if (m_error.empty()) {
                m_error = wxString::Format(
                    wxS("it is not well-formed XML: %s at line %lu"),
                    wxString::FromUTF8(XML_ErrorString(XML_GetErrorCode(m_parser))),
                    static_cast<unsigned long>(XML_GetCurrentLineNumber(m_parser)));
            }
            return false;
        }
        data += now;
        size -= now;
    } while (size > 0);
    return true;
}

void CExpatReader::Refuse(const wxString& reason) {
    if (m_error.empty()) m_error = reason;
    XML_StopParser(m_parser, XML_FALSE);
}

void CExpatReader::OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto* reader = static_cast<CExpatReader*>(self);
    if (reader->Stopped()) return;
    if (reader->m_depth >= reader->m_limits.maxDepth) {
        reader->Refuse(wxString::Format(wxS("it nests elements deeper than %d levels"),
                                        reader->m_limits.maxDepth));
        return;
    }
    std::size_t count = 0;
    for (const XML_Char** a = attributes; a[0]; a += 2) ++count;
    if (count > reader->m_limits.maxAttributes) {
        reader->Refuse(wxString::Format(wxS("an element has more than %zu attributes"),
                                        reader->m_limits.maxAttributes));
        return;
    }
    ++reader->m_depth;
    reader->StartElement(name, attributes);
}

void CExpatReader::OnEnd(void* self, const XML_Char*) {
    auto* reader = static_cast<CExpatReader*>(self);
    // Expat still ends an empty element whose start was refused.
    if (reader->Stopped()) return;
    --reader->m_depth;
    reader->EndElement();
}

void CExpatReader::OnText(void* self, const XML_Char* text, int length) {
    if (auto* reader = static_cast<CExpatReader*>(self); !reader->Stopped())
        reader->Text(text, length);
}

void CExpatReader::OnCdataStart(void* self) {
    if (auto* reader = static_cast<CExpatReader*>(self); !reader->Stopped()) reader->StartCdata();
}

void CExpatReader::OnCdataEnd(void* self) {
    if (auto* reader = static_cast<CExpatReader*>(self); !reader->Stopped()) reader->EndCdata();
}

void CExpatReader::OnComment(void* self, const XML_Char* text) {
    if (auto* reader = static_cast<CExpatReader*>(self); !reader->Stopped()) reader->Comment(text);
}

void CExpatReader::OnProcessingInstruction(void* self, const XML_Char* target,
                                           const XML_Char* data) {
    if (auto* reader = static_cast<CExpatReader*>(self); !reader->Stopped())
        reader->ProcessingInstruction(target, data);
}

void CExpatReader::OnDeclaration(void* self, const XML_Char* version, const XML_Char* encoding,
                                 int) {
    if (auto* reader = static_cast<CExpatReader*>(self); !reader->Stopped())
        reader->Declaration(version, encoding);
}

void CExpatReader::OnDoctype(void* self, const XML_Char* name, const XML_Char* systemId,
                             const XML_Char* publicId, int) {
    if (auto* reader = static_cast<CExpatReader*>(self); !reader->Stopped())
        reader->Doctype(name, systemId, publicId);
}

void CExpatReader::OnEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int,
                                       const XML_Char*, const XML_Char*, const XML_Char*,
                                       const XML_Char*) {
    static_cast<CExpatReader*>(self)->Refuse(wxS("it declares entities, which are not read"));
}

bool LoadXml(wxXmlDocument& document, const char* data, std::size_t size, wxString& error,
             const XmlLoadLimits& limits) {
    CWxTreeBuilder builder(limits);
    if (!builder.Parse(data, size)) {
        error = builder.GetError();
        return false;
    }
    builder.MoveInto(document);
    return true;
}

bool ReadWholeStream(wxInputStream& stream, std::size_t limit, std::string& bytes,
                     wxString& error) {
    bytes.clear();
    constexpr std::size_t piece = 64 * 1024;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + piece);
        stream.Read(bytes.data() + at, piece);
        const std::size_t got = stream.LastRead();
        bytes.resize(at + got);
        if (bytes.size() > limit) {
            error = TooLarge(limit);
            return false;
        }
        if (got == 0) break;
    }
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
    wxFileInputStream file(path);
    if (!file.IsOk()) {
        error = wxS("it cannot be opened");
        return false;
    }
    return LoadXml(document, file, error, limits);
}

}  // namespace jek
