// Reading the attributes of paper-format files the forgiving way those files have always been
// read: names and flags in any letter case, the paper id by its leading digits, and only element
// children as list entries. Letter case is folded by the Unicode tables, never by the process
// locale, so a Turkish or any other locale reads a file exactly as the C locale does.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "model/Enumerations.h"

class wxXmlNode;

namespace jek {

// Whether the two texts are equal when each character is mapped to its simple lower case.
bool EqualsNoCase(const wxString& a, const wxString& b);

// Absent: false, the value unchanged. Present: the value becomes true exactly for "true" in any
// letter case, and the result is the value.
bool GetXmlAttrBoolNoCase(const wxXmlNode* node, const wxString& name, bool& value);
// Absent: false, the value unchanged. Present: the value becomes the decimal number at the start
// of the text (an optional sign, then digits), 0 when there is none or it leaves 32 bits; the
// result is true.
bool GetXmlAttrLeadingInt(const wxXmlNode* node, const wxString& name, std::int32_t& value);

// The enumerations by their XML names in any letter case; an unknown name gives the first value,
// and an orientation anything but "Portrait" gives Landscape.
ItemType ItemTypeFromXmlNoCase(const wxString& text);
MediaType MediaTypeFromXmlNoCase(const wxString& text);
Orientation OrientationFromXmlNoCase(const wxString& text);

// The first element child, and the next element after a node: comments, text and processing
// instructions between the elements of a list are no entries of it.
wxXmlNode* FirstXmlElement(const wxXmlNode* node);
wxXmlNode* NextXmlElement(const wxXmlNode* node);

}  // namespace jek
