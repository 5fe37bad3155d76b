// Printouts rendered into a PDF as a printer would get them, rasterised with pdftoppm and
// measured in millimetres from the paper's edge.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/graphics.h>
#include <wx/gtk/print.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/FormatsManager.h"
#include "model/GraphicArrow.h"
#include "model/GraphicCircle.h"
#include "model/GraphicDimension.h"
#include "model/GraphicImage.h"
#include "model/GraphicLine.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"
#include "model/PictureFile.h"
#include "printout/Printout.h"
#include "printout/PrintoutPrinter.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"
#include "tests/model/PaintedImage.h"
#include "tests/printout/PdfPrintJob.h"
#include "tests/printout/PdfRaster.h"
#include "tests/printout/PrintoutFixtures.h"
#include "tests/printout/SampleCovers.h"
#include "tests/support/PictureDifference.h"

namespace jek {
namespace {

using testing::JewelBack;
using testing::JewelFront;
using testing::MakeFormat;
using testing::MakeItem;
using testing::Photo;
using testing::Placement;
using testing::Run;
using testing::SetPdfFile;
using testing::StyledBuffer;
using testing::TextAt;
using testsupport::TemporaryFolder;

// The printer's resolution and the raster's: one printer pixel is one raster pixel.
constexpr int Dpi = 150;
constexpr double PaperWidth = 210;
constexpr double PaperHeight = 297;
constexpr std::uint64_t Memory = 8ull * 1024 * 1024 * 1024;

double Px(double mm, int dpi = Dpi) {
    return mm * dpi / 25.4;
}

// Renders every page of the printout into a PDF of A4 pages. The device's origin lies at the
// printable area's corner, offset pixels in from the paper's edge. With a crop (pixels) only
// that part of each page is rasterised.
std::vector<wxImage> Render(CPrintout& printout, const std::string& folder, wxPoint offset = {},
                            int dpi = Dpi, const wxRect& crop = {}) {
    const std::string pdf = folder + "/printout.pdf";
    cairo_surface_t* surface =
        cairo_pdf_surface_create(pdf.c_str(), PaperWidth / 25.4 * 72, PaperHeight / 25.4 * 72);
    printout.SetPPIPrinter(dpi, dpi);
    printout.SetPaperRectPixels(wxRect(-offset.x, -offset.y,
                                       static_cast<int>(Px(PaperWidth, dpi)),
                                       static_cast<int>(Px(PaperHeight, dpi))));
    printout.SetPhysicalMemory(Memory);
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    for (int page = minPage; page <= maxPage && printout.HasPage(page); ++page) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 72.0 / dpi, 72.0 / dpi);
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
    std::string command = "pdftoppm -r " + std::to_string(dpi);
    if (!crop.IsEmpty()) {
        command += " -x " + std::to_string(crop.x) + " -y " + std::to_string(crop.y) + " -W " +
                   std::to_string(crop.width) + " -H " + std::to_string(crop.height);
    }
    command += " -png " + pdf + " " + folder + "/page";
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
using Box = testing::CPixelBox;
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

void ExpectBox(const Box& box, double left, double top, double right, double bottom,
               double pixels = 1) {
    EXPECT_NEAR(box.left, Px(left), pixels);
    EXPECT_NEAR(box.top, Px(top), pixels);
    EXPECT_NEAR(box.right, Px(right), pixels);
    EXPECT_NEAR(box.bottom, Px(bottom), pixels);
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

// The first pages of the PDF file, rasterised (as plain pixel maps, quicker to write and read).
std::vector<wxImage> Rasterise(const std::string& pdf, const std::string& folder, int pages) {
    const std::string command = "pdftoppm -r " + std::to_string(Dpi) + " -f 1 -l " +
                                std::to_string(pages) + " " + pdf + " " + folder + "/page";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<wxImage> images;
    for (int page = 1; page <= pages; ++page) {
        wxImage image;
        const wxString name = wxString::FromUTF8(folder + "/page-" + std::to_string(page) + ".ppm");
        if (!wxFileExists(name) || !image.LoadFile(name, wxBITMAP_TYPE_PNM)) break;
        images.push_back(image);
    }
    return images;
}

// Prints through the toolkit's GTK printer into a PDF file, as the system's "Print to File" writes
// it, and rasterises its first page. The print data is preset as for the sheet; with the dialog,
// the settings are read back as the system's dialog leaves them. The printable area of GTK's
// papers starts at margins that differ on the four sides.
wxImage PrintToFile(CPrintout& printout, const std::string& folder, wxPaperSize paper, wxSize size,
                    wxPrintOrientation orientation, bool dialog) {
    printout.SetPhysicalMemory(Memory);
    const std::unique_ptr<IPrintJob> job = NewToolkitPrintJob();
    wxPrintData& data = job->GetDialogData().GetPrintData();
    data.SetPaperId(paper);
    if (paper == wxPAPER_NONE) data.SetPaperSize(size);
    data.SetOrientation(orientation);
    const std::string pdf = folder + "/printed.pdf";
    if (!SetPdfFile(data, pdf)) {
        ADD_FAILURE() << "no system print settings";
        return wxImage();
    }
    if (dialog) ReadSystemPrintSettings(data);
    EXPECT_EQ(job->Print(printout), IPrintJob::Result::Printed);
    const std::vector<wxImage> pages = Rasterise(pdf, folder, 1);
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? wxImage() : pages[0];
}

TEST(PrintoutPdfGuiTest, AFileThatCannotBeWrittenFailsWithThePrintSystemsReason) {
    TemporaryFolder folder("printout");
    CPrintout printout(wxS("test"));
    printout.SetPhysicalMemory(Memory);
    printout.AddSheet(OneItemSheet({ItemDVDCase, false, 10, 20, 100, 80, 0}));
    const std::unique_ptr<IPrintJob> job = NewToolkitPrintJob();
    wxPrintData& data = job->GetDialogData().GetPrintData();
    data.SetPaperId(wxPAPER_A4);
    // A folder that is not there: no printer can write the file.
    ASSERT_TRUE(SetPdfFile(data, folder.path() + "/missing/printed.pdf"));
    EXPECT_EQ(job->Print(printout), IPrintJob::Result::Failed);
    EXPECT_FALSE(job->GetFailureText().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/missing/printed.pdf"));
}

TEST(PrintoutPdfGuiTest, ThePrintedFileHasTheSheetsPaperAndMeasuresFromItsCorner) {
    struct Case {
        const char* name;
        wxPaperSize paper;
        wxSize size;
        wxPrintOrientation orientation;
        bool dialog;
        double paperWidth;
        double paperHeight;
    };
    // A disc printer's tray is 120 mm square, no paper the toolkit knows.
    const Case cases[] = {
        {"A4 upright", wxPAPER_A4, {}, wxPORTRAIT, false, 210, 297},
        {"A4 turned", wxPAPER_A4, {}, wxLANDSCAPE, false, 297, 210},
        {"a tray", wxPAPER_NONE, {120, 120}, wxPORTRAIT, false, 120, 120},
        {"a tray, through the dialog", wxPAPER_NONE, {120, 120}, wxPORTRAIT, true, 120, 120},
    };
    const Placement placement{ItemDVDCase, false, 10, 20, 100, 80, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder("printout");
        CPrintout printout(wxS("test"));
        printout.AddSheet(OneItemSheet(placement));
        const wxImage page =
            PrintToFile(printout, folder.path(), c.paper, c.size, c.orientation, c.dialog);
        ASSERT_TRUE(page.IsOk());
        EXPECT_NEAR(page.GetWidth(), Px(c.paperWidth), 2);
        EXPECT_NEAR(page.GetHeight(), Px(c.paperHeight), 2);
        // The toolkit's printer places bitmaps to its own pixels: within a third of a millimetre.
        ExpectBox(InkBox(page), placement.left, placement.top, placement.left + placement.width,
                  placement.top + placement.height, 2);
    }
}

// The sheets' printouts read the machine's memory; the test's is fixed.
class CPrintToPdfJob : public testing::CPrintToPdfJob {
public:
    explicit CPrintToPdfJob(std::string pdf) : testing::CPrintToPdfJob(std::move(pdf), Memory) {}
    bool ShowDialog() override {
        const bool set = testing::CPrintToPdfJob::ShowDialog();
        EXPECT_TRUE(set) << "no system print settings";
        return set;
    }
};

// The covers' light blue design, at least half covering the pixel.
const wxColour CoverBlue(120, 170, 255);
bool IsCoverBlue(int red, int, int blue) {
    return blue - red >= (CoverBlue.Blue() - CoverBlue.Red()) / 2;
}

// A cut mark's grey, on white or on the design.
bool IsMarkGrey(int red, int, int blue) {
    return std::abs(red - blue) < 24 && red < 200;
}

// The formats that ship with the program.
tolv::P<CFormatsManager> StandardFormats() {
    const tolv::P<CFormatsManager> formats = CFormatsManager::Create();
    EXPECT_TRUE(
        formats->Load(wxString::FromUTF8(VELLUMOR_SOURCE_DIR "/resources/data/formats.xml"), true));
    return formats;
}

// A printout sheet of the format's sheet whose first slots (all by default) hold a cover of the
// light blue design.
tolv::P<CPrintoutSheet> BlueSheet(const tolv::P<CDocumentFormat>& format, std::int32_t index,
                                  std::int32_t filled = INT_MAX) {
    const tolv::P<CSheetFormat> sheetFormat = format->GetSheet(index);
    tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
    sheet->SetDocumentFormat(format);
    sheet->SetSheetFormat(sheetFormat);
    for (std::int32_t i = 0; i < std::min(filled, sheet->GetItemCount()); ++i)
        sheet->GetItem(i)->SetContent(MakeItem(sheetFormat->GetItem(i), false, CoverBlue));
    return sheet;
}

// The box of the light blue design around the placement (6 mm out on every side).
Box CoverBox(const wxImage& page, const CSheetItemFormat& item) {
    const wxRect around(
        static_cast<int>(Px(item.m_leftDistance - 6)), static_cast<int>(Px(item.m_topDistance - 6)),
        static_cast<int>(Px(item.m_width + 12)), static_cast<int>(Px(item.m_height + 12)));
    return testing::PixelBoxOf(page, around, IsCoverBlue);
}

// A suite of its own, so that CTest runs it beside the others: it prints every standard format.
TEST(PrintoutEveryFormatPdfGuiTest,
     EveryStandardFormatPrintsOnItsPaperWithItsCoversAndMarksInPlace) {
    const tolv::P<CFormatsManager> formats = StandardFormats();
    ASSERT_GT(formats->GetFormatCount(), 0);
    for (std::int32_t f = 0; f < formats->GetFormatCount(); ++f) {
        const tolv::P<CDocumentFormat> format = formats->GetFormat(f);
        for (std::int32_t s = 0; s < format->GetSheetCount(); ++s) {
            SCOPED_TRACE(std::string(format->m_id.utf8_str()) + ", sheet " + std::to_string(s + 1));
            const tolv::P<CSheetFormat> sheetFormat = format->GetSheet(s);
            const tolv::P<CPrintoutSheet> sheet = BlueSheet(format, s);
            // Printed as the print page does: paper and orientation preset from the sheet.
            TemporaryFolder folder("printout");
            const std::string pdf = folder.path() + "/printed.pdf";
            CPrintToPdfJob job(pdf);
            CPrintoutPrinter::NewInstance()->Print(sheet, true, job);
            const std::vector<wxImage> pages = Rasterise(pdf, folder.path(), 2);
            ASSERT_EQ(pages.size(), 1u);
            const wxImage& page = pages[0];
            const bool landscape = sheetFormat->m_orientation != OrientationPortrait;
            const double paperWidth = landscape ? sheetFormat->m_height : sheetFormat->m_width;
            const double paperHeight = landscape ? sheetFormat->m_width : sheetFormat->m_height;
            EXPECT_NEAR(page.GetWidth(), Px(paperWidth), 2);
            EXPECT_NEAR(page.GetHeight(), Px(paperHeight), 2);
            for (std::int32_t i = 0; i < sheetFormat->GetItemCount(); ++i) {
                SCOPED_TRACE("cover " + std::to_string(i + 1));
                const tolv::P<CSheetItemFormat> item = sheetFormat->GetItem(i);
                const double left = item->m_leftDistance, top = item->m_topDistance;
                const double right = left + item->m_width, bottom = top + item->m_height;
                // Whole on the paper, so that nothing of it is cut off at the edge.
                EXPECT_GE(left, 0);
                EXPECT_GE(top, 0);
                EXPECT_LE(right, paperWidth);
                EXPECT_LE(bottom, paperHeight);
                // The covers of a sheet lie more than 6 mm apart.
                const wxRect around(static_cast<int>(Px(left - 6)), static_cast<int>(Px(top - 6)),
                                    static_cast<int>(Px(item->m_width + 12)),
                                    static_cast<int>(Px(item->m_height + 12)));
                // The toolkit's printer places bitmaps to its own pixels.
                ExpectBox(CoverBox(page, *item), left, top, right, bottom, 2);
                // Between the top and bottom edges the marks reach the cover's sides and edges;
                // a disc's dotted cut line may leave a gap at its outermost point.
                const wxRect rows(around.x, static_cast<int>(Px(top)) - 1, around.width,
                                  static_cast<int>(Px(item->m_height)) + 3);
                ExpectBox(testing::PixelBoxOf(page, rows, IsMarkGrey), left, top, right, bottom,
                          3);
                // The marks of the folds run 5 mm out beyond the top and bottom edges, still on
                // the paper.
                const Box all = testing::PixelBoxOf(page, around, IsMarkGrey);
                EXPECT_GE(all.top, std::max(0.0, Px(top - 5) - 2));
                EXPECT_LE(all.bottom, std::min<double>(page.GetHeight(), Px(bottom + 5) + 2));
            }
        }
    }
}

TEST(PrintoutPdfGuiTest, CopiesPackedOntoSheetsPrintEverySheetWithItsCoversInPlace) {
    // One label of the two-label sheet, three copies: both labels of the first page and the
    // first label of the second.
    const tolv::P<CFormatsManager> formats = StandardFormats();
    tolv::P<CDocumentFormat> format;
    for (std::int32_t f = 0; f < formats->GetFormatCount(); ++f) {
        if (formats->GetFormat(f)->m_id == wxS("standard.a4.disc")) format = formats->GetFormat(f);
    }
    ASSERT_TRUE(format);
    TemporaryFolder folder("printout");
    const std::string pdf = folder.path() + "/printed.pdf";
    CPrintToPdfJob job(pdf);
    job.GetDialogData().GetPrintData().SetNoCopies(3);
    CPrintoutPrinter::NewInstance()->Print(BlueSheet(format, 0, 1), false, job);
    const std::vector<wxImage> pages = Rasterise(pdf, folder.path(), 3);
    ASSERT_EQ(pages.size(), 2u);
    const tolv::P<CSheetFormat> sheetFormat = format->GetSheet(0);
    ASSERT_EQ(sheetFormat->GetItemCount(), 2);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (std::int32_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("page " + std::to_string(p + 1) + ", label " + std::to_string(i + 1));
            const CSheetItemFormat& item = *sheetFormat->GetItem(i);
            const Box box = CoverBox(pages[p], item);
            if (p == 1 && i == 1) {
                EXPECT_LT(box.right, box.left) << "nothing";
                continue;
            }
            ExpectBox(box, item.m_leftDistance, item.m_topDistance,
                      item.m_leftDistance + item.m_width, item.m_topDistance + item.m_height, 2);
        }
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

// How many pixels of ink a line crosses along the column x from y0 to y1 (excluded): each
// pixel counts by how far it is from white towards the ink's level, so that the anti-aliased
// edges of a line add up to its width.
double InkAcrossColumn(const wxImage& image, int x, int y0, int y1, int inkLevel) {
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
        const int level =
            std::min({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
        sum += std::clamp((255.0 - level) / (255.0 - inkLevel), 0.0, 1.0);
    }
    return sum;
}

// The head of an arrow pointing right whose tip lies within the columns [x0, x1) and the rows
// [y0, y1), in pixels: its length from the base (the first column at least half as wide as the
// widest) to the tip, and its width, the most ink across any column (edges counting by their
// coverage).
struct HeadSize {
    double length = 0;
    double width = 0;
};
HeadSize ArrowHead(const wxImage& image, int x0, int x1, int y0, int y1) {
    int tip = -1;
    double widest = 0;
    for (int column = x0; column < x1; ++column) {
        const double across = InkAcrossColumn(image, column, y0, y1, 0);
        if (across >= 0.5) tip = column;
        widest = std::max(widest, across);
    }
    int base = tip;
    for (int column = tip; column >= x0; --column) {
        if (InkAcrossColumn(image, column, y0, y1, 0) * 2 >= widest) base = column;
    }
    return {double(tip - base + 1), widest};
}

TEST(PrintoutPdfGuiTest, WidthsPrintAtTheirSizeAtThePrintersResolution) {
    // One booklet at (20, 30) mm: a ring of 0.6 mm, a line of 0.5 mm, a frame with a 3 px pen,
    // an arrow pointing right and the booklet's grey cut marks of 0.2 mm.
    const Placement placement{ItemBooklet, false, 20, 30, 100, 80, 0};
    const double left = 20, top = 30;
    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(dpi);
        tolv::P<CItem> item;
        const tolv::P<CPrintoutSheet> sheet = OneItemSheet(placement, &item, true);
        const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
        design->Add(tolv::newObject<CGraphicCircle>(*wxBLACK_PEN, *wxTRANSPARENT_BRUSH,
                                                    CDoublePoint{25, 25}, 30, 0.6));
        design->Add(tolv::newObject<CGraphicLine>(*wxBLACK_PEN, 50, 15, 90, 15, 0.5));
        design->Add(tolv::newObject<CGraphicRectangle>(wxPen(*wxBLACK, 3), *wxTRANSPARENT_BRUSH,
                                                       10, 50, 30, 20));
        const tolv::P<CGraphicArrow> arrow =
            tolv::newObject<CGraphicArrow>(*wxBLACK_PEN, *wxBLACK_BRUSH, 50, 60, 90, 60);
        design->Add(arrow);
        CPrintout printout(wxS("test"));
        printout.m_cutMarks = true;
        printout.AddSheet(sheet);
        // Only the booklet and its marks are rasterised.
        const wxRect crop(static_cast<int>(Px(10, dpi)), static_cast<int>(Px(20, dpi)),
                          static_cast<int>(Px(120, dpi)), static_cast<int>(Px(100, dpi)));
        TemporaryFolder folder("printout");
        const std::vector<wxImage> pages = Render(printout, folder.path(), {}, dpi, crop);
        ASSERT_EQ(pages.size(), 1u);
        const wxImage& page = pages[0];
        ASSERT_EQ(page.GetWidth(), crop.width);
        // Pixels of the crop from millimetres on the paper.
        const auto x = [&](double mm) { return static_cast<int>(Px(mm, dpi)) - crop.x; };
        const auto y = [&](double mm) { return static_cast<int>(Px(mm, dpi)) - crop.y; };
        const double perScreenPixel = dpi / 96.0;

        EXPECT_NEAR(InkAcrossColumn(page, x(left + 25), y(top + 5), y(top + 15), 0), Px(0.6, dpi),
                    1)
            << "ring";
        EXPECT_NEAR(InkAcrossColumn(page, x(left + 70), y(top + 12), y(top + 18), 0),
                    Px(0.5, dpi), 1)
            << "line";
        EXPECT_NEAR(InkAcrossColumn(page, x(left + 25), y(top + 47), y(top + 53), 0),
                    3 * perScreenPixel, 1)
            << "frame";
        // The cut mark at the top-left corner runs right along the paper's y = 30 mm.
        EXPECT_NEAR(InkAcrossColumn(page, x(left + 2.5), y(top - 2), y(top + 2), 128),
                    Px(0.2, dpi), 1)
            << "cut mark";

        // The arrow head is as large in millimetres as the editor shows it at 100 %.
        const HeadSize head =
            ArrowHead(page, x(left + 80), x(left + 95), y(top + 55), y(top + 65));
        const double screen = 96 / 25.4;
        // As the editor shows it at 100 %, 96 pixels per inch.
        const wxImage onScreen =
            testing::PaintOnWhite(*arrow, screen, int(100 * screen), int(70 * screen));
        const HeadSize shown = ArrowHead(onScreen, int(80 * screen), int(95 * screen),
                                         int(55 * screen), int(65 * screen));
        ASSERT_GT(shown.length, 5);
        const double mm = Px(1, dpi);
        EXPECT_NEAR(head.length / mm, shown.length / screen, 0.1 * shown.length / screen);
        EXPECT_NEAR(head.width / mm, shown.width / screen, 0.1 * shown.width / screen);
    }
}

// Sample designs as a designer makes them, drawn on screen (100 %, 96 dots per inch) and on
// paper (the printout at 150 dots per inch), compared with reference pictures in
// tests/fixtures/golden/ so that a change of the look shows as a picture diff. A small
// anti-aliasing difference passes; a moved, missing or resized line, glyph or picture does not.
// VELLUMOR_UPDATE_GOLDEN=1 draws the references again (look at them before committing).

void DiscLabel(CGraphicDocument& design) {
    design.Add(tolv::newObject<CGraphicImage>(Photo(60, 40), 30, 70, 57, 30));
    const struct {
        const char* words;
        double diameter, rotation;
        wxColour colour;
    } rings[] = {{"NIGHT ENGINES * LIVE AT THE OLD MILL", 104, -60, wxColour(20, 20, 90)},
                 {"disc one", 52, 150, wxColour(170, 0, 0)}};
    for (const auto& ring : rings) {
        tolv::P<CGraphicTextCircle> circle = CGraphicTextCircle::NewInstance();
        circle->SetSize({ring.diameter, ring.diameter});
        circle->SetCenter({58.5, 58.5});
        circle->SetRotation(ring.rotation);
        circle->SetRichTextBuffer(
            *StyledBuffer({{wxString::FromUTF8(ring.words), Run(ring.colour, true)}}, 12));
        design.Add(circle);
    }
}

void BookletPage(CGraphicDocument& design) {
    design.Add(tolv::newObject<CGraphicArrow>(*wxBLACK_PEN, *wxBLACK_BRUSH, 20, 20, 80, 50));
    tolv::P<CGraphicDimension> dimension = CGraphicDimension::NewInstance();
    dimension->SetPoints(10, 70, 110, 70);
    design.Add(dimension);
    design.Add(TextAt(StyledBuffer({{wxS("120 mm"), Run(*wxBLACK)}}, 10), 60, 76, 30, 6));
}

struct CSampleDesign {
    const char* name;
    Placement placement;
    std::function<void(CGraphicDocument&)> build;
};

const CSampleDesign sampleDesigns[] = {
    {"sample_jewel_front", {ItemJewelCaseFront, false, 10, 10, 120, 120, 0}, JewelFront},
    {"sample_disc_label", {ItemDisc, false, 10, 10, 117, 117, 0}, DiscLabel},
    {"sample_jewel_back", {ItemJewelCaseBack, false, 10, 10, 151, 118, 0}, JewelBack},
    {"sample_booklet_page", {ItemBooklet, false, 10, 10, 120, 90, 0}, BookletPage},
};

wxImage OnScreen(CGraphicDocument& design, const Placement& placement) {
    const double scale = 96 / 25.4;
    return testing::PaintOnWhite(design, scale, static_cast<int>(placement.width * scale) + 1,
                                 static_cast<int>(placement.height * scale) + 1);
}

wxImage OnPaper(const tolv::P<CPrintoutSheet>& sheet, const Placement& placement) {
    CPrintout printout(wxS("golden"));
    printout.AddSheet(sheet);
    const wxRect crop(static_cast<int>(Px(placement.left)), static_cast<int>(Px(placement.top)),
                      static_cast<int>(Px(placement.width)), static_cast<int>(Px(placement.height)));
    TemporaryFolder folder("golden");
    const std::vector<wxImage> pages = Render(printout, folder.path(), {}, Dpi, crop);
    return pages.empty() ? wxImage() : pages[0];
}

void ExpectLikeGolden(const wxImage& drawn, const std::string& name) {
    const wxString path =
        wxString::FromUTF8(VELLUMOR_FIXTURES_DIR) + wxS("/golden/") + wxString::FromUTF8(name) +
        wxS(".png");
    ASSERT_TRUE(drawn.IsOk()) << name;
    if (std::getenv("VELLUMOR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(drawn.SaveFile(path, wxBITMAP_TYPE_PNG));
        return;
    }
    wxImage golden;
    ASSERT_TRUE(golden.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
    ASSERT_EQ(golden.GetSize(), drawn.GetSize()) << name;
    int ink = 0;
    for (int y = 0; y < golden.GetHeight(); ++y) {
        for (int x = 0; x < golden.GetWidth(); ++x) ink += IsWhite(golden, x, y) ? 0 : 1;
    }
    const int pixels = drawn.GetWidth() * drawn.GetHeight();
    // The reference shows the design, not a blank.
    EXPECT_GT(ink, pixels / 400) << name;
    const testing::CPictureDifference difference = testing::ComparePictures(golden, drawn);
    EXPECT_LE(difference.large, pixels / 2000) << name;
    EXPECT_LE(difference.slight, pixels / 100) << name;
}

// Two photographs as a package keeps them, JPEG bytes, on a jewel case front.
struct CKeptPhotos {
    std::vector<std::uint8_t> large = testing::Encoded(Photo(900, 600).ConvertToImage(),
                                                       wxBITMAP_TYPE_JPEG);
    std::vector<std::uint8_t> small = testing::Encoded(Photo(240, 160).ConvertToImage(),
                                                       wxBITMAP_TYPE_JPEG);
};

TEST(PrintoutPdfGuiTest, PicturesKeptAsBytesPrintLikeTheDecodedPictures) {
    // The same design twice: once holding the pictures decoded whole (as opening a project did),
    // once their bytes (as it does now). On paper they give the same pixels, also after a screen
    // has kept smaller pictures; the sheet decodes each picture once, whole, and keeps neither it
    // nor its rendering.
    const CKeptPhotos photos;
    const Placement placement{ItemJewelCaseFront, false, 10, 10, 120, 120, 0};
    struct Picture {
        const std::vector<std::uint8_t>* bytes;
        double left, top, width, height, rotation;
    };
    const Picture pictures[] = {{&photos.large, 10, 30, 100, 66, 0},
                                {&photos.small, 30, 5, 40, 60, 90}};
    tolv::P<CItem> decodedItem;
    tolv::P<CItem> keptItem;
    const tolv::P<CPrintoutSheet> decodedSheet = OneItemSheet(placement, &decodedItem, true);
    const tolv::P<CPrintoutSheet> keptSheet = OneItemSheet(placement, &keptItem, true);
    std::vector<tolv::P<CGraphicImage>> kept;
    for (const Picture& p : pictures) {
        const wxImage whole = DecodePicture(p.bytes->data(), p.bytes->size(), 0);
        ASSERT_TRUE(whole.IsOk());
        const auto decoded =
            tolv::newObject<CGraphicImage>(wxBitmap(whole), p.left, p.top, p.width, p.height);
        const auto fromBytes = CGraphicImage::NewInstance();
        ASSERT_TRUE(fromBytes->SetEncoded(std::make_shared<const std::vector<std::uint8_t>>(
            *p.bytes)));
        fromBytes->SetSize({p.width, p.height});
        fromBytes->SetCenter({p.left + p.width / 2, p.top + p.height / 2});
        decoded->SetRotation(p.rotation);
        fromBytes->SetRotation(p.rotation);
        decodedItem->GetGraphicDocument()->Add(decoded);
        keptItem->GetGraphicDocument()->Add(fromBytes);
        kept.push_back(fromBytes);
    }
    const wxImage expected = OnPaper(decodedSheet, placement);

    OnScreen(*keptItem->GetGraphicDocument(), placement);
    const wxSize keptLarge = kept[0]->GetKeptSize();
    EXPECT_LT(keptLarge.GetWidth(), 900) << "the screen keeps a smaller picture";
    EXPECT_GT(keptLarge.GetWidth(), 0);
    const std::size_t renderings = kept[0]->GetRenderCacheCount();

    const std::uint64_t before = DecodedPictureCount();
    const wxImage printed = OnPaper(keptSheet, placement);
    EXPECT_EQ(DecodedPictureCount() - before, 2u) << "each picture decoded once for the sheet";
    EXPECT_EQ(kept[0]->GetKeptSize(), keptLarge);
    EXPECT_EQ(kept[0]->GetRenderCacheCount(), renderings) << "no rendering kept for paper";

    ASSERT_TRUE(expected.IsOk());
    ASSERT_EQ(printed.GetSize(), expected.GetSize());
    EXPECT_GT(InkBox(expected).right, 0) << "the photographs are printed";
    const testing::CPictureDifference difference = testing::ComparePictures(expected, printed);
    EXPECT_EQ(difference.large, 0);
    EXPECT_EQ(difference.slight, 0);
}

class SampleDesignGoldenTest : public ::testing::TestWithParam<CSampleDesign> {};

TEST_P(SampleDesignGoldenTest, LooksLikeItsReferencesOnScreenAndOnPaper) {
    const CSampleDesign& sample = GetParam();
    tolv::P<CItem> item;
    const tolv::P<CPrintoutSheet> sheet = OneItemSheet(sample.placement, &item, true);
    sample.build(*item->GetGraphicDocument());
    ExpectLikeGolden(OnScreen(*item->GetGraphicDocument(), sample.placement),
                     std::string(sample.name) + "_screen");
    ExpectLikeGolden(OnPaper(sheet, sample.placement), std::string(sample.name) + "_paper");
}

// Through the toolkit's printer, as a user's printer gets them: its print operation's context
// draws the items' bitmaps in its own way, so the paper has references of its own. Only the
// item's place of the page is compared.
TEST_P(SampleDesignGoldenTest, LooksLikeItsReferenceThroughThePrinter) {
    const CSampleDesign& sample = GetParam();
    tolv::P<CItem> item;
    const tolv::P<CPrintoutSheet> sheet = OneItemSheet(sample.placement, &item, true);
    sample.build(*item->GetGraphicDocument());
    TemporaryFolder folder("golden");
    const std::string pdf = folder.path() + "/printed.pdf";
    CPrintToPdfJob job(pdf);
    CPrintoutPrinter::NewInstance()->Print(sheet, false, job);
    const std::vector<wxImage> pages = Rasterise(pdf, folder.path(), 1);
    ASSERT_EQ(pages.size(), 1u);
    const Placement& p = sample.placement;
    const wxRect crop(static_cast<int>(Px(p.left)), static_cast<int>(Px(p.top)),
                      static_cast<int>(Px(p.width)), static_cast<int>(Px(p.height)));
    ASSERT_TRUE(wxRect(pages[0].GetSize()).Contains(crop));
    ExpectLikeGolden(pages[0].GetSubImage(crop), std::string(sample.name) + "_printer");
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleDesignGoldenTest, ::testing::ValuesIn(sampleDesigns),
                         [](const ::testing::TestParamInfo<CSampleDesign>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace jek
