// Projects as large as the program's own commands make them, and tables as large as a save takes.
//
// BM_SaveTable/N saves a project whose jewel-case front holds one table of N empty cells (a square
// grid, as the table editor makes one), from 10,000 to 200,000 cells: the save must grow with the
// cells, not with their square. BM_FillContent, BM_SaveLongContent and BM_OpenLongContent fill,
// save and open the 5,000-item project of tests/project/LongContent.h (a table of contents on
// every cover of every target). BM_SaveMemoryKept/N saves a project of an N-item content through
// the main window and reports the resident size before and after: what the save keeps. There is
// no peer: no other program writes these packages.
//
// Run with --resident fill|save|open|print|theme|toc [items] instead, it prints the time, the
// processor time and the peak memory of that step for the long-content project, each in a fresh
// process of its own (this program again) so that what came before counts for nothing. "print",
// "theme" and "toc" open the saved project in the main window (1600 x 1000) and time, until the
// window has painted, entering the print page from the last design page, applying each shipped
// theme on the DVD case's design page, three times each (a theme refused for the texts' limit is
// told to nobody here), and Insert > Table of Contents three times on that page, in a project
// whose covers hold no table of contents before, so that all three fit in what a file holds; the
// resident size after a theme, beside the size before, shows what the theme keeps. With --save-kept
// <items> <tables> it saves a project of that many items, with tables of contents on that many
// covers, once in the main window and prints the resident size before and after and the save's
// peak. With --package <kind> <file> it writes one of the densest packages the open accepts (kinds:
// see DensePackage) and --open <file> opens a package in a fresh process and prints its peak.
#include <benchmark/benchmark.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "editor/Editor.h"
#include "formats/FormatsManager.h"
#include "model/GraphicDocument.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/ZipCatalogue.h"
#include "pages/ContentPanel.h"
#include "pages/EditorPanelItem.h"
#include "pages/PrintPanel.h"
#include "project/Project.h"
#include "project/Theme.h"
#include "tests/PeakMemory.h"
#include "tests/project/LongContent.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/Prompts.h"
#include "wxutil/WXError.h"

namespace {

using namespace jek;

const char* const StandardFormats = VELLUMOR_SOURCE_DIR "/resources/data/formats.xml";
constexpr std::int32_t LongContentItems = 5000;

void LoadFormats() {
    CFormatsManager* manager = CFormatsManager::GetInstance();
    if (!manager->FindFormat(wxS("standard.a4.jewel-case")))
        manager->Load(wxString::FromUTF8(StandardFormats), true);
}

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/long-content-bench-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return folder;
}

wxString PathIn(const std::string& name) {
    return wxString::FromUTF8(Folder() + "/" + name);
}

// A project whose jewel-case front holds one table of about that many empty cells.
tolv::P<CProject> TableProject(std::int64_t cells) {
    LoadFormats();
    const tolv::P<CProject> project = CProject::NewInstance();
    const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
    jewel->SetFormat(tolv::P<CDocumentFormat>(
        CFormatsManager::GetInstance()->FindFormat(wxS("standard.a4.jewel-case"))));
    jewel->m_used = true;
    const auto side = static_cast<int>(std::lround(std::sqrt(double(cells))));
    const tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
    table->Init(side, side);
    jewel->m_items.at(0)->GetGraphicDocument()->Add(table);
    return project;
}

