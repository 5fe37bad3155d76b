// Printouts rendered into a PDF as a printer would get them, rasterised with pdftoppm and
// measured in millimetres from the paper's edge.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/GraphicImage.h"
#include "printout/Printout.h"
#include "tests/TemporaryFolder.h"
#include "tests/printout/PrintoutFixtures.h"

namespace jek {
namespace {

using testing::MakeFormat;
using testing::MakeItem;
using testing::Placement;
using testsupport::TemporaryFolder;

// The printer's resolution and the raster's: one printer pixel is one raster pixel.
constexpr int Dpi = 150;
constexpr double PaperWidth = 210;
constexpr double PaperHeight = 297;
constexpr std::uint64_t Memory = 8ull * 1024 * 1024 * 1024;

double Px(double mm) {
    return mm * Dpi / 25.4;
}

// Renders every page of the printout into a PDF of A4 pages. The device's origin lies at the
// printable area's corner, offset pixels in from the paper's edge.
std::vector<wxImage> Render(CPrintout& printout, const std::string& folder, wxPoint offset = {}) {
    const std::string pdf = folder + "/printout.pdf";
    cairo_surface_t* surface =
        cairo_pdf_surface_create(pdf.c_str(), PaperWidth / 25.4 * 72, PaperHeight / 25.4 * 72);
    printout.SetPPIPrinter(Dpi, Dpi);
    printout.SetPaperRectPixels(wxRect(-offset.x, -offset.y, static_cast<int>(Px(PaperWidth)),
                                       static_cast<int>(Px(PaperHeight))));
    printout.SetPhysicalMemory(Memory);
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    for (int page = minPage; page <= maxPage && printout.HasPage(page); ++page) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 72.0 / Dpi, 72.0 / Dpi);
        cairo_translate(cr, offset.x, offset.y);
        {
            wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
            printout.SetDC(&dc);
            EXPECT_TRUE(printout.OnPrintPage(page));
            printout.SetDC(nullptr);
        }
        cairo_show_page(cr);
        cairo_destroy(cr);
    }
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    const std::string command =
        "pdftoppm -r " + std::to_string(Dpi) + " -png " + pdf + " " + folder + "/page";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<wxImage> pages;
    for (int page = 1; page <= maxPage; ++page) {
        wxImage image;
        const std::string name = folder + "/page-" + std::to_string(page) + ".png";
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(name), wxBITMAP_TYPE_PNG)) << name;
        pages.push_back(image);
    }
    return pages;
}

bool IsWhite(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 245 && image.GetGreen(x, y) > 245 && image.GetBlue(x, y) > 245;
}

