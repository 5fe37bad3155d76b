// The print page's preview against the printed file: every sheet of every standard format, each
// place holding a light blue cover, is shown in the page's preview and printed into a PDF file
// through the toolkit's printer; the covers measured on the painted preview and on the
// rasterised page lie where the sheet layout puts them, within a fifth of a millimetre of each
// other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/FormatsManager.h"
#include "printout/SheetLayout.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/wizard/PrintFixture.h"
#include "tests/printout/PdfPrintJob.h"
#include "tests/printout/PdfRaster.h"

namespace jek::testing {
namespace {

using testsupport::TemporaryFolder;

// The printer's resolution at the low quality the PDF job asks for, and the raster's.
constexpr int PrintDpi = 300;
constexpr std::uint64_t Memory = 8ull * 1024 * 1024 * 1024;
constexpr double Tolerance = 0.2;
// Below this magnification a pixel of the preview is too coarse to tell a fifth of a millimetre.
constexpr double MinPreviewPixelsPerMm = 9;

const wxColour CoverBlue(120, 170, 255);
// At least half covered by the light blue design.
bool IsCoverBlue(int red, int, int blue) {
    return blue - red >= (CoverBlue.Blue() - CoverBlue.Red()) / 2;
}

// Millimetres from the paper's top-left corner.
struct CEdges {
    double left, top, right, bottom;
};

void ExpectEdgesNear(const CEdges& a, const CEdges& b, const char* what) {
    EXPECT_NEAR(a.left, b.left, Tolerance) << what;
    EXPECT_NEAR(a.top, b.top, Tolerance) << what;
    EXPECT_NEAR(a.right, b.right, Tolerance) << what;
    EXPECT_NEAR(a.bottom, b.bottom, Tolerance) << what;
}

tolv::P<CFormatsManager> StandardFormats() {
    const tolv::P<CFormatsManager> formats = CFormatsManager::Create();
    EXPECT_TRUE(
        formats->Load(wxString::FromUTF8(VELLUMOR_SOURCE_DIR "/resources/data/formats.xml"), true));
    return formats;
}

// The sheet of the format with a light blue cover in every place.
tolv::P<CPrintoutSheet> CoveredSheet(const tolv::P<CDocumentFormat>& format, std::int32_t index) {
    const tolv::P<CSheetFormat> sheetFormat = format->GetSheet(index);
    tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
    sheet->SetDocumentFormat(format);
    sheet->SetSheetFormat(sheetFormat);
    for (std::int32_t i = 0; i < sheet->GetItemCount(); ++i)
        sheet->GetItem(i)->SetContent(MakeItem(sheetFormat->GetItem(i), false, CoverBlue));
    return sheet;
}

// The area grown by 6 mm on every side (the covers of a sheet lie further apart), kept on the
// paper so that nothing around the sheet is measured.
CDoubleRect Around(const CDoubleRect& area, double paperWidth, double paperHeight) {
    const double left = std::max(0.0, area.x - 6);
    const double top = std::max(0.0, area.y - 6);
    const double right = std::min(paperWidth, area.x + area.width + 6);
    const double bottom = std::min(paperHeight, area.y + area.height + 6);
    return {left, top, right - left, bottom - top};
}

// Which of the standard formats a suite looks at: every other one, from the first or from the
// second. Each half is a suite of its own, which CTest runs beside the other: all of them in one
// suite came near the test script's limit per test on a machine busy with a build beside the
// tests (each sheet is painted large, printed and rasterised).
enum class Formats { Even, Odd };

class PreviewMatchesPrint : public PrintFixture {
protected:
    void ExpectCoversWhereTheyPrint(Formats which);
};

void PreviewMatchesPrint::ExpectCoversWhereTheyPrint(Formats which) {
    // A window large enough that a preview pixel is a tenth of a millimetre.
    frame->SetSize(3200, 3300);
    Settle();
    const tolv::P<CFormatsManager> formats = StandardFormats();
    ASSERT_GT(formats->GetFormatCount(), 1);
    for (std::int32_t f = which == Formats::Even ? 0 : 1; f < formats->GetFormatCount(); f += 2) {
        const tolv::P<CDocumentFormat> format = formats->GetFormat(f);
        for (std::int32_t s = 0; s < format->GetSheetCount(); ++s) {
            SCOPED_TRACE(std::string(format->m_id.utf8_str()) + ", sheet " + std::to_string(s + 1));
            const tolv::P<CSheetFormat> sheetFormat = format->GetSheet(s);
            const tolv::P<CPrintoutSheet> sheet = CoveredSheet(format, s);
            const bool landscape = sheetFormat->m_orientation != OrientationPortrait;
            const double paperWidth = landscape ? sheetFormat->m_height : sheetFormat->m_width;
            const double paperHeight = landscape ? sheetFormat->m_width : sheetFormat->m_height;

            const tolv::P<CPrintoutDocument> shownPrintout = CPrintoutDocument::NewInstance();
            shownPrintout->AddSheet(sheet);
            ShowPrintout(shownPrintout);
            const wxImage shown = Picture();
            CPrintPreview& preview = *page->GetPreview();
            const ttm::CMatrix& view = preview.GetViewMatrix();
            ASSERT_GE(ttm::CMatrix::TransformPoint(view, {1, 0}).x -
                          ttm::CMatrix::TransformPoint(view, {0, 0}).x,
                      MinPreviewPixelsPerMm);

            TemporaryFolder folder("preview");
            const std::string pdf = folder.path() + "/printed.pdf";
            CPrintToPdfJob job(pdf, Memory);
            CPrintoutPrinter::NewInstance()->Print(sheet, false, job);
            const wxImage printed = RasteriseFirstPage(pdf, folder.path(), PrintDpi);
            ASSERT_TRUE(printed.IsOk());
            const double printPx = PrintDpi / 25.4;

            const std::vector<CSheetLayoutItem> layout = LayOutSheet(*sheet, false);
            ASSERT_EQ(layout.size(), std::size_t(sheetFormat->GetItemCount()));
            for (const CSheetLayoutItem& placed : layout) {
                SCOPED_TRACE("cover " + std::to_string(placed.slot + 1));
                const CDoubleRect& area = placed.area;
                const CDoubleRect around = Around(area, paperWidth, paperHeight);

                const CDoublePoint from = ttm::CMatrix::TransformPoint(view, {around.x, around.y});
                const CDoublePoint to = ttm::CMatrix::TransformPoint(
                    view, {around.x + around.width, around.y + around.height});
                const wxRect shownAround(wxPoint(int(std::ceil(from.x)), int(std::ceil(from.y))),
                                         wxPoint(int(to.x) - 1, int(to.y) - 1));
                const CPixelBox shownBox = PixelBoxOf(shown, shownAround, IsCoverBlue);
                ASSERT_FALSE(shownBox.IsEmpty()) << "the preview shows the cover";
                const CDoublePoint shownTopLeft =
                    preview.ViewToDocument({double(shownBox.left), double(shownBox.top)});
                const CDoublePoint shownBottomRight =
                    preview.ViewToDocument({double(shownBox.right), double(shownBox.bottom)});
                const CEdges onScreen{shownTopLeft.x, shownTopLeft.y, shownBottomRight.x,
                                      shownBottomRight.y};

                const wxRect printedAround(
                    wxPoint(int(std::ceil(around.x * printPx)), int(std::ceil(around.y * printPx))),
                    wxPoint(int((around.x + around.width) * printPx) - 1,
                            int((around.y + around.height) * printPx) - 1));
                const CPixelBox printedBox = PixelBoxOf(printed, printedAround, IsCoverBlue);
                ASSERT_FALSE(printedBox.IsEmpty()) << "the paper holds the cover";
                const CEdges onPaper{printedBox.left / printPx, printedBox.top / printPx,
                                     printedBox.right / printPx, printedBox.bottom / printPx};

                ExpectEdgesNear(onScreen, onPaper, "preview against paper");
                ExpectEdgesNear(onPaper,
                                {area.x, area.y, area.x + area.width, area.y + area.height},
                                "paper against the layout");
            }
        }
    }
}

using PreviewMatchesPrintGuiTest = PreviewMatchesPrint;
using PreviewMatchesPrintOddFormatsGuiTest = PreviewMatchesPrint;

TEST_F(PreviewMatchesPrintGuiTest,
       EveryOtherStandardFormatFromTheFirstShowsItsCoversWhereTheyPrint) {
    ExpectCoversWhereTheyPrint(Formats::Even);
}

TEST_F(PreviewMatchesPrintOddFormatsGuiTest,
       EveryOtherStandardFormatFromTheSecondShowsItsCoversWhereTheyPrint) {
    ExpectCoversWhereTheyPrint(Formats::Odd);
}

}  // namespace
}  // namespace jek::testing
