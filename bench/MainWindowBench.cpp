// Next from the data page of a project that uses all six targets on the shipped A4 formats: the
// page list is built again and the first design page shown. Beside it, the same design pages
// made alone with CEditorPanel::Create and SetItem, in the same run. Runs on a display; without
// one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/notebook.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "bench/GuiBenchMain.h"
#include "formats/DocumentFormat.h"
#include "formats/FormatsManager.h"
#include "model/GraphicRectangle.h"
#include "pages/EditorPanelItem.h"
#include "project/Document.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "wxutil/PendingEvents.h"

namespace {

using namespace jek;

bool Prepare() {
    static const bool ready = [] {
        CZindarexApp::AddResourceHandlers();
        if (!CZindarexApp::GetInstance()->LoadXrc()) return false;
        const CZindarexApp& app = *CZindarexApp::GetInstance();
        const std::filesystem::path user =
            std::filesystem::temp_directory_path() / ("mainwindow-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(user);
        CFormatsManager::GetInstance()->Init(app.GetDataFolder().GetPath(), wxString(user.string()));
        CThemeManager::GetInstance().Load(app.GetThemesFolder());
        return true;
    }();
    return ready;
}

// Every target used on its standard A4 format, each item holding a rectangle.
bool UseAllTargets(CProject& project) {
    for (int target = 0; target < CProject::TargetCount; ++target) {
        CDocumentFormat* format = CFormatsManager::GetInstance()->FindDefaultFormat(target, wxPAPER_A4);
        if (!format) return false;
        const tolv::P<CDocument> document = project.GetDocument(target);
        document->SetFormat(tolv::P<CDocumentFormat>(format));
        document->m_used = true;
        for (const tolv::P<CItem>& item : document->m_items) {
            item->GetGraphicDocument()->Add(tolv::P<CGraphicBase>(
                new CGraphicRectangle(*wxBLACK_PEN, *wxWHITE_BRUSH, 1.0, 1.0, 10.0, 10.0),
                tolv::adopt));
        }
    }
    project.m_targetsChanged = true;
    return true;
}

void BM_NextFromTheDataPage(benchmark::State& state) {
    if (!Prepare()) {
        state.SkipWithError("no resources");
        return;
    }
    auto wizard = std::make_unique<CStandAloneWizard>();
    if (!UseAllTargets(*wizard->GetProject())) {
        state.SkipWithError("no A4 format for a target");
        return;
    }
    wizard->ShowWizard();
    for (auto _ : state) {
        state.PauseTiming();
        wizard->SetPage(1, false);
        wizard->GetProject()->m_targetsChanged = true;
        ProcessPendingEvents();
        state.ResumeTiming();
        wxCommandEvent click(wxEVT_BUTTON, wizard->GetNextButton()->GetId());
        click.SetEventObject(wizard->GetNextButton());
        wizard->GetNextButton()->ProcessWindowEvent(click);
    }
    state.counters["pages"] = wizard->GetNotebook()->GetPageCount();
    wizard->GetFrame()->Destroy();
    wizard.reset();
    ProcessPendingEvents();
}
BENCHMARK(BM_NextFromTheDataPage)->Unit(benchmark::kMillisecond);

void BM_DesignPagesAlone(benchmark::State& state) {
    if (!Prepare()) {
        state.SkipWithError("no resources");
        return;
    }
    auto wizard = std::make_unique<CStandAloneWizard>();
    CProject& project = *wizard->GetProject();
    if (!UseAllTargets(project)) {
        state.SkipWithError("no A4 format for a target");
        return;
    }
    wxNotebook* notebook = wizard->GetNotebook();
    wizard->GetFrame()->Show();
    notebook->Show();
    for (auto _ : state) {
        for (int target = 0; target < CProject::TargetCount; ++target) {
            for (const tolv::P<CItem>& item : project.GetDocument(target)->m_items) {
                auto* page = new CEditorPanelItem(target, notebook);
                page->Create();
                page->SetItem(item);
                notebook->AddPage(page, wxS("page"), false);
            }
        }
        state.PauseTiming();
        notebook->DeleteAllPages();
        ProcessPendingEvents();
        state.ResumeTiming();
    }
    wizard->GetFrame()->Destroy();
    wizard.reset();
    ProcessPendingEvents();
}
BENCHMARK(BM_DesignPagesAlone)->Unit(benchmark::kMillisecond);
// A share, not a peer: the same design pages made alone.
BENCH_RATIO(BM_NextFromTheDataPage, BM_DesignPagesAlone);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
