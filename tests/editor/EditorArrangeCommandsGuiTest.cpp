// The editing view's group commands: rotate about the group's centre, flip, send to the back and
// the six arrange types, each one step that undo and redo take back and forth.
#include <gtest/gtest.h>

#include "model/Enumerations.h"
#include "tests/editor/CommandFixture.h"

namespace jek {
namespace {

// Initialised before main runs, so the display is prepared before the first test starts. The
// constant exists for the sake of the call.
const bool displayPrepared = testing::PrepareDisplay(testing::Input::Direct);

using testing::CCommandEditor;
using testing::CommandTest;

// The members are public because the lambdas of the recordings, which are not members, reach them
// through Of.
class EditorArrangeCommandsGuiTest : public CommandTest {
public:
    tolv::P<CGraphicElement> a;
    tolv::P<CGraphicElement> b;
    // Takes the two centres; both boxes are 10 x 10. They are selected in the order a, b, which
    // the stacking cases depend on.
    void Pair(double ax, double ay, double bx, double by) {
        a = Put(Box(ax, ay, 10, 10));
        b = Put(Box(bx, by, 10, 10));
        Select({a, b});
    }
};

void ExpectCentre(const CGraphicElement& element, double x, double y) {
    EXPECT_NEAR(element.GetCenter().x, x, 1e-9);
    EXPECT_NEAR(element.GetCenter().y, y, 1e-9);
}

void ExpectSize(const CGraphicElement& element, double w, double h) {
    EXPECT_NEAR(element.GetRotatedSize().width, w, 1e-9);
    EXPECT_NEAR(element.GetRotatedSize().height, h, 1e-9);
}

using Self = EditorArrangeCommandsGuiTest;

// The cast is unchecked, so it holds only for recordings run from a test of this fixture.
Self& Of(CommandTest& t) {
    return static_cast<Self&>(t);
}

TEST_F(EditorArrangeCommandsGuiTest, EachGroupCommandIsOneStepThatUndoAndRedoTakeBackAndForth) {
    const Recording cases[] = {
        {"rotate right a pair", [](CommandTest& t) { Of(t).Pair(10, 10, 30, 10); },
         [](CCommandEditor& e) { e.Rotate(90); }, "Rotate", {5, 2, 5},
         [](CommandTest& t) {
             // The group's centre is (20, 10). The first box lies 10 to its left, and a quarter
             // turn to the right takes it 10 above, to (20, 0); the second goes from the right to
             // below.
             ExpectCentre(*Of(t).a, 20, 0);
             ExpectCentre(*Of(t).b, 20, 20);
             EXPECT_NEAR(Of(t).a->GetRotation(), 90, 1e-9);
             EXPECT_NEAR(Of(t).b->GetRotation(), 90, 1e-9);
         }},
        {"flip vertical swaps", [](CommandTest& t) { Of(t).Pair(10, 10, 10, 30); },
         [](CCommandEditor& e) { e.Mirror(0); }, "Flip vertical", {5, 2},
         [](CommandTest& t) {
             // The flip runs about the group's middle at y = 20, so 10 becomes 30 and 30 becomes
             // 10. Each box is also mirrored in itself, which the flag records.
             ExpectCentre(*Of(t).a, 10, 30);
             ExpectCentre(*Of(t).b, 10, 10);
             EXPECT_TRUE(Of(t).a->GetFlag(FlagMirrorX));
             EXPECT_FALSE(Of(t).a->GetFlag(FlagMirrorY));
         }},
        {"flip horizontal", [](CommandTest& t) { Of(t).Pair(10, 10, 40, 10); },
         [](CCommandEditor& e) { e.Mirror(1); }, "Flip horizontal", {5, 2},
         [](CommandTest& t) {
             // The middle lies at x = 25, so 10 becomes 40.
             ExpectCentre(*Of(t).a, 40, 10);
             EXPECT_TRUE(Of(t).b->GetFlag(FlagMirrorY));
         }},
        {"to back: the last selected ends lowest",
         [](CommandTest& t) {
             // Put before the pair, so it starts at the bottom and both boxes have to pass it.
             t.Put(CommandTest::Box(60, 60, 5, 5));
             Of(t).Pair(10, 10, 30, 30);
         },
         [](CCommandEditor& e) { e.ChangeZOrderSelection(false); }, "Selection to back", {5, 2, 4},
         [](CommandTest& t) {
             // The outcome is that of sending the boxes to index 0 one by one in selection order:
             // a goes first, then b slips in beneath it.
             EXPECT_EQ(t.page->IndexOf(Of(t).b.get()), 0);
             EXPECT_EQ(t.page->IndexOf(Of(t).a.get()), 1);
         }},
        {"to front", [](CommandTest& t) {
             Of(t).Pair(10, 10, 30, 30);
             // Put after the pair, so it starts on top; the command has to lift b above it, to
             // index 2 of three.
             t.Put(CommandTest::Box(60, 60, 5, 5));
         },
         [](CCommandEditor& e) { e.ChangeZOrderSelection(true); }, "Selection to front", {5, 2, 4},
         [](CommandTest& t) { EXPECT_EQ(t.page->IndexOf(Of(t).b.get()), 2); }},
    };
    for (const Recording& c : cases) RunRecording(c);
}

TEST_F(EditorArrangeCommandsGuiTest, TheSixArrangeTypesIntoATarget) {
    struct Case {
        int type;
        // The expected centre and size. A vertical type touches only y and height, a horizontal
        // one only x and width: ArrangeFitToVertical takes y from 5 to 20 and the height from 10
        // to 40. Fitting does not keep proportions, as 20 x 10 becomes 40 x 40.
        double cx, cy, w, h;
    };
    // A 20 x 10 element centred at (10, 5) into (0, 0, 40, 40).
    const Case cases[] = {
        {ArrangeCenter, 20, 20, 20, 10},
        {ArrangeCenterVertical, 10, 20, 20, 10},
        {ArrangeCenterHorizontal, 20, 5, 20, 10},
        {ArrangeFitTo, 20, 20, 40, 40},
        {ArrangeFitToVertical, 10, 20, 20, 40},
        {ArrangeFitToHorizontal, 20, 5, 40, 10},
    };
    for (const Case& c : cases) {
        // Kept in a variable because the recording takes a bare pointer to its characters, which
        // must stay valid until the run is over.
        const std::string what = testing::Utf8Of(ArrangeTypeToStr(c.type));
        const Recording recording{what.c_str(),
                            [](CommandTest& t) {
                                Of(t).a = t.Put(CommandTest::Box(10, 5, 20, 10));
                                t.Select({Of(t).a});
                            },
                            [&c](CCommandEditor& e) { e.Arrange(c.type, 0, 0, 40, 40); }, "Arrange",
                            {5, 2, 4},
                            [&c](CommandTest& t) {
                                ExpectCentre(*Of(t).a, c.cx, c.cy);
                                ExpectSize(*Of(t).a, c.w, c.h);
                            }};
        RunRecording(recording);
    }
}

TEST_F(EditorArrangeCommandsGuiTest, FittingAGroupWithoutHeightScalesOnlyItsWidth) {
    // Two lines of no height side by side.
    a = Put(Box(10, 10, 10, 0));
    b = Put(Box(30, 10, 10, 0));
    Select({a, b});
    editor->Arrange(ArrangeFitTo, 0, 0, 60, 40);
    // The bounds (5, 10, 30, 0) scale by 2 across; the height stays.
    ExpectCentre(*a, 10, 10);
    // The centre lay 25 from the left edge of the bounds, and 25 * 2 = 50 from the target's edge
    // at 0.
    ExpectCentre(*b, 50, 10);
    ExpectSize(*a, 20, 0);
    // Scaling the height would divide 40 by 0; a result that is not finite would show that the
    // zero was not left out.
    EXPECT_TRUE(std::isfinite(b->GetSize().height));
}

TEST_F(EditorArrangeCommandsGuiTest, FlippingTwiceRestoresAndNothingSelectedRecordsNothing) {
    Pair(10, 10, 10, 30);
    const std::string before = Xml();
    editor->Mirror(0);
    editor->Mirror(0);
    EXPECT_EQ(Xml(), before);
    editor->ClearSelection(true);
    editor->Rotate(90);
    editor->Mirror(1);
    editor->ChangeZOrderSelection(true);
    editor->Arrange(ArrangeFitTo, 0, 0, 10, 10);
    // The two steps are the flips. The four commands given without a selection add none.
    EXPECT_EQ(editor->GetHistory()->GetCount(), 2);
}

}  // namespace
}  // namespace jek
