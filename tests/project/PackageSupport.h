// Zip files for the package suites: every entry of a package with its bytes, and a package made
// from such a list; and the XML a writer puts under a root, as the suites compare it.
#pragma once

#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace jek::testing {

using Entries = std::map<std::string, std::string>;

inline Entries EntriesOf(const std::string& path) {
    Entries entries;
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file, wxConvUTF8);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry())) {
        std::string bytes;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, zip.LastRead());
        entries[entry->GetName().utf8_string()] = bytes;
    }
    return entries;
}

inline std::string ZipOf(const Entries& content) {
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory, -1, wxConvUTF8);
        for (const auto& [name, data] : content) {
            zip.PutNextEntry(wxString::FromUTF8(name));
            zip.Write(data.data(), data.size());
        }
        zip.Close();
    }
    std::string out(memory.GetLength(), '\0');
    memory.CopyTo(out.data(), out.size());
    return out;
}

// The document, indented by one blank, whose root of that name the writer fills.
inline std::string XmlOf(const wxString& rootName, const std::function<void(wxXmlNode*)>& fill) {
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, rootName);
    document.SetRoot(root);
    fill(root);
    wxStringOutputStream out;
    document.Save(out, 1);
    return out.GetString().utf8_string();
}

}  // namespace jek::testing
