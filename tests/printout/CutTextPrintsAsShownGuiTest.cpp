// A title longer than its text box holds ends with the last line that fits, on paper as in the
// editor: printed through the program's printer into a PDF file and rasterised, and drawn as the
// editor's canvas draws it, nothing of the lines beyond the cut shows in the box or around it,
// lying or turned onto a spine.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/geometry.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/GraphicRectangle.h"
#include "printout/PrintoutPrinter.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/PaintedImage.h"
#include "tests/printout/PdfPrintJob.h"
#include "tests/printout/PdfRaster.h"
#include "tests/printout/PrintoutFixtures.h"
#include "tests/printout/SampleCovers.h"

namespace jek {
namespace {

using testing::CPrintToPdfJob;
using testing::MakeFormat;
using testing::Placement;
using testing::StyledBuffer;
using testing::TextAt;
using testsupport::TemporaryFolder;

constexpr int Dpi = 150;
constexpr std::uint64_t Memory = 8ull * 1024 * 1024 * 1024;
const wxColour Ground(250, 230, 150);
const wxString Title = wxS("Pregap Secrets (Remastered and Expanded Anniversary Edition)");

// Where the design's item lies on the paper, in millimetres.
const Placement Cover{ItemJewelCaseFront, false, 10, 10, 120, 120};

// A text box in design millimetres: its centre, its size lying, and its turn in degrees.
struct SCutBox {
    const char* name;
    double cx, cy, width, height, rotation;
};

// Boxes that hold the title's first line and a part of its second: lying, and turned a quarter
// as the spine texts of a jewel case's back are.
const SCutBox Boxes[] = {
    {"lying", 60, 15, 80, 5, 0},
    {"spine", 15, 72, 80, 5, 90},
};

// Any pixel that is not the ground's: ink or its anti-aliased edge.
bool IsNotGround(int red, int green, int blue) {
    return std::abs(red - Ground.Red()) + std::abs(green - Ground.Green()) +
               std::abs(blue - Ground.Blue()) >
           60;
}

// A picture of the design: millimetres of the design to its pixels.
struct SPicture {
    const char* name;
    wxImage image;
    double pixelsPerMm;
    wxPoint2DDouble origin;  // where the design's corner lies in it, in millimetres
};

// A part of the box (millimetres from the corner of the box as it lies) where the turned box
// shows it in the picture, grown by margin millimetres on every side.
wxRect Where(const SPicture& picture, const SCutBox& box, const wxRect2DDouble& part,
             double margin) {
    const double turn = box.rotation * M_PI / 180;
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const wxPoint2DDouble corner :
         {part.GetLeftTop(), part.GetRightTop(), part.GetLeftBottom(), part.GetRightBottom()}) {
        const double u = corner.m_x - box.width / 2;
        const double v = corner.m_y - box.height / 2;
        const double x = box.cx + u * std::cos(turn) - v * std::sin(turn);
        const double y = box.cy + u * std::sin(turn) + v * std::cos(turn);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    const auto px = [&](double mm, double origin) {
        return static_cast<int>(std::lround((origin + mm) * picture.pixelsPerMm));
    };
    return wxRect(
        wxPoint(px(left - margin, picture.origin.m_x), px(top - margin, picture.origin.m_y)),
        wxPoint(px(right + margin, picture.origin.m_x), px(bottom + margin, picture.origin.m_y)));
}

// The pixels within around, outside kept, that are not the ground's.
int StrayPixels(const wxImage& image, const wxRect& around, const wxRect& kept) {
    int stray = 0;
    for (int y = around.GetTop(); y <= around.GetBottom(); ++y) {
        for (int x = around.GetLeft(); x <= around.GetRight(); ++x) {
            if (!kept.Contains(x, y) &&
                IsNotGround(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)))
                ++stray;
        }
    }
    return stray;
}

// The height of the text's first line as laid out, in millimetres.
double FirstLineHeight(const CGraphicText& text) {
    const wxRichTextBuffer* buffer = text.GetRichTextBuffer();
    const auto* paragraph =
        wxDynamicCast(buffer->GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    if (!paragraph || paragraph->GetLines().empty()) return 0;
    wxBitmap bitmap(1, 1);
    const wxMemoryDC dc(bitmap);
    return paragraph->GetLines()[0]->GetSize().y * 25.4 / TextLayoutPpi(dc).y;
}

TEST(CutTextPrintsAsShownGuiTest, OnlyTheLinesThatFitShowOnPaperAsInTheEditor) {
    const tolv::P<CDocumentFormat> format = MakeFormat({{Cover}});
    const tolv::P<CItem> item = CItem::NewInstance();
    item->SetFormat(format->GetSheet(0)->GetItem(0));
    CGraphicDocument& design = *item->GetGraphicDocument();
    design.Add(tolv::newObject<CGraphicRectangle>(wxPen(Ground, 1, wxPENSTYLE_TRANSPARENT),
                                                  wxBrush(Ground), 0.0, 0.0, Cover.width,
                                                  Cover.height));
    std::vector<tolv::P<CGraphicText>> texts;
    for (const SCutBox& box : Boxes) {
        texts.push_back(TextAt(StyledBuffer({{Title, testing::Run(*wxBLACK, true)}}, 9), box.cx,
                               box.cy, box.width, box.height, box.rotation));
        design.Add(texts.back());
    }
    // The design as the editor's canvas draws it, a millimetre four pixels.
    constexpr double EditorScale = 4;
    const SPicture editor{"editor",
                          testing::PaintOnWhite(design, EditorScale, int(Cover.width * EditorScale),
                                                int(Cover.height * EditorScale)),
                          EditorScale,
                          {0, 0}};

    const tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
    sheet->SetDocumentFormat(format);
    sheet->SetSheetFormat(format->GetSheet(0));
    sheet->GetItem(0)->SetContent(item);
    TemporaryFolder folder;
    const std::string pdf = folder.path("cut.pdf");
    CPrintToPdfJob job(pdf, Memory);
    CPrintoutPrinter::NewInstance()->Print(sheet, false, job);
    const SPicture paper{"paper",
                         testing::RasteriseFirstPage(pdf, folder.path(), Dpi),
                         Dpi / 25.4,
                         {Cover.left, Cover.top}};
    ASSERT_TRUE(paper.image.IsOk());

    for (std::size_t i = 0; i < texts.size(); ++i) {
        const SCutBox& box = Boxes[i];
        SCOPED_TRACE(box.name);
        // The box holds the title's first line and a part of its second.
        ASSERT_TRUE(texts[i]->IsOverflowing());
        const double line = FirstLineHeight(*texts[i]);
        ASSERT_GT(line, 0);
        ASSERT_LT(line, box.height - 0.5);
        for (const SPicture& picture : {editor, paper}) {
            SCOPED_TRACE(picture.name);
            const wxRect firstLine = Where(picture, box, {0, 0, box.width, line}, 0);
            EXPECT_FALSE(testing::PixelBoxOf(picture.image, firstLine, IsNotGround).IsEmpty());
            // Below it, in the box and around it, past the line's anti-aliased edges: the ground.
            EXPECT_EQ(
                StrayPixels(picture.image, Where(picture, box, {0, 0, box.width, box.height}, 6),
                            Where(picture, box, {0, 0, box.width, line}, 0.3)),
                0);
        }
    }
}

}  // namespace
}  // namespace jek
