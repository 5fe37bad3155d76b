// Projects whose texts cost as much memory as a package may make them cost: several different
// texts sharing out what one package's texts may hold (CZipCatalogue::MaxPackageTextBytes and
// MaxPackageParagraphs), none larger than a text entry may be (MaxRichTextBytes), of paragraphs
// of one character ("letters") or of empty paragraphs ("empty"), the densest forms a text takes
// in memory. BM_OpenTexts/N opens a project of N such texts of one-character paragraphs. Run
// with --resident N [letters|empty] instead, it prints the time and the peak memory of one open
// of such a project, measured in a fresh process (this program again, with --open-package) so
// that making the package counts for nothing. There is no peer: no other program reads these.
#include <benchmark/benchmark.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "formats/FormatsManager.h"
#include "model/GraphicDocument.h"
#include "model/GraphicText.h"
#include "model/ZipCatalogue.h"
#include "project/Document.h"
#include "project/Item.h"
#include "project/Project.h"
#include "tests/PeakMemory.h"
#include "wxutil/WXError.h"

namespace {

using namespace jek;

const char* const StandardFormats = VELLUMOR_SOURCE_DIR "/resources/data/formats.xml";

// The bytes of each of that many texts: their share of what a package's texts may unpack to.
std::size_t TextBytes(int count) {
    return std::min(CZipCatalogue::MaxRichTextBytes,
                    CZipCatalogue::MaxPackageTextBytes / std::size_t(count));
}

// The paragraphs of each of that many texts: their share of those a package's texts may hold.
std::size_t TextParagraphs(int count) {
    return std::size_t(CZipCatalogue::MaxPackageParagraphs / std::uint64_t(count));
}

// A rich-text document of exactly `size` bytes: one paragraph after another, each holding the
// letter or nothing, at most `paragraphs` of them, then blank lines up to the size.
std::string TextDocument(std::size_t size, std::size_t paragraphs, char letter, bool empty) {
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
        "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout>\n";
    const std::string tail = "</paragraphlayout></richtext>\n";
    const std::string paragraph =
        empty ? std::string("<paragraph/>")
              : std::string("<paragraph><text>") + letter + "</text></paragraph>\n";
    std::string document = head;
    document.reserve(size);
    for (std::size_t made = 0;
         made < paragraphs && document.size() + paragraph.size() + tail.size() <= size; ++made)
        document += paragraph;
    document.append(size - document.size() - tail.size(), '\n');
    return document + tail;
}

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/package-texts-bench-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return folder;
}

// A project of `count` texts on the jewel case's front, saved, its texts then replaced by
// different documents, together as large and of as many paragraphs as a package's texts may be.
wxString TextsProject(int count, bool empty) {
    const wxString path = wxString::FromUTF8(Folder() + "/texts" + std::to_string(count) +
                                             (empty ? "-empty" : "-letters") + ".jekprj");
    if (std::filesystem::exists(path.utf8_string())) return path;
    CFormatsManager* manager = CFormatsManager::GetInstance();
    if (!manager->FindFormat(wxS("standard.a4.jewel-case")))
        manager->Load(wxString::FromUTF8(StandardFormats), true);
    const tolv::P<CProject> project = CProject::NewInstance();
    const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
    jewel->SetFormat(tolv::P<CDocumentFormat>(manager->FindFormat(wxS("standard.a4.jewel-case"))));
    jewel->m_used = true;
    for (int i = 0; i < count; ++i) {
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxString::Format(wxS("Text %d"), i));
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(buffer);
        jewel->m_items.at(0)->GetGraphicDocument()->Add(text);
    }
    const wxString saved = path + wxS(".saved");
    project->Save(saved);

    // The saved package again, its texts' entries ("text<n>.xml") given the large documents.
    wxFileInputStream in(saved);
    wxZipInputStream from(in, wxConvUTF8);
    wxFileOutputStream file(path);
    wxZipOutputStream to(file, 9, wxConvUTF8);
    int replaced = 0;
    for (wxZipEntry* entry; (entry = from.GetNextEntry()) != nullptr;) {
        const wxString name = entry->GetName();
        if (!name.StartsWith(wxS("text")) || !name.EndsWith(wxS(".xml"))) {
            to.CopyEntry(entry, from);
            continue;
        }
        delete entry;
        const std::string document =
            TextDocument(TextBytes(count), TextParagraphs(count), char('a' + replaced % 26), empty);
        to.PutNextEntry(name);
        to.Write(document.data(), document.size());
        ++replaced;
    }
    to.Close();
    if (replaced != count) {
        std::fprintf(stderr, "package-texts-bench: %d of %d texts found\n", replaced, count);
        std::exit(1);
    }
    return path;
}

