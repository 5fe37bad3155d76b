// Paper formats for project tests, written as the formats file writes them and registered with
// the process-wide formats manager, which projects look their formats up in.
#pragma once

#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <string>

#include "formats/FormatsManager.h"

namespace jek::testing {

// A format read from the XML of one "format" element.
inline tolv::P<CDocumentFormat> FormatFromXml(const std::string& xml) {
    wxStringInputStream input(wxString::FromUTF8(xml));
    wxXmlDocument document(input);
    tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    if (document.IsOk()) format->FromXml(document.GetRoot());
    return format;
}

// One sheet of A4 holding the items, each "type:width:height[:folded]".
inline std::string FormatXml(const std::string& id, const std::string& items) {
    return "<format id=\"" + id + "\" name=\"" + id +
           "\" media-type=\"paper\"><sheet orientation=\"Portrait\" wx-format=\"3\" "
           "width=\"210\" height=\"297\">" +
           items + "</sheet></format>";
}

inline std::string ItemXml(const std::string& type, double width, double height,
                           bool folded = false) {
    return "<item type=\"" + type + "\" top-distance=\"10\" left-distance=\"10\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"" +
           (folded ? " width-fold=\"10\" folded=\"true\"" : "") + "/>";
}

// Registers the format with the manager unless it holds one of that id; the manager's format.
inline CDocumentFormat* Register(const std::string& xml) {
    const tolv::P<CDocumentFormat> format = FormatFromXml(xml);
    CFormatsManager* manager = CFormatsManager::GetInstance();
    if (CDocumentFormat* known = manager->FindFormat(format->m_id)) return known;
    manager->AddFormat(format);
    return format.get();
}

}  // namespace jek::testing
