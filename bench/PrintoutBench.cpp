// Printing at 300 dpi into a Cairo PDF, beside Cairo (and Pango) doing the same work. The PDF
// bytes are discarded. Three runs each, so that one slow run on a shared machine does not decide
// the figure. Without a display it starts itself again under xvfb-run.
// - 10 A4 sheets, each one DVD cover of 50 shapes, beside plain Cairo drawing the same shapes into
//   image surfaces of the same pixel sizes, masked by the cover's shape, painted at the same
//   places on the same pages.
// - One A4 sheet with a jewel case's front and back as a designer makes them (a photograph,
//   titles, styled runs, a frame, a track table, spine texts), beside Cairo and Pango drawing the
//   same covers as pictures at the same resolution.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "model/GraphicCircle.h"
#include "model/GraphicRectangle.h"
#include "printout/Printout.h"
#include "project/Item.h"
#include "tests/printout/SampleCovers.h"

namespace {

using namespace jek;

constexpr int Sheets = 10;
constexpr int Dpi = 300;
constexpr double PaperWidth = 297;
constexpr double PaperHeight = 210;
constexpr double Left = 12, Top = 13.5, Width = 273, Height = 183;

double Px(double mm) {
    return mm * Dpi / 25.4;
}

struct Shape {
    bool circle;
    double x, y, w, h;  // millimetres in the cover
    unsigned char r, g, b;
};

std::vector<Shape> Design() {
    std::vector<Shape> shapes;
    for (int n = 0; n < 50; ++n) {
        const double w = 20 + std::fmod(n * 7.3, 40);
        shapes.push_back(
            {n % 2 == 1, std::fmod(n * 37.3, Width - w), std::fmod(n * 23.9, Height - w), w,
             w * 0.7, static_cast<unsigned char>(n * 53 % 256),
             static_cast<unsigned char>(n * 97 % 256), static_cast<unsigned char>(n * 151 % 256)});
    }
    return shapes;
}

cairo_status_t Discard(void*, const unsigned char*, unsigned int) {
    return CAIRO_STATUS_SUCCESS;
}

// Every sheet of the printout at the printer's resolution, one page each, into a PDF of the paper
// (millimetres) whose bytes are discarded.
void PrintToPdf(CPrintout& printout, double paperWidth, double paperHeight) {
    printout.SetPPIPrinter(Dpi, Dpi);
    printout.SetPaperRectPixels(
        wxRect(0, 0, static_cast<int>(Px(paperWidth)), static_cast<int>(Px(paperHeight))));
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        Discard, nullptr, paperWidth / 25.4 * 72, paperHeight / 25.4 * 72);
    for (int page = 1; page <= printout.GetSheetCount(); ++page) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 72.0 / Dpi, 72.0 / Dpi);
        {
            wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
            printout.SetDC(&dc);
            printout.OnPrintPage(page);
            printout.SetDC(nullptr);
        }
        cairo_show_page(cr);
        cairo_destroy(cr);
    }
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

