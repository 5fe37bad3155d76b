// The table editor's control on a table of contents of 500 item rows (2500 cell texts) in a
// 1000 x 700 window: opening it (construction, the table copied in, the layout, the first paint)
// beside what the same table costs in a plain canvas view (one layout and one paint), and moving
// the current cell, a repaint over the cached background. Runs on a display; without one it
// starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>

#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "controls/TableCtrl.h"
#include "editor/View.h"
#include "model/GraphicDocument.h"
#include "model/GraphicTable.h"

namespace {

using namespace jek;

constexpr int Rows = 500;
constexpr int Cols = 5;
const wxSize WindowSize(1000, 700);

wxString CellText(int row, int col) {
    switch (col) {
        case 0:
            return wxString::Format(wxS("%d"), row + 1);
        case 1:
            return wxString::Format(wxS("The long title of track number %d"), row + 1);
        case 2:
            return wxString::Format(wxS("track-%03d.flac"), row);
        case 3:
            return wxString::Format(wxS("%d:%02d"), 3 + row % 5, (row * 7) % 60);
        default:
            return wxString::Format(wxS("%d KB"), 30000 + row * 137);
    }
}

tolv::P<CGraphicTableContent> ContentsTable() {
    tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
    table->DeleteRows(2, 0);
    for (int r = 0; r < Rows; ++r) {
        table->AddRow(-1);
        for (int c = 0; c < Cols; ++c) {
            auto buffer = std::make_unique<wxRichTextBuffer>();
            buffer->AddParagraph(CellText(r, c));
            table->GetCell(r, c)->SetText(std::move(buffer));
        }
    }
    // Tall enough for every row, so that the plain view paints them all as the control does.
    table->SetSize({table->GetSize().width, 3000});
    table->SetTopLeft({10, 10});
    return table;
}

// A shown frame the views live in.
wxFrame* Frame() {
    return BenchFrame(WindowSize);
}

void Paint(CView& view) {
    wxBitmap bitmap(view.GetClientSize().x, view.GetClientSize().y);
    wxMemoryDC dc(bitmap);
    view.PaintTo(dc);
}

void BM_OpenTableEditor(benchmark::State& state) {
    const tolv::P<CGraphicTableContent> table = ContentsTable();
    for (auto _ : state) {
        auto* ctrl = new CTableCtrl(Frame());
        ctrl->SetSize(WindowSize);
        ctrl->SetTable(*table);
        ctrl->UpdateLayout();
        Paint(*ctrl);
        state.PauseTiming();
        ctrl->Destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTableEditor)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_PlainViewLayoutAndPaint(benchmark::State& state) {
    const tolv::P<CGraphicTableContent> table = ContentsTable();
    auto* view = new CView(Frame(), wxID_ANY, WindowSize);
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->Add(table);
    view->SetDocument(document);
    const CDoubleRect box = table->GetBoundingRect();
    view->SetVisibleArea(box.x, box.y, WindowSize.x / (96 / 25.4), WindowSize.y / (96 / 25.4));
    for (auto _ : state) {
        table->InvalidateLayout();
        Paint(*view);
    }
    view->Destroy();
}
BENCHMARK(BM_PlainViewLayoutAndPaint)->Unit(benchmark::kMillisecond)->MinTime(3);
// The same table laid out and painted once; the editor also copies it in.
BENCH_RATIO(BM_OpenTableEditor, BM_PlainViewLayoutAndPaint);

void BM_MoveCurrentCell(benchmark::State& state) {
    const tolv::P<CGraphicTableContent> table = ContentsTable();
    auto* ctrl = new CTableCtrl(Frame());
    ctrl->SetSize(WindowSize);
    ctrl->SetTable(*table);
    ctrl->UpdateLayout();
    Paint(*ctrl);
    int step = 0;
    for (auto _ : state) {
        ctrl->SetCurrentCell(step % Cols, 3);
        Paint(*ctrl);
        ++step;
    }
    ctrl->Destroy();
}
BENCHMARK(BM_MoveCurrentCell)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv, "-screen 0 1280x1024x24");
}
