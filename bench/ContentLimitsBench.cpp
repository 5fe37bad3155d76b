// What the limits of a project's file cost where a long content meets them, on the long-content
// project of tests/project/LongContent.h whose data page holds 25,000 items and whose designs
// (a table of contents on every cover) hold the 1,000 rows of an earlier fill: each figure is what
// the user waits for and what the process holds meanwhile and after.
//
// BM_RefusedImport imports a folder of 400,000 empty files named in VELLUMOR_DISC_IMAGES on the
// data page, which refuses it: a project holding it could not be saved. BM_RefusedTheme applies
// the shipped theme "neutral" on the jewel case back's design page of the main window, which
// refuses it: filled with the 25,000 items its texts would pass what a file holds.
// BM_RefusedTocInsert inserts a table of contents on the jewel case front's design page, which
// refuses it for the same reason. BM_IdleOverLongTexts measures the processor's share the program
// takes while the pointer, come from the element list's tab, rests over a design of two texts of
// 3.7 MB.
// BM_TypedValue/N commits a title typed into the data page's grid holding N items (25,000 and
// 200,000) as the grid commits its cell editor's text, which the page checks against what a file
// holds.
//
// The counters: "peak_MB", how far the process's peak resident size rose above its resident size
// before the command; "after_MB", its resident size after the command less the size before. Run
// one case a process (--benchmark_filter) for figures that owe nothing to the cases before.
// Runs on a display; without one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "bench/LargeTexts.h"
#include "editor/Editor.h"
#include "formats/FormatsManager.h"
#include "media/disc/Ferrok.h"
#include "model/GraphicText.h"
#include "pages/ContentPanel.h"
#include "pages/EditorPanelItem.h"
#include "pages/ProjectHost.h"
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
constexpr std::int32_t PageItems = 25000;
constexpr std::int32_t FilledItems = 1000;
constexpr int DiscFiles = 400000;
const wxSize WindowSize(1000, 700);

