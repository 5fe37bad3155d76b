/*
 * Checks how a control answers hit tests and keeps its plain data. The first test places a 4 by 4
 * box and then swaps the context's matrix, probing one control under scaling, mirroring and a
 * matrix without an inverse. The second reads the defaults before setting index, label and hint.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/GraphicControl.h"

namespace jek {
namespace {

TEST(GraphicControlTest, HitTestsInWindowPixelsThroughTheViewMatrix) {
    const tolv::P<CGraphicControl> control = tolv::newObject<CGraphicControl>();
    control->SetCenter({10, 10});
    control->SetSize({4, 4});
    CDrawContext context;
    context.matrix = ttm::CMatrix::Scale(2, 2);
    struct Case {
        int x;
        int y;
        bool hit;
    };
    // Document (8, 8) to (12, 12), right and bottom edges excluded.
    const Case cases[] = {{16, 16, true},  {24, 16, false}, {23, 23, true},
                          {16, 24, false}, {15, 20, false}, {20, 20, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(control->HitTest(c.x, c.y, context), c.hit) << c.x << "," << c.y;
    }

    // The scale applies first and the shift second: document x = 8 gives 100 - 16 = 84, and pixel
    // (80, 70) leads back to (10, 10).
    context.matrix =
        ttm::CMatrix::Multiply(ttm::CMatrix::TranslationXY(100, 50), ttm::CMatrix::Scale(-2, 2));
    // Mirrored: document x 8..12 lies at window x 84..76.
    EXPECT_TRUE(control->HitTest(80, 70, context));
    EXPECT_FALSE(control->HitTest(120, 70, context));

    // A zero x scale cannot be undone, so no document point exists for the pixel and the call
    // throws instead of answering false.
    context.matrix = ttm::CMatrix::Scale(0, 2);
    EXPECT_THROW(control->HitTest(16, 16, context), ttm::CNotInvertable);
}

TEST(GraphicControlTest, IndexLabelAndHint) {
    const tolv::P<CGraphicControl> control = tolv::newObject<CGraphicControl>();
    EXPECT_EQ(control->GetIndex(), 0);
    EXPECT_TRUE(control->GetLabelText().empty());
    EXPECT_TRUE(control->GetHint().empty());
    EXPECT_EQ(control->GetFlags(), GraphicFoundByMouse);

    control->SetIndex(7);
    control->SetLabelText(wxS("Front"));
    control->SetHint(wxS("Click to print"));
    CGraphicBase& base = *control;
    EXPECT_EQ(control->GetIndex(), 7);
    EXPECT_EQ(control->GetLabelText(), wxS("Front"));
    EXPECT_EQ(base.GetHint(), wxS("Click to print"));
}

}  // namespace
}  // namespace jek