void BM_OpenTexts(benchmark::State& state) {
    const wxString path = TextsProject(int(state.range(0)), false);
    for (auto _ : state) {
        const tolv::P<CProject> project = CProject::NewInstance();
        try {
            project->Load(path);
        } catch (const wxutil::CWXError& error) {
            state.SkipWithError(
                ("the project did not open: " + error.GetWxMessage().utf8_string()).c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0) *
                                                      TextBytes(int(state.range(0)))));
}
BENCHMARK(BM_OpenTexts)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// A size field of /proc/self/status in bytes.
std::uint64_t Memory(const char* field) {
    return std::uint64_t(testsupport::StatusKiB(field)) * 1024;
}

int MeasureResident(int count, bool empty) {
    const wxString path = TextsProject(count, empty);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "'" + self + "' --open-package '" + path.utf8_string() + "' " + std::to_string(count);
    std::printf("%d texts of %zu bytes of %s paragraphs, a package of %.1f KB\n", count,
                TextBytes(count), empty ? "empty" : "one-character",
                double(std::filesystem::file_size(path.utf8_string())) / 1e3);
    std::fflush(stdout);
    return std::system(command.c_str()) == 0 ? 0 : 1;
}

int OpenPackage(const char* file) {
    const double mb = 1e6;
    // The formats the project names, loaded before the measure starts.
    CFormatsManager::GetInstance()->Load(wxString::FromUTF8(StandardFormats), true);
    const std::uint64_t before = Memory("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t startCpu = std::clock();
    const auto cpuSeconds = [&] { return double(std::clock() - startCpu) / CLOCKS_PER_SEC; };
    const tolv::P<CProject> project = CProject::NewInstance();
    try {
        project->Load(wxString::FromUTF8(file));
    } catch (const wxutil::CWXError& error) {
        std::printf("refused after %.2f s (%.2f s of CPU): %s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    cpuSeconds(), error.GetWxMessage().utf8_string().c_str());
        std::printf("peak: %.1f MB (+%.1f MB)\n", Memory("VmHWM:") / mb,
                    (Memory("VmHWM:") - before) / mb);
        return 0;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds();
    const std::uint64_t peak = Memory("VmHWM:");
    std::printf("opened in %.2f s (%.2f s of CPU)\n", seconds, cpu);
    std::printf("resident before opening: %.1f MB; with the project open: %.1f MB\n", before / mb,
                Memory("VmRSS:") / mb);
    std::printf("peak: %.1f MB (+%.1f MB)\n", peak / mb, (peak - before) / mb);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool resident = argc > 2 && std::strcmp(argv[1], "--resident") == 0;
    const bool openPackage = argc > 2 && std::strcmp(argv[1], "--open-package") == 0;
    if (!resident && !openPackage) return RunGuiBenchmarks(argc, argv);
    RunOnDisplay(argc, argv);
    wxApp::SetInstance(new wxApp());
    int toolkitArgc = 1;
    if (!wxEntryStart(toolkitArgc, argv)) return 1;
    wxTheApp->CallOnInit();
    const int result =
        openPackage
            ? OpenPackage(argv[2])
            : MeasureResident(std::atoi(argv[2]), argc > 3 && std::strcmp(argv[3], "empty") == 0);
    if (resident) std::filesystem::remove_all(Folder());
    wxEntryCleanup();
    return result;
}
