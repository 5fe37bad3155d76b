// The one reader of XML that comes from outside the program: packages, the clipboard, paper
// formats files, skins. The whole document goes to expat in one buffer, so the time to read it
// grows with its size alone, however long one of its tokens is. The limits are checked while
// expat runs, before the tree grows past them, and a document that breaks one is refused with a
// reason that names it. Entity declarations are refused: no file of the program declares any,
// and they are the way to make a small file expand without bound or read a local file.
//
// The tree built is the one the toolkit's own reader builds: a document node holding the root
// element with its comments and processing instructions, attributes in document order, text and
// CDATA nodes with the line numbers where they start, and a text run whose first piece is only
// white space dropped as the toolkit drops it.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/platform/XmlReader.h"

class wxInputStream;
class wxXmlDocument;
class wxXmlNode;

namespace jek {

using XmlLoadLimits = tolv::xml::Limits;

// Fills the document from the bytes; false and the reason (without the file's name, which the
// caller knows) when they are not well-formed XML or break a limit. The document is left as it
// was on failure.
bool LoadXml(wxXmlDocument& document, const char* data, std::size_t size, wxString& error,
             const XmlLoadLimits& limits = {});
// The same over the rest of a stream, read whole first.
bool LoadXml(wxXmlDocument& document, wxInputStream& stream, wxString& error,
             const XmlLoadLimits& limits = {});
// The same over a file.
bool LoadXmlFile(wxXmlDocument& document, const wxString& path, wxString& error,
                 const XmlLoadLimits& limits = {});

// What the element alone (itself and its attributes, not what is in it) counts towards
// XmlLoadLimits::maxNodes as the reader counts it; 0 for a node of another kind (text).
std::uint64_t XmlElementNodes(const wxXmlNode& node);
// The element's elements and attributes, its own and those of everything in it, counted so: a
// writer's tree counted so opens or is refused alike.
std::uint64_t CountXmlNodes(const wxXmlNode& element);
// The node after this one in document order (its first child, else the next node after it or
// after one of its parents), or null at the end of the document.
const wxXmlNode* NextXmlNode(const wxXmlNode& node);

// The rest of the stream when it holds at most limit bytes; false and the reason otherwise.
bool ReadWholeStream(wxInputStream& stream, std::size_t limit, std::string& bytes, wxString& error);

}  // namespace jek
