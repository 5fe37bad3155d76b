// Lays out a table of contents of 100 item rows (500 cell texts) and, beside it, lays the same
// cell buffers out alone with the rich-text engine and measures the same strings at the same widths
// with plain Pango: what the table adds to the rich-text layout, and what that costs over the text
// engine underneath. The table is painted with a height of 0, so that no cell is drawn and the
// paint is its layout alone. The Pango side makes its layouts anew each time; the table's first
// layout (nothing measured before) is the like-for-like pair, the layout again what a change of
// column widths costs.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>
#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/richtext/richtextbuffer.h>

#include <string>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/TextExtentCache.h"

namespace {

using namespace jek;

constexpr int Rows = 100;
constexpr int Cols = 5;
constexpr double PixelsPerMm = 96 / 25.4;

wxString CellText(int row, int col) {
    switch (col) {
        case 0:
            return wxString::Format(wxS("%d"), row + 1);
        case 1:
            return wxString::Format(wxS("The long title of track number %d, live at the harbour"),
                                    row + 1);
        case 2:
            return wxString::Format(wxS("disc one/recordings/track-%03d-harbour-live.flac"), row);
        case 3:
            return wxString::Format(wxS("%d:%02d"), 3 + row % 5, (row * 7) % 60);
        default:
            return wxString::Format(wxS("%d KB"), 30000 + row * 137);
    }
}

std::unique_ptr<wxRichTextBuffer> CellBuffer(const wxString& text) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextAttr style;
    style.SetFontSize(10);
    style.SetFontFaceName(wxS("Liberation Sans"));
    buffer->SetBasicStyle(style);
    buffer->SetDefaultStyle(style);
    buffer->AddParagraph(text);
    return buffer;
}

tolv::P<CGraphicTableContent> ContentsTable() {
    tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
    table->DeleteRows(2, 0);
    for (int r = 0; r < Rows; ++r) {
        table->AddRow(-1);
        for (int c = 0; c < Cols; ++c) table->GetCell(r, c)->SetText(CellBuffer(CellText(r, c)));
    }
    table->SetSize({150, 0});
    table->SetCenter({80, 10});
    return table;
}

// A layout again, as after a change of column widths: the texts' measurements are kept for the
// process (TextExtentCache.h), so this one measures nothing anew. With `cold` every layout starts
// without them, as the first layout of texts never measured does.
void TableOfContentsLayout(benchmark::State& state, bool cold) {
    tolv::P<CGraphicTableContent> table = ContentsTable();
    wxBitmap bitmap(800, 600, 24);
    wxMemoryDC dc(bitmap);
    CDrawContext context;
    context.dc = &dc;
    context.matrix = ttm::CMatrix::Scale(PixelsPerMm, PixelsPerMm);
    context.deviceRect = {0, 0, 800, 600};
    for (auto _ : state) {
        if (cold) CTextExtentCache::Get().Clear();
        table->InvalidateLayout();
        table->Paint(context);
        benchmark::DoNotOptimize(table->GetLaidOutHeight());
    }
    state.counters["cells"] = Rows * Cols;
}
void BM_TableOfContentsLayout(benchmark::State& state) {
    TableOfContentsLayout(state, false);
}
void BM_TableOfContentsFirstLayout(benchmark::State& state) {
    TableOfContentsLayout(state, true);
}
BENCHMARK(BM_TableOfContentsLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableOfContentsFirstLayout)->Unit(benchmark::kMillisecond);

void BM_PlainPangoMeasure(benchmark::State& state) {
    tolv::P<CGraphicTableContent> table = ContentsTable();
    std::vector<std::string> texts;
    std::vector<int> widths;
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            texts.emplace_back(CellText(r, c).utf8_str().data());
            widths.push_back(int(table->GetCol(c)->GetWidth() * PixelsPerMm));
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(surface);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 10");
    for (auto _ : state) {
        int total = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            PangoLayout* layout = pango_cairo_create_layout(cr);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_width(layout, widths[i] * PANGO_SCALE);
            pango_layout_set_text(layout, texts[i].c_str(), -1);
            int width = 0;
            int height = 0;
            pango_layout_get_pixel_size(layout, &width, &height);
            total += height;
            g_object_unref(layout);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["cells"] = Rows * Cols;
    pango_font_description_free(font);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_PlainPangoMeasure)->Unit(benchmark::kMillisecond);

void BM_RichTextLayoutAlone(benchmark::State& state) {
    tolv::P<CGraphicTableContent> table = ContentsTable();
    std::vector<std::unique_ptr<wxRichTextBuffer>> buffers;
    std::vector<int> widths;
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            buffers.push_back(CellBuffer(CellText(r, c)));
            widths.push_back(int(table->GetCol(c)->GetWidth() * PixelsPerMm));
        }
    }
    wxBitmap bitmap(800, 600, 24);
    wxMemoryDC memory(bitmap);
    wxGCDC dc(memory);
    for (auto _ : state) {
        for (std::size_t i = 0; i < buffers.size(); ++i)
            LayOutRichText(*buffers[i], dc, widths[i], 0);
    }
    state.counters["cells"] = Rows * Cols;
}
BENCHMARK(BM_RichTextLayoutAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
