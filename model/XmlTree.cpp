/*
 * Builds a plain tree of elements, text and CDATA from XML bytes in a single pass. The reader's
 * callbacks hang each opened element under the innermost open one and step back out when it
 * closes. Characters gather in a buffer until the next tag or CDATA edge turns them into a node.
 * The tree is handed over only after the parse has succeeded.
 */
#include "model/XmlTree.h"

#include <wx/stream.h>

#include <string>


namespace jek {

namespace {

class CTreeBuilder final : public tolv::xml::CReader {
public:
    explicit CTreeBuilder(const XmlLoadLimits& limits) : tolv::xml::CReader(limits) {}

    // Gives the tree away, so a second call returns null, as does a call while an element is still
    // open.
    std::unique_ptr<CXmlTreeNode> TakeRoot() {
        if (!m_root || !m_open.empty()) return nullptr;
        return std::move(m_root);
    }

private:
    void startElement(const XML_Char* name, const XML_Char** attributes) override {
        // Characters before the tag belong to the parent, so they become its node before the new
        // element is pushed.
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

    void endElement() override {
        Flush();
        m_open.pop_back();
    }

    void text(const XML_Char* text, int length) override {
        m_pending.append(text, static_cast<std::size_t>(length));
    }

    void startCdata() override {
        // Flushed before the flag changes, because what is pending here is still ordinary text;
        // endCdata flushes before clearing the flag for the same reason.
        Flush();
        m_inCdata = true;
    }

    void endCdata() override {
        Flush();
        m_inCdata = false;
    }

    // Ends the pending run of characters as a node of the open element.
    void Flush() {
        // Only ordinary text is dropped for being blank; a CDATA section becomes a node even when
        // it is empty.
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

    std::unique_ptr<CXmlTreeNode> m_root;
    // The path from the root to the innermost open element; the pointers lead into m_root and own
    // nothing.
    std::vector<CXmlTreeNode*> m_open;
    std::string m_pending;
    bool m_inCdata = false;
};

}  // namespace

const wxString* CXmlTreeNode::FindAttribute(const wxString& attributeName) const {
    for (const auto& [key, value] : attributes) {
        if (key == attributeName) return &value;
    }
    return nullptr;
}

std::unique_ptr<CXmlTreeNode> ParseXmlTree(const char* data, std::size_t size,
                                           const XmlLoadLimits& limits, wxString* error) {
    CTreeBuilder builder(limits);
    if (!builder.parse(data, size)) {
        if (error) *error = wxString::FromUTF8(builder.error());
        return nullptr;
    }
    return builder.TakeRoot();
}

std::unique_ptr<CXmlTreeNode> ParseXmlTree(wxInputStream& stream, const XmlLoadLimits& limits,
                                           wxString* error) {
    std::string bytes;
    // ReadWholeStream needs a string to write to, while error may be null.
    wxString reason;
    if (!ReadWholeStream(stream, limits.maxBytes, bytes, reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return ParseXmlTree(bytes.data(), bytes.size(), limits, error);
}

}  // namespace jek
