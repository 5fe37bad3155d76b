// A small XML tree read without windows or the toolkit's XML document: elements with their
// attributes, text and CDATA nodes. Text nodes made only of white space are dropped, as the
// toolkit's reader does. The depth is counted while the parser runs, so a document nested deeper
// than a reader accepts fails before its tree is built.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class wxInputStream;

namespace jek {

struct CXmlTreeNode {
    enum Kind { Element, Text, CData };

    Kind kind = Element;
    // The element's name; empty for text and CDATA.
    wxString name;
    // In document order.
    std::vector<std::pair<wxString, wxString>> attributes;
    // The characters of a text or CDATA node.
    wxString content;
    std::vector<CXmlTreeNode> children;

    // The value of the attribute of that name, or null.
    const wxString* FindAttribute(const wxString& attributeName) const;
};

// The root element of the document, or null when the bytes are not well-formed XML or nest
// elements deeper than maxDepth levels (the root is level 1).
std::unique_ptr<CXmlTreeNode> ParseXmlTree(const char* data, std::size_t size, int maxDepth);
// The same over a stream, read to its end in pieces.
std::unique_ptr<CXmlTreeNode> ParseXmlTree(wxInputStream& stream, int maxDepth);

}  // namespace jek
