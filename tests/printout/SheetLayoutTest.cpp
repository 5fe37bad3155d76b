// The sheet layout the printout and the print page's preview share: which slots it places,
// where the printed area and the design lie on the paper, the item's shape and its cut marks.
#include <gtest/gtest.h>

#include "printout/SheetLayout.h"
#include "tests/printout/PrintoutFixtures.h"

namespace jek {
namespace {

using testing::MakeFormat;
using testing::MakeItem;
using testing::Placement;

void ExpectRect(const CDoubleRect& actual, const CDoubleRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

CDoubleRect OnSheet(const CDoubleRect& rect, const ttm::CMatrix& matrix) {
    const CDoublePoint corner = ttm::CMatrix::TransformPoint(matrix, {rect.x, rect.y});
    return {corner.x, corner.y, rect.width, rect.height};
}

TEST(SheetLayoutTest, FilledSlotsLieOnTheirPlacesWithTheDesignStartingInsideTheOwnOverlap) {
    struct Case {
        const char* name;
        double placeOverlap;
        // The overlap of the format the design was made for.
        double ownOverlap;
    };
    const Case cases[] = {
        {"no overlap", 0, 0},
        {"the same overlap", 3, 3},
        {"designed for a smaller overlap", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tolv::P<CDocumentFormat> format =
            MakeFormat({{{ItemBooklet, false, 10, 20, 100, 80, c.placeOverlap},
                         {ItemBooklet, false, 10, 120, 100, 80, c.placeOverlap}}});
        const tolv::P<CSheetFormat> sheetFormat = format->GetSheet(0);
        const tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
        sheet->SetDocumentFormat(format);
        sheet->SetSheetFormat(sheetFormat);
        // Only the second place is filled, with an item of its own format.
        const tolv::P<CSheetItemFormat> own = CSheetItemFormat::NewInstance(ItemBooklet);
        own->m_width = 100;
        own->m_height = 80;
        own->m_backgroundOverlap = c.ownOverlap;
        sheet->GetItem(1)->SetContent(MakeItem(own));

        const std::vector<CSheetLayoutItem> layout = LayOutSheet(*sheet, false);
        ASSERT_EQ(layout.size(), 1u);
        const CSheetLayoutItem& placed = layout[0];
        EXPECT_EQ(placed.slot, 1);
        const double o = c.placeOverlap;
        const double od = c.ownOverlap;
        // The printed area follows the place and its overlap.
        ExpectRect(placed.area, {10 - o, 120 - o, 100 + 2 * o, 80 + 2 * o});
        // The design's origin lies the own overlap in from the area's corner.
        const CDoublePoint origin = ttm::CMatrix::TransformPoint(placed.DesignToSheet(), {0, 0});
        EXPECT_NEAR(origin.x, 10 - o + od, 1e-9);
        EXPECT_NEAR(origin.y, 120 - o + od, 1e-9);
        // The shape is the own item grown by its overlap, around the design's origin.
        ExpectRect(OnSheet(placed.mask->GetBoundingBox(), placed.DesignToSheet()),
                   {10 - o, 120 - o, 100 + 2 * od, 80 + 2 * od});
        EXPECT_FALSE(placed.cutMarks) << "not asked for";
    }
}

TEST(SheetLayoutTest, CutMarksStandAtTheItemsCornersOnlyWhenAsked) {
    for (const double overlap : {0.0, 3.0}) {
        SCOPED_TRACE(overlap);
        const tolv::P<CDocumentFormat> format =
            MakeFormat({{{ItemBooklet, false, 30, 40, 100, 80, overlap}}});
        const tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
        sheet->SetDocumentFormat(format);
        sheet->SetSheetFormat(format->GetSheet(0));
        sheet->GetItem(0)->SetContent(MakeItem(format->GetSheet(0)->GetItem(0)));
        EXPECT_FALSE(LayOutSheet(*sheet, false).at(0).cutMarks);
        const CSheetLayoutItem placed = LayOutSheet(*sheet, true).at(0);
        ASSERT_TRUE(placed.cutMarks);
        // The marks run along the item's edges, out from its corners, whatever the overlap.
        const CDoubleRect marks = OnSheet(placed.cutMarks->GetBoundingBox(), placed.AreaToSheet());
        EXPECT_LE(marks.x, 30 + 1e-9);
        EXPECT_LE(marks.y, 40 + 1e-9);
        EXPECT_GE(marks.x + marks.width, 130 - 1e-9);
        EXPECT_GE(marks.y + marks.height, 120 - 1e-9);
        EXPECT_GT(marks.x, 30 - 6);
        EXPECT_LT(marks.x + marks.width, 130 + 6);
    }
}

TEST(SheetLayoutTest, OnlyDiscFormatsAreDiscSheets) {
    const tolv::P<CDocumentFormat> format = MakeFormat({{{ItemDisc, false, 0, 0, 120, 120}}});
    const tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
    sheet->SetDocumentFormat(format);
    sheet->SetSheetFormat(format->GetSheet(0));
    EXPECT_FALSE(IsDiscSheet(*sheet));
    format->m_mediaType = MediaDisc;
    EXPECT_TRUE(IsDiscSheet(*sheet));
    EXPECT_FALSE(IsDiscSheet(*CPrintoutSheet::NewInstance())) << "no format";
}

}  // namespace
}  // namespace jek
