// A small XML tree read without windows or the toolkit's XML document: elements with their
// attributes, text and CDATA nodes. Text nodes made only of white space are dropped, as the
// toolkit's reader does. It is read by the same expat session as LoadXml, under the same kind of
// limits, checked while the parser runs, so a document nested deeper than a reader accepts fails
// before its tree is built.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "model/XmlLoad.h"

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

// The root element of the document, or null (and the reason in error, when given) when the bytes
// are not well-formed XML or break a limit.
std::unique_ptr<CXmlTreeNode> ParseXmlTree(const char* data, std::size_t size,
                                           const XmlLoadLimits& limits, wxString* error = nullptr);
// The same over the rest of a stream, read whole first.
std::unique_ptr<CXmlTreeNode> ParseXmlTree(wxInputStream& stream, const XmlLoadLimits& limits,
                                           wxString* error = nullptr);

}  // namespace jek