// A folder of the process's own in the temporary folder, removed at exit.
struct SFolder {
    SFolder() {
        char pattern[] = "/tmp/content-limits-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        path = pattern;
    }
    ~SFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

SFolder& Folder() {
    static SFolder folder;
    return folder;
}

// The folder of DiscFiles empty files, with names as long as many on a data disc; made once.
const std::string& DiscFolder() {
    static const std::string disc = [] {
        const std::string folder = Folder().path + "/disc";
        std::filesystem::create_directories(folder);
        char name[96];
        for (int i = 0; i < DiscFiles; ++i) {
            std::snprintf(name, sizeof name,
                          "/file %06d with a name as long as many on a data disc.txt", i);
            std::ofstream(folder + name);
        }
        return folder;
    }();
    return disc;
}

void LoadFormats() {
    CFormatsManager* manager = CFormatsManager::GetInstance();
    if (!manager->FindFormat(wxS("standard.a4.jewel-case")))
        manager->Load(wxString::FromUTF8(StandardFormats), true);
}

// The long-content project: its designs filled with the first 1,000 items, its data page holding
// the 25,000 (or that many) without a fill, as a saved project that refused the longer fill has.
tolv::P<CProject> LongProject(std::int32_t items) {
    LoadFormats();
    const tolv::P<CProject> project = testing::ProjectWithContentTables();
    testing::SetLongContent(*project, FilledItems);
    project->FillFromContent();
    testing::SetLongContent(*project, items);
    return project;
}

// Answers every question Yes and every notice OK, keeping the notices.
class CAnsweringPrompts : public IPrompts {
public:
    int ShowMessage(wxWindow*, const wxString& text, const wxString&, long style) override {
        if (style & wxYES_NO) return wxID_YES;
        notices.push_back(text.utf8_string());
        return wxID_OK;
    }
    bool AskText(wxWindow*, const wxString&, const wxString&, wxString&) override { return false; }
    bool AskFile(wxWindow*, const wxString&, const wxString&, const wxString&, long,
                 wxString&) override {
        return false;
    }
    std::vector<std::string> notices;
};

// The data page's host: the project, and the disc of the drive named by the folder.
class CHost : public IProjectHost {
public:
    CProject* GetProject() override { return project.get(); }
    void SetChanged(bool) override {}
    void ShowHelp(const wxString&) override {}
    tolv::P<CFerrokDisc> PromptInsertDisc(CFerrok& drives) override {
        for (int i = 0; i < drives.GetDriveCount(); ++i) {
            const tolv::P<CFerrokDrive> drive = drives.GetDrive(i);
            if (drive && drive->GetPath() == discPath) return drive->OpenDisc();
        }
        return {};
    }
    tolv::P<CProject> project;
    wxString discPath;
};

// What the command cost: its time, and the process's memory during and after it.
class CMeasure {
public:
    CMeasure() : m_before(testsupport::ResidentKiB()) { testsupport::ResetPeak(); }
    void Stop(benchmark::State& state) {
        const long peak = testsupport::PeakKiB();
        const long after = testsupport::ResidentKiB();
        state.counters["peak_MB"] = double(peak - m_before) / 1024;
        state.counters["after_MB"] = double(after - m_before) / 1024;
    }

private:
    long m_before;
};

// The data page of the project in a frame, entered.
struct SPage {
    explicit SPage(const tolv::P<CProject>& project) {
        LoadBenchResources();
        SetPrompts(&prompts);
        host.project = project;
        page = new CContentPanel(BenchFrame(WindowSize));
        page->SetOwner(&host);
        page->SetSize(WindowSize);
        page->Enter(project.get());
        ProcessPendingEvents();
    }
    ~SPage() {
        page->Destroy();
        ProcessPendingEvents();
        SetPrompts(nullptr);
    }
    void Press(const char* name) {
        wxCommandEvent event(wxEVT_BUTTON, wxXmlResource::GetXRCID(name));
        event.SetEventObject(page);
        page->ProcessWindowEvent(event);
    }
    CAnsweringPrompts prompts;
    CHost host;
    CContentPanel* page = nullptr;
};

void BM_RefusedImport(benchmark::State& state) {
    const testing::CProgramStyle style;
    const std::string disc = DiscFolder();
    ::setenv("VELLUMOR_DISC_IMAGES", disc.c_str(), 1);
    SPage shown(LongProject(PageItems));
    shown.host.discPath = wxString::FromUTF8(disc);
    for (auto _ : state) {
        shown.prompts.notices.clear();
        CMeasure measure;
        shown.Press("ImportButton");
        measure.Stop(state);
        if (shown.prompts.notices.size() != 1 ||
            shown.page->GetGrid()->GetNumberRows() != PageItems) {
            state.SkipWithError("the import was not refused once, the page as it was");
            break;
        }
    }
    if (!shown.prompts.notices.empty())
        std::printf("told: %s\n", shown.prompts.notices.front().c_str());
}
BENCHMARK(BM_RefusedImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_TypedValue(benchmark::State& state) {
    const testing::CProgramStyle style;
    SPage shown(LongProject(std::int32_t(state.range(0))));
    wxGrid* grid = shown.page->GetGrid();
    const int row = grid->GetNumberRows() / 2;
    std::int64_t typed = 0;
    for (auto _ : state) {
        // What the grid does with the text of its cell editor when the editor closes, without the
        // editor's window: the value is offered, stored unless vetoed, and told as changed.
        const wxString value = wxString::Format(wxS("typed title %lld"), (long long)++typed);
        wxGridEvent changing(grid->GetId(), wxEVT_GRID_CELL_CHANGING, grid, row, 0);
        changing.SetString(value);
        grid->ProcessWindowEvent(changing);
        if (!changing.IsAllowed()) {
            state.SkipWithError("the value was refused");
            break;
        }
        grid->GetTable()->SetValue(row, 0, value);
        wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, row, 0);
        grid->ProcessWindowEvent(changed);
    }
}
BENCHMARK(BM_TypedValue)->Arg(PageItems)->Arg(200000)->Unit(benchmark::kMillisecond);

// The index of the design page of that kind of item; -1 when there is none.
int DesignPageIndex(const CStandAloneWizard& wizard, std::int32_t itemType) {
    for (int i = 0; i < wizard.GetPageCount(); ++i) {
        const auto* page = dynamic_cast<CEditorPanelItem*>(wizard.GetPageInfo(i)->page);
        if (page && page->GetItem() && page->GetItem()->GetFormat()->GetType() == itemType)
            return i;
    }
    return -1;
}

// The project (the long-content project by default) saved and opened again in the main window at
// 1600 x 1000, on the design page of that kind of item: the page, null when something was
// missing (the state told).
class CDesignPageOfLongProject {
public:
    CDesignPageOfLongProject(benchmark::State& state, std::int32_t itemType,
                             tolv::P<CProject> project = nullptr) {
        CZindarexApp::AddResourceHandlers();
        if (!CZindarexApp::GetInstance()->LoadXrc()) {
            state.SkipWithError("no resources");
            return;
        }
        SetPrompts(&prompts);
        const wxString path = wxString::FromUTF8(Folder().path + "/long.jekprj");
        (project ? project : LongProject(PageItems))->Save(path);
        m_wizard = new CStandAloneWizard();
        if (!m_wizard->OpenProject(path)) {
            state.SkipWithError("the project did not open");
            return;
        }
        m_wizard->ShowWizard();
        m_wizard->GetFrame()->SetSize(0, 0, 1600, 1000);
        const int index = DesignPageIndex(*m_wizard, itemType);
        if (index >= 0) m_wizard->SetPage(index, false);
        ProcessPendingEvents();
        page = index >= 0 ? dynamic_cast<CEditorPanelItem*>(m_wizard->GetCurrentPage()) : nullptr;
        if (!page) state.SkipWithError("no design page of that item");
    }
    ~CDesignPageOfLongProject() {
        if (m_wizard) {
            m_wizard->GetFrame()->Destroy();
            ProcessPendingEvents();
            delete m_wizard;
        }
        SetPrompts(nullptr);
    }
    CDesignPageOfLongProject(const CDesignPageOfLongProject&) = delete;
    CDesignPageOfLongProject& operator=(const CDesignPageOfLongProject&) = delete;