void BM_PrintoutToPdf(benchmark::State& state) {
    const tolv::P<CSheetFormat> sheetFormat = CSheetFormat::Create();
    sheetFormat->m_orientation = OrientationLandscape;
    const tolv::P<CSheetItemFormat> placement = CSheetItemFormat::NewInstance(ItemDVDCase);
    placement->m_leftDistance = Left;
    placement->m_topDistance = Top;
    placement->m_width = Width;
    placement->m_height = Height;
    placement->m_backgroundOverlap = 0;
    sheetFormat->AddItem(placement);
    const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    format->m_sheets = {sheetFormat};
    CPrintout printout(wxS("bench"));
    for (int s = 0; s < Sheets; ++s) {
        const tolv::P<CItem> item = CItem::NewInstance();
        item->SetFormat(placement);
        for (const Shape& shape : Design()) {
            const wxColour colour(shape.r, shape.g, shape.b);
            if (shape.circle) {
                item->GetGraphicDocument()->Add(tolv::newObject<CGraphicCircle>(
                    *wxBLACK_PEN, wxBrush(colour),
                    CDoublePoint{shape.x + shape.w / 2, shape.y + shape.w / 2}, shape.w));
            } else {
                item->GetGraphicDocument()->Add(tolv::newObject<CGraphicRectangle>(
                    *wxBLACK_PEN, wxBrush(colour), shape.x, shape.y, shape.w, shape.h));
            }
        }
        const tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
        sheet->SetDocumentFormat(format);
        sheet->SetSheetFormat(sheetFormat);
        sheet->GetItem(0)->SetContent(item);
        printout.AddSheet(sheet);
    }
    for (auto _ : state) PrintToPdf(printout, PaperWidth, PaperHeight);
}
BENCHMARK(BM_PrintoutToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainCairoToPdf(benchmark::State& state) {
    const std::vector<Shape> shapes = Design();
    const int width = static_cast<int>(Px(Width));
    const int height = static_cast<int>(Px(Height));
    const double scale = width / Width;
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
            Discard, nullptr, PaperWidth / 25.4 * 72, PaperHeight / 25.4 * 72);
        for (int page = 0; page < Sheets; ++page) {
            // The design at printer resolution on white.
            cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
            cairo_t* draw = cairo_create(image);
            cairo_set_source_rgb(draw, 1, 1, 1);
            cairo_paint(draw);
            cairo_scale(draw, scale, scale);
            for (const Shape& shape : shapes) {
                if (shape.circle)
                    cairo_arc(draw, shape.x + shape.w / 2, shape.y + shape.w / 2, shape.w / 2, 0,
                              2 * M_PI);
                else
                    cairo_rectangle(draw, shape.x, shape.y, shape.w, shape.h);
                cairo_set_source_rgb(draw, shape.r / 255.0, shape.g / 255.0, shape.b / 255.0);
                cairo_fill_preserve(draw);
                cairo_set_source_rgb(draw, 0, 0, 0);
                cairo_set_line_width(draw, 1 / scale);
                cairo_stroke(draw);
            }
            cairo_destroy(draw);
            // The cover's shape as a mask of the same size.
            cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
            cairo_t* shape = cairo_create(mask);
            cairo_rectangle(shape, 0, 0, width, height);
            cairo_fill(shape);
            cairo_destroy(shape);
            // Onto the page at the cover's place.
            cairo_t* cr = cairo_create(surface);
            cairo_scale(cr, 72.0 / Dpi, 72.0 / Dpi);
            cairo_set_source_surface(cr, image, std::round(Px(Left)), std::round(Px(Top)));
            cairo_mask_surface(cr, mask, std::round(Px(Left)), std::round(Px(Top)));
            cairo_show_page(cr);
            cairo_destroy(cr);
            cairo_surface_destroy(mask);
            cairo_surface_destroy(image);
        }
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
}
BENCHMARK(BM_PlainCairoToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
// The same shapes, pixel sizes, masks and pages into the same kind of PDF on each side.
BENCH_RATIO(BM_PrintoutToPdf, BM_PlainCairoToPdf);

// The sheet of the shipped A4 jewel-case format: the front above the back.
struct JewelPlace {
    std::int32_t type;
    double left, top, width, height, widthFold;
};
constexpr JewelPlace JewelFrontPlace{ItemJewelCaseFront, 44.5, 24, 121, 121, 0};
constexpr JewelPlace JewelBackPlace{ItemJewelCaseBack, 29.5, 155, 151, 118, 6};
constexpr double A4Width = 210;
constexpr double A4Height = 297;
// A photograph of a camera's smaller size; the front shows it 100 mm wide.
constexpr int PhotoWidth = 1500;
constexpr int PhotoHeight = 1000;

// The printed area's pixels, its edges rounded to whole pixels as the printout rounds them.
struct CoverPixels {
    int left, top, width, height;
};
CoverPixels PixelsOf(const JewelPlace& place) {
    const int left = static_cast<int>(std::lround(Px(place.left)));
    const int top = static_cast<int>(std::lround(Px(place.top)));
    return {left, top, static_cast<int>(std::lround(Px(place.left + place.width))) - left,
            static_cast<int>(std::lround(Px(place.top + place.height))) - top};
}

void BM_JewelSheetToPdf(benchmark::State& state) {
    const tolv::P<CSheetFormat> sheetFormat = CSheetFormat::Create();
    sheetFormat->m_orientation = OrientationPortrait;
    for (const JewelPlace& place : {JewelFrontPlace, JewelBackPlace}) {
        const tolv::P<CSheetItemFormat> item = CSheetItemFormat::NewInstance(place.type);
        item->m_leftDistance = place.left;
        item->m_topDistance = place.top;
        item->m_width = place.width;
        item->m_height = place.height;
        item->m_widthFold = place.widthFold;
        item->m_backgroundOverlap = 0;
        sheetFormat->AddItem(item);
    }
    const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    format->m_sheets = {sheetFormat};
    const tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
    sheet->SetDocumentFormat(format);
    sheet->SetSheetFormat(sheetFormat);
    const wxBitmap photo = testing::Photo(PhotoWidth, PhotoHeight);
    for (std::int32_t i = 0; i < 2; ++i) {
        const tolv::P<CItem> item = CItem::NewInstance();
        item->SetFormat(sheetFormat->GetItem(i));
        if (i == 0)
            testing::JewelFrontWithPhoto(*item->GetGraphicDocument(), photo);
        else
            testing::JewelBack(*item->GetGraphicDocument());
        sheet->GetItem(i)->SetContent(item);
    }
    CPrintout printout(wxS("bench"));
    printout.AddSheet(sheet);
    for (auto _ : state) PrintToPdf(printout, A4Width, A4Height);
}
BENCHMARK(BM_JewelSheetToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// A text of the covers as Pango markup: the runs in their colours, weights and slants.
std::string Markup(const std::vector<testing::CSampleRun>& runs, int points) {
    std::string markup = "<span font_family='" + std::string(testing::SampleFace) + "' size='" +
                         std::to_string(points * PANGO_SCALE) + "'>";
    for (const testing::CSampleRun& run : runs) {
        gchar* text = g_markup_escape_text(run.text.utf8_str(), -1);
        markup += "<span foreground='" +
                  std::string(run.colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_str()) + "'" +
                  (run.bold ? " weight='bold'" : "") + (run.italic ? " style='italic'" : "") + ">" +
                  text + "</span>";
        g_free(text);
    }
    return markup + "</span>";
}

// A layout for the cover's context, its points at the printer's resolution.
PangoLayout* NewLayout(cairo_t* cr) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), Dpi);
    pango_layout_context_changed(layout);
    return layout;
}

