// Themes at start-up and in use. The theme manager reading 50 packages thumbnail-only, beside
// reading the same entries ("theme.xml" and the thumbnail) with the toolkit's zip stream and
// decoding the thumbnails alone. And changing the theme of the seven items of a project with all
// six targets on the shipped A4 formats through the undoable operation, beside the seven
// filtered package reads alone. The packages are the shipped themes of the run layout, copied.
// Runs under xvfb-run when there is no display.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "formats/FormatsManager.h"
#include "pages/OperationChangeTheme.h"
#include "project/Item.h"
#include "project/Project.h"
#include "project/Theme.h"

namespace {

using namespace jek;

constexpr int packageCount = 50;

std::filesystem::path RunLayout() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// 50 copies of the shipped themes in a folder of their own, removed at exit.
struct Packages {
    Packages() {
        char pattern[] = "/tmp/theme-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        folder = pattern;
        const char* names[] = {"neutral", "music", "movie"};
        for (int i = 0; i < packageCount; ++i) {
            const std::filesystem::path target =
                folder / ("theme" + std::to_string(i) + ".jektheme");
            std::filesystem::copy_file(
                RunLayout() / "themes" / (std::string(names[i % 3]) + ".jektheme"), target);
            files.push_back(target.string());
        }
    }
    ~Packages() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::vector<std::string> files;
};

Packages& ThePackages() {
    static Packages packages;
    return packages;
}

void BM_ManagerLoad(benchmark::State& state) {
    Packages& packages = ThePackages();
    for (auto _ : state) {
        const tolv::P<CThemeManager> manager = tolv::newObject<CThemeManager>();
        manager->Load(wxFileName::DirName(wxString::FromUTF8(packages.folder.string())));
        if (manager->GetThemeCount() != packageCount) state.SkipWithError("themes missing");
    }
}
BENCHMARK(BM_ManagerLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string ReadAll(wxInputStream& in) {
    std::string bytes;
    char buffer[16384];
    while (in.Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, in.LastRead());
    return bytes;
}

void BM_ZipEntriesAndThumbnailsOnly(benchmark::State& state) {
    Packages& packages = ThePackages();
    for (auto _ : state) {
        wxImageList images(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight, true, 1);
        for (const std::string& path : packages.files) {
            wxFileInputStream file(wxString::FromUTF8(path));
            wxZipInputStream zip(file, wxConvUTF8);
            std::string xml;
            std::string thumbnail;
            for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
                 entry.reset(zip.GetNextEntry())) {
                // The thumbnail is the first picture the package writer adds.
                if (entry->GetName() == wxS("theme.xml")) xml = ReadAll(zip);
                if (entry->GetName() == wxS("image0.png")) thumbnail = ReadAll(zip);
            }
            wxMemoryInputStream in(thumbnail.data(), thumbnail.size());
            const wxImage image(in, wxBITMAP_TYPE_PNG);
            images.Add(wxBitmap(image));
            benchmark::DoNotOptimize(xml.size());
        }
        if (images.GetImageCount() != packageCount) state.SkipWithError("thumbnails missing");
    }
}
BENCHMARK(BM_ZipEntriesAndThumbnailsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same entries read and thumbnails decoded on each side.
BENCH_RATIO(BM_ManagerLoad, BM_ZipEntriesAndThumbnailsOnly);

const char* const standardFile = VELLUMOR_SOURCE_DIR "/resources/data/formats.xml";

std::vector<tolv::P<CItem>> ProjectItems(const tolv::P<CProject>& project) {
    CFormatsManager* manager = CFormatsManager::GetInstance();
    if (!manager->FindFormat(wxS("standard.a4.jewel-case"))) {
        manager->Load(wxString::FromUTF8(standardFile), true);
    }
    const wxString formats[] = {wxS("standard.a4.dvd-case"),     wxS("standard.a4.booklet"),
                                wxS("standard.a4.slim-case"),    wxS("standard.a4.jewel-case"),
                                wxS("standard.a4.blu-ray-case"), wxS("standard.a4.disc")};
    std::vector<tolv::P<CItem>> items;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        const tolv::P<CDocument> document = project->GetDocument(target);
        document->SetFormat(tolv::P<CDocumentFormat>(manager->FindFormat(formats[target])));
        document->m_used = true;
        for (const tolv::P<CItem>& item : document->m_items) items.push_back(item);
    }
    return items;
}

tolv::P<CTheme> ManagerTheme() {
    const tolv::P<CTheme> theme = CTheme::NewInstance();
    CTheme::Load(
        wxFileName(wxString::FromUTF8((RunLayout() / "themes" / "music.jektheme").string())),
        *theme, nullptr, true);
    return theme;
}

void BM_ChangeThemeOfProject(benchmark::State& state) {
    const tolv::P<CProject> project = CProject::NewInstance();
    const std::vector<tolv::P<CItem>> items = ProjectItems(project);
    const tolv::P<CTheme> theme = ManagerTheme();
    for (auto _ : state) {
        for (const tolv::P<CItem>& item : items) {
            const tolv::P<COperationChangeTheme> operation =
                COperationChangeTheme::NewInstance(item->GetGraphicDocument(), wxS("bench"));
            operation->SetItem(item);
            operation->SetTheme(theme);
            operation->SetContent(project->GetContent());
            if (!operation->Do()) state.SkipWithError("no design");
        }
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_ChangeThemeOfProject)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilteredLoadsOnly(benchmark::State& state) {
    const tolv::P<CProject> project = CProject::NewInstance();
    const std::vector<tolv::P<CItem>> items = ProjectItems(project);
    const tolv::P<CTheme> theme = ManagerTheme();
    for (auto _ : state) {
        for (const tolv::P<CItem>& item : items) {
            const tolv::P<CTheme> loaded = CTheme::NewInstance();
            if (!CTheme::Load(theme->GetFileName(), *loaded, item->GetFormat().get(), false)) {
                state.SkipWithError("load failed");
            }
        }
    }
}
BENCHMARK(BM_FilteredLoadsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
// A share, not a peer: the package reads the change also makes.
BENCH_RATIO(BM_ChangeThemeOfProject, BM_FilteredLoadsOnly);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
