// One full repaint of a 1920 x 1080 canvas view through its back buffer, showing a design of
// 200 of the program's own elements at 100 % zoom (60 texts, 20 pictures, 40 rectangles, 40
// circles, 30 lines and 10 tables of contents), beside a plain Cairo and Pango drawing of the
// same background, shapes, texts, pictures and table cells into an image surface of that size.
// The same at 50, 1,000 and 5,000 elements shows whether the cost per element stays flat. Runs on
// a 1920 x 1080 display; without one it starts itself again under xvfb-run.
//
// Why the pair is fair: both draw the same primitives at the same places, and each keeps between
// repaints what the program keeps. The view's texts and table cells keep their layouts once laid
// out, its pictures keep a rendering at their painted size and its background gradient is kept as
// a picture, so the peer makes its Pango layouts (one per text, one per table cell, in the same
// fonts), its pictures scaled to their painted size and its gradient filled into a surface once,
// before it is timed, and copies the surfaces while timed. What the ratio shows is the program's
// own way from an element to those primitives: the effect contexts, the toolkit's drawing calls
// and the rich text drawing.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "editor/View.h"
#include "model/GraphicCircle.h"
#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/GraphicLine.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "wxutil/SkinServices.h"

namespace {

using namespace jek;

constexpr int Width = 1920;
constexpr int Height = 1080;
// 96 pixels per inch: 100 % zoom.
constexpr double PixelsPerMm = 96 / 25.4;
// Where the view puts the page's corner.
constexpr double Margin = 5;

enum class Kind { Text, Picture, Rectangle, Circle, Line, Table };

struct Item {
    Kind kind;
    CDoubleRect rect;  // millimetres
    wxColour colour;
};

// The design: elements spread over a 500 x 280 mm page, 200 of them unless told (the kinds in
// the same shares); only those of one kind when told.
std::vector<Item> Design(int total, int onlyKind = -1) {
    std::vector<Item> items;
    auto add = [&](Kind kind, int count, double w, double h) {
        for (int i = 0; i < count; ++i) {
            const int n = int(items.size());
            const double x = std::fmod(n * 37.3, 500 - w);
            const double y = std::fmod(n * 23.9, 280 - h);
            items.push_back(
                {kind, {x, y, w, h}, wxColour((n * 53) % 256, (n * 97) % 256, (n * 151) % 256)});
        }
    };
    const auto share = [total](int of200) { return std::max(1, of200 * total / 200); };
    add(Kind::Text, share(60), 60, 8);
    add(Kind::Picture, share(20), 40, 40);
    add(Kind::Rectangle, share(40), 30, 20);
    add(Kind::Circle, share(40), 25, 25);
    add(Kind::Line, share(30), 50, 10);
    add(Kind::Table, share(10), 80, 60);
    if (onlyKind >= 0) {
        std::erase_if(items, [onlyKind](const Item& item) { return int(item.kind) != onlyKind; });
    }
    return items;
}

wxString TextOf(std::size_t index) {
    return wxString::Format(wxS("Track %02d - A title of some length"), int(index % 100));
}

wxImage Picture() {
    wxImage image(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) image.SetRGB(x, y, x, y, (x + y) / 2);
    }
    return image;
}

const char* const FontFace = "Liberation Sans";
constexpr int FontPoints = 10;
constexpr int PenWidth = 2;

tolv::P<CGraphicElement> Element(const Item& item, std::size_t index, const wxBitmap& picture) {
    const CDoubleRect& r = item.rect;
    const CDoublePoint centre{r.x + r.width / 2, r.y + r.height / 2};
    switch (item.kind) {
        case Kind::Text: {
            wxRichTextBuffer buffer;
            wxRichTextAttr style;
            style.SetFontSize(FontPoints);
            style.SetFontFaceName(FontFace);
            style.SetTextColour(item.colour);
            buffer.SetBasicStyle(style);
            buffer.SetDefaultStyle(style);
            buffer.AddParagraph(TextOf(index));
            tolv::P<CGraphicText> text = CGraphicText::NewInstance();
            text->SetSize({r.width, r.height});
            text->SetCenter(centre);
            text->SetRichTextBuffer(buffer);
            return text;
        }
        case Kind::Picture: {
            tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
            image->SetBitmap(picture);
            image->SetSize({r.width, r.height});
            image->SetCenter(centre);
            return image;
        }
        case Kind::Rectangle:
            return tolv::newObject<CGraphicRectangle>(wxPen(*wxBLACK, PenWidth),
                                                      wxBrush(item.colour), r.x, r.y, r.width,
                                                      r.height);
        case Kind::Circle:
            return tolv::newObject<CGraphicCircle>(wxPen(*wxBLACK, PenWidth),
                                                   wxBrush(item.colour), centre, r.width);
        case Kind::Line:
            return tolv::newObject<CGraphicLine>(wxPen(item.colour, PenWidth), r.x, r.y,
                                                 r.x + r.width, r.y + r.height);
        case Kind::Table: {
            tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
            table->SetSize({r.width, r.height});
            table->SetCenter(centre);
            return table;
        }
    }
    return nullptr;
}

