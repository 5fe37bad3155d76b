// Typing into the text editor's control: 200 characters typed one by one into a text of 2,000
// words, each key handled, the text laid out and the control painted through the effect context,
// beside a plain rich text control doing the same in the same run. Both controls fill a frame's
// client area of 640 x 440 and have the editor's 12-point roman font. The counter time_per_char
// is the time of one character (key, layout and paint). BM_TypingOneParagraph types 10,000
// characters one by one into the text editor's empty control, one paragraph without a line
// break, each key laid out and painted, and closes the control; the counter kept_MB is how much
// more the process holds then than before (its freed memory given back to the system both
// times): what the typing keeps for the program's life.
// Runs on a display; without one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

#include <chrono>
#include <memory>

#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "controls/RichTextCtrl.h"
#include "tests/PeakMemory.h"
#include "wxutil/FreeMemory.h"

namespace {

constexpr int Words = 2000;
constexpr int WordsPerParagraph = 100;
constexpr int Typed = 200;

// A deterministic text of the given number of words, in paragraphs.
wxString LongText() {
    static const char* const vocabulary[] = {
        "cover", "disc",  "sleeve", "booklet", "track", "title", "printed", "paper",
        "spine", "label", "album",  "the",     "of",    "and",   "music",   "design"};
    wxString text;
    for (int i = 0; i < Words; ++i) {
        if (i > 0) text += (i % WordsPerParagraph == 0) ? wxS("\n") : wxS(" ");
        text += wxString::FromUTF8(vocabulary[(i * 7 + i / 3) % 16]);
    }
    return text;
}

template <class Control>
Control* NewControl(wxWindow* parent) {
    auto* control = new Control(parent, 131, wxString(), wxPoint(0, 0), wxSize(600, 400),
                                wxVSCROLL | wxHSCROLL | wxWANTS_CHARS);
    control->SetFont(wxFont(12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    return control;
}

void Settle() {
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
}

const wxSize FrameClientSize(640, 440);

// A frame at the screen's corner holding a new control, shown; null when it does not come to
// its size on the screen. A window manager maps a frame first at a transient size of a few
// pixels and gives it its own size a while later: text laid out into that makes the toolkit's
// scroll bars complain of a negative size, and the typing would measure a control of no size.
template <class Control>
Control* ShownControl(wxFrame*& frame) {
    frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0));
    frame->SetClientSize(FrameClientSize);
    Control* control = NewControl<Control>(frame);
    frame->Show();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!WaitUntilShown(*control) || frame->GetClientSize() != FrameClientSize ||
           control->GetSize() != FrameClientSize) {
        if (std::chrono::steady_clock::now() > end) return nullptr;
        RunFor(std::chrono::milliseconds(10));
    }
    return control;
}

// Types that many characters one by one, a space after every five letters, each key handled
// and painted as a user's is.
void TypeWords(wxWindow* control, int characters) {
    for (int i = 0; i < characters; ++i) {
        wxKeyEvent key(wxEVT_CHAR);
        const wxChar typed = (i % 6 == 5) ? wxChar(' ') : wxChar('a' + i % 26);
        key.m_keyCode = typed;
        key.m_uniChar = typed;
        key.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(key);
        control->Update();
    }
}

template <class Control>
void BM_Typing(benchmark::State& state) {
    wxFrame* frame = nullptr;
    Control* control = ShownControl<Control>(frame);
    if (!control) {
        state.SkipWithError("the control did not come to its size on the screen");
        frame->Destroy();
        return;
    }
    int paints = 0;
    control->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    const wxString text = LongText();
    for (auto _ : state) {
        state.PauseTiming();
        control->SetValue(text);
        // In the middle of the first paragraph, which the control shows.
        control->SetInsertionPoint(300);
        control->SetFocus();
        Settle();
        state.ResumeTiming();
        TypeWords(control, Typed);
    }
    state.counters["time_per_char"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Typed,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["paints_per_char"] =
        static_cast<double>(paints) / (static_cast<double>(state.iterations()) * Typed);
    frame->Destroy();
    Settle();
}

void BM_EditorControlTyping(benchmark::State& state) {
    BM_Typing<jek::CRichTextCtrl>(state);
}
void BM_PlainRichTextTyping(benchmark::State& state) {
    BM_Typing<wxRichTextCtrl>(state);
}

BENCHMARK(BM_EditorControlTyping)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Types that many characters one by one into a new control of the text editor, one paragraph,
// each key laid out and painted, and closes it: its text and undo history go with it.
bool TypeOneParagraph(int characters) {
    wxFrame* frame = nullptr;
    auto* control = ShownControl<jek::CRichTextCtrl>(frame);
    if (control) {
        control->SetFocus();
        Settle();
        TypeWords(control, characters);
    }
    frame->Destroy();
    Settle();
    return control != nullptr;
}

void BM_TypingOneParagraph(benchmark::State& state) {
    // What the first control makes once (the fonts and the toolkit's own) is not the typing's.
    if (!TypeOneParagraph(100)) {
        state.SkipWithError("the control did not come to its size on the screen");
        return;
    }
    double kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        jek::GiveBackFreeMemory();
        const long before = testsupport::ResidentKiB();
        state.ResumeTiming();
        if (!TypeOneParagraph(10000)) {
            state.SkipWithError("the control did not come to its size on the screen");
            break;
        }
        state.PauseTiming();
        jek::GiveBackFreeMemory();
        kept = double(testsupport::ResidentKiB() - before) / 1024;
        state.ResumeTiming();
    }
    state.counters["kept_MB"] = kept;
}
BENCHMARK(BM_TypingOneParagraph)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlainRichTextTyping)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
// The same keys into the same text, font and control size on each side.
BENCH_RATIO(BM_EditorControlTyping, BM_PlainRichTextTyping);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
