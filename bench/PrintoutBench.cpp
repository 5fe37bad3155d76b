// Printing 10 A4 sheets, each one DVD cover of 50 shapes, at 300 dpi into a Cairo PDF, beside
// plain Cairo doing the same work: the same shapes drawn into image surfaces of the same pixel
// sizes, masked by the cover's shape, painted at the same places on the same pages. The PDF
// bytes are discarded. Three runs of the ten sheets each, so that one slow run on a shared machine
// does not decide the figure. Without a display it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <cmath>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "model/GraphicCircle.h"
#include "model/GraphicRectangle.h"
#include "printout/Printout.h"
#include "project/Item.h"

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
    printout.SetPPIPrinter(Dpi, Dpi);
    printout.SetPaperRectPixels(
        wxRect(0, 0, static_cast<int>(Px(PaperWidth)), static_cast<int>(Px(PaperHeight))));
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
            Discard, nullptr, PaperWidth / 25.4 * 72, PaperHeight / 25.4 * 72);
        for (int page = 1; page <= Sheets; ++page) {
            cairo_t* cr = cairo_create(surface);
            cairo_scale(cr, 72.0 / Dpi, 72.0 / Dpi);
            {
                wxGCDC dc(
                    wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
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

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
