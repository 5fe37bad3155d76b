// What the fuzz targets of XML readers share: the program's XML reader, which refuses inputs
// nested deeper than real files ever are (the toolkit frees its node trees recursively), and a
// release of node trees that does not recurse.
#pragma once

#include <wx/xml/xml.h>

#include <string_view>
#include <vector>

#include "model/XmlLoad.h"

namespace fuzzxml {

// The root of the document the text holds, read by the program's XML reader and detached for
// the caller to free with DeleteTree; null when the reader refuses the text.
inline wxXmlNode* ReadRoot(std::string_view text) {
    wxXmlDocument xml;
    wxString reason;
    if (!jek::LoadXml(xml, text.data(), text.size(), reason)) return nullptr;
    return xml.DetachRoot();
}

// Frees a node tree one leaf at a time, without recursion.
inline void DeleteTree(wxXmlNode* root) {
    std::vector<wxXmlNode*> path{root};
    while (!path.empty()) {
        wxXmlNode* node = path.back();
        if (wxXmlNode* child = node->GetChildren()) {
            node->RemoveChild(child);
            path.push_back(child);
        } else {
            path.pop_back();
            delete node;
        }
    }
}

}  // namespace fuzzxml
