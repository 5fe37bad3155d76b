// BM_RelayoutLongParagraph lays a design's text of one long paragraph out again after each resize.
//
// Lays out a table of contents of 100 item rows (500 cell texts) and, beside it, lays the same
// cell buffers out alone with the rich-text engine and makes Pango layouts of the same strings at
// the same widths in the same font: what the table adds to the rich-text layout, and what that
// costs over the text engine underneath. The table is painted with a height of 0, so that no cell
// is drawn and the paint is its layout alone.
//
// The pairs, each doing the same work on both sides:
// - the first layout (nothing measured before: the process's measurements are emptied every
//   time) beside Pango making a new layout per cell and measuring it;
// - a layout again after the columns changed width (the measurements of the texts kept, as the
//   program keeps them) beside Pango keeping its layouts and giving them the new widths. Both
//   sides switch between the same two sets of widths, so every iteration lays every text out
//   for a width it was not laid out for last.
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

// A context that paints into the bitmap of the DC as the views paint, millimetres scaled to pixels.
CDrawContext BitmapContext(wxMemoryDC& dc) {
    CDrawContext context;
    context.dc = &dc;
    context.matrix = ttm::CMatrix::Scale(PixelsPerMm, PixelsPerMm);
    context.deviceRect = {0, 0, 800, 600};
    return context;
}

// The widths the "again" pair switches to every other iteration: each column 2 mm wider.
constexpr double WiderBy = 2;

// Every layout of the table, in a bitmap as the views paint. With `cold` every layout starts
// without the process's measurements, as the first layout of texts never measured does; else the
// columns switch widths every iteration, as after a change of column widths.
void TableOfContentsLayout(benchmark::State& state, bool cold) {
    tolv::P<CGraphicTableContent> table = ContentsTable();
    std::vector<double> widths;
    for (int c = 0; c < Cols; ++c) widths.push_back(table->GetCol(c)->GetWidth());
    wxBitmap bitmap(800, 600, 24);
    wxMemoryDC dc(bitmap);
    const CDrawContext context = BitmapContext(dc);
    bool wider = false;
    table->Paint(context);
    for (auto _ : state) {
        if (cold) {
            CTextExtentCache::Get().Clear();
            table->InvalidateLayout();
        } else {
            wider = !wider;
            for (int c = 0; c < Cols; ++c)
                table->GetCol(c)->SetWidth(widths[std::size_t(c)] + (wider ? WiderBy : 0));
        }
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

// The cells' strings and their widths in pixels, as the table lays them out (its cells have no
// margin).
struct PlainCells {
    PlainCells() {
        tolv::P<CGraphicTableContent> table = ContentsTable();
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Cols; ++c) {
                texts.emplace_back(CellText(r, c).utf8_str().data());
                const double width = table->GetCol(c)->GetWidth();
                widths.push_back(int(width * PixelsPerMm));
                widerWidths.push_back(int((width + WiderBy) * PixelsPerMm));
            }
        }
    }
    std::vector<std::string> texts;
    std::vector<int> widths;
    std::vector<int> widerWidths;
};

PangoLayout* PlainLayout(cairo_t* cr, const PangoFontDescription* font, int width,
                         const std::string& text) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// The peer of the first layout: a new layout per cell, measured.
void BM_PlainPangoMeasure(benchmark::State& state) {
    const PlainCells cells;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(surface);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 10");
    for (auto _ : state) {
        int total = 0;
        for (std::size_t i = 0; i < cells.texts.size(); ++i) {
            PangoLayout* layout = PlainLayout(cr, font, cells.widths[i], cells.texts[i]);
            int height = 0;
            pango_layout_get_pixel_size(layout, nullptr, &height);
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
BENCH_RATIO(BM_TableOfContentsFirstLayout, BM_PlainPangoMeasure);

// The peer of the layout again: layouts kept, given the other widths and measured.
void BM_PlainPangoNewWidths(benchmark::State& state) {
    const PlainCells cells;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(surface);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 10");
    std::vector<PangoLayout*> layouts;
    for (std::size_t i = 0; i < cells.texts.size(); ++i) {
        layouts.push_back(PlainLayout(cr, font, cells.widths[i], cells.texts[i]));
        pango_layout_get_pixel_size(layouts.back(), nullptr, nullptr);
    }
    bool wider = false;
    for (auto _ : state) {
        wider = !wider;
        int total = 0;
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            pango_layout_set_width(layouts[i],
                                   (wider ? cells.widerWidths[i] : cells.widths[i]) * PANGO_SCALE);
            int height = 0;
            pango_layout_get_pixel_size(layouts[i], nullptr, &height);
            total += height;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["cells"] = Rows * Cols;
    for (PangoLayout* layout : layouts) g_object_unref(layout);
    pango_font_description_free(font);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_PlainPangoNewWidths)->Unit(benchmark::kMillisecond);
BENCH_RATIO(BM_TableOfContentsLayout, BM_PlainPangoNewWidths);

void BM_RichTextLayoutAlone(benchmark::State& state) {
    const PlainCells cells;
    std::vector<std::unique_ptr<wxRichTextBuffer>> buffers;
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) buffers.push_back(CellBuffer(CellText(r, c)));
    }
    wxBitmap bitmap(800, 600, 24);
    wxMemoryDC memory(bitmap);
    wxGCDC dc(memory);
    for (auto _ : state) {
        for (std::size_t i = 0; i < buffers.size(); ++i)
            LayOutRichText(*buffers[i], dc, cells.widths[i], 0);
    }
    state.counters["cells"] = Rows * Cols;
}
BENCHMARK(BM_RichTextLayoutAlone)->Unit(benchmark::kMillisecond);

// A design's text of one paragraph of that many characters (words of five letters), laid out
// again after each resize of 1 mm, as while its handle is dragged: the paragraph is measured
// whole at every layout, unless its measurement is kept.
void BM_RelayoutLongParagraph(benchmark::State& state) {
    const auto characters = static_cast<std::size_t>(state.range(0));
    wxString words;
    words.reserve(characters);
    for (std::size_t i = 0; i < characters; ++i)
        words += (i % 6 == 5) ? wxChar(' ') : wxChar('a' + (i * 7) % 26);
    wxRichTextBuffer buffer;
    buffer.AddParagraph(words);
    const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetRichTextBuffer(buffer);
    text->SetSize({150, 100});
    text->SetCenter({80, 55});
    wxBitmap bitmap(800, 600, 24);
    wxMemoryDC dc(bitmap);
    const CDrawContext context = BitmapContext(dc);
    text->Paint(context);
    bool wider = false;
    for (auto _ : state) {
        wider = !wider;
        text->SetSize({wider ? 151.0 : 150.0, 100});
        text->Paint(context);
    }
    state.counters["characters"] = double(characters);
}
BENCHMARK(BM_RelayoutLongParagraph)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
