// One full repaint of a 1920 x 1080 canvas view through its back buffer, showing a design of
// 200 elements (60 texts, 20 scaled images, 120 shapes) at 100 % zoom, beside a plain Cairo and
// Pango drawing of the same background, shapes, texts and images into an image surface of that
// size. Runs on a 1920 x 1080 display; without one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "editor/View.h"
#include "model/GraphicDocument.h"
#include "model/GraphicElement.h"
#include "wxutil/SkinServices.h"

namespace {

using namespace jek;

constexpr int Width = 1920;
constexpr int Height = 1080;
// 96 pixels per inch: 100 % zoom.
constexpr double PixelsPerMm = 96 / 25.4;

enum class Kind { Text, Image, Rectangle, Ellipse, Line };

struct Item {
    Kind kind;
    CDoubleRect rect;  // millimetres
    wxColour colour;
};

// The design: elements spread over a 500 x 280 mm page, 200 of them unless told (the kinds in
// the same shares).
std::vector<Item> Design(int total = 200) {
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
    add(Kind::Text, share(60), 60, 6);
    add(Kind::Image, share(20), 40, 40);
    add(Kind::Rectangle, share(40), 30, 20);
    add(Kind::Ellipse, share(40), 25, 25);
    add(Kind::Line, share(40), 50, 10);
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

// Stands in for the element kinds that do not paint yet: the same primitive each kind draws.
class CBenchElement : public CGraphicElement {
public:
    CBenchElement(const Item& item, wxString text, const wxBitmap* picture)
        : m_item(item), m_text(std::move(text)), m_picture(picture) {
        SetSize({item.rect.width, item.rect.height});
        SetCenter({item.rect.x + item.rect.width / 2, item.rect.y + item.rect.height / 2});
    }
    GraphicType GetType() const override { return GraphicTypeRectangle; }
    void Paint(const CDrawContext& context) override {
        wxDC& dc = *context.dc;
        const CDoubleRect r = ttm::CMatrix::TransformRect(context.matrix, m_item.rect);
        switch (m_item.kind) {
            case Kind::Text:
                dc.SetFont(wxFont(FontPoints, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                  wxFONTWEIGHT_NORMAL, false, FontFace));
                dc.SetTextForeground(m_item.colour);
                dc.DrawText(m_text, int(r.x), int(r.y));
                break;
            case Kind::Image:
                if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
                    gc->DrawBitmap(*m_picture, r.x, r.y, r.width, r.height);
                }
                break;
            case Kind::Rectangle:
            case Kind::Ellipse:
                dc.SetPen(wxPen(*wxBLACK, 2));
                dc.SetBrush(wxBrush(m_item.colour));
                if (m_item.kind == Kind::Rectangle) {
                    dc.DrawRectangle(int(r.x), int(r.y), int(r.width), int(r.height));
                } else {
                    dc.DrawEllipse(int(r.x), int(r.y), int(r.width), int(r.height));
                }
                break;
            case Kind::Line:
                dc.SetPen(wxPen(m_item.colour, 2));
                dc.DrawLine(int(r.x), int(r.y), int(r.x + r.width), int(r.y + r.height));
                break;
        }
    }

private:
    Item m_item;
    wxString m_text;
    const wxBitmap* m_picture;
};

void RepaintView(benchmark::State& state, int total) {
    const wxBitmap picture(Picture());
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    const std::vector<Item> items = Design(total);
    for (std::size_t i = 0; i < items.size(); ++i) {
        document->Add(tolv::newObject<CBenchElement>(items[i], TextOf(i), &picture));
    }
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0), wxSize(Width, Height));
    auto* panel = new wxPanel(frame);
    auto* view = new CView(panel, wxID_ANY, wxSize(Width, Height));
    view->SetDocument(document);
    const CDoubleRect viewRect = view->GetViewRect();
    view->SetVisibleArea(0, 0, (viewRect.width - 2) / PixelsPerMm,
                         (viewRect.height - 2) / PixelsPerMm);
    wxBitmap target(Width, Height);
    for (auto _ : state) {
        wxMemoryDC dc(target);
        view->PaintTo(dc);
    }
    state.counters["scale"] = view->GetViewMatrix()(0, 0);
    state.SetItemsProcessed(state.iterations() * std::int64_t(items.size()));
    frame->Destroy();
}

void BM_ViewFullRepaint(benchmark::State& state) {
    RepaintView(state, 200);
}
BENCHMARK(BM_ViewFullRepaint)->Unit(benchmark::kMillisecond);

// Scaling: the time per element (items/s) stays about flat from 50 to 5,000 elements.
void BM_ViewRepaintScaling(benchmark::State& state) {
    RepaintView(state, int(state.range(0)));
}
BENCHMARK(BM_ViewRepaintScaling)->Arg(50)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PlainCairoDraw(benchmark::State& state) {
    const std::vector<Item> items = Design();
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
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 10");
    const wxColour top = DefaultSkinColour(2);
    const wxColour bottom = DefaultSkinColour(3);
    auto rgb = [](cairo_t* cr, const wxColour& c) {
        cairo_set_source_rgb(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0);
    };
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, Height);
        cairo_pattern_add_color_stop_rgb(gradient, 0, top.Red() / 255.0, top.Green() / 255.0,
                                         top.Blue() / 255.0);
        cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.Red() / 255.0, bottom.Green() / 255.0,
                                         bottom.Blue() / 255.0);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            const double x = 5 + item.rect.x * PixelsPerMm;
            const double y = 5 + item.rect.y * PixelsPerMm;
            const double w = item.rect.width * PixelsPerMm;
            const double h = item.rect.height * PixelsPerMm;
            switch (item.kind) {
                case Kind::Text: {
                    PangoLayout* layout = pango_cairo_create_layout(cr);
                    pango_layout_set_font_description(layout, font);
                    pango_layout_set_text(layout, TextOf(i).utf8_str().data(), -1);
                    rgb(cr, item.colour);
                    cairo_move_to(cr, x, y);
                    pango_cairo_show_layout(cr, layout);
                    g_object_unref(layout);
                    break;
                }
                case Kind::Image:
                    cairo_save(cr);
                    cairo_translate(cr, x, y);
                    cairo_scale(cr, w / 256, h / 256);
                    cairo_set_source_surface(cr, source, 0, 0);
                    cairo_paint(cr);
                    cairo_restore(cr);
                    break;
                case Kind::Rectangle:
                case Kind::Ellipse:
                    if (item.kind == Kind::Rectangle) {
                        cairo_rectangle(cr, x, y, w, h);
                    } else {
                        cairo_save(cr);
                        cairo_translate(cr, x + w / 2, y + h / 2);
                        cairo_scale(cr, w / 2, h / 2);
                        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                        cairo_restore(cr);
                    }
                    rgb(cr, item.colour);
                    cairo_fill_preserve(cr);
                    cairo_set_source_rgb(cr, 0, 0, 0);
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                    break;
                case Kind::Line:
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x + w, y + h);
                    rgb(cr, item.colour);
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                    break;
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    pango_font_description_free(font);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(source);
}
BENCHMARK(BM_PlainCairoDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv, "-screen 0 1920x1080x24");
}
