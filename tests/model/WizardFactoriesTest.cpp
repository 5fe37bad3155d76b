// The small factories of the print preview's graphics and the typed cast to the swap button.
#include <gtest/gtest.h>
#include <wx/brush.h>
#include <wx/pen.h>

#include "model/GraphicArrow.h"
#include "model/GraphicButtonDocument.h"
#include "model/GraphicHotspot.h"
#include "model/TypedFind.h"

namespace jek {
namespace {

TEST(WizardFactoriesTest, HotSpotsWithTheDefaultGeometryAndOverARectangle) {
    const tolv::P<CGraphicHotspot> plain = CGraphicHotspot::NewInstance();
    ASSERT_TRUE(plain);
    // The expected geometry is taken from a directly constructed object, so a change of the
    // default size or centre needs no change here.
    const tolv::P<CGraphicHotspot> constructed = tolv::newObject<CGraphicHotspot>();
    EXPECT_EQ(plain->GetFlags(), 0x92);
    EXPECT_EQ(plain->GetSize().width, constructed->GetSize().width);
    EXPECT_EQ(plain->GetSize().height, constructed->GetSize().height);
    EXPECT_EQ(plain->GetCenter().x, constructed->GetCenter().x);
    EXPECT_EQ(plain->GetCenter().y, constructed->GetCenter().y);

    // The centre is the corner plus half the size: for {10, 20, 30, 40} it is 10 + 15 = 25 and 20
    // + 20 = 40. The second row starts at a negative x, so its centre lies on x = 0.
    struct Case {
        CDoubleRect rect;
        CDoublePoint centre;
    };
    for (const Case& c : {Case{{10, 20, 30, 40}, {25, 40}}, Case{{-5, 0, 10, 2}, {0, 1}}}) {
        // The spot stays alive through the loop body, so the address of another new hot spot
        // cannot be a reuse of its memory.
        const tolv::P<CGraphicHotspot> spot = CGraphicHotspot::NewInstance(c.rect);
        ASSERT_TRUE(spot);
        EXPECT_DOUBLE_EQ(spot->GetSize().width, c.rect.width);
        EXPECT_DOUBLE_EQ(spot->GetSize().height, c.rect.height);
        EXPECT_DOUBLE_EQ(spot->GetCenter().x, c.centre.x);
        EXPECT_DOUBLE_EQ(spot->GetCenter().y, c.centre.y);
        EXPECT_EQ(spot->GetFlags(), 0x92);
        // Each call makes an object of its own.
        EXPECT_NE(spot.get(), CGraphicHotspot::NewInstance(c.rect).get());
    }
}

// The factory takes no documents, so both ends, the document itself and the label have to start
// empty.
TEST(WizardFactoriesTest, ASwapButtonStartsWithoutDocuments) {
    const tolv::P<CGraphicButtonSwap> swap = CGraphicButtonSwap::NewInstance();
    ASSERT_TRUE(swap);
    EXPECT_FALSE(swap->GetFirstDocument());
    EXPECT_FALSE(swap->GetSecondDocument());
    EXPECT_FALSE(swap->GetDocument());
    EXPECT_TRUE(swap->GetLabel().empty());
}

TEST(WizardFactoriesTest, AnArrowRunsFromTheFirstPointToTheSecond) {
    const wxPen pen(wxColour(10, 20, 30), 3);
    const wxBrush brush(wxColour(200, 100, 50));
    // The second point lies above the first in value of x and below it in y. The ends have to come
    // back in the order given, not sorted into a rectangle, or the arrow would point the wrong
    // way.
    const tolv::P<CGraphicArrow> arrow = CGraphicArrow::NewInstance({1.5, 2}, {30, -4}, pen, brush);
    ASSERT_TRUE(arrow);
    EXPECT_DOUBLE_EQ(arrow->GetPoints().x1, 1.5);
    EXPECT_DOUBLE_EQ(arrow->GetPoints().y1, 2);
    EXPECT_DOUBLE_EQ(arrow->GetPoints().x2, 30);
    EXPECT_DOUBLE_EQ(arrow->GetPoints().y2, -4);
    EXPECT_EQ(arrow->GetPen().GetColour(), wxColour(10, 20, 30));
    EXPECT_EQ(arrow->GetPen().GetWidth(), 3);
    EXPECT_EQ(arrow->GetBrush().GetColour(), wxColour(200, 100, 50));
}

TEST(WizardFactoriesTest, TheCastToASwapButton) {
    const tolv::P<CGraphicButtonSwap> swap = CGraphicButtonSwap::NewInstance();
    EXPECT_EQ(objectCast<CGraphicButtonSwap>(swap.get()), swap.get());
    EXPECT_EQ(queryObject<CGraphicButtonSwap>(swap.get(), true), swap.get());
    // Null passes through the cast as null; the error is kept for an object that exists but is of
    // another class.
    EXPECT_EQ(objectCast<CGraphicButtonSwap>(nullptr), nullptr);
    // A hot spot serves as the object of another class: the query answers null, while the cast
    // throws.
    const tolv::P<CGraphicHotspot> spot = CGraphicHotspot::NewInstance();
    EXPECT_EQ(queryObject<CGraphicButtonSwap>(spot.get(), true), nullptr);
    EXPECT_THROW(objectCast<CGraphicButtonSwap>(spot.get()), tolv::CCastError);
}

}  // namespace
}  // namespace jek
