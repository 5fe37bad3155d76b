// What a print keeps once its job has ended: the sheet's bitmaps at the printer's resolution run
// to hundreds of megabytes while the job draws, and none of that may stay with the program.
// Three prints of a jewel-case sheet with photographs, through the toolkit's printer into a PDF
// file, in a child process of its own (MeasuredChild.h) so that the suite's other work does not
// count; the child prints its figures.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "formats/FormatsManager.h"
#include "model/GraphicImage.h"
#include "model/GraphicText.h"
#include "printout/PrintoutPrinter.h"
#include "tests/PeakMemory.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"
#include "tests/model/MeasuredChild.h"
#include "tests/model/PaintedImage.h"
#include "tests/printout/PdfPrintJob.h"

namespace jek {
namespace {

constexpr const char* FolderVariable = "VELLUMOR_PRINT_MEMORY_FOLDER";
// What the program may keep after printing, over the size it had before: 10 MB.
constexpr long KeptLimitKiB = 10'000'000 / 1024;

// A white title of 28 points over the rectangle (millimetres in the design).
tolv::P<CGraphicText> Title(const wxString& text, double left, double top, double width,
                            double height) {
    wxRichTextBuffer buffer;
    testing::SetPlainText(buffer, text, 28, *wxWHITE);
    const tolv::P<CGraphicText> title = CGraphicText::NewInstance();
    title->SetSize({width, height});
    title->SetCenter({left + width / 2, top + height / 2});
    title->SetRichTextBuffer(buffer);
    return title;
}

// The photograph's file in the folder; the parent makes it, so that the child's memory holds
// nothing of its making.
std::string PhotoFile(const std::string& folder) {
    return folder + "/photo.jpg";
}

// The standard A4 jewel-case sheet, front and back each the photograph (kept as JPEG bytes, as an
// opened project keeps them) under a title.
tolv::P<CPrintoutSheet> JewelCaseSheet(const std::string& folder) {
    const tolv::P<CFormatsManager> formats = CFormatsManager::Create();
    EXPECT_TRUE(
        formats->Load(wxString::FromUTF8(VELLUMOR_SOURCE_DIR "/resources/data/formats.xml"), true));
    tolv::P<CDocumentFormat> format;
    for (std::int32_t f = 0; f < formats->GetFormatCount(); ++f) {
        if (formats->GetFormat(f)->m_id == wxS("standard.a4.jewel-case"))
            format = formats->GetFormat(f);
    }
    if (!format) return {};
    const tolv::P<CSheetFormat> sheetFormat = format->GetSheet(0);
    std::ifstream file(PhotoFile(folder), std::ios::binary);
    const auto photo = std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
    sheet->SetDocumentFormat(format);
    sheet->SetSheetFormat(sheetFormat);
    for (std::int32_t i = 0; i < sheet->GetItemCount(); ++i) {
        const tolv::P<CSheetItemFormat> placement = sheetFormat->GetItem(i);
        const tolv::P<CItem> item = CItem::NewInstance();
        item->SetFormat(placement);
        const tolv::P<CGraphicImage> picture = CGraphicImage::NewInstance();
        EXPECT_TRUE(picture->SetEncoded(photo));
        picture->SetSize({placement->m_width, placement->m_height});
        picture->SetCenter({placement->m_width / 2, placement->m_height / 2});
        item->GetGraphicDocument()->Add(picture);
        item->GetGraphicDocument()->Add(
            Title(wxS("Night Engines"), 10, 10, placement->m_width - 20, 20));
        sheet->GetItem(i)->SetContent(item);
    }
    return sheet;
}

TEST(PrintMemoryChild, ThreePrints) {
    const char* folder = std::getenv(FolderVariable);
    if (!folder) GTEST_SKIP() << "run by the parent's test only";
    const tolv::P<CPrintoutSheet> sheet = JewelCaseSheet(folder);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->GetItemCount(), 2);
    // The program has shown the designs before it prints them: their fonts are loaded and their
    // photographs decoded for screens.
    for (std::int32_t i = 0; i < sheet->GetItemCount(); ++i) {
        const tolv::P<CItemBase> item = sheet->GetItem(i)->GetContent();
        ASSERT_TRUE(item);
        EXPECT_TRUE(testing::PaintOnWhite(*item->GetGraphicDocument(), 4, 640, 520).IsOk());
    }
    const std::string pdf = std::string(folder) + "/printed.pdf";
    // At the quality the print data holds until a dialog changes it, as the program prints.
    testing::CPrintToPdfJob job(pdf, 0, wxPrintData().GetQuality());
    const long before = testsupport::ResidentKiB();
    std::printf("resident before printing: %.1f MB\n", before * 1024 / 1e6);
    for (int print = 1; print <= 3; ++print) {
        std::filesystem::remove(pdf);
        testsupport::ResetPeak();
        CPrintoutPrinter::NewInstance()->Print(sheet, true, job);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_GT(std::filesystem::file_size(pdf), 100'000u) << "the photographs are printed";
        const long after = testsupport::ResidentKiB();
        std::printf("after print %d: %.1f MB (%+.1f MB; %.1f MB at the peak)\n", print,
                    after * 1024 / 1e6, (after - before) * 1024 / 1e6,
                    testsupport::PeakKiB() * 1024 / 1e6);
        EXPECT_LE(after - before, KeptLimitKiB) << "after print " << print;
    }
}

TEST(PrintMemoryGuiTest, ThreeJewelCasePrintsGiveTheirMemoryBack) {
    testsupport::TemporaryFolder folder("print-memory");
    const std::vector<std::uint8_t> photo =
        testing::Encoded(testing::RingsPhoto(3000, 2000), wxBITMAP_TYPE_JPEG);
    std::ofstream(PhotoFile(folder.path()), std::ios::binary)
        .write(reinterpret_cast<const char*>(photo.data()),
               static_cast<std::streamsize>(photo.size()));
    testing::RunInChild("PrintMemoryChild.ThreePrints", FolderVariable, folder.path());
}

}  // namespace
}  // namespace jek
