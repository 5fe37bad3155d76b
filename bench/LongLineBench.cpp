// The text editor with one long line: the real editor, opened on a design's text as Ctrl+E opens
// it (600 x 400, its 12-point roman font), given a paste of one paragraph of words without a line
// break (the argument: its characters, 432,000 and the one text's limit of about 4,000,000).
// BM_LongLinePaste times the paste from Ctrl+V until the editor has painted it; BM_LongLinePaint
// one paint of the editor's text as the screen asks for it (a part uncovered, the caret moved);
// BM_LongLineIdle the processor time the program takes while the editor stands idle for two
// seconds after the paste (the counter busy: that time over the two seconds). BM_LongLineOk
// ControlCharacters times the editor's OK on a paste of that many control characters (U+0001),
// which the texts' document keeps as a run each, from the OK until the design shows the text;
// the counter sign_after_s says when the status window showed (-1: none). Runs on a display;
// without one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/clipbrd.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <functional>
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
#include "project/Project.h"
#include "wxutil/Prompts.h"
#include "wxutil/StatusDisplay.h"

namespace {

using namespace jek;
using Clock = std::chrono::steady_clock;

// One paragraph of words, no line break, that many characters.
wxString OneLine(std::size_t characters) {
    static const wxString words =
        wxS("The quick brown fox jumps over the lazy dog while the band plays on and on and ");
    wxString text;
    text.reserve(characters);
    while (text.length() + words.length() < characters) text += words;
    return text + wxString(wxS('x'), characters - text.length());
}

// Answers every message at once.
class CAnsweringPrompts : public IPrompts {
public:
    int ShowMessage(wxWindow*, const wxString&, const wxString&, long) override { return wxID_OK; }
    bool AskText(wxWindow*, const wxString&, const wxString&, wxString&) override { return false; }
    bool AskFile(wxWindow*, const wxString&, const wxString&, const wxString&, long,
                 wxString&) override {
        return false;
    }
};

// Notes when a status window is asked for; shows none.
class CStatusWatch : public IStatusDisplayProvider {
public:
    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow*, const wxString&, const wxString&,
                                               bool) override {
        if (!shown) shown = Clock::now();
        return std::make_unique<CNone>();
    }
    std::optional<Clock::time_point> shown;

private:
    class CNone : public IStatusDisplay {
    public:
        void SetRange(int) override {}
        void SetValue(int) override {}
        void SetLabel(const wxString&) override {}
        void Show(bool) override {}
    };
};

// A design of one short text in an editing view, whose text editor the steps run in.
struct Fixture {
    Fixture() : project(benchtexts::JewelCaseProject()) {
        LoadBenchResources();
        SetPrompts(&prompts);
        SetStatusDisplayProvider(&status);
        InstallElementDialogs();
        design = benchtexts::FrontOf(*project);
        design->Add(benchtexts::TextOf(wxS("A short note"), 60));
        view = std::make_unique<CBenchDesignEditor>(project, design);
        editor = view->editor;
    }
    ~Fixture() {
        SetStatusDisplayProvider(nullptr);
        SetPrompts(nullptr);
        view.reset();
    }
    void Paint() { view->Paint(); }
    // Opens the text editor on the text as Ctrl+E does and runs the steps in it once it shows;
    // the steps end it (OK or Cancel).
    void InEditor(const std::function<void(CEditTextDialog&)>& steps) {
        editor->ClearSelection(false);
        editor->AddToSelection(design->GetElement(0), false);
        bool ran = false;
        wxTimer start;
        start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            CEditTextDialog* dialog = nullptr;
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* found = dynamic_cast<CEditTextDialog*>(window)) {
                    if (found->IsModalRunning() && found->IsShown()) dialog = found;
                }
            }
            if (!dialog) return;
            start.Stop();
            wxTheApp->Yield(true);
            ran = true;
            steps(*dialog);
        });
        start.Start(20);
        editor->EditSelected();
        start.Stop();
        if (!ran) std::abort();
    }

    CBenchSkin skin;
    CAnsweringPrompts prompts;
    CStatusWatch status;
    tolv::P<CProject> project;
    tolv::P<CGraphicDocument> design;
    std::unique_ptr<CBenchDesignEditor> view;
    CEditor* editor = nullptr;
};

