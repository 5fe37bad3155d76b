// The print page's preview of 10 A4 sheets, each with one DVD cover designed with 50 shapes:
// rebuilding the composition (papers, hot spots, buttons, one document layer per design) and
// painting it once, beside a plain canvas view of the same size that paints the same designs as
// document layers, placed the same way, without the composition, with and without the masks
// that clip each design to its place. Runs on a display; without one it starts itself again
// under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "formats/SheetFormat.h"
#include "model/GraphicCircle.h"
#include "model/GraphicDocumentMask.h"
#include "model/GraphicRectangle.h"
#include "pages/PrintPanel.h"
#include "project/Item.h"

namespace {

using namespace jek;

constexpr int SheetCount = 10;
constexpr int ShapesPerDesign = 50;
constexpr int Width = 1200;
constexpr int Height = 700;

// A4 with one DVD cover.
tolv::P<CDocumentFormat> CoverFormat() {
    tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    format->m_id = wxS("bench.dvd");
    format->m_sheets.clear();
    tolv::P<CSheetFormat> sheet = CSheetFormat::Create();
    tolv::P<CSheetItemFormat> cover = CSheetItemFormat::NewInstance(ItemDVDCase);
    cover->m_leftDistance = 10;
    cover->m_topDistance = 20;
    sheet->AddItem(cover);
    format->m_sheets.push_back(sheet);
    return format;
}

// Rectangles and circles spread over the cover.
tolv::P<CItem> DesignedCover(const tolv::P<CSheetItemFormat>& cover) {
    tolv::P<CItem> item = CItem::NewInstance();
    item->SetFormat(cover);
    const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
    for (int i = 0; i < ShapesPerDesign; ++i) {
        const wxColour colour((i * 53) % 256, (i * 97) % 256, (i * 151) % 256);
        const double x = std::fmod(i * 37.3, cover->m_width - 30);
        const double y = std::fmod(i * 23.9, cover->m_height - 30);
        if (i % 2 == 0) {
            design->Add(tolv::newObject<CGraphicRectangle>(wxPen(colour, 1), wxBrush(colour), x, y,
                                                           30.0, 20.0));
        } else {
            design->Add(tolv::newObject<CGraphicCircle>(wxPen(colour, 1), wxBrush(colour),
                                                        CDoublePoint{x + 12, y + 12}, 24.0));
        }
    }
    return item;
}

tolv::P<CPrintoutDocument> Printout() {
    const tolv::P<CDocumentFormat> format = CoverFormat();
    const tolv::P<CPrintoutDocument> printout = CPrintoutDocument::NewInstance();
    for (int i = 0; i < SheetCount; ++i) {
        const tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
        sheet->SetDocumentFormat(format);
        sheet->SetSheetFormat(format->GetSheet(0));
        sheet->GetItem(0)->SetContent(DesignedCover(sheet->GetItem(0)->GetItemFormat()));
        printout->AddSheet(sheet);
    }
    return printout;
}

class CBenchPrintPanel : public CPrintPanel {
public:
    using CPrintPanel::CPrintPanel;
    using CPrintPanel::SetPrintout;
};

void PaintOnce(CView& view, wxBitmap& bitmap) {
    wxMemoryDC dc(bitmap);
    view.PaintTo(dc);
}

bool LoadResources() {
    static const bool loaded = [] {
        wxXmlResource::Get()->InitAllHandlers();
        return CZindarexApp::GetInstance()->LoadXrc();
    }();
    return loaded;
}

void BM_PrintPreviewRefreshAndPaint(benchmark::State& state) {
    if (!LoadResources()) {
        state.SkipWithError("no resources");
        return;
    }
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, wxS("preview"), wxDefaultPosition, wxSize(Width, Height));
    auto* page = new CBenchPrintPanel(frame);
    frame->Show();
    if (!WaitUntilShown(*page->GetPreview())) {
        frame->Destroy();
        state.SkipWithError("the preview did not show");
        return;
    }
    page->SetPrintout(Printout());
    page->RefreshPreview();
    wxBitmap bitmap(page->GetPreview()->GetClientSize());
    for (auto _ : state) {
        page->RefreshPreview();
        PaintOnce(*page->GetPreview(), bitmap);
    }
    frame->Destroy();
}
BENCHMARK(BM_PrintPreviewRefreshAndPaint)->Unit(benchmark::kMillisecond);

// The designs as document layers on their papers, placed as the preview places them; with masks,
// each layer clipped by its place's background fill as the preview clips it, made anew for
// every paint as the preview's rebuild makes them.
void PaintPlainView(benchmark::State& state, bool masked) {
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, wxS("view"), wxDefaultPosition, wxSize(Width, Height));
    auto* view = new CView(frame, wxID_ANY);
    frame->Show();
    if (!WaitUntilShown(*view)) {
        frame->Destroy();
        state.SkipWithError("the view did not show");
        return;
    }
    const tolv::P<CPrintoutDocument> printout = Printout();
    const tolv::P<CGraphicDocument> papers = CGraphicDocument::NewInstance();
    std::vector<tolv::P<CGraphicDocument>> designs;
    std::vector<ttm::CMatrix> offsets;
    for (int i = 0; i < SheetCount; ++i) {
        const tolv::P<CPrintoutItem> place = printout->GetSheet(i)->GetItem(0);
        const tolv::P<CSheetItemFormat> cover = place->GetItemFormat();
        offsets.push_back(
            ttm::CMatrix::TranslationXY(i * 220.0 + cover->m_leftDistance, cover->m_topDistance));
        const tolv::P<CGraphicDocument> design = CGraphicDocument::NewInstance();
        design->CopyFrom(*place->GetContent()->GetGraphicDocument());
        design->TransformAll(offsets.back());
        designs.push_back(design);
        const tolv::P<CGraphicDocument> paper = CGraphicDocument::NewInstance();
        printout->GetSheet(i)->GetSheetFormat()->AddPaperGraphic(*paper);
        paper->TransformAll(ttm::CMatrix::TranslationXY(i * 220.0, 0));
        papers->AddAll(*paper);
    }
    wxBitmap bitmap(view->GetClientSize());
    for (auto _ : state) {
        view->ClearDocument();
        for (int i = 0; i < SheetCount; ++i) {
            tolv::P<CGraphicDocumentMask> mask;
            if (masked) {
                mask = CGraphicDocumentMask::NewInstance();
                printout->GetSheet(i)->GetItem(0)->GetItemFormat()->AddBackgroundFill(*mask, 0);
                mask->TransformAll(offsets[std::size_t(i)]);
            }
            view->AddDocumentLayer(designs[std::size_t(i)], mask, 1, false);
        }
        view->SetDocument(papers);
        PaintOnce(*view, bitmap);
    }
    frame->Destroy();
}

void BM_PlainViewPaintOfTheSameDesigns(benchmark::State& state) {
    PaintPlainView(state, false);
}
BENCHMARK(BM_PlainViewPaintOfTheSameDesigns)->Unit(benchmark::kMillisecond);
// A bound: the same designs without the masks the preview draws.
BENCH_RATIO(BM_PrintPreviewRefreshAndPaint, BM_PlainViewPaintOfTheSameDesigns);

void BM_PlainViewPaintOfTheSameDesignsMasked(benchmark::State& state) {
    PaintPlainView(state, true);
}
BENCHMARK(BM_PlainViewPaintOfTheSameDesignsMasked)->Unit(benchmark::kMillisecond);
// The same designs painted masked at the same places; the preview also rebuilds its composition.
BENCH_RATIO(BM_PrintPreviewRefreshAndPaint, BM_PlainViewPaintOfTheSameDesignsMasked);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