// The view showing the design, and the bitmap it repaints into.
struct ViewFixture {
    ViewFixture(int total, int onlyKind)
        : picture(Picture()), target(Width, Height), items(Design(total, onlyKind)) {
        tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
        document->SetContentBox({0, 0, 500, 280});
        for (std::size_t i = 0; i < items.size(); ++i) document->Add(Element(items[i], i, picture));
        frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0), wxSize(Width, Height));
        auto* panel = new wxPanel(frame);
        view = new CView(panel, wxID_ANY, wxSize(Width, Height));
        view->SetDocument(document);
        const CDoubleRect viewRect = view->GetViewRect();
        view->SetVisibleArea(0, 0, (viewRect.width - 2) / PixelsPerMm,
                             (viewRect.height - 2) / PixelsPerMm);
        Paint();  // lays the texts and tables out and renders the pictures, as a first paint does
    }
    ~ViewFixture() { frame->Destroy(); }
    void Paint() {
        wxMemoryDC dc(target);
        view->PaintTo(dc);
    }
    wxBitmap picture;
    wxBitmap target;
    std::vector<Item> items;
    wxFrame* frame = nullptr;
    CView* view = nullptr;
};

// BENCH_VIEW_PNG=<folder> writes what each side painted, to compare them by eye.
void WriteForComparison(const wxBitmap& bitmap, const char* name) {
    if (const char* folder = std::getenv("BENCH_VIEW_PNG")) {
        bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(folder) + wxS("/") + wxString::FromUTF8(name),
                       wxBITMAP_TYPE_PNG);
    }
}

void RepaintView(benchmark::State& state, int total, int onlyKind = -1) {
    ViewFixture fixture(total, onlyKind);
    for (auto _ : state) fixture.Paint();
    state.counters["scale"] = fixture.view->GetViewMatrix()(0, 0);
    state.SetItemsProcessed(state.iterations() * std::int64_t(fixture.items.size()));
    WriteForComparison(fixture.target, "view.png");
}

void BM_ViewFullRepaint(benchmark::State& state) {
    RepaintView(state, int(state.range(0)));
}
BENCHMARK(BM_ViewFullRepaint)->Arg(200)->Unit(benchmark::kMillisecond);

// Scaling: the time per element (items/s) stays about flat from 50 to 5,000 elements.
void BM_ViewRepaintScaling(benchmark::State& state) {
    RepaintView(state, int(state.range(0)));
}
BENCHMARK(BM_ViewRepaintScaling)->Arg(50)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The table of contents' cells: two rows (the captions in bold, then the content ids) of five
// columns, widths in millimetres of a 150 mm table that the element narrows to its own width.
struct PlainCell {
    double x;
    double width;
    int row;
    const char* text;
};
const PlainCell TableCells[] = {
    {0, 10, 0, "_(No.)"},        {10, 50, 0, "_(Title)"},       {60, 50, 0, "_(File)"},
    {110, 20, 0, "_(Duration)"}, {130, 20, 0, "_(Size)"},       {0, 10, 1, "$item-index"},
    {10, 50, 1, "$item-title"},  {60, 50, 1, "$item-filename"}, {110, 20, 1, "$item-duration"},
    {130, 20, 1, "$item-size"},
};
constexpr double TableWidth = 150;