    // Runs the command, which the page refuses: what it told, and the measure of it; false
    // (the state told) when it was not refused once.
    bool RunRefused(benchmark::State& state, const std::function<void()>& command) {
        prompts.notices.clear();
        CMeasure measure;
        try {
            command();
        } catch (const wxutil::CWXError& error) {
            prompts.notices.push_back(error.GetWxMessage().utf8_string());
        }
        ProcessPendingEvents();
        measure.Stop(state);
        if (prompts.notices.size() == 1) return true;
        state.SkipWithError("the command was not refused once");
        return false;
    }

    CAnsweringPrompts prompts;
    CEditorPanelItem* page = nullptr;

private:
    CStandAloneWizard* m_wizard = nullptr;
};

void BM_RefusedTheme(benchmark::State& state) {
    const testing::CProgramStyle style;
    CThemeManager& themes = CThemeManager::GetInstance();
    if (themes.GetThemeCount() == 0) themes.Load(CZindarexApp::GetInstance()->GetThemesFolder());
    const tolv::P<CTheme> neutral = themes.FindTheme(wxS("neutral"));
    if (!neutral) {
        state.SkipWithError("no theme \"neutral\"");
        return;
    }
    CDesignPageOfLongProject shown(state, ItemJewelCaseBack);
    if (!shown.page) return;
    for (auto _ : state) {
        if (!shown.RunRefused(state, [&] { shown.page->ChangeTheme(neutral); })) break;
    }
    if (!shown.prompts.notices.empty())
        std::printf("told: %s\n", shown.prompts.notices.front().c_str());
}
BENCHMARK(BM_RefusedTheme)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Insert > Table of Contents on the jewel case front's design page: filled with the 25,000 items
// its texts would pass what a file holds, and it is refused.
void BM_RefusedTocInsert(benchmark::State& state) {
    const testing::CProgramStyle style;
    CDesignPageOfLongProject shown(state, ItemJewelCaseFront);
    if (!shown.page) return;
    CEditor& editor = *shown.page->GetEditor();
    const std::int32_t before = editor.GetDocument()->GetCount();
    for (auto _ : state) {
        if (!shown.RunRefused(state, [&] { editor.AddNewTable(wxS("$items"), true, -1.0, -1.0); }))
            break;
        if (editor.GetDocument()->GetCount() != before) {
            state.SkipWithError("the design changed");
            break;
        }
    }
    if (!shown.prompts.notices.empty())
        std::printf("told: %s\n", shown.prompts.notices.front().c_str());
}
BENCHMARK(BM_RefusedTocInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A project whose jewel case front holds two texts of 3.7 MB each, one paragraph of words each,
// as pastes into the text editor make them (each element named by its whole text).
tolv::P<CProject> ProjectOfTwoLongTexts() {
    const tolv::P<CProject> project = benchtexts::JewelCaseProject();
    static const wxString words = wxS("cover disc sleeve booklet track title printed paper ");
    for (int i = 0; i < 2; ++i) {
        wxString text;
        text.reserve(3700000);
        while (text.length() < 3700000) text += words;
        wxRichTextBuffer buffer;
        buffer.AddParagraph(text);
        const tolv::P<CGraphicText> element = CGraphicText::NewInstance();
        element->SetRichTextBuffer(buffer);
        element->SetSize({100, 100});
        element->SetCenter({60, 60 + 5.0 * i});
        benchtexts::FrontOf(*project)->Add(element);
    }
    return project;
}

// The middle of the notebook's tab of that page on the screen; wxDefaultPosition when none shows.
wxPoint TabOnScreen(const wxNotebook& notebook, int page) {
    wxRect tab;
    const wxSize size = notebook.GetSize();
    for (int y = 0; y < size.y; y += 2) {
        for (int x = 0; x < size.x; x += 2) {
            long where = 0;
            if (notebook.HitTest(wxPoint(x, y), &where) == page &&
                (where & (wxBK_HITTEST_ONLABEL | wxBK_HITTEST_ONITEM | wxBK_HITTEST_ONICON))) {
                tab.Union(wxRect(x, y, 1, 1));
            }
        }
    }
    if (tab.IsEmpty()) return wxDefaultPosition;
    return notebook.ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2));
}

