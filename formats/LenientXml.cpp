/*
 * Turns attribute text into flags, numbers and enumeration values, and walks the element children
 * of a node. The flag and enumeration readers all compare through EqualsNoCase, the enumeration
 * ones against the names the ToXml functions write, so reading and writing share one set of names.
 * Nothing here reports malformed text: each reader falls back to a fixed value instead.
 */
#include "formats/LenientXml.h"

#include <wx/xml/xml.h>

#include <limits>

#include "foundation/core/UnicodeTables.h"

namespace jek {

namespace {

std::int32_t Lower(wxUniChar c) {
    return tolv::UnicodeToLower(static_cast<std::int32_t>(c.GetValue()));
}

// Accepts null and returns it at the end of the siblings, so a node without element children
// simply ends the caller's loop.
wxXmlNode* SkipToElement(wxXmlNode* node) {
    while (node && node->GetType() != wxXML_ELEMENT_NODE) node = node->GetNext();
    return node;
}

}  // namespace

bool EqualsNoCase(const wxString& a, const wxString& b) {
    // The loop below tests only the end of a, so equal lengths are what keep j inside b.
    if (a.length() != b.length()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (Lower(*i) != Lower(*j)) return false;
    }
    return true;
}

bool GetXmlAttrBoolNoCase(const wxXmlNode* node, const wxString& name, bool& value) {
    wxString text;
    if (!node->GetAttribute(name, &text)) return false;
    value = EqualsNoCase(text, wxS("true"));
    return value;
}

bool GetXmlAttrLeadingInt(const wxXmlNode* node, const wxString& name, std::int32_t& value) {
    wxString text;
    if (!node->GetAttribute(name, &text)) return false;
    auto c = text.begin();
    bool negative = false;
    if (c != text.end() && (*c == '-' || *c == '+')) {
        negative = *c == '-';
        ++c;
    }
    std::int64_t number = 0;
    // Stops at the first character that is no digit: "12abc" gives 12, while " 12" gives 0 because
    // leading blanks are not skipped.
    for (; c != text.end() && *c >= '0' && *c <= '9'; ++c) {
        number = number * 10 + (static_cast<int>((*c).GetValue()) - '0');
        // Checking after every digit keeps the number within 32 bits before the next
        // multiplication, so the 64-bit value cannot overflow; "2147483648" ends as 0.
        if (number > std::numeric_limits<std::int32_t>::max()) {
            number = 0;
            break;
        }
    }
    value = static_cast<std::int32_t>(negative ? -number : number);
    return true;
}

ItemType ItemTypeFromXmlNoCase(const wxString& text) {
    // Relies on the item types being consecutive between these two; a type outside the range would
    // be read as ItemDVDCase.
    for (std::int32_t type = ItemDVDCase; type <= ItemBluRayCase; ++type) {
        if (EqualsNoCase(text, ItemTypeToXml(type))) return static_cast<ItemType>(type);
    }
    return ItemDVDCase;
}

MediaType MediaTypeFromXmlNoCase(const wxString& text) {
    for (std::int32_t type = MediaPaper; type <= MediaDisc; ++type) {
        if (EqualsNoCase(text, MediaTypeToXml(type))) return static_cast<MediaType>(type);
    }
    return MediaPaper;
}

Orientation OrientationFromXmlNoCase(const wxString& text) {
    return EqualsNoCase(text, OrientationToXml(OrientationPortrait)) ? OrientationPortrait
                                                                     : OrientationLandscape;
}

wxXmlNode* FirstXmlElement(const wxXmlNode* node) {
    return SkipToElement(node->GetChildren());
}

wxXmlNode* NextXmlElement(const wxXmlNode* node) {
    return SkipToElement(node->GetNext());
}

}  // namespace jek
