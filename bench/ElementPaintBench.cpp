// Repaints of the picture and text elements once their work is cached, each beside the plain
// Cairo or Pango drawing of the same pixels in one run:
// - a 3000 x 2000 picture whose rendering the element keeps, against painting a Cairo image
//   surface of that size onto another;
// - 20 laid-out texts, against the same strings drawn as Pango layouts wrapped at the same
//   widths, clipped to the same boxes.
// Why the pairs are fair: each element keeps what it worked out at its first paint (the picture's
// rendering at its painted size, the text's layout), so its peer keeps the same before it is
// timed: a Cairo surface of the picture's size, and Pango layouts made once beforehand
// (BM_PlainPangoLayoutsPrepared, the fair pair for the texts). The layouts made afresh at every
// paint (BM_PlainPangoLayouts) show what a text would cost if it kept nothing.
// Without a display the program starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "model/DrawContext.h"
#include "model/GraphicImage.h"
#include "model/GraphicText.h"

namespace {

using namespace jek;

constexpr int PictureWidth = 3000;
constexpr int PictureHeight = 2000;

wxImage Picture() {
    wxImage image(PictureWidth, PictureHeight);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x, rgb += 3) {
            rgb[0] = static_cast<unsigned char>(x);
            rgb[1] = static_cast<unsigned char>(y);
            rgb[2] = static_cast<unsigned char>((x + y) / 2);
        }
    }
    return image;
}

// One pixel per millimetre: the element's device box is the picture's size.
CDrawContext PictureContext(wxDC& dc) {
    CDrawContext context;
    context.dc = &dc;
    context.deviceRect = {0, 0, PictureWidth, PictureHeight};
    return context;
}

void BM_CachedImageRepaint(benchmark::State& state) {
    const tolv::P<CGraphicImage> image = tolv::newObject<CGraphicImage>(
        wxBitmap(Picture()), 0, 0, PictureWidth - 1, PictureHeight - 1);
    wxBitmap target(PictureWidth, PictureHeight, 24);
    {
        wxMemoryDC dc(target);
        image->Paint(PictureContext(dc));  // renders and keeps the rendering
    }
    for (auto _ : state) {
        wxMemoryDC dc(target);
        image->Paint(PictureContext(dc));
    }
    const wxBitmap* kept = image->GetCachedRendering(nullptr, false);
    if (!kept || kept->GetWidth() != PictureWidth || kept->GetHeight() != PictureHeight)
        state.SkipWithError("the rendering was not kept at the picture's size");
    // The whole picture arrived, to its last pixel.
    const wxImage painted = target.ConvertToImage();
    const int x = PictureWidth - 1, y = PictureHeight - 1;
    if (painted.GetRed(x, y) != (x & 255) || painted.GetGreen(x, y) != (y & 255) ||
        painted.GetBlue(x, y) != (((x + y) / 2) & 255))
        state.SkipWithError("the picture was not painted whole");
}
BENCHMARK(BM_CachedImageRepaint)->Unit(benchmark::kMillisecond);

void BM_PlainCairoSurfacePaint(benchmark::State& state) {
    cairo_surface_t* source =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, PictureWidth, PictureHeight);
    const wxImage picture = Picture();
    unsigned char* pixels = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    const unsigned char* rgb = picture.GetData();
    for (int y = 0; y < PictureHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * stride);
        for (int x = 0; x < PictureWidth; ++x, rgb += 3)
            row[x] = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
    }
    cairo_surface_mark_dirty(source);
    cairo_surface_t* target =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, PictureWidth, PictureHeight);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
}
BENCHMARK(BM_PlainCairoSurfacePaint)->Unit(benchmark::kMillisecond);
// The same pixels from a kept picture of the same size onto a target of the same size.
BENCH_RATIO(BM_CachedImageRepaint, BM_PlainCairoSurfacePaint);

constexpr int TextCount = 20;
constexpr int CanvasWidth = 1200;
constexpr int CanvasHeight = 800;
constexpr double PixelsPerMm = 96 / 25.4;
constexpr double TextWidthMm = 70;
constexpr double TextHeightMm = 18;
const char* const FontFace = "Liberation Sans";
constexpr int FontPoints = 12;

wxString TextOf(int index) {
    return wxString::Format(wxS("Track %02d: a title long enough to wrap onto a second line, "
                                "sung by someone"),
                            index + 1);
}

// Four columns of five texts, in millimetres.
CDoublePoint TopLeftOf(int index) {
    return {5 + (index % 4) * (TextWidthMm + 5), 5 + (index / 4) * (TextHeightMm + 5)};
}

