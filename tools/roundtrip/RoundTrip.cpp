// Opens a project package, saves it under another name and compares the two packages entry by
// entry. It initialises the toolkit's base only, so it runs without a display: the data layers it
// links (the project, the paper formats, the model) must not need a window.
//   roundtrip [--formats <formats.xml>] <project.jekprj> <copy.jekprj>
// The copy is written under the name of the program that wrote the original (the root's
// "creator"), so that the comparison sees the data only.
// Exit status 0 when both packages hold the same entries with the same bytes, 1 when they
// differ (each difference is printed), 2 when the project cannot be opened or saved.
#include <wx/app.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/FormatsManager.h"
#include "foundation/core/Exception.h"
#include "project/Project.h"

namespace {

using Entries = std::map<std::string, std::string>;

// Every entry of the package with its bytes; false when the file is no zip package.
bool ReadEntries(const wxString& path, Entries& entries) {
    wxFileInputStream file(path);
    if (!file.IsOk()) return false;
    wxZipInputStream zip(file, wxConvUTF8);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry())) {
        std::string bytes;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, zip.LastRead());
        if (zip.GetLastError() != wxSTREAM_EOF && zip.GetLastError() != wxSTREAM_NO_ERROR) {
            return false;
        }
        entries[entry->GetName().utf8_string()] = std::move(bytes);
    }
    return zip.GetLastError() == wxSTREAM_EOF || zip.GetLastError() == wxSTREAM_NO_ERROR;
}

// Prints what the second package lacks, holds beyond the first or holds with other bytes.
int CompareEntries(const Entries& first, const Entries& second) {
    int differences = 0;
    for (const auto& [name, bytes] : first) {
        const auto found = second.find(name);
        if (found == second.end()) {
            std::printf("missing in the copy: %s\n", name.c_str());
            ++differences;
        } else if (found->second != bytes) {
            std::printf("different bytes: %s (%zu and %zu bytes)\n", name.c_str(), bytes.size(),
                        found->second.size());
            ++differences;
        }
    }
    for (const auto& [name, bytes] : second) {
        if (!first.count(name)) {
            std::printf("only in the copy: %s\n", name.c_str());
            ++differences;
        }
    }
    return differences;
}

// The root's "creator" of the package's project.xml; empty when there is none.
wxString CreatorOf(const Entries& entries) {
    const auto found = entries.find("project.xml");
    if (found == entries.end()) return wxString();
    wxMemoryInputStream in(found->second.data(), found->second.size());
    wxXmlDocument document;
    if (!document.Load(in) || !document.GetRoot()) return wxString();
    return document.GetRoot()->GetAttribute(wxS("creator"));
}

int Usage() {
    std::fprintf(stderr,
                 "usage: roundtrip [--formats <formats.xml>] <project.jekprj> <copy.jekprj>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string formats;
    if (arguments.size() >= 2 && arguments[0] == "--formats") {
        formats = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() != 2) return Usage();
    const wxString source = wxString::FromUTF8(arguments[0]);
    const wxString copy = wxString::FromUTF8(arguments[1]);

    wxInitializer toolkit;
    if (!toolkit.IsOk()) {
        std::fprintf(stderr, "roundtrip: the toolkit did not start\n");
        return 2;
    }
    Entries first;
    const bool readable = ReadEntries(source, first);
    const wxString creator = CreatorOf(first);
    if (wxAppConsole* app = wxAppConsole::GetInstance(); app && !creator.empty()) {
        app->SetAppName(creator);
    }
    try {
        if (!formats.empty() &&
            !jek::CFormatsManager::GetInstance()->Load(wxString::FromUTF8(formats), true)) {
            std::fprintf(stderr, "roundtrip: cannot read the formats %s\n", formats.c_str());
            return 2;
        }
        const tolv::P<jek::CProject> project = jek::CProject::NewInstance();
        project->Load(source);
        project->Save(copy);
    } catch (const tolv::CException& error) {
        std::fprintf(stderr, "roundtrip: %s\n", tolv::toStdString(error.getMessage()).c_str());
        return 2;
    }

    Entries second;
    if (!readable || !ReadEntries(copy, second)) {
        std::fprintf(stderr, "roundtrip: a package cannot be read back\n");
        return 2;
    }
    if (!first.count("project.xml")) {
        std::fprintf(stderr, "roundtrip: %s holds no project.xml\n", arguments[0].c_str());
        return 2;
    }
    const int differences = CompareEntries(first, second);
    if (differences != 0) return 1;
    std::printf("%s: %zu entries, the same after saving\n", arguments[0].c_str(), first.size());
    return 0;
}
