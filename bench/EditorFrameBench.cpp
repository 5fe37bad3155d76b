// The main frame's event relay: update-UI requests sent to the frame, each offered first to the
// current page, which handles none of them, beside the same requests on a plain frame with a
// plain panel. Runs on a display; without one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/EditorFrame.h"
#include "app/wizard/Wizard.h"
#include "bench/GuiBenchMain.h"

namespace {

using namespace jek;

constexpr int EventsPerRun = 100000;

class CQuietPage : public CWizardPage {
public:
    explicit CQuietPage(wxWindow* parent) { Create(parent, wxID_ANY); }
    wxString GetHelpTopic() override { return wxString(); }
};

class CBenchWizard : public CWizard {
public:
    CBenchWizard() : CWizard(0) {}
    wxFrame* GetFrame() override { return nullptr; }
    tolv::P<CFerrokDisc> PromptInsertDisc(CFerrok&) override { return {}; }
};

void SendUpdates(wxWindow& frame, benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < EventsPerRun; ++i) {
            wxUpdateUIEvent event(20000 + i % 64);
            event.SetEventObject(&frame);
            benchmark::DoNotOptimize(frame.ProcessWindowEvent(event));
        }
    }
    state.SetItemsProcessed(state.iterations() * EventsPerRun);
}

void BM_UpdateUIThroughEditorFrame(benchmark::State& state) {
    static bool loaded = [] {
        wxXmlResource::Get()->InitAllHandlers();
        return CZindarexApp::GetInstance()->LoadXrc();
    }();
    if (!loaded) {
        state.SkipWithError("no resources");
        return;
    }
    CBenchWizard wizard;
    auto* frame = new CEditorFrame(&wizard);
    frame->SetTarget(new CQuietPage(frame));
    SendUpdates(*frame, state);
    frame->Destroy();
}
BENCHMARK(BM_UpdateUIThroughEditorFrame)->Unit(benchmark::kMillisecond);

void BM_UpdateUIOnPlainFrame(benchmark::State& state) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("plain"));
    new wxPanel(frame, wxID_ANY);
    SendUpdates(*frame, state);
    frame->Destroy();
}
BENCHMARK(BM_UpdateUIOnPlainFrame)->Unit(benchmark::kMillisecond);
// The same requests to a frame of the same size; only the relay differs.
BENCH_RATIO(BM_UpdateUIThroughEditorFrame, BM_UpdateUIOnPlainFrame);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
