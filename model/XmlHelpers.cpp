#include "model/XmlHelpers.h"

#include <wx/xml/xml.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "model/ValueText.h"
#include "model/XmlLoad.h"

namespace jek {

namespace {

void ReplaceAttribute(wxXmlNode* node, const wxString& name, const wxString& value) {
    node->DeleteAttribute(name);
    node->AddAttribute(name, value);
}

// The toolkit's base-10 integer reading, as 64 bits.
bool ReadInteger(const wxXmlNode* node, const wxString& name, wxLongLong_t& value, bool& present) {
    wxString text;
    present = node->GetAttribute(name, &text);
    return present && text.ToLongLong(&value, 10);
}

// The attribute's value where the node keeps it, or null.
const wxString* FindAttribute(const wxXmlNode* node, const wxString& name) {
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
        if (a->GetName() == name) return &a->GetValue();
    }
    return nullptr;
}

// Reads a plain decimal number without the detours of ParseDouble: the text is short ASCII,
// starts with a digit, a point or a minus sign and is read as a whole. Then ParseDouble would
// read exactly this value; anything else goes to it.
bool ReadPlainDouble(const wxString& text, double& value) {
    char buffer[40];
    const std::size_t length = text.length();
    if (length == 0 || length > sizeof buffer) return false;
    std::size_t i = 0;
    for (const wxUniChar c : text) {
        if (!c.IsAscii() || c == ',') return false;
        buffer[i++] = static_cast<char>(c.GetValue());
    }
    const char first = buffer[0] == '-' && length > 1 ? buffer[1] : buffer[0];
    if (!((first >= '0' && first <= '9') || first == '.')) return false;
    const auto [end, error] = std::from_chars(buffer, buffer + length, value);
    return error == std::errc() && end == buffer + length;
}

// Room for a double as SetXmlAttrDouble writes it.
constexpr std::size_t DoubleTextSize = 32;

// "%g" in the C locale's form, as the foundation writes it, without its string in between: the
// characters written into text.
std::size_t DoubleText(double value, char (&text)[DoubleTextSize]) {
    const auto result =
        std::to_chars(text, text + DoubleTextSize, value, std::chars_format::general, 6);
    return static_cast<std::size_t>(result.ptr - text);
}

bool IsXmlChar(wxUniChar c) {
    const auto code = static_cast<std::uint32_t>(c.GetValue());
    if (code < 0x20) return code == 0x09 || code == 0x0A || code == 0x0D;
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

bool IsAsciiNameStart(wxUniChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsAsciiNameChar(wxUniChar c) {
    return IsAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Which characters beyond ASCII a name may hold depends on the reader's edition of the rules, so
// such a name is asked of the reader itself.
bool ReaderAcceptsName(const wxString& text) {
    const wxString element = wxS("<") + text + wxS("/>");
    const wxScopedCharBuffer utf8 = element.utf8_str();
    wxXmlDocument document;
    wxString reason;
    return LoadXml(document, utf8.data(), utf8.length(), reason) &&
           document.GetRoot()->GetName() == text;
}

}  // namespace

wxXmlNode* AddXmlChild(wxXmlNode* node, const wxString& name) {
    // Not the constructor with a parent: that one puts the new node first.
    auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    node->AddChild(child);
    return child;
}

wxXmlNode* CXmlChildAppender::Add(const wxString& name) {
    if (!m_last) {
        // The first: after the children the node holds already.
        m_last = AddXmlChild(m_parent, name);
        return m_last;
    }
    auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    m_parent->InsertChildAfter(child, m_last);
    m_last = child;
    return child;
}

wxXmlNode* FindXmlChild(const wxXmlNode* node, const wxString& name) {
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) return child;
    }
    return nullptr;
}

void SetXmlAttrInt(wxXmlNode* node, const wxString& name, std::int32_t value) {
    ReplaceAttribute(node, name, wxString::Format(wxS("%d"), value));
}

void SetXmlAttrInt64(wxXmlNode* node, const wxString& name, std::int64_t value) {
    ReplaceAttribute(node, name, wxString::FromAscii(std::to_string(value).c_str()));
}

void SetXmlAttrBool(wxXmlNode* node, const wxString& name, bool value) {
    // Made once: documents hold many of them.
    static const wxString trueText(wxS("true"));
    static const wxString falseText(wxS("false"));
    ReplaceAttribute(node, name, value ? trueText : falseText);
}

void SetXmlAttrText(wxXmlNode* node, const wxString& name, const wxString& text) {
    ReplaceAttribute(node, name, XmlSafeText(text));
}

void SetXmlAttrDouble(wxXmlNode* node, const wxString& name, double value) {
    char text[DoubleTextSize];
    ReplaceAttribute(node, name, wxString::FromAscii(text, DoubleText(value, text)));
}

std::uint64_t XmlAttrTextBytes(const wxString& text) {
    std::uint64_t bytes = 0;
    for (const wxUniChar c : text) {
        const auto code = static_cast<std::uint32_t>(c.GetValue());
        // SetXmlAttrText's blank for what XML does not allow.
        if (!IsXmlChar(c)) {
            bytes += 1;
            continue;
        }
        // The writer's escapes of an attribute's value: "&lt;", "&gt;", "&amp;", "&quot;",
        // "&#x9;", "&#xA;", "&#xD;".
        switch (code) {
            case '<':
            case '>':
                bytes += 4;
                continue;
            case '&':
            case '\t':
            case '\n':
            case '\r':
                bytes += 5;
                continue;
            case '"':
                bytes += 6;
                continue;
            default:
                break;
        }
        bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    }
    return bytes;
}

std::uint64_t XmlAttrInt64Bytes(std::int64_t value) {
    return std::to_string(value).size();
}

std::uint64_t XmlAttrDoubleBytes(double value) {
    char text[DoubleTextSize];
    return DoubleText(value, text);
}

void SetXmlRect(wxXmlNode* node, const CDoubleRect& rect, const wxString& name) {
    wxXmlNode* child = AddXmlChild(node, name);
    SetXmlAttrDouble(child, wxS("x"), rect.x);
    SetXmlAttrDouble(child, wxS("y"), rect.y);
    SetXmlAttrDouble(child, wxS("width"), rect.width);
    SetXmlAttrDouble(child, wxS("height"), rect.height);
}

bool GetXmlAttrInt(const wxXmlNode* node, const wxString& name, std::int32_t& value) {
    wxLongLong_t read = 0;
    bool present = false;
    const bool parsed = ReadInteger(node, name, read, present);
    if (!present) return false;
    // A value outside 32 bits is an error, never a truncated number.
    if (!parsed || read < std::numeric_limits<std::int32_t>::min() ||
        read > std::numeric_limits<std::int32_t>::max()) {
        value = 0;
        return false;
    }
    value = static_cast<std::int32_t>(read);
    return true;
}

bool GetXmlAttrInt64(const wxXmlNode* node, const wxString& name, std::int64_t& value) {
    wxLongLong_t read = 0;
    bool present = false;
    const bool parsed = ReadInteger(node, name, read, present);
    if (!present) return false;
    value = parsed ? static_cast<std::int64_t>(read) : 0;
    return parsed;
}

bool GetXmlAttrBool(const wxXmlNode* node, const wxString& name, bool& value) {
    const wxString* text = FindAttribute(node, name);
    if (!text) return false;
    value = *text == wxS("true");
    return value;
}

bool GetXmlAttrDouble(const wxXmlNode* node, const wxString& name, double& value) {
    const wxString* text = FindAttribute(node, name);
    if (!text) return false;
    if (ReadPlainDouble(*text, value)) return true;
    if (ParseDouble(*text, value, -1.0, -1.0) && std::isfinite(value)) return true;
    value = 0;
    return false;
}

bool GetXmlRect(CDoubleRect& rect, const wxString& name, const wxXmlNode* node) {
    const wxXmlNode* child = FindXmlChild(node, name);
    if (!child) return false;
    GetXmlAttrDouble(child, wxS("x"), rect.x);
    GetXmlAttrDouble(child, wxS("y"), rect.y);
    GetXmlAttrDouble(child, wxS("width"), rect.width);
    GetXmlAttrDouble(child, wxS("height"), rect.height);
    return true;
}

wxString XmlSafeText(const wxString& text) {
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        if (IsXmlChar(*it)) continue;
        // Only texts that need it are copied.
        wxString safe = text;
        for (wxString::iterator out = safe.begin() + (it - text.begin()); out != safe.end();
             ++out) {
            if (!IsXmlChar(*out)) *out = ' ';
        }
        return safe;
    }
    return text;
}

bool IsXmlName(const wxString& text) {
    if (text.empty()) return false;
    bool ascii = IsAsciiNameStart(text[0]);
    for (wxString::const_iterator it = text.begin() + 1; ascii && it != text.end(); ++it) {
        ascii = IsAsciiNameChar(*it);
    }
    if (ascii) return true;
    for (const wxUniChar c : text) {
        if (!IsXmlChar(c)) return false;
    }
    return ReaderAcceptsName(text);
}

}  // namespace jek
