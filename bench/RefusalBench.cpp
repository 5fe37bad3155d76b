// Refusals past the texts' limit: a project whose jewel-case front holds two texts of 3.7 MB each
// (7.4 MB of the 12 MiB the texts of a file may take), shown in an editing view that checks the
// whole project as the design page does. Ctrl+A, Ctrl+C, then Ctrl+V (BM_RefusedPaste) and Ctrl+D
// (BM_RefusedDuplicate) are refused, and so is the text editor's OK on a third text given 4.5 MB
// (BM_RefusedTextEditorOk, the real editor, the refusal's message answered at once). Each time
// runs from the command to the refusal's message, then paints the design once, as the window
// does when the message box goes. The argument says where the two large texts come from: 0 made
// in the program (as a paste of text makes them), 1 read from a saved file. Runs on a display;
// without one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "bench/BenchDesignEditor.h"
#include "bench/BenchSkin.h"
#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "bench/LargeTexts.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "dialogs/ElementDialogsInstall.h"
#include "editor/Editor.h"
#include "model/GraphicText.h"
#include "model/PackageLimits.h"
#include "project/Project.h"
#include "wxutil/Prompts.h"

namespace {

using namespace jek;
using Clock = std::chrono::steady_clock;

// Each of the two large texts, in characters.
constexpr std::size_t LargeText = 3700000;
// What the text editor is given.
constexpr std::size_t EditorText = 4500000;

// The project of the two large texts on the jewel case's front, and a small third one; read
// from a file when asked.
tolv::P<CProject> LargeTextsProject(bool read) {
    const tolv::P<CProject> project = benchtexts::JewelCaseProject();
    const tolv::P<CGraphicDocument> front = benchtexts::FrontOf(*project);
    front->Add(benchtexts::TextOf(benchtexts::Words(LargeText), 30));
    front->Add(benchtexts::TextOf(benchtexts::Words(LargeText) + wxS("."), 70));
    front->Add(benchtexts::TextOf(wxS("A short note"), 110));
    return read ? benchtexts::ReadAgain(*project) : project;
}

// Answers every message at once, noting when the first came.
class CAnsweringPrompts : public IPrompts {
public:
    int ShowMessage(wxWindow*, const wxString& text, const wxString&, long) override {
        if (!shown) shown = Clock::now();
        message = text;
        return wxID_OK;
    }
    bool AskText(wxWindow*, const wxString&, const wxString&, wxString&) override { return false; }
    bool AskFile(wxWindow*, const wxString&, const wxString&, const wxString&, long,
                 wxString&) override {
        return false;
    }
    std::optional<Clock::time_point> shown;
    wxString message;
};

struct Fixture {
    explicit Fixture(bool read) : project(LargeTextsProject(read)) {
        LoadBenchResources();
        SetPrompts(&prompts);
        design = benchtexts::FrontOf(*project);
        view = std::make_unique<CBenchDesignEditor>(project, design);
        editor = view->editor;
    }
    ~Fixture() {
        SetPrompts(nullptr);
        view.reset();
    }
    void Paint() { view->Paint(); }
    void SelectLarge() {
        editor->ClearSelection(false);
        editor->AddToSelection(design->GetElement(0), false);
        editor->AddToSelection(design->GetElement(1), false);
    }

    CBenchSkin skin;
    CAnsweringPrompts prompts;
    tolv::P<CProject> project;
    tolv::P<CGraphicDocument> design;
    std::unique_ptr<CBenchDesignEditor> view;
    CEditor* editor = nullptr;
};

// Runs the command; it must be refused and leave the design as it was. Then one paint.
template <class Command>
void TimeRefusal(benchmark::State& state, Fixture& fixture, const Command& command) {
    const std::int32_t count = fixture.design->GetCount();
    bool refused = false;
    try {
        command();
    } catch (const CPackageLimitError&) {
        refused = true;
    }
    fixture.Paint();
    state.PauseTiming();
    if (!refused || fixture.design->GetCount() != count) state.SkipWithError("not refused");
    state.ResumeTiming();
}

void BM_RefusedPaste(benchmark::State& state) {
    Fixture fixture(state.range(0) != 0);
    fixture.SelectLarge();
    fixture.editor->Copy();
    for (auto _ : state) TimeRefusal(state, fixture, [&] { fixture.editor->Paste(); });
}
BENCHMARK(BM_RefusedPaste)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefusedDuplicate(benchmark::State& state) {
    Fixture fixture(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        fixture.SelectLarge();
        state.ResumeTiming();
        TimeRefusal(state, fixture, [&] { fixture.editor->Duplicate(); });
    }
}
BENCHMARK(BM_RefusedDuplicate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text editor on the third text: given 4.5 MB (not timed), then OK, timed until the
// refusal's message, then Cancel.
void BM_RefusedTextEditorOk(benchmark::State& state) {
    Fixture fixture(state.range(0) != 0);
    InstallElementDialogs();
    const wxString words = benchtexts::Words(EditorText);
    for (auto _ : state) {
        fixture.prompts.shown.reset();
        fixture.editor->ClearSelection(false);
        fixture.editor->AddToSelection(fixture.design->GetElement(2), false);
        Clock::time_point pressed;
        bool ran = false;
        // The editor runs modally: its steps come from the loop it runs.
        wxTimer steps;
        steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            auto* dialog = dynamic_cast<CEditTextDialog*>(wxGetActiveWindow());
            if (!dialog) {
                for (wxWindow* window : wxTopLevelWindows) {
                    if (auto* found = dynamic_cast<CEditTextDialog*>(window)) dialog = found;
                }
            }
            if (!dialog || !dialog->IsShown()) return;
            steps.Stop();
            dialog->GetTextCtrl()->SetValue(words);
            wxTheApp->Yield(true);
            pressed = Clock::now();
            wxCommandEvent ok(wxEVT_BUTTON, CEditTextDialog::ID_OK);
            ok.SetEventObject(dialog);
            dialog->GetEventHandler()->ProcessEvent(ok);
            ran = true;
            wxCommandEvent cancel(wxEVT_BUTTON, CEditTextDialog::ID_CANCEL);
            cancel.SetEventObject(dialog);
            dialog->GetEventHandler()->ProcessEvent(cancel);
        });
        steps.Start(20);
        fixture.editor->EditSelected();
        steps.Stop();
        fixture.Paint();
        if (!ran || !fixture.prompts.shown) {
            state.SkipWithError("the editor's OK was not refused");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(*fixture.prompts.shown - pressed).count());
    }
}
BENCHMARK(BM_RefusedTextEditorOk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    const int result = RunGuiBenchmarks(argc, argv);
    std::filesystem::remove_all(benchtexts::Folder());
    return result;
}