// Lays the text out afresh (a print lays every text out once) in a box of the width, in pixels
// of the cover, and shows it centred on the point, turned by degrees.
void ShowText(cairo_t* cr, const std::string& markup, double cx, double cy, double width,
              double degrees) {
    PangoLayout* layout = NewLayout(cr);
    pango_layout_set_markup(layout, markup.c_str(), -1);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -degrees * M_PI / 180);
    cairo_move_to(cr, -width / 2, -h / 2.0);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

// The cover drawn at the printer's resolution on white, shown through its shape.
cairo_surface_t* DrawCover(const CoverPixels& pixels, const JewelPlace& place,
                           cairo_surface_t* photo) {
    cairo_surface_t* cover =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
    cairo_t* cr = cairo_create(cover);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_surface_t* shape =
        cairo_image_surface_create(CAIRO_FORMAT_A8, pixels.width, pixels.height);
    cairo_t* shaping = cairo_create(shape);
    cairo_rectangle(shaping, 0, 0, pixels.width, pixels.height);
    cairo_fill(shaping);
    cairo_destroy(shaping);
    const double mm = pixels.width / place.width;
    cairo_push_group(cr);
    if (photo) {
        const testing::CSampleBox& p = testing::JewelFrontPhoto;
        cairo_save(cr);
        cairo_translate(cr, p.left * mm, p.top * mm);
        cairo_scale(cr, p.width * mm / PhotoWidth, p.height * mm / PhotoHeight);
        cairo_set_source_surface(cr, photo, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_rectangle(cr, 0, 0, PhotoWidth, PhotoHeight);
        cairo_fill(cr);
        cairo_restore(cr);
        for (const testing::CSampleText& text : testing::JewelFrontTexts())
            ShowText(cr, Markup(text.runs, text.points), text.cx * mm, text.cy * mm,
                     text.width * mm, text.rotation);
        const testing::CSampleBox& f = testing::JewelFrontFrame;
        cairo_rectangle(cr, f.left * mm, f.top * mm, f.width * mm, f.height * mm);
        const wxColour& navy = testing::SampleNavy;
        cairo_set_source_rgb(cr, navy.Red() / 255.0, navy.Green() / 255.0, navy.Blue() / 255.0);
        // The pen's width is in the editor's pixels at 96 dpi.
        cairo_set_line_width(cr, testing::JewelFrontFramePen * Dpi / 96.0);
        cairo_stroke(cr);
    } else {
        const testing::CSampleBox& t = testing::JewelBackTable;
        for (int row = 0; row < testing::JewelBackTracks; ++row) {
            const std::vector<testing::CSampleRun> cells = testing::JewelBackTrack(row);
            double x = t.left;
            for (int col = 0; col < 2; ++col) {
                const double width = testing::JewelBackColumns[col];
                PangoLayout* layout = NewLayout(cr);
                pango_layout_set_markup(
                    layout, Markup({cells[col]}, testing::JewelBackTrackPoints).c_str(), -1);
                pango_layout_set_width(layout, static_cast<int>(width * mm * PANGO_SCALE));
                cairo_move_to(cr, x * mm, (t.top + row * testing::JewelBackRowHeight) * mm);
                pango_cairo_show_layout(cr, layout);
                g_object_unref(layout);
                x += width;
            }
        }
        for (const testing::CSampleText& text : testing::JewelBackSpines())
            ShowText(cr, Markup(text.runs, text.points), text.cx * mm, text.cy * mm,
                     text.width * mm, text.rotation);
    }
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, shape, 0, 0);
    cairo_destroy(cr);
    cairo_surface_destroy(shape);
    return cover;
}

