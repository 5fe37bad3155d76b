#include "model/XmlHelpers.h"

#include <wx/xml/xml.h>

#include <limits>
#include <string>

#include "foundation/core/NumberText.h"
#include "model/ValueText.h"
#include "model/WxString.h"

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

}  // namespace

wxXmlNode* AddXmlChild(wxXmlNode* node, const wxString& name) {
    // Not the constructor with a parent: that one puts the new node first.
    auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    node->AddChild(child);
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
    ReplaceAttribute(node, name, value ? wxS("true") : wxS("false"));
}

void SetXmlAttrDouble(wxXmlNode* node, const wxString& name, double value) {
    // The foundation writes "%g" with "." whatever the locale.
    ReplaceAttribute(node, name, ToWxString(tolv::doubleToString(value)));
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
    wxString text;
    if (!node->GetAttribute(name, &text)) return false;
    value = text == wxS("true");
    return value;
}

bool GetXmlAttrDouble(const wxXmlNode* node, const wxString& name, double& value) {
    wxString text;
    if (!node->GetAttribute(name, &text)) return false;
    return ParseDouble(text, value, -1.0, -1.0);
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

}  // namespace jek
