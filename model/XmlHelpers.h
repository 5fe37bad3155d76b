// Writing and reading values as attributes of the toolkit's XML nodes, by the program's rules:
// numbers never depend on the process locale, booleans are "true" and "false".
//
// Every setter replaces an attribute of the same name: it deletes it when present and adds the
// new one, which therefore moves to the end of the node's attribute list. Every getter returns
// false for a missing attribute and leaves the out value unchanged then, so a caller that must
// tell a missing attribute from a read one presets the out value to its default.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "model/Geometry.h"

class wxXmlNode;

namespace jek {

// A new empty element appended as the node's last child.
wxXmlNode* AddXmlChild(wxXmlNode* node, const wxString& name);

// Appends new empty elements to a node that only it adds children to, each after the one before
// in constant time: AddXmlChild walks the node's children every time, which makes a list of many
// children (a table's cells) cost their count squared.
class CXmlChildAppender {
public:
    explicit CXmlChildAppender(wxXmlNode* parent) : m_parent(parent) {}
    wxXmlNode* Add(const wxString& name);

private:
    wxXmlNode* m_parent;
    wxXmlNode* m_last = nullptr;
};
// The node's first child element with exactly that name, or null.
wxXmlNode* FindXmlChild(const wxXmlNode* node, const wxString& name);

void SetXmlAttrInt(wxXmlNode* node, const wxString& name, std::int32_t value);
void SetXmlAttrInt64(wxXmlNode* node, const wxString& name, std::int64_t value);
void SetXmlAttrBool(wxXmlNode* node, const wxString& name, bool value);
// The text with every character that XML 1.0 does not allow (controls but tab, LF and CR,
// surrogates, U+FFFE and U+FFFF) written as a blank, so that a saved file always reads back.
void SetXmlAttrText(wxXmlNode* node, const wxString& name, const wxString& text);
// "%g": six significant digits, exponent form below 1e-4 and from 1e6 on, "." as the point.
void SetXmlAttrDouble(wxXmlNode* node, const wxString& name, double value);
// The bytes that a value written by SetXmlAttrText, SetXmlAttrInt64 or SetXmlAttrDouble takes in
// a saved document: in UTF-8, with the writer's escapes ("&quot;", "&lt;", ...), so that what a
// file would hold is counted without writing it (model/XmlCost.h).
std::uint64_t XmlAttrTextBytes(const wxString& text);
std::uint64_t XmlAttrInt64Bytes(std::int64_t value);
std::uint64_t XmlAttrDoubleBytes(double value);
// A child of that name with the attributes "x", "y", "width" and "height".
void SetXmlRect(wxXmlNode* node, const CDoubleRect& rect, const wxString& name);

// A present attribute that is not wholly a decimal integer of the type's range gives false with
// the out value 0.
bool GetXmlAttrInt(const wxXmlNode* node, const wxString& name, std::int32_t& value);
bool GetXmlAttrInt64(const wxXmlNode* node, const wxString& name, std::int64_t& value);
// A present attribute is true only when it is exactly "true"; the result is the value read.
bool GetXmlAttrBool(const wxXmlNode* node, const wxString& name, bool& value);
// A present attribute is read with ParseDouble without bounds: text that does not parse, and a
// number too large for a double ("1e999"), give false with the out value 0.
bool GetXmlAttrDouble(const wxXmlNode* node, const wxString& name, double& value);
// Reads the child of that name written by SetXmlRect; false, the rectangle unchanged, when the
// node has no such child.
bool GetXmlRect(CDoubleRect& rect, const wxString& name, const wxXmlNode* node);

// The text with the characters XML 1.0 does not allow replaced by blanks.
wxString XmlSafeText(const wxString& text);
// Whether the text can be an element's name that the toolkit's XML reader reads back.
bool IsXmlName(const wxString& text);

}  // namespace jek