// Fair beside the printout: the same covers (photograph from the same pixels, kept decoded as the
// design keeps it, scaled bilinearly; the same texts in the same face and sizes, each laid out
// afresh as a print lays them out; the frame), drawn at the same pixel sizes on white through an
// alpha mask of the cover's shape, each cover painted as one opaque picture at the same place of
// the same kind of PDF page.
void BM_JewelCairoPangoToPdf(benchmark::State& state) {
    const wxImage picture = testing::RingsPhoto(PhotoWidth, PhotoHeight);
    cairo_surface_t* photo =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, PhotoWidth, PhotoHeight);
    {
        unsigned char* data = cairo_image_surface_get_data(photo);
        const int stride = cairo_image_surface_get_stride(photo);
        const unsigned char* rgb = picture.GetData();
        for (int y = 0; y < PhotoHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < PhotoWidth; ++x, rgb += 3)
                row[x] = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
        }
        cairo_surface_mark_dirty(photo);
    }
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
            Discard, nullptr, A4Width / 25.4 * 72, A4Height / 25.4 * 72);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 72.0 / Dpi, 72.0 / Dpi);
        for (const JewelPlace& place : {JewelFrontPlace, JewelBackPlace}) {
            const CoverPixels pixels = PixelsOf(place);
            cairo_surface_t* cover =
                DrawCover(pixels, place, place.type == ItemJewelCaseFront ? photo : nullptr);
            cairo_set_source_surface(cr, cover, pixels.left, pixels.top);
            cairo_rectangle(cr, pixels.left, pixels.top, pixels.width, pixels.height);
            cairo_fill(cr);
            cairo_surface_destroy(cover);
        }
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    cairo_surface_destroy(photo);
}
BENCHMARK(BM_JewelCairoPangoToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCH_RATIO(BM_JewelSheetToPdf, BM_JewelCairoPangoToPdf);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