void BM_LaidOutTextsRepaint(benchmark::State& state) {
    std::vector<tolv::P<CGraphicText>> texts;
    for (int i = 0; i < TextCount; ++i) {
        wxRichTextBuffer buffer;
        wxRichTextAttr style;
        style.SetFontSize(FontPoints);
        style.SetFontFaceName(FontFace);
        style.SetTextColour(*wxBLACK);
        buffer.SetBasicStyle(style);
        buffer.SetDefaultStyle(style);
        buffer.AddParagraph(TextOf(i));
        tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        text->SetSize({TextWidthMm, TextHeightMm});
        const CDoublePoint topLeft = TopLeftOf(i);
        text->SetCenter({topLeft.x + TextWidthMm / 2, topLeft.y + TextHeightMm / 2});
        text->SetRichTextBuffer(buffer);
        texts.push_back(text);
    }
    wxBitmap target(CanvasWidth, CanvasHeight, 24);
    auto paint = [&] {
        wxMemoryDC dc(target);
        CDrawContext context;
        context.dc = &dc;
        context.matrix = ttm::CMatrix::Scale(PixelsPerMm, PixelsPerMm);
        context.deviceRect = {0, 0, CanvasWidth, CanvasHeight};
        for (const tolv::P<CGraphicText>& text : texts) text->Paint(context);
    };
    paint();  // lays every text out
    for (auto _ : state) paint();
    for (const tolv::P<CGraphicText>& text : texts) {
        if (text->NeedsLayout()) state.SkipWithError("a text was not laid out");
    }
}
BENCHMARK(BM_LaidOutTextsRepaint)->Unit(benchmark::kMillisecond);

// The strings as Pango layouts wrapped at the texts' widths, drawn where the texts are.
class CPlainTexts {
public:
    CPlainTexts() : m_font(pango_font_description_from_string("Liberation Sans 12")) {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, CanvasWidth, CanvasHeight);
    }
    ~CPlainTexts() {
        for (PangoLayout* layout : m_layouts) g_object_unref(layout);
        pango_font_description_free(m_font);
        cairo_surface_destroy(m_surface);
    }
    CPlainTexts(const CPlainTexts&) = delete;
    CPlainTexts& operator=(const CPlainTexts&) = delete;

    PangoLayout* Layout(cairo_t* cr, int index) const {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, m_font);
        pango_layout_set_width(layout, int(TextWidthMm * PixelsPerMm) * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_text(layout, TextOf(index).utf8_str().data(), -1);
        return layout;
    }
    void Prepare() {
        cairo_t* cr = cairo_create(m_surface);
        for (int i = 0; i < TextCount; ++i) m_layouts.push_back(Layout(cr, i));
        cairo_destroy(cr);
    }
    // Draws the prepared layouts, or makes each one afresh when none were prepared.
    void Draw() const {
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < TextCount; ++i) {
            const CDoublePoint topLeft = TopLeftOf(i);
            cairo_save(cr);
            cairo_rectangle(cr, std::floor(topLeft.x * PixelsPerMm),
                            std::floor(topLeft.y * PixelsPerMm), TextWidthMm * PixelsPerMm,
                            TextHeightMm * PixelsPerMm);
            cairo_clip(cr);
            cairo_move_to(cr, std::floor(topLeft.x * PixelsPerMm),
                          std::floor(topLeft.y * PixelsPerMm));
            PangoLayout* layout = m_layouts.empty() ? Layout(cr, i) : m_layouts[i];
            pango_cairo_show_layout(cr, layout);
            if (m_layouts.empty()) g_object_unref(layout);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }

private:
    PangoFontDescription* m_font;
    cairo_surface_t* m_surface;
    std::vector<PangoLayout*> m_layouts;
};

void BM_PlainPangoLayouts(benchmark::State& state) {
    const CPlainTexts texts;
    for (auto _ : state) texts.Draw();
}
BENCHMARK(BM_PlainPangoLayouts)->Unit(benchmark::kMillisecond);
// Not the fair pair: these layouts are made afresh at every paint, the element keeps its own.
BENCH_RATIO(BM_LaidOutTextsRepaint, BM_PlainPangoLayouts);

void BM_PlainPangoLayoutsPrepared(benchmark::State& state) {
    CPlainTexts texts;
    texts.Prepare();
    for (auto _ : state) texts.Draw();
}
BENCHMARK(BM_PlainPangoLayoutsPrepared)->Unit(benchmark::kMillisecond);
// The fair pair: the same strings, widths and clips, layouts kept on both sides.
BENCH_RATIO(BM_LaidOutTextsRepaint, BM_PlainPangoLayoutsPrepared);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