// The peer's kept state: a layout per text and per table cell, a picture scaled to its painted
// size per picture element.
class CPlainDesign {
public:
    CPlainDesign(int total, int onlyKind)
        : m_items(Design(total, onlyKind)),
          m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height)),
          m_font(pango_font_description_from_string("Liberation Sans 10")),
          m_cellFont(pango_font_description_from_string("Sans 10")),
          m_boldCellFont(pango_font_description_from_string("Sans Bold 10")) {
        const wxImage image = Picture();
        cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 256);
        unsigned char* pixels = cairo_image_surface_get_data(source);
        const int stride = cairo_image_surface_get_stride(source);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                auto* p = reinterpret_cast<std::uint32_t*>(pixels + y * stride) + x;
                *p = (std::uint32_t(image.GetRed(x, y)) << 16) | (image.GetGreen(x, y) << 8) |
                     image.GetBlue(x, y);
            }
        }
        cairo_surface_mark_dirty(source);
        FillBackground();
        cairo_t* cr = cairo_create(m_surface);
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const Item& item = m_items[i];
            const double w = item.rect.width * PixelsPerMm;
            const double h = item.rect.height * PixelsPerMm;
            switch (item.kind) {
                case Kind::Text:
                    m_layouts.push_back(Layout(cr, m_font, w, TextOf(i).utf8_str().data()));
                    break;
                case Kind::Picture:
                    m_pictures.push_back(Scaled(source, int(w), int(h)));
                    break;
                case Kind::Table: {
                    // The second row starts below the first one's tallest text.
                    int firstRow = 0;
                    for (const PlainCell& cell : TableCells) {
                        PangoLayout* layout =
                            Layout(cr, cell.row == 0 ? m_boldCellFont : m_cellFont,
                                   cell.width * w / TableWidth, cell.text);
                        int height = 0;
                        pango_layout_get_pixel_size(layout, nullptr, &height);
                        if (cell.row == 0) firstRow = std::max(firstRow, height);
                        m_layouts.push_back(layout);
                    }
                    m_rowOffsets.push_back(firstRow);
                    break;
                }
                default:
                    break;
            }
        }
        cairo_destroy(cr);
        cairo_surface_destroy(source);
    }
    ~CPlainDesign() {
        for (PangoLayout* layout : m_layouts) g_object_unref(layout);
        for (cairo_surface_t* picture : m_pictures) cairo_surface_destroy(picture);
        pango_font_description_free(m_boldCellFont);
        pango_font_description_free(m_cellFont);
        pango_font_description_free(m_font);
        cairo_surface_destroy(m_background);
        cairo_surface_destroy(m_surface);
    }
    CPlainDesign(const CPlainDesign&) = delete;
    CPlainDesign& operator=(const CPlainDesign&) = delete;

    std::size_t Size() const { return m_items.size(); }

    void Draw() const {
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_source_surface(cr, m_background, 0, 0);
        cairo_paint(cr);
        std::size_t layout = 0;
        std::size_t picture = 0;
        std::size_t table = 0;
        for (const Item& item : m_items) {
            const double x = std::floor(Margin + item.rect.x * PixelsPerMm);
            const double y = std::floor(Margin + item.rect.y * PixelsPerMm);
            const double w = item.rect.width * PixelsPerMm;
            const double h = item.rect.height * PixelsPerMm;
            switch (item.kind) {
                case Kind::Text:
                    cairo_save(cr);
                    cairo_rectangle(cr, x, y, w, h);
                    cairo_clip(cr);
                    Rgb(cr, item.colour);
                    cairo_move_to(cr, x, y);
                    pango_cairo_show_layout(cr, m_layouts[layout++]);
                    cairo_restore(cr);
                    break;
                case Kind::Picture:
                    cairo_set_source_surface(cr, m_pictures[picture++], x, y);
                    cairo_paint(cr);
                    break;
                case Kind::Rectangle:
                    cairo_rectangle(cr, x, y, w, h);
                    Outlined(cr, item.colour);
                    break;
                case Kind::Circle:
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x + w / 2, y + w / 2, w / 2, 0, 2 * M_PI);
                    Outlined(cr, item.colour);
                    break;
                case Kind::Line:
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x + w, y + h);
                    Rgb(cr, item.colour);
                    cairo_set_line_width(cr, PenWidth);
                    cairo_stroke(cr);
                    break;
                case Kind::Table: {
                    cairo_save(cr);
                    cairo_rectangle(cr, x, y, w + 1, h + 1);
                    cairo_clip(cr);
                    cairo_set_source_rgb(cr, 0, 0, 0);
                    const int secondRow = m_rowOffsets[table++];
                    for (const PlainCell& cell : TableCells) {
                        cairo_move_to(cr, x + std::trunc(cell.x * w / TableWidth),
                                      cell.row == 0 ? y : y + secondRow);
                        pango_cairo_show_layout(cr, m_layouts[layout++]);
                    }
                    cairo_restore(cr);
                    break;
                }
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }

    void WriteForComparison() const {
        if (const char* folder = std::getenv("BENCH_VIEW_PNG")) {
            cairo_surface_write_to_png(m_surface, (std::string(folder) + "/peer.png").c_str());
        }
    }

