// The undo history under a long editing session: 200,000 one-element moves recorded (the last
// 100,000 each dropping the oldest entry), then the 100,000 kept undone, beside the toolkit's
// command processor doing the same moves with the same number of kept entries. The adds report
// the memory each kept entry holds (operation, element reference, name and list slot).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <wx/cmdproc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/GuiBenchMain.h"
#include "editor/Operation.h"
#include "editor/OperationHistory.h"
#include "model/GraphicDocument.h"
#include "model/GraphicRectangle.h"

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

}  // namespace

int main(int argc, char** argv) {
    return RunToolkitBenchmarks(argc, argv);
}