// Runs the loop until a second of it takes the processor for less than a twentieth of it: what
// the page had to do after the last input is done. Whether it came to rest within a minute; the
// share of the processor its last second took goes to lastShare. A page that keeps working is
// told, not waited for without end: each second of the loop may itself run long when a handler
// does, so the minute is counted on the clock, not in rounds.
bool RunUntilQuiet(double& lastShare) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    do {
        const double before = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        RunFor(std::chrono::milliseconds(1000));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        lastShare = (ProcessorSeconds() - before) / took.count();
        if (lastShare < 0.05) return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// Runs the loop until the page comes to rest; else skips the benchmark saying what it saw there.
bool CameToRest(benchmark::State& state, const char* after) {
    double share = 0;
    if (RunUntilQuiet(share)) return true;
    state.SkipWithError((std::string("the page did not come to rest within a minute after ") +
                         after + ": its last second took " + std::to_string(int(share * 100)) +
                         " % of a core")
                            .c_str());
    return false;
}

// The jewel case front's design page of two texts of 3.7 MB, as a user comes to rest over it:
// a click on the tab of the element list, which shows it, and once the page has done all it had
// to, the pointer moved from that tab onto the design as a hand moves it and left there. The
// pointer leaving the tab redraws the tab's notebook, the list with it. "core_share" is the
// processor's share the program takes from the moment the pointer leaves the tab to ten seconds
// after it came to rest (1 for a whole core): the toolkit's simulated hand waits until the program
// has taken each move, so what the program does for the way is done on it. "rest_share" is the
// share of those last ten seconds alone.
void BM_IdleOverLongTexts(benchmark::State& state) {
    const testing::CProgramStyle style;
    CDesignPageOfLongProject shown(state, ItemJewelCaseFront, ProjectOfTwoLongTexts());
    if (!shown.page) return;
    // What showing the page left to do (its first paint lays the texts out) is done first.
    if (!CameToRest(state, "it showed")) return;
    wxNotebook& notebook = *shown.page->GetNotebook();
    const wxPoint tab = TabOnScreen(notebook, 1);
    if (tab == wxDefaultPosition) {
        state.SkipWithError("the element list's tab does not show");
        return;
    }
    wxUIActionSimulator hand;
    hand.MouseMove(tab);
    RunFor(std::chrono::milliseconds(100));
    hand.MouseClick();
    if (!CameToRest(state, "the click on the element list's tab")) return;
    if (notebook.GetSelection() != 1) {
        state.SkipWithError("the click on the tab did not show the element list");
        return;
    }
    CEditor& editor = *shown.page->GetEditor();
    const wxRect design = editor.GetScreenRect();
    const wxPoint rest(design.x + design.width / 2, design.y + design.height / 3);
    double share = 0;
    double restShare = 0;
    for (auto _ : state) {
        const double before = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        constexpr int steps = 10;
        for (int step = 1; step <= steps; ++step) {
            hand.MouseMove(tab + (rest - tab) * step / steps);
            RunFor(std::chrono::milliseconds(30));
        }
        const double rested = ProcessorSeconds();
        constexpr std::chrono::seconds resting(10);
        RunFor(resting);
        const double used = ProcessorSeconds() - before;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(used);
        share = used / took.count();
        restShare = (ProcessorSeconds() - rested) / double(resting.count());
    }
    state.counters["core_share"] = share;
    state.counters["rest_share"] = restShare;
}
BENCHMARK(BM_IdleOverLongTexts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Room for the main window at 1600 x 1000.
    return RunGuiBenchmarks(argc, argv, "-screen 0 1700x1100x24");
}