void Press(CEditTextDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(click);
}

// Ctrl+V with the text on the clipboard, all of the editor's text chosen first.
void PasteAll(CRichTextCtrl& text, const wxString& pasted) {
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(pasted));
        wxTheClipboard->Close();
    }
    text.SelectAll();
    text.Paste();
}

void PaintText(CRichTextCtrl& text) {
    text.Refresh(false);
    text.Update();
}

void BM_LongLinePaste(benchmark::State& state) {
    Fixture fixture;
    const wxString pasted = OneLine(std::size_t(state.range(0)));
    for (auto _ : state) {
        fixture.InEditor([&](CEditTextDialog& dialog) {
            CRichTextCtrl& text = *dialog.GetTextCtrl();
            const Clock::time_point pressed = Clock::now();
            PasteAll(text, pasted);
            PaintText(text);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - pressed).count());
            Press(dialog, CEditTextDialog::ID_CANCEL);
        });
    }
}
BENCHMARK(BM_LongLinePaste)
    ->Arg(432000)
    ->Arg(4000000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_LongLinePaint(benchmark::State& state) {
    Fixture fixture;
    const wxString pasted = OneLine(std::size_t(state.range(0)));
    fixture.InEditor([&](CEditTextDialog& dialog) {
        CRichTextCtrl& text = *dialog.GetTextCtrl();
        PasteAll(text, pasted);
        PaintText(text);
        for (auto _ : state) PaintText(text);
        Press(dialog, CEditTextDialog::ID_CANCEL);
    });
}
BENCHMARK(BM_LongLinePaint)
    ->Arg(432000)
    ->Arg(4000000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LongLineIdle(benchmark::State& state) {
    Fixture fixture;
    const wxString pasted = OneLine(std::size_t(state.range(0)));
    constexpr std::chrono::seconds idle(2);
    double busy = 0;
    fixture.InEditor([&](CEditTextDialog& dialog) {
        CRichTextCtrl& text = *dialog.GetTextCtrl();
        PasteAll(text, pasted);
        PaintText(text);
        // What the paste left to do is done first.
        RunFor(std::chrono::milliseconds(500));
        for (auto _ : state) {
            const double before = ProcessorSeconds();
            RunFor(idle);
            const double used = ProcessorSeconds() - before;
            state.SetIterationTime(used);
            busy += used / double(idle.count());
        }
        Press(dialog, CEditTextDialog::ID_CANCEL);
    });
    state.counters["busy"] = busy / double(state.iterations());
}
BENCHMARK(BM_LongLineIdle)
    ->Arg(432000)
    ->Arg(4000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_LongLineOkControlCharacters(benchmark::State& state) {
    Fixture fixture;
    const wxString pasted(wxUniChar(1), std::size_t(state.range(0)));
    double signAfter = -1;
    for (auto _ : state) {
        fixture.status.shown.reset();
        Clock::time_point pressed;
        fixture.InEditor([&](CEditTextDialog& dialog) {
            PasteAll(*dialog.GetTextCtrl(), pasted);
            PaintText(*dialog.GetTextCtrl());
            pressed = Clock::now();
            Press(dialog, CEditTextDialog::ID_OK);
        });
        fixture.Paint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - pressed).count());
        if (fixture.status.shown)
            signAfter = std::chrono::duration<double>(*fixture.status.shown - pressed).count();
        state.PauseTiming();
        // The short text back for the next round.
        fixture.editor->Undo();
        fixture.Paint();
        state.ResumeTiming();
    }
    state.counters["sign_after_s"] = signAfter;
}
BENCHMARK(BM_LongLineOkControlCharacters)
    ->Arg(76000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    const int result = RunGuiBenchmarks(argc, argv);
    std::filesystem::remove_all(benchtexts::Folder());
    return result;
}