// At least half covered by a dark design.
bool IsInk(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

// The box of the dark pixels; empty (right < left) on a blank page.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
};
Box InkBox(const wxImage& image) {
    Box box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (!IsInk(image, x, y)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

// A one-slot sheet of the placement with an item of it in the slot.
tolv::P<CPrintoutSheet> OneItemSheet(const Placement& placement, tolv::P<CItem>* item = nullptr,
                                     bool empty = false) {
    const tolv::P<CDocumentFormat> format = MakeFormat({{placement}});
    tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
    sheet->SetDocumentFormat(format);
    sheet->SetSheetFormat(format->GetSheet(0));
    const tolv::P<CItem> made = MakeItem(format->GetSheet(0)->GetItem(0), empty);
    sheet->GetItem(0)->SetContent(made);
    if (item) *item = made;
    return sheet;
}

void ExpectBox(const Box& box, double left, double top, double right, double bottom) {
    EXPECT_NEAR(box.left, Px(left), 1);
    EXPECT_NEAR(box.top, Px(top), 1);
    EXPECT_NEAR(box.right, Px(right), 1);
    EXPECT_NEAR(box.bottom, Px(bottom), 1);
}

TEST(PrintoutPdfGuiTest, SolidDesignCoversItsPrintedAreaWhereverThePrintableAreaStarts) {
    struct Case {
        const char* name;
        Placement placement;
        wxPoint offset;
    };
    const Case cases[] = {
        {"no overlap", {ItemDVDCase, false, 20, 30, 100, 80, 0}, {}},
        {"3 mm overlap", {ItemDVDCase, false, 20, 30, 100, 80, 3}, {}},
        {"printable area in from the edge", {ItemDVDCase, false, 20, 30, 100, 80, 3}, {50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder("printout");
        CPrintout printout(wxS("test"));
        printout.AddSheet(OneItemSheet(c.placement));
        const std::vector<wxImage> pages = Render(printout, folder.path(), c.offset);
        ASSERT_EQ(pages.size(), 1u);
        const Placement& p = c.placement;
        ExpectBox(InkBox(pages[0]), p.left - p.overlap, p.top - p.overlap,
                  p.left + p.width + p.overlap, p.top + p.height + p.overlap);
        EXPECT_FALSE(IsWhite(pages[0], static_cast<int>(Px(p.left + p.width / 2)),
                             static_cast<int>(Px(p.top + p.height / 2))));
    }
}

TEST(PrintoutPdfGuiTest, DiscKeepsItsHoleAndOutsideWhite) {
    TemporaryFolder folder("printout");
    CPrintout printout(wxS("test"));
    const Placement disc{ItemDisc, false, 40, 50, 120, 120, 0};
    printout.AddSheet(OneItemSheet(disc));
    const std::vector<wxImage> pages = Render(printout, folder.path());
    ASSERT_EQ(pages.size(), 1u);
    const wxImage& page = pages[0];
    const double cx = 40 + 60;
    const double cy = 50 + 60;
    auto at = [&](double x, double y) {
        return IsWhite(page, static_cast<int>(Px(x)), static_cast<int>(Px(y)));
    };
    EXPECT_TRUE(at(cx, cy)) << "hole";
    EXPECT_TRUE(at(40 + 3, 50 + 3)) << "corner outside the disc";
    EXPECT_FALSE(at(cx + 40, cy)) << "ring";
    EXPECT_FALSE(at(cx, cy - 40)) << "ring";
}

TEST(PrintoutPdfGuiTest, CutMarksOnlyWithTheFlag) {
    // A booklet's marks run 5 mm along its edges from the corners and from the middles of its
    // sides. The design is empty, so the marks are all there is to see.
    const Placement placement{ItemBooklet, false, 30, 40, 100, 80, 0};
    for (const bool marks : {false, true}) {
        SCOPED_TRACE(marks ? "with cut marks" : "without");
        TemporaryFolder folder("printout");
        CPrintout printout(wxS("test"));
        printout.m_cutMarks = marks;
        printout.AddSheet(OneItemSheet(placement, nullptr, true));
        const std::vector<wxImage> pages = Render(printout, folder.path());
        ASSERT_EQ(pages.size(), 1u);
        const wxImage& page = pages[0];
        const double left = Px(30), top = Px(40), right = Px(130), bottom = Px(120);
        const double middle = (top + bottom) / 2;
        int ink = 0;
        for (int y = 0; y < page.GetHeight(); ++y) {
            for (int x = 0; x < page.GetWidth(); ++x) {
                if (IsWhite(page, x, y)) continue;
                ++ink;
                EXPECT_NEAR(page.GetRed(x, y), page.GetGreen(x, y), 8);
                EXPECT_NEAR(page.GetRed(x, y), page.GetBlue(x, y), 8);
                EXPECT_GT(page.GetRed(x, y), 60) << "grey, not black";
                // On the outline, within a mark's length of a corner or a side's middle.
                const double dx = std::min(std::fabs(x - left), std::fabs(x - right));
                const double dy = std::min({std::fabs(y - top), std::fabs(y - bottom)});
                const double alongY = std::min(dy, std::fabs(y - middle));
                const bool onVertical = dx <= 2 && alongY <= Px(5) + 2;
                const bool onHorizontal = dy <= 2 && dx <= Px(5) + 2;
                EXPECT_TRUE(onVertical || onHorizontal) << x << "," << y;
            }
        }
        if (marks)
            EXPECT_GT(ink, 12 * Px(4));
        else
            EXPECT_EQ(ink, 0);
    }
}

TEST(PrintoutPdfGuiTest, NonColouredRedPicturePrintsGrey) {
    TemporaryFolder folder("printout");
    const Placement placement{ItemDVDCase, false, 30, 40, 100, 80, 0};
    tolv::P<CItem> item;
    const tolv::P<CPrintoutSheet> sheet = OneItemSheet(placement, &item, true);
    wxImage red(20, 20);
    red.SetRGB(wxRect(0, 0, 20, 20), 255, 0, 0);
    const tolv::P<CGraphicImage> picture =
        tolv::newObject<CGraphicImage>(wxBitmap(red), 0, 0, 100, 80);
    picture->SetColoured(false);
    item->GetGraphicDocument()->Add(picture);
    CPrintout printout(wxS("test"));
    printout.AddSheet(sheet);
    const std::vector<wxImage> pages = Render(printout, folder.path());
    ASSERT_EQ(pages.size(), 1u);
    const int x = static_cast<int>(Px(80));
    const int y = static_cast<int>(Px(80));
    EXPECT_FALSE(IsWhite(pages[0], x, y));
    EXPECT_NEAR(pages[0].GetRed(x, y), pages[0].GetGreen(x, y), 3);
    EXPECT_NEAR(pages[0].GetRed(x, y), pages[0].GetBlue(x, y), 3);
}

TEST(PrintoutPdfGuiTest, PagesPerSheetAndEmptySlotsBlank) {
    const tolv::P<CDocumentFormat> format = MakeFormat({{{ItemDisc}, {ItemDisc}}});
    CPrintout printout(wxS("test"));
    for (int i = 0; i < 3; ++i) {
        tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
        sheet->SetDocumentFormat(format);
        sheet->SetSheetFormat(format->GetSheet(0));
        // The middle sheet holds nothing.
        if (i != 1) sheet->GetItem(0)->SetContent(MakeItem(format->GetSheet(0)->GetItem(0)));
        printout.AddSheet(sheet);
    }
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 3);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    EXPECT_FALSE(printout.HasPage(0));
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_TRUE(printout.HasPage(3));
    EXPECT_FALSE(printout.HasPage(4));

    TemporaryFolder folder("printout");
    const std::vector<wxImage> pages = Render(printout, folder.path());
    ASSERT_EQ(pages.size(), 3u);
    const auto blank = [](const wxImage& image) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (!IsWhite(image, x, y)) return false;
            }
        }
        return true;
    };
    EXPECT_FALSE(blank(pages[0]));
    EXPECT_TRUE(blank(pages[1]));
    EXPECT_FALSE(blank(pages[2]));
}

}  // namespace
}  // namespace jek
