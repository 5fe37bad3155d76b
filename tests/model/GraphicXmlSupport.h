// Writing graphic containers and elements to XML text and reading them back, as a project file
// holds them: the container's XML inside the root element "project".
#pragma once

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "model/GraphicContainer.h"
#include "model/GraphicElement.h"

namespace jek::testing {

// The document saved with the toolkit's writer, two blanks per level.
inline std::string SaveXml(wxXmlDocument& document) {
    wxMemoryOutputStream out;
    document.Save(out);
    std::string text(out.GetLength(), '\0');
    out.CopyTo(text.data(), text.size());
    return text;
}

// The root of the text as the toolkit's reader reads it, or null when it does not load.
inline std::unique_ptr<wxXmlDocument> LoadXml(const std::string& text) {
    wxMemoryInputStream in(text.data(), text.size());
    auto document = std::make_unique<wxXmlDocument>();
    if (!document->Load(in) || !document->GetRoot()) return nullptr;
    return document;
}

inline std::string ContainerXml(CGraphicContainer& container) {
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("project")));
    container.ToXml(document.GetRoot(), nullptr, nullptr);
    return SaveXml(document);
}

// One element written as the container names it.
inline std::string ElementXml(const CGraphicElement& element, const wxString& name) {
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, name));
    element.ToXml(document.GetRoot(), nullptr, nullptr);
    return SaveXml(document);
}

// Reads the text into the container; the text must load.
inline void ReadContainerXml(CGraphicContainer& container, const std::string& text) {
    const std::unique_ptr<wxXmlDocument> document = LoadXml(text);
    if (!document) throw std::runtime_error("the XML does not load");
    container.FromXml(document->GetRoot(), nullptr, nullptr);
}

}  // namespace jek::testing
