// Typing into the text editor's control: 200 characters typed one by one into a text of 2,000
// words, each key handled, the text laid out and the control painted through the effect context,
// beside a plain rich text control doing the same in the same run. Both controls are 600 x 400
// with the editor's 12-point roman font. The counter time_per_char is the time of one character (key, layout and paint).
// Runs on a display; without one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

#include <memory>

#include "bench/GuiBenchMain.h"
#include "controls/RichTextCtrl.h"

namespace {

constexpr int Words = 2000;
constexpr int WordsPerParagraph = 100;
constexpr int Typed = 200;

// A deterministic text of the given number of words, in paragraphs.
wxString LongText() {
    static const char* const vocabulary[] = {"cover", "disc", "sleeve", "booklet", "track",
                                             "title", "printed", "paper", "spine", "label",
                                             "album", "the", "of", "and", "music", "design"};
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

template <class Control>
void BM_Typing(benchmark::State& state) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0), wxSize(640, 440));
    Control* control = NewControl<Control>(frame);
    int paints = 0;
    control->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    frame->Show();
    const wxString text = LongText();
    for (auto _ : state) {
        state.PauseTiming();
        control->SetValue(text);
        // In the middle of the first paragraph, which the control shows.
        control->SetInsertionPoint(300);
        control->SetFocus();
        Settle();
        state.ResumeTiming();
        for (int i = 0; i < Typed; ++i) {
            wxKeyEvent key(wxEVT_CHAR);
            const wxChar typed = (i % 6 == 5) ? wxChar(' ') : wxChar('a' + i % 26);
            key.m_keyCode = typed;
            key.m_uniChar = typed;
            key.SetEventObject(control);
            control->GetEventHandler()->ProcessEvent(key);
            control->Update();
        }
    }
    state.counters["time_per_char"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Typed,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["paints_per_char"] =
        static_cast<double>(paints) / (static_cast<double>(state.iterations()) * Typed);
    frame->Destroy();
    Settle();
}

void BM_EditorControlTyping(benchmark::State& state) { BM_Typing<jek::CRichTextCtrl>(state); }
void BM_PlainRichTextTyping(benchmark::State& state) { BM_Typing<wxRichTextCtrl>(state); }

BENCHMARK(BM_EditorControlTyping)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PlainRichTextTyping)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
// The same keys into the same text, font and control size on each side.
BENCH_RATIO(BM_EditorControlTyping, BM_PlainRichTextTyping);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