// Runs the work once an iteration; a refusal ends the benchmark with its message.
template <class Work>
void Iterate(benchmark::State& state, const Work& work) {
    for (auto _ : state) {
        try {
            work();
        } catch (const wxutil::CWXError& error) {
            state.SkipWithError(error.GetWxMessage().utf8_string().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveTable(benchmark::State& state) {
    const tolv::P<CProject> project = TableProject(state.range(0));
    const wxString path = PathIn("table.jekprj");
    Iterate(state, [&] { project->Save(path); });
}
BENCHMARK(BM_SaveTable)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(90000)
    ->Arg(179776)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every target used, as the pages require; the tables of contents beyond the first `tables`
// covers (in the targets' order) go again.
void KeepTables(CProject& project, int tables) {
    int kept = 0;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        for (const tolv::P<CItem>& item : project.GetDocument(target)->m_items) {
            if (kept++ >= tables) item->GetGraphicDocument()->DetachAll();
        }
    }
}

// The long-content project of that many items, filled; a table of contents on every cover, or on
// the first `tables` ones when that is given.
tolv::P<CProject> FilledProject(std::int32_t items, int tables = -1) {
    LoadFormats();
    const tolv::P<CProject> project = testing::ProjectWithContentTables();
    if (tables >= 0) KeepTables(*project, tables);
    testing::SetLongContent(*project, items);
    project->FillFromContent();
    return project;
}

void BM_FillContent(benchmark::State& state) {
    const testing::CProgramStyle style;
    LoadFormats();
    const tolv::P<CProject> project = testing::ProjectWithContentTables();
    testing::SetLongContent(*project, std::int32_t(state.range(0)));
    Iterate(state, [&] { project->FillFromContent(); });
}
BENCHMARK(BM_FillContent)->Arg(LongContentItems)->Unit(benchmark::kMillisecond)->UseRealTime();

// The filled project, made before the benchmark's iterations; null, the benchmark ended with
// the message, when the fill is refused.
tolv::P<CProject> FilledOrSkipped(benchmark::State& state) {
    try {
        return FilledProject(std::int32_t(state.range(0)));
    } catch (const wxutil::CWXError& error) {
        state.SkipWithError(error.GetWxMessage().utf8_string().c_str());
        return nullptr;
    }
}

void BM_SaveLongContent(benchmark::State& state) {
    const testing::CProgramStyle style;
    const tolv::P<CProject> project = FilledOrSkipped(state);
    if (!project) return;
    const wxString path = PathIn("long.jekprj");
    Iterate(state, [&] { project->Save(path); });
}
BENCHMARK(BM_SaveLongContent)->Arg(LongContentItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenLongContent(benchmark::State& state) {
    const testing::CProgramStyle style;
    const wxString path = PathIn("long-open.jekprj");
    {
        const tolv::P<CProject> project = FilledOrSkipped(state);
        if (!project) return;
        // Untimed: the save has its own benchmark.
        try {
            project->Save(path);
        } catch (const wxutil::CWXError& error) {
            state.SkipWithError(error.GetWxMessage().utf8_string().c_str());
            return;
        }
    }
    Iterate(state, [&] { CProject::NewInstance()->Load(path); });
}
BENCHMARK(BM_OpenLongContent)->Arg(LongContentItems)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- one step in a fresh process

double MB(long kib) {
    return double(kib) * 1024 / 1e6;
}

class CStep {
public:
    CStep()
        : m_before(testsupport::ResidentKiB()),
          m_processor(ProcessorSeconds()),
          m_start(std::chrono::steady_clock::now()) {}
    void Report(const char* what) const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        std::printf(
            "%s in %.2f s, processor %.2f s; resident before %.1f MB, after %.1f MB, peak %.1f "
            "MB\n",
            what, seconds, ProcessorSeconds() - m_processor, MB(m_before),
            MB(testsupport::ResidentKiB()), MB(testsupport::PeakKiB()));
    }

private:
    long m_before;
    double m_processor;
    std::chrono::steady_clock::time_point m_start;
};

// The package's entries: how many, and the unpacked bytes of its texts and of its XML.
void DescribePackage(const wxString& path) {
    wxFileInputStream file(path);
    wxZipInputStream zip(file, wxConvUTF8);
    std::uint64_t entries = 0;
    std::uint64_t textBytes = 0;
    std::uint64_t xmlBytes = 0;
    for (wxZipEntry* entry; (entry = zip.GetNextEntry()) != nullptr; delete entry) {
        ++entries;
        if (entry->GetName().StartsWith(wxS("text"))) textBytes += entry->GetSize();
        if (entry->GetName() == wxS("project.xml")) xmlBytes += entry->GetSize();
    }
    std::printf("package: %.1f MB, %llu entries, texts %.1f MB, project.xml %.1f MB\n",
                double(std::filesystem::file_size(path.utf8_string())) / 1e6,
                static_cast<unsigned long long>(entries), double(textBytes) / 1e6,
                double(xmlBytes) / 1e6);
}

int InFreshProcess(const std::string& arguments);

// ---- the main window on the long-content project

// Every message is answered OK at once and noted; no file is chosen.
class CAnsweringPrompts : public IPrompts {
public:
    int ShowMessage(wxWindow*, const wxString& text, const wxString&, long) override {
        std::printf("told: %s\n", text.utf8_string().c_str());
        return wxID_OK;
    }
    bool AskText(wxWindow*, const wxString&, const wxString&, wxString&) override { return false; }
    bool AskFile(wxWindow*, const wxString&, const wxString&, const wxString&, long,
                 wxString&) override {
        return false;
    }
};

// Lets the window take every event queued, then paint.
void Painted(wxFrame& frame) {
    ProcessPendingEvents();
    frame.Refresh();
    frame.Update();
    ProcessPendingEvents();
}

// The index of the first page of that kind after `from`; -1 when there is none.
template <class Page>
int PageIndex(const CStandAloneWizard& wizard, int from = 0) {
    for (int i = from; i < wizard.GetPageCount(); ++i) {
        if (dynamic_cast<Page*>(wizard.GetPageInfo(i)->page)) return i;
    }
    return -1;
}

int RunWindowStep(const std::string& step, std::int32_t items) {
    CZindarexApp::AddResourceHandlers();
    if (!CZindarexApp::GetInstance()->LoadXrc()) {
        std::printf("no resources\n");
        return 1;
    }
    CThemeManager::GetInstance().Load(CZindarexApp::GetInstance()->GetThemesFolder());
    CAnsweringPrompts prompts;
    SetPrompts(&prompts);
    const wxString path = PathIn("windows.jekprj");
    // The inserts need room in what a file holds: no table of contents before them.
    FilledProject(items, step == "toc" ? 0 : -1)->Save(path);
    auto* wizard = new CStandAloneWizard();
    wxFrame& frame = *wizard->GetFrame();
    if (!wizard->OpenProject(path)) {
        std::printf("the project did not open\n");
        return 1;
    }
    wizard->ShowWizard();
    frame.SetSize(0, 0, 1600, 1000);
    const int firstDesign = PageIndex<CEditorPanelItem>(*wizard);
    const int print = PageIndex<CPrintPanel>(*wizard);
    if (firstDesign < 0 || print < 0) {
        std::printf("no design page or no print page\n");
        return 1;
    }
    if (step == "print") {
        wizard->SetPage(print - 1, false);
        Painted(frame);
        testsupport::ResetPeak();
        const CStep enter;
        const bool entered = wizard->SetPage(print, false);
        Painted(frame);
        enter.Report(entered ? "entered the print page" : "the print page refused");
    } else if (step == "toc") {
        wizard->SetPage(firstDesign, false);
        Painted(frame);
        CEditor& editor = *dynamic_cast<CEditorPanelItem&>(*wizard->GetCurrentPage()).GetEditor();
        for (int time = 1; time <= 3; ++time) {
            testsupport::ResetPeak();
            const CStep insert;
            bool inserted = false;
            try {
                inserted = editor.AddNewTable(wxS("$items"), true, -1.0, -1.0) != nullptr;
            } catch (const wxutil::CWXError& error) {
                std::printf("told: %s\n", error.GetWxMessage().utf8_string().c_str());
            }
            Painted(frame);
            insert.Report(("table of contents " + std::to_string(time) +
                           (inserted ? " inserted" : " refused"))
                              .c_str());
        }
    } else {
        wizard->SetPage(firstDesign, false);
        Painted(frame);
        auto& page = dynamic_cast<CEditorPanelItem&>(*wizard->GetCurrentPage());
        CThemeManager& themes = CThemeManager::GetInstance();
        for (std::size_t i = 0; i < themes.GetThemeCount(); ++i) {
            const tolv::P<CTheme> theme = themes.GetTheme(i);
            for (int time = 0; time < 3; ++time) {
                testsupport::ResetPeak();
                const CStep apply;
                wxString refused;
                try {
                    page.ChangeTheme(theme);
                } catch (const wxutil::CWXError& error) {
                    refused = error.GetWxMessage();
                }
                Painted(frame);
                apply.Report(("theme \"" + theme->GetName().utf8_string() + "\" " +
                              (refused.empty() ? "applied" : "refused"))
                                 .c_str());
            }
        }
    }
    frame.Destroy();
    ProcessPendingEvents();
    delete wizard;
    SetPrompts(nullptr);
    return 0;
}

// A project of an N-item data content (paths and sizes of files) with tables of contents on the
// first `tables` covers, saved to its file, opened in the main window (1600 x 1000) on its data
// page and saved there `saves` times as Ctrl+S saves it; the resident size before the first save
// and after the last, in KiB. An empty answer, with the reason, when it could not.
std::string SaveInTheWindow(std::int32_t items, int tables, int saves, long& before, long& after) {
    CZindarexApp::AddResourceHandlers();
    if (!CZindarexApp::GetInstance()->LoadXrc()) return "no resources";
    LoadFormats();
    CThemeManager::GetInstance().Load(CZindarexApp::GetInstance()->GetThemesFolder());
    CAnsweringPrompts prompts;
    SetPrompts(&prompts);
    const wxString path = PathIn("kept.jekprj");
    {
        const tolv::P<CProject> project = testing::ProjectWithContentTables();
        KeepTables(*project, tables);
        testing::SetLongContent(*project, items);
        // Paths and sizes only: so the contents are as long as those of the longest data discs
        // a file holds.
        const CContent& content = *project->GetContent();
        for (std::int32_t i = 0; i < content.GetItemCount(); ++i) {
            for (const int field : {DataDuration, DataTitle, DataDisplayFilename})
                content.GetItem(i)->SetPresent(field, false);
        }
        project->Save(path);
    }
    std::string failure;
    auto* wizard = new CStandAloneWizard();
    wxFrame& frame = *wizard->GetFrame();
    if (wizard->OpenProject(path)) {
        wizard->ShowWizard();
        frame.SetSize(0, 0, 1600, 1000);
        // On the data page, where a user who took the content from a disc is: the save leaves
        // it, which fills the designs from the content.
        const int data = PageIndex<CContentPanel>(*wizard);
        if (data >= 0) wizard->SetPage(data, false);
        Painted(frame);
        testsupport::ResetPeak();
        before = testsupport::ResidentKiB();
        for (int save = 0; save < saves && failure.empty(); ++save) {
            if (!wizard->SaveProject()) failure = "the save did not happen";
            Painted(frame);
        }
        after = testsupport::ResidentKiB();
    } else {
        failure = "the project did not open";
    }
    frame.Destroy();
    ProcessPendingEvents();
    delete wizard;
    SetPrompts(nullptr);
    return failure;
}

// BM_SaveMemoryKept/N: the main window saves, twice, a project of an N-item data content that it
// opened from its file. Counters: the resident size before the first save and after the last,
// and what the saves kept (after less before), in MB. The time is that of both saves with the
// project's making and opening.
void BM_SaveMemoryKept(benchmark::State& state) {
    const testing::CProgramStyle style;
    long before = 0;
    long after = 0;
    for (auto _ : state) {
        const std::string failure =
            SaveInTheWindow(std::int32_t(state.range(0)), 0, 2, before, after);
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
    }
    state.counters["before_MB"] = MB(before);
    state.counters["after_MB"] = MB(after);
    state.counters["kept_MB"] = MB(after - before);
}
BENCHMARK(BM_SaveMemoryKept)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int RunStep(const std::string& step, std::int32_t items) {
    LoadFormats();
    const wxString path = PathIn("step.jekprj");
    try {
        if (step == "print" || step == "theme" || step == "toc") return RunWindowStep(step, items);
        if (step == "open") {
            // Saved by this process, opened by a fresh one: what the save held counts for nothing.
            FilledProject(items)->Save(path);
            DescribePackage(path);
            return InFreshProcess("--open-here '" + path.utf8_string() + "'");
        }
        const tolv::P<CProject> project = testing::ProjectWithContentTables();
        testing::SetLongContent(*project, items);
        testsupport::ResetPeak();
        const CStep fill;
        project->FillFromContent();
        if (step == "fill") {
            fill.Report("filled");
            return 0;
        }
        testsupport::ResetPeak();
        const CStep save;
        project->Save(path);
        save.Report("saved");
        DescribePackage(path);
        return 0;
    } catch (const wxutil::CWXError& error) {
        std::printf("refused: %s (peak %.1f MB)\n", error.GetWxMessage().utf8_string().c_str(),
                    MB(testsupport::PeakKiB()));
        return 0;
    }
}

int OpenPackage(const char* file) {
    LoadFormats();
    testsupport::ResetPeak();
    const CStep open;
    const tolv::P<CProject> project = CProject::NewInstance();
    try {
        project->Load(wxString::FromUTF8(file));
    } catch (const wxutil::CWXError& error) {
        std::printf("refused: %s\n", error.GetWxMessage().utf8_string().c_str());
        open.Report("refused");
        return 0;
    }
    open.Report("opened");
    return 0;
}

// ---- the densest packages the open accepts

// What a dense package holds: that many texts on the jewel-case front, among which that many
// paragraphs and runs (empty ones, the costliest for their bytes), their bytes brought up to
// textBytes with characters; tables of that many empty cells together; the project's XML brought
// up to xmlBytes with elements the open reads and drops.
struct DenseShape {
    std::uint64_t texts = 0;
    std::uint64_t paragraphs = 0;
    std::uint64_t runs = 0;
    std::uint64_t textBytes = 0;
    std::uint64_t cells = 0;
    std::uint64_t xmlBytes = 0;
    std::uint64_t junkNodes = 0;
};

// A text's document of that many paragraphs and runs (spread over the paragraphs), whose last run
// carries characters up to the size when that is larger.
std::string DenseText(std::uint64_t paragraphs, std::uint64_t runs, std::uint64_t size) {
    // The least a document the open reads takes: paragraphs right in the root.
    std::string document = "<richtext>";
    const std::string tail = "</richtext>";
    for (std::uint64_t p = 0; p < paragraphs; ++p) {
        const std::uint64_t here = runs / paragraphs + (p < runs % paragraphs ? 1 : 0);
        if (here == 0) {
            document += "<paragraph/>";
            continue;
        }
        document += "<paragraph>";
        for (std::uint64_t r = 0; r < here; ++r) document += "<text/>";
        document += "</paragraph>";
    }
    if (document.size() + tail.size() + 9 < size && runs > 0) {
        // The last run grows: "<text/>" becomes "<text>xxx</text>".
        const std::size_t at = document.rfind("<text/>");
        const std::size_t characters = size - document.size() - tail.size() - 8;
        document.replace(at, 7, "<text>" + std::string(characters, 'x') + "</text>");
    }
    return document + tail;
}

// Written as the open reads it, each part in the fewest bytes: the texts as elements with
// nothing but their entry, the tables as rows and columns without cells (the open makes every
// cell of the grid), which no save of the program writes so densely.
int WriteDensePackage(const std::string& file, const DenseShape& shape) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project version=\"1\"><jewel-case "
        "format=\"standard.a4.jewel-case\"><jewel-case-front><graphic-document>";
    for (std::uint64_t i = 0; i < shape.texts; ++i)
        xml +=
            "<text><attachment-richtextbuffer name=\"text" + std::to_string(i) + ".xml\"/></text>";
    for (std::uint64_t left = shape.cells; left >= 1000;) {
        const std::uint64_t rows =
            std::min<std::uint64_t>(left, CZipCatalogue::MaxTableCells) / 1000;
        xml += "<table><rows>";
        for (std::uint64_t r = 0; r < rows; ++r) xml += "<row/>";
        xml += "</rows><cols>";
        for (int c = 0; c < 1000; ++c) xml += "<col/>";
        xml += "</cols></table>";
        left -= rows * 1000;
    }
    std::string end = "</graphic-document></jewel-case-front></jewel-case></project>\n";
    // Elements of four empty attributes, five nodes each, then one attribute whose value takes
    // the bytes left.
    const std::string element = "<j a=\"\" b=\"\" c=\"\" d=\"\"/>";
    for (std::uint64_t i = 0; i < shape.junkNodes / 5; ++i) xml += element;
    const std::size_t used = xml.size() + end.size() + 9;
    if (used < shape.xmlBytes) xml += "<k v=\"" + std::string(shape.xmlBytes - used, 'v') + "\"/>";
    xml += end;

    wxFileOutputStream out(wxString::FromUTF8(file));
    wxZipOutputStream to(out, 1, wxConvUTF8);
    for (std::uint64_t i = 0; i < shape.texts; ++i) {
        const auto share = [&](std::uint64_t total) {
            return total / shape.texts + (i < total % shape.texts ? 1 : 0);
        };
        const std::string document = DenseText(std::max<std::uint64_t>(share(shape.paragraphs), 1),
                                               share(shape.runs), share(shape.textBytes));
        to.PutNextEntry(wxString::Format(wxS("text%llu.xml"), static_cast<unsigned long long>(i)));
        to.Write(document.data(), document.size());
    }
    to.PutNextEntry(wxS("project.xml"));
    to.Write(xml.data(), xml.size());
    to.Close();
    std::printf("wrote %s: %.1f MB, project.xml %.1f MB\n", file.c_str(),
                double(std::filesystem::file_size(file)) / 1e6, double(xml.size()) / 1e6);
    return 0;
}

// "texts=N paragraphs=P runs=R textbytes=B cells=C xml=X nodes=J" in any order, each optional.
DenseShape ParseShape(int argc, char** argv, int from) {
    DenseShape shape;
    for (int i = from; i < argc; ++i) {
        const std::string word = argv[i];
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = word.substr(0, equals);
        const std::uint64_t value = std::stoull(word.substr(equals + 1));
        if (key == "texts") shape.texts = value;
        if (key == "paragraphs") shape.paragraphs = value;
        if (key == "runs") shape.runs = value;
        if (key == "textbytes") shape.textBytes = value;
        if (key == "cells") shape.cells = value;
        if (key == "xml") shape.xmlBytes = value;
        if (key == "nodes") shape.junkNodes = value;
    }
    return shape;
}

int InFreshProcess(const std::string& arguments) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return std::system(("'" + self + "' " + arguments).c_str()) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "--resident" && mode != "--step" && mode != "--open" && mode != "--open-here" &&
        mode != "--package" && mode != "--save-kept")
        // Room for the main window at 1600 x 1000.
        return RunGuiBenchmarks(argc, argv, "-screen 0 1700x1100x24");
    // Room for the main window at 1600 x 1000.
    RunOnDisplay(argc, argv, "-screen 0 1700x1100x24");
    wxApp::SetInstance(new wxApp());
    int toolkitArgc = 1;
    if (!wxEntryStart(toolkitArgc, argv)) return 1;
    wxTheApp->CallOnInit();
    int result = 1;
    // The texts made, saved and opened carry the program's style, as in the program.
    std::optional<testing::CProgramStyle> style(std::in_place);
    if (mode == "--resident" && argc > 2) {
        const std::string items = argc > 3 ? argv[3] : std::to_string(LongContentItems);
        result = InFreshProcess(std::string("--step ") + argv[2] + " " + items);
    } else if (mode == "--open-here" && argc > 2) {
        result = OpenPackage(argv[2]);
    } else if (mode == "--step" && argc > 3) {
        result = RunStep(argv[2], std::atoi(argv[3]));
    } else if (mode == "--open" && argc > 2) {
        result = InFreshProcess(std::string("--open-here '") + argv[2] + "'");
    } else if (mode == "--save-kept" && argc > 3) {
        long before = 0;
        long after = 0;
        const std::string failure =
            SaveInTheWindow(std::atoi(argv[2]), std::atoi(argv[3]), 1, before, after);
        if (failure.empty()) {
            std::printf(
                "saved in the main window; resident before %.1f MB, after %.1f MB, peak "
                "%.1f MB\n",
                MB(before), MB(after), MB(testsupport::PeakKiB()));
            result = 0;
        } else {
            std::printf("%s\n", failure.c_str());
        }
    } else if (mode == "--package" && argc > 2) {
        result = WriteDensePackage(argv[2], ParseShape(argc, argv, 3));
    }
    style.reset();
    std::filesystem::remove_all(Folder());
    wxEntryCleanup();
    return result;
}