private:
    void FillBackground() {
        m_background = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
        cairo_t* cr = cairo_create(m_background);
        const wxColour top = DefaultSkinColour(2);
        const wxColour bottom = DefaultSkinColour(3);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, Height);
        cairo_pattern_add_color_stop_rgb(gradient, 0, top.Red() / 255.0, top.Green() / 255.0,
                                         top.Blue() / 255.0);
        cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.Red() / 255.0, bottom.Green() / 255.0,
                                         bottom.Blue() / 255.0);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
        cairo_destroy(cr);
    }
    static void Rgb(cairo_t* cr, const wxColour& c) {
        cairo_set_source_rgb(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0);
    }
    static void Outlined(cairo_t* cr, const wxColour& fill) {
        Rgb(cr, fill);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, PenWidth);
        cairo_stroke(cr);
    }
    static PangoLayout* Layout(cairo_t* cr, const PangoFontDescription* font, double width,
                               const char* text) {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, int(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, text, -1);
        pango_layout_get_extents(layout, nullptr, nullptr);  // lays it out now
        return layout;
    }
    // The picture scaled to width x height with the filter the view's renderings use.
    static cairo_surface_t* Scaled(cairo_surface_t* source, int width, int height) {
        cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(scaled);
        cairo_scale(cr, width / 256.0, height / 256.0);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        return scaled;
    }

    std::vector<Item> m_items;
    cairo_surface_t* m_surface;
    cairo_surface_t* m_background = nullptr;
    PangoFontDescription* m_font;
    PangoFontDescription* m_cellFont;
    PangoFontDescription* m_boldCellFont;
    std::vector<PangoLayout*> m_layouts;
    std::vector<cairo_surface_t*> m_pictures;
    std::vector<int> m_rowOffsets;
};

void PlainDraw(benchmark::State& state, int total, int onlyKind = -1) {
    const CPlainDesign design(total, onlyKind);
    for (auto _ : state) design.Draw();
    state.SetItemsProcessed(state.iterations() * std::int64_t(design.Size()));
    design.WriteForComparison();
}

void BM_PlainCairoDraw(benchmark::State& state) {
    PlainDraw(state, int(state.range(0)));
}
BENCHMARK(BM_PlainCairoDraw)->Arg(200)->Unit(benchmark::kMillisecond);
BENCH_RATIO(BM_ViewFullRepaint, BM_PlainCairoDraw);

void BM_PlainCairoDrawScaling(benchmark::State& state) {
    PlainDraw(state, int(state.range(0)));
}
BENCHMARK(BM_PlainCairoDrawScaling)->Arg(50)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCH_RATIO(BM_ViewRepaintScaling, BM_PlainCairoDrawScaling);

// Where the time goes: the 200-element design's elements of one kind alone, on both sides
// (0 texts, 1 pictures, 2 rectangles, 3 circles, 4 lines, 5 tables of contents); the background
// is painted with each.
void BM_ViewRepaintOneKind(benchmark::State& state) {
    RepaintView(state, 200, int(state.range(0)));
}
BENCHMARK(BM_ViewRepaintOneKind)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_PlainCairoDrawOneKind(benchmark::State& state) {
    PlainDraw(state, 200, int(state.range(0)));
}
BENCHMARK(BM_PlainCairoDrawOneKind)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCH_RATIO(BM_ViewRepaintOneKind, BM_PlainCairoDrawOneKind);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv, "-screen 0 1920x1080x24");
}
