// Feeds arbitrary bytes to the project reader as a project package. Opening either succeeds or
// throws the program's error; a failed open leaves the open project and the formats manager
// exactly as they were, and nothing crashes, hangs or reads past an entry.

#include <unistd.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/FormatsManager.h"
#include "foundation/core/Exception.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryFile.h"
#include "project/Project.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 1 << 20;

constexpr fuzzcheck::Checker check("project package");

std::vector<const CDocumentFormat*> Formats() {
    std::vector<const CDocumentFormat*> formats;
    CFormatsManager* manager = CFormatsManager::GetInstance();
    for (std::int32_t i = 0; i < manager->GetFormatCount(); ++i) {
        formats.push_back(manager->GetFormat(i).get());
    }
    return formats;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    if (size > maximumInput) return 0;
    wxLogNull quiet;
    const int handle = makeMemoryFile("project-package", data, size);
    const wxString path = wxString::Format(wxS("/proc/self/fd/%d"), handle);

    const tolv::P<CProject> project = CProject::NewInstance();
    project->m_path = wxS("/open/project.jekprj");
    project->GetContent()->SetTitle(wxS("open"));
    const std::vector<const CDocumentFormat*> before = Formats();
    bool opened = false;
    try {
        project->Load(path);
        opened = true;
    } catch (const tolv::CException&) {
    }
    if (opened) {
        check(project->m_path == path, "an opened project takes the path");
        // Formats the package brought are temporary; they go again before the next input.
        CFormatsManager* manager = CFormatsManager::GetInstance();
        for (std::int32_t i = manager->GetFormatCount() - 1; i >= 0; --i) {
            const tolv::P<CDocumentFormat> format = manager->GetFormat(i);
            check(format->m_temporary || format->m_readOnly || i < std::int32_t(before.size()),
                  "only temporary formats come with a package");
            if (format->m_temporary) manager->RemoveFormat(format.get());
        }
    } else {
        check(project->m_path == wxS("/open/project.jekprj"), "a failed open keeps the path");
        check(project->GetContent()->GetTitle() == wxS("open"), "a failed open keeps the content");
        check(Formats() == before, "a failed open leaves the formats as they were");
    }
    close(handle);
    return 0;
}
