// The undo history under a long editing session: 200,000 one-element moves recorded (the last
// 100,000 each dropping the oldest entry), then the 100,000 kept undone, beside the toolkit's
// command processor doing the same moves with the same number of kept entries. The adds report
// the memory each kept entry holds (operation, element reference, name and list slot).
//
// BM_CheckedUndoRedo/B/R: the editing view's undo and redo of a move on the design of a project
// whose texts take B bytes in its file together (3.5 MB, and 11 MiB of the 12 MiB a file's texts
// may take), read from a saved file (R = 1) or made in the program (R = 0), the view checking the
// whole project after each step as the design page does; the time is that of one step. Runs on a
// display (the view is a window); without one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "bench/GuiBenchMain.h"
#include "bench/LargeTexts.h"
#include "editor/Editor.h"
#include "editor/Operation.h"
#include "editor/OperationHistory.h"
#include "model/GraphicDocument.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicText.h"
#include "model/PackageLimits.h"
#include "project/Project.h"
#include "tests/project/LongContent.h"

namespace {

// Bytes the program holds through operator new, as the allocator counts them.
std::atomic<long long> liveBytes{0};

}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(block)),
                        std::memory_order_relaxed);
    return block;
}

void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)),
                        std::memory_order_relaxed);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace {

using namespace jek;

constexpr int addCount = 200000;
constexpr int keptCount = 100000;

// The same move both ways: the element's centre by an offset, the document told of it.
void MoveBy(CGraphicElement& element, double dx, double dy) {
    const CDoublePoint center = element.GetCenter();
    element.SetCenter({center.x + dx, center.y + dy});
}

class CMoveOperation : public COperation {
public:
    explicit CMoveOperation(const tolv::P<CGraphicContainer>& target)
        : COperation(target, wxS("Move")) {}
    bool Do() override {
        for (const tolv::P<CGraphicElement>& element : GetElements()) MoveBy(*element, 0.5, 0.25);
        return true;
    }
    void Undo() override {
        for (const tolv::P<CGraphicElement>& element : GetElements()) MoveBy(*element, -0.5, -0.25);
    }
};

class CMoveCommand : public wxCommand {
public:
    explicit CMoveCommand(const tolv::P<CGraphicElement>& element)
        : wxCommand(true, wxS("Move")), m_element(element) {}
    bool Do() override {
        MoveBy(*m_element, 0.5, 0.25);
        return true;
    }
    bool Undo() override {
        MoveBy(*m_element, -0.5, -0.25);
        return true;
    }

private:
    tolv::P<CGraphicElement> m_element;
};

struct Design {
    Design()
        : document(CGraphicDocument::NewInstance()), element(CGraphicRectangle::NewInstance()) {
        element->SetSize({10, 10});
        document->Add(element);
    }
    tolv::P<CGraphicDocument> document;
    tolv::P<CGraphicElement> element;
};

void AddMoves(const Design& design, COperationHistory& history) {
    for (int i = 0; i < addCount; ++i) {
        const auto move = tolv::newObject<CMoveOperation>(design.document);
        move->AddElement(design.element);
        history.Add(move);
    }
}

void AddMoves(const Design& design, wxCommandProcessor& processor) {
    for (int i = 0; i < addCount; ++i) processor.Submit(new CMoveCommand(design.element));
}

void BM_HistoryAdds(benchmark::State& state) {
    const Design design;
    double bytesPerEntry = 0;
    for (auto _ : state) {
        const long long before = liveBytes.load();
        auto history = COperationHistory::NewInstance();
        AddMoves(design, *history);
        state.PauseTiming();
        bytesPerEntry = static_cast<double>(liveBytes.load() - before) / history->GetCount();
        history = nullptr;
        state.ResumeTiming();
    }
    state.counters["bytes_per_entry"] = bytesPerEntry;
    state.SetItemsProcessed(state.iterations() * addCount);
}
BENCHMARK(BM_HistoryAdds)->Unit(benchmark::kMillisecond);

void BM_ProcessorAdds(benchmark::State& state) {
    const Design design;
    double bytesPerEntry = 0;
    for (auto _ : state) {
        const long long before = liveBytes.load();
        auto* processor = new wxCommandProcessor(keptCount);
        AddMoves(design, *processor);
        state.PauseTiming();
        bytesPerEntry =
            static_cast<double>(liveBytes.load() - before) / processor->GetCommands().GetCount();
        delete processor;
        state.ResumeTiming();
    }
    state.counters["bytes_per_entry"] = bytesPerEntry;
    state.SetItemsProcessed(state.iterations() * addCount);
}
BENCHMARK(BM_ProcessorAdds)->Unit(benchmark::kMillisecond);
// The same moves and the same number of kept entries on each side.
BENCH_RATIO(BM_HistoryAdds, BM_ProcessorAdds);

// Scaling: the cost of a step stays flat from 1,000 to 100,000 kept steps (items/s alike),
// beside the toolkit's processor adding as many.
void BM_HistoryAddsScaling(benchmark::State& state) {
    const Design design;
    const int count = int(state.range(0));
    for (auto _ : state) {
        auto history = COperationHistory::NewInstance();
        for (int i = 0; i < count; ++i) {
            const auto move = tolv::newObject<CMoveOperation>(design.document);
            move->AddElement(design.element);
            history->Add(move);
        }
        state.PauseTiming();
        history = nullptr;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_HistoryAddsScaling)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ProcessorAddsScaling(benchmark::State& state) {
    const Design design;
    const int count = int(state.range(0));
    for (auto _ : state) {
        auto* processor = new wxCommandProcessor(keptCount);
        for (int i = 0; i < count; ++i) processor->Submit(new CMoveCommand(design.element));
        state.PauseTiming();
        delete processor;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ProcessorAddsScaling)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCH_RATIO(BM_HistoryAddsScaling, BM_ProcessorAddsScaling);

void BM_HistoryUndos(benchmark::State& state) {
    const Design design;
    for (auto _ : state) {
        state.PauseTiming();
        auto history = COperationHistory::NewInstance();
        AddMoves(design, *history);
        if (history->GetCount() != keptCount) state.SkipWithError("not all kept");
        state.ResumeTiming();
        while (history->Undo()) {
        }
        state.PauseTiming();
        if (history->GetCurrentIndex() != -1) state.SkipWithError("undo stopped early");
        history = nullptr;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * keptCount);
}
BENCHMARK(BM_HistoryUndos)->Unit(benchmark::kMillisecond);

void BM_ProcessorUndos(benchmark::State& state) {
    const Design design;
    for (auto _ : state) {
        state.PauseTiming();
        auto* processor = new wxCommandProcessor(keptCount);
        AddMoves(design, *processor);
        if (processor->GetCommands().GetCount() != keptCount) state.SkipWithError("not all kept");
        state.ResumeTiming();
        while (processor->CanUndo()) processor->Undo();
        state.PauseTiming();
        delete processor;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * keptCount);
}
BENCHMARK(BM_ProcessorUndos)->Unit(benchmark::kMillisecond);
BENCH_RATIO(BM_HistoryUndos, BM_ProcessorUndos);

// ---- the package check of each undo and redo

// The jewel case's front holds a rectangle and texts whose entries take about that many bytes
// together, each under what one text may take; read from a saved file when asked.
tolv::P<CProject> TextsProject(std::uint64_t bytes, bool read) {
    const tolv::P<CProject> project = benchtexts::JewelCaseProject();
    const tolv::P<CGraphicDocument> front = benchtexts::FrontOf(*project);
    front->Add(
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 5.0, 5.0, 10.0, 10.0));
    // Entries a little larger than their characters: about 3.5 MB each at most.
    const std::uint64_t each = 3400000;
    std::uint64_t made = 0;
    for (int i = 0; made < bytes; ++i) {
        const tolv::P<CGraphicText> text =
            benchtexts::TextOf(wxString::Format(wxS("Text %d "), i) +
                                   benchtexts::Words(std::size_t(std::min(bytes - made, each))),
                               30.0 + 20 * i);
        made += RichTextEntrySize(text->GetSharedText());
        front->Add(text);
    }
    return read ? benchtexts::ReadAgain(*project) : project;
}

void BM_CheckedUndoRedo(benchmark::State& state) {
    const testing::CProgramStyle style;
    const tolv::P<CProject> project =
        TextsProject(std::uint64_t(state.range(0)), state.range(1) != 0);
    const tolv::P<CGraphicDocument> design = benchtexts::FrontOf(*project);
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0), wxSize(800, 600));
    auto* editor = new CEditor(new wxPanel(frame));
    editor->SetSize(800, 600);
    frame->Show();
    wxTheApp->Yield(true);
    editor->SetReadOnly(false);
    editor->SetDocument(design);
    // The design page's check, whatever the commands ask it to count besides.
    editor->SetPackageCheck([&](const auto&... added) { project->CheckTexts(added...); });
    const auto move = tolv::newObject<CMoveOperation>(design);
    move->AddElement(design->GetElement(0));
    editor->RunOperation(move);
    for (auto _ : state) {
        editor->Undo();
        editor->Redo();
    }
    if (editor->GetHistory()->GetCurrentIndex() != 0) state.SkipWithError("a step was refused");
    // Two steps an iteration.
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["time_per_step"] = benchmark::Counter(
        double(state.iterations() * 2), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    frame->Destroy();
    wxTheApp->Yield(true);
}
BENCHMARK(BM_CheckedUndoRedo)
    ->Args({3500000, 1})
    ->Args({3500000, 0})
    ->Args({std::int64_t{11} << 20, 1})
    ->Args({std::int64_t{11} << 20, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const int result = RunGuiBenchmarks(argc, argv);
    std::filesystem::remove_all(benchtexts::Folder());
    return result;
}
