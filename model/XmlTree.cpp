#include "model/XmlTree.h"

#include <expat.h>
#include <wx/stream.h>

#include <string>

namespace jek {

namespace {

class CTreeBuilder {
public:
    explicit CTreeBuilder(int maxDepth)
        : m_maxDepth(maxDepth), m_parser(XML_ParserCreate(nullptr)) {
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &CTreeBuilder::OnStart, &CTreeBuilder::OnEnd);
        XML_SetCharacterDataHandler(m_parser, &CTreeBuilder::OnText);
        XML_SetCdataSectionHandler(m_parser, &CTreeBuilder::OnCdataStart,
                                   &CTreeBuilder::OnCdataEnd);
    }
    ~CTreeBuilder() { XML_ParserFree(m_parser); }
    CTreeBuilder(const CTreeBuilder&) = delete;
    CTreeBuilder& operator=(const CTreeBuilder&) = delete;

    bool Feed(const char* data, std::size_t size, bool last) {
        // Expat takes int lengths: large inputs go in slices.
        constexpr std::size_t slice = 1 << 20;
        do {
            const std::size_t now = size < slice ? size : slice;
            const bool final = last && now == size;
            if (XML_Parse(m_parser, data, static_cast<int>(now), final) != XML_STATUS_OK) {
                return false;
            }
            data += now;
            size -= now;
        } while (size > 0);
        return !m_tooDeep;
    }

    std::unique_ptr<CXmlTreeNode> TakeRoot() {
        if (m_tooDeep || !m_root || !m_open.empty()) return nullptr;
        return std::move(m_root);
    }

private:
    static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<CTreeBuilder*>(self)->Start(name, attributes);
    }
    static void OnEnd(void* self, const XML_Char*) { static_cast<CTreeBuilder*>(self)->End(); }
    static void OnText(void* self, const XML_Char* text, int length) {
        static_cast<CTreeBuilder*>(self)->m_pending.append(text, static_cast<std::size_t>(length));
    }
    static void OnCdataStart(void* self) {
        auto* builder = static_cast<CTreeBuilder*>(self);
        builder->Flush();
        builder->m_inCdata = true;
    }
    static void OnCdataEnd(void* self) {
        auto* builder = static_cast<CTreeBuilder*>(self);
        builder->Flush();
        builder->m_inCdata = false;
    }

    void Start(const XML_Char* name, const XML_Char** attributes) {
        if (static_cast<int>(m_open.size()) >= m_maxDepth) {
            m_tooDeep = true;
            XML_StopParser(m_parser, XML_FALSE);
            return;
        }
        Flush();
        CXmlTreeNode element;
        element.name = wxString::FromUTF8(name);
        for (const XML_Char** a = attributes; a[0]; a += 2) {
            element.attributes.emplace_back(wxString::FromUTF8(a[0]), wxString::FromUTF8(a[1]));
        }
        CXmlTreeNode* node;
        if (m_open.empty()) {
            m_root = std::make_unique<CXmlTreeNode>(std::move(element));
            node = m_root.get();
        } else {
            // The open elements' own vectors never grow while a child of theirs is open.
            m_open.back()->children.push_back(std::move(element));
            node = &m_open.back()->children.back();
        }
        m_open.push_back(node);
    }

    void End() {
        Flush();
        m_open.pop_back();
    }

    // Ends the pending run of characters as a node of the open element.
    void Flush() {
        const bool cdata = m_inCdata;
        if (!cdata && m_pending.find_first_not_of(" \t\r\n") == std::string::npos) {
            m_pending.clear();
            return;
        }
        if (m_open.empty()) {
            m_pending.clear();
            return;
        }
        CXmlTreeNode text;
        text.kind = cdata ? CXmlTreeNode::CData : CXmlTreeNode::Text;
        text.content = wxString::FromUTF8(m_pending.data(), m_pending.size());
        m_open.back()->children.push_back(std::move(text));
        m_pending.clear();
    }

    const int m_maxDepth;
    XML_Parser m_parser;
    std::unique_ptr<CXmlTreeNode> m_root;
    std::vector<CXmlTreeNode*> m_open;
    std::string m_pending;
    bool m_inCdata = false;
    bool m_tooDeep = false;
};

}  // namespace

const wxString* CXmlTreeNode::FindAttribute(const wxString& attributeName) const {
    for (const auto& [key, value] : attributes) {
        if (key == attributeName) return &value;
    }
    return nullptr;
}

std::unique_ptr<CXmlTreeNode> ParseXmlTree(const char* data, std::size_t size, int maxDepth) {
    CTreeBuilder builder(maxDepth);
    if (!builder.Feed(data, size, true)) return nullptr;
    return builder.TakeRoot();
}

std::unique_ptr<CXmlTreeNode> ParseXmlTree(wxInputStream& stream, int maxDepth) {
    CTreeBuilder builder(maxDepth);
    char buffer[64 * 1024];
    for (;;) {
        stream.Read(buffer, sizeof buffer);
        const std::size_t got = stream.LastRead();
        if (got == 0) break;
        if (!builder.Feed(buffer, got, false)) return nullptr;
    }
    if (!builder.Feed(buffer, 0, true)) return nullptr;
    return builder.TakeRoot();
}

}  // namespace jek
