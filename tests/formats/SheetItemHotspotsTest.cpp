/*
 * Checks the hotspots that a sheet item adds to a control collection. Each test builds an item or
 * calls AddHotspot directly, fills an empty collection and compares the controls in the order they
 * were added. The shared helper compares edges, while the items store a width, a height and an
 * overlap, so the expected values are worked out from those.
 */
#include <gtest/gtest.h>

#include <vector>

#include "formats/SheetItemFormat.h"
#include "model/GraphicControls.h"
#include "model/GraphicHotspot.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

// Edges, not a size: the right and bottom values are compared with position plus extent.
struct Spot {
    const char* name;
    double left, top, right, bottom;
};

void ExpectSpots(CGraphicControls& controls, const std::vector<Spot>& expected) {
    // A wrong count leaves this helper at once, so the loop never asks for a control that is not
    // there. The calling test goes on after that.
    ASSERT_EQ(controls.GetCount(), static_cast<std::int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const tolv::P<CGraphicControl> control = controls.GetControl(static_cast<std::int32_t>(i));
        const CDoubleRect r = control->GetBoundingRect();
        const Spot& e = expected[i];
        // An area's name serves twice, as the control's own name and as its single tag.
        EXPECT_EQ(testing::Utf8(control->GetOwnName()), e.name) << i;
        EXPECT_TRUE(control->HasTag(wxString::FromUTF8(e.name))) << e.name;
        EXPECT_EQ(control->GetTags().size(), 1u) << e.name;
        EXPECT_EQ(control->GetFlags(), 0x92) << e.name;
        EXPECT_DOUBLE_EQ(r.x, e.left) << e.name;
        EXPECT_DOUBLE_EQ(r.y, e.top) << e.name;
        EXPECT_DOUBLE_EQ(r.x + r.width, e.right) << e.name;
        EXPECT_DOUBLE_EQ(r.y + r.height, e.bottom) << e.name;
    }
}

TEST(SheetItemHotspotsTest, FoldedItemHasBackgroundBackAndFrontWithTheOverlapBox) {
    const tolv::P<CSheetItemFormat> item = CSheetItemFormat::NewInstance(ItemBooklet);
    item->m_width = 240;
    item->m_height = 120;
    item->m_widthFold = 120;
    item->m_backgroundOverlap = 3;
    item->m_folded = true;
    const tolv::P<CGraphicControls> controls = CGraphicControls::NewInstance();
    EXPECT_TRUE(item->AddHotspots(*controls));
    // The overlap of 3 widens outer edges and never the fold: the back runs from -3 to 120, the
    // front from 120 to 240 + 3 = 243.
    ExpectSpots(*controls, {{"background", -3, -3, 243, 123},
                            {"back", -3, -3, 120, 123},
                            {"front", 120, -3, 243, 123}});
    EXPECT_EQ(testing::Utf8(controls->GetControl(1)->GetLabelText()), "Back");
    ASSERT_TRUE(controls->HasContentBox());
    // The box is the item plus the overlap on both sides: 240 + 2 * 3 = 246 and 120 + 2 * 3 = 126.
    const CDoubleRect box = controls->GetContentBox();
    EXPECT_EQ(box.x, -3);
    EXPECT_EQ(box.y, -3);
    EXPECT_EQ(box.width, 246);
    EXPECT_EQ(box.height, 126);
    // The count must be back at 0 once AddHotspots returns.
    EXPECT_EQ(controls->GetUpdateCount(), 0);
}

TEST(SheetItemHotspotsTest, KindsAddTheirAreasAfterTheBaseOnes) {
    const tolv::P<CSheetItemFormat> item = CSheetItemFormat::NewInstance(ItemDVDCase);
    const tolv::P<CGraphicControls> controls = CGraphicControls::NewInstance();
    item->AddHotspots(*controls);
    const double h = item->m_height;
    const double o = item->m_backgroundOverlap;
    // The spine is centred: (273 - 16) / 2 = 128.5, and the front starts at 128.5 + 16 = 144.5.
    ExpectSpots(*controls, {{"background", -o, -o, 273 + o, h + o},
                            {"back", 0, 0, 128.5, h},
                            {"spine", 128.5, 0, 144.5, h},
                            {"front", 144.5, 0, 273, h}});
}

TEST(SheetItemHotspotsTest, OneHotspotWithoutANameGetsNoTag) {
    const tolv::P<CGraphicControls> controls = CGraphicControls::NewInstance();
    // The four numbers are left, top, right and bottom, which the centre confirms: (1 + 11) / 2 =
    // 6 and (2 + 7) / 2 = 4.5.
    CSheetItemFormat::AddHotspot(*controls, wxS("Label"), 1, 2, 11, 7, wxString());
    CSheetItemFormat::AddHotspot(*controls, wxS("Other"), 0, 0, 4, 4, wxS("spine"));
    ASSERT_EQ(controls->GetCount(), 2);
    const tolv::P<CGraphicControl> unnamed = controls->GetControl(0);
    EXPECT_TRUE(unnamed->GetTags().empty());
    EXPECT_EQ(testing::Utf8(unnamed->GetLabelText()), "Label");
    EXPECT_EQ(unnamed->GetCenter().x, 6);
    EXPECT_EQ(unnamed->GetCenter().y, 4.5);
    EXPECT_TRUE(controls->GetControl(1)->HasTag(wxS("spine")));
}

}  // namespace
}  // namespace jek
