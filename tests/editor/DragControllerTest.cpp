/*
 * Exercises the move and resize drag controllers the way a mouse drag would: a controller is made
 * from the drag infos, a press position and a view matrix, then gets Begin, one or more Drag
 * calls, and either Cancel or Restore followed by CreateOperation. Checks read the geometry of the
 * dragged elements, the snap results, the hints and cursors, and what the recorded operation does
 * in a history. The fixture shares one document and one CDragInfos per test, and a key reader over
 * three file-level flags stands in for the keyboard. A key flag may change between two Drag calls,
 * and the next call must act on the new state.
 */
#include <gtest/gtest.h>
#include <wx/cursor.h>

#include <cmath>
#include <vector>

#include "editor/DragControllers.h"
#include "editor/DragMoveController.h"
#include "editor/DragResizeController.h"
#include "editor/ModifierKeys.h"
#include "editor/OperationHistory.h"
#include "editor/OperationMove.h"
#include "model/DragControllerFactory.h"
#include "model/GraphicDocument.h"
#include "model/GraphicHandle.h"
#include "model/GraphicHotspot.h"
#include "model/GraphicRectangle.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

// The keys the controllers see, instead of the keyboard's.
bool s_alt = false;
bool s_control = false;
bool s_shift = false;

// Reads the flags at the moment of the call, so a test can press or release a key in the middle of
// a drag without installing the reader again. Keys other than these three count as released.
bool TestKeys(wxKeyCode key) {
    switch (key) {
        case WXK_ALT:
            return s_alt;
        case WXK_CONTROL:
            return s_control;
        case WXK_SHIFT:
            return s_shift;
        default:
            return false;
    }
}

// Elements made by Dragged go into both the document and the infos and are moved by the
// controllers; elements made by Other go only into the document and serve as snap targets.
class DragTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flags outlive a single test, so keys left pressed by the previous one have to be
        // released here.
        s_alt = s_control = s_shift = false;
        m_previous = SetModifierKeyReader(&TestKeys);
        document = CGraphicDocument::NewInstance();
        infos = CDragInfos::NewInstance();
        infos->SetDocument(document);
    }
    // Puts the earlier reader back; otherwise later tests in the same process would keep seeing
    // these flags instead of their own keys.
    void TearDown() override { SetModifierKeyReader(m_previous); }

    tolv::P<CGraphicRectangle> Other(double x, double y, double width, double height) {
        const auto box =
            tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, x, y, width, height);
        document->Add(box);
        return box;
    }
    tolv::P<CGraphicRectangle> Dragged(double x, double y, double width, double height) {
        const auto box = Other(x, y, width, height);
        // Selected elements give no guides. Without the flag the box would offer its own edges and
        // centre as snap targets while it is being dragged.
        box->SetFlags(box->GetFlags() | GraphicSelected);
        infos->AddElement(box);
        return box;
    }
    // Each rectangle becomes a hotspot whose edges and centre can be snapped to. Call it before
    // the first snapping step, because the guides are built on first use.
    void Areas(std::initializer_list<CDoubleRect> rects) {
        const tolv::P<CGraphicControls> areas = CGraphicControls::NewInstance();
        for (const CDoubleRect& r : rects) {
            areas->Add(tolv::newObject<CGraphicHotspot>(r.x, r.y, r.width, r.height));
        }
        infos->SetArrangeControls(areas);
    }

    tolv::P<CGraphicDocument> document;
    tolv::P<CDragInfos> infos;

private:
    ModifierKeyReader m_previous = nullptr;
};

// EXPECT_DOUBLE_EQ tolerates only a few units in the last place, so callers use it for values that
// must come back exactly, and EXPECT_NEAR elsewhere.
void ExpectCentre(const CGraphicBase& graphic, double x, double y) {
    EXPECT_DOUBLE_EQ(graphic.GetCenter().x, x);
    EXPECT_DOUBLE_EQ(graphic.GetCenter().y, y);
}

void ExpectSize(const CGraphicBase& graphic, double width, double height) {
    EXPECT_DOUBLE_EQ(graphic.GetSize().width, width);
    EXPECT_DOUBLE_EQ(graphic.GetSize().height, height);
}

// Move.

TEST_F(DragTest, MoveRecordsOnlyMoreThanAHundredthOfAMillimetre) {
    const auto box = Dragged(10, 10, 20, 20);
    // 1024 pixels per millimetre: 10 pixels are 0.0098 mm, 11 pixels 0.0107 mm.
    const ttm::CMatrix fine = ttm::CMatrix::Scale(1024, 1024);
    for (int pixels : {0, 10, 11}) {
        // One controller per distance over the same infos: Restore puts the box back, so each pass
        // starts with its centre at (20, 20).
        const auto move = CDragMoveController::NewInstance(infos, 5000, 5000, fine);
        move->Begin();
        // Drag reports success even for a step of 0 pixels; whether the move is worth recording is
        // decided only in CreateOperation.
        EXPECT_TRUE(move->Drag(5000 + pixels, 5000, fine));
        move->Restore();
        ExpectCentre(*box, 20, 20);
        // Starts as null in each pass, so a non-null pointer afterwards can only come from
        // CreateOperation.
        tolv::P<COperation> operation;
        move->CreateOperation(operation);
        EXPECT_EQ(operation != nullptr, pixels == 11) << pixels;
    }
}

TEST_F(DragTest, MoveKeepsTheDistanceAndCancelRestoresExactly) {
    // These coordinates have no exact binary form, so a cancel that subtracted the offset again,
    // rather than putting back the stored position, could show up as a rounding difference.
    const auto a = Dragged(10.1, 10.3, 20, 20);
    const auto b = Dragged(40.7, 15.9, 5, 5);
    const double ax = a->GetCenter().x;
    const double ay = a->GetCenter().y;
    const double bx = b->GetCenter().x;
    const double by = b->GetCenter().y;
    const ttm::CMatrix view = ttm::CMatrix::Scale(3, 3);
    const auto move = CDragMoveController::NewInstance(infos, 30, 30, view);
    move->Begin();
    EXPECT_EQ(move->GetCursor(), wxCURSOR_HAND);
    EXPECT_TRUE(move->UsesDragImage());
    move->Drag(97, 13, view);
    EXPECT_NEAR(b->GetCenter().x - a->GetCenter().x, bx - ax, 1e-12);
    EXPECT_NEAR(b->GetCenter().y - a->GetCenter().y, by - ay, 1e-12);
    // The pointer went from 30 to 97, which is 67 pixels, and at 3 pixels per millimetre that is
    // 67 / 3 mm.
    EXPECT_NEAR(a->GetCenter().x - ax, 67 / 3.0, 1e-12);
    move->Cancel();
    ExpectCentre(*a, ax, ay);
    ExpectCentre(*b, bx, by);
}

TEST_F(DragTest, MoveKeepsThePressedDocumentPointUnderThePointerWhenTheViewChanges) {
    // Pressed at (30, 30) under a scale of 3: the document point (10, 10). The view then changes
    // and the pointer goes to where the document point (25, 18) now shows.
    struct Case {
        const char* name;
        ttm::CMatrix after;
    };
    const ttm::CMatrix pressed = ttm::CMatrix::Scale(3, 3);
    const Case cases[] = {
        {"unchanged", pressed},
        {"zoomed in", ttm::CMatrix::Scale(6, 6)},
        {"scrolled",
         ttm::CMatrix::Multiply(ttm::CMatrix::TranslationXY(-40, 25), ttm::CMatrix::Scale(3, 3))},
    };
    for (const Case& c : cases) {
        const auto box = Dragged(0, 0, 20, 20);
        const auto move = CDragMoveController::NewInstance(infos, 30, 30, pressed);
        move->Begin();
        // Going through the new view gives the pixel that shows (25, 18): (75, 54) in the
        // unchanged view and (150, 108) when zoomed in. Each case lands on whole pixels, so the
        // rounding below only removes floating-point noise.
        const CDoublePoint pointer = ttm::CMatrix::TransformPoint(c.after, {25, 18});
        move->Drag(std::int32_t(std::lround(pointer.x)), std::int32_t(std::lround(pointer.y)),
                   c.after);
        // The offset is the document point now under the pointer less the pressed one: 25 - 10 =
        // 15 and 18 - 10 = 8. Converting the press position with the new view instead would give
        // 20 for x in the zoomed case, as 30 / 6 is 5.
        EXPECT_NEAR(move->GetOffset().x, 15, 1e-9) << c.name;
        EXPECT_NEAR(move->GetOffset().y, 8, 1e-9) << c.name;
        EXPECT_NEAR(box->GetCenter().x, 25, 1e-9) << c.name;
        // The next case must drag only its own box, so it gets new infos. The boxes of earlier
        // cases stay in the document, which does no harm because no key is held and nothing snaps.
        infos = CDragInfos::NewInstance();
        infos->SetDocument(document);
    }
}

TEST_F(DragTest, MoveWithControlSnapsOnlyWhenSlowAndShiftAddsElementCentres) {
    Dragged(0, 0, 20, 20);          // centre (10, 10)
    Other(100, 100, 20, 20);        // centre (110, 110)
    Areas({{200, 200, 100, 100}});  // centre (250, 250)
    const ttm::CMatrix view;        // tolerance 4 mm
    // Pressed on the centre of the dragged box, so under the identity view the pointer position is
    // also where the group's centre goes.
    const auto move = CDragMoveController::NewInstance(infos, 10, 10, view);
    move->Begin();
    s_control = true;
    // Fast: follows the pointer exactly; the group's centre lands at (107, 108), 3 and 2 from
    // the other element's centre, its corners out of reach.
    move->Drag(107, 108, view);
    // Both distances are inside the 4 mm tolerance, so an empty list shows that the speed of the
    // step, not the distance, kept it from snapping.
    EXPECT_TRUE(move->GetResults().empty());
    EXPECT_DOUBLE_EQ(move->GetOffset().x, 97);
    // At rest, Shift pressed: a step without movement snaps to the element centre at once.
    s_shift = true;
    move->Drag(107, 108, view);
    // The centre moves from (10, 10) to (110, 110), an offset of 100 on both axes, although the
    // pointer itself asks for 97 and 98.
    EXPECT_DOUBLE_EQ(move->GetOffset().x, 100);
    EXPECT_DOUBLE_EQ(move->GetOffset().y, 100);
    // An assertion rather than an expectation, because the next two lines index the list. The x
    // result comes before the y result.
    ASSERT_EQ(move->GetResults().size(), 2u);
    EXPECT_EQ(move->GetResults()[0]->GetKind(), GuideElementCenterX);
    EXPECT_EQ(move->GetResults()[1]->GetKind(), GuideElementCenterY);
    // Without Shift only area centres count: nothing near.
    s_shift = false;
    move->Drag(107, 108, view);
    EXPECT_TRUE(move->GetResults().empty());
    // Back to exactly 97: each step works out its offset from the pointer, so an earlier snap
    // leaves no trace once it no longer applies.
    EXPECT_DOUBLE_EQ(move->GetOffset().x, 97);
}

TEST_F(DragTest, MoveWithControlAndAltSnapsToAreaCentresOnly) {
    Dragged(0, 0, 10, 10);
    // An element corner and an area centre both within reach of the dragged group.
    Other(52, 52, 30, 30);      // top-left corner (52, 52)
    Areas({{0, 0, 111, 111}});  // centre (55.5, 55.5)
    const ttm::CMatrix view;
    const auto move = CDragMoveController::NewInstance(infos, 0, 0, view);
    move->Begin();
    // Taken before any key is pressed, so that the next step to the same point has no movement and
    // counts as slow.
    move->Drag(50, 50, view);  // fast: (50, 50, 10, 10), centre (55, 55)
    s_control = true;
    s_alt = true;
    move->Drag(50, 50, view);
    // The centre at 55 is pulled 0.5 to the area centre at 55.5, which turns the offset of 50 into
    // 50.5.
    EXPECT_DOUBLE_EQ(move->GetOffset().x, 50.5);
    for (const auto& result : move->GetResults()) {
        EXPECT_TRUE(result->GetKind() == GuideAreaCenterX || result->GetKind() == GuideAreaCenterY);
    }
    EXPECT_EQ(move->GetResults().size(), 2u);
    // Alt alone snaps to the corners instead: the group's top-left (50, 50) to (52, 52).
    s_control = false;
    move->Drag(50, 50, view);
    // The area centre is still only 0.5 away and nearer than the corner at 2, so reaching 52 shows
    // that area centres are not compared with Alt alone.
    EXPECT_DOUBLE_EQ(move->GetOffset().x, 52);
    EXPECT_DOUBLE_EQ(move->GetOffset().y, 52);
}

TEST_F(DragTest, MoveRecordsOneUndoableMoveOfEveryElement) {
    const auto a = Dragged(0, 0, 10, 10);
    const auto b = Dragged(20, 0, 10, 10);
    const ttm::CMatrix view = ttm::CMatrix::Scale(2, 2);
    const auto move = CDragMoveController::NewInstance(infos, 0, 0, view);
    move->Begin();
    // 40 and 20 pixels at a scale of 2 make an offset of (20, 10), which takes the centres from
    // (5, 5) and (25, 5) to (25, 15) and (45, 15).
    move->Drag(40, 20, view);
    // The elements go back to their start before the operation is made, because adding it to the
    // history is what carries out the move.
    move->Restore();
    tolv::P<COperation> operation;
    move->CreateOperation(operation);
    ASSERT_TRUE(operation);
    EXPECT_EQ(testing::Utf8(operation->GetName()), "Move");
    EXPECT_EQ(operation->GetElementCount(), 2);
    const tolv::P<COperationHistory> history = COperationHistory::NewInstance();
    // Applies the move as well as storing it: the elements stand at their old places until this
    // call.
    history->Add(operation);
    ExpectCentre(*a, 25, 15);
    ExpectCentre(*b, 45, 15);
    history->Undo();
    ExpectCentre(*a, 5, 5);
}

// Shift matters only together with Control: on its own it leaves both offers in place. Alt alone
// leaves nothing to offer. The hint follows the keys held at each call, so one controller serves
// all rows, and it needs no dragged element.
TEST_F(DragTest, MoveHintNamesTheKeysStillToPress) {
    const auto move = CDragMoveController::NewInstance(infos, 0, 0, ttm::CMatrix());
    struct Case {
        bool alt, control, shift;
        const char* hint;
    };
    const Case cases[] = {
        {false, false, false,
         "img[KEY_ALT] Align to objects img[KEY_CONTROL] Align to page center"},
        {false, false, true, "img[KEY_ALT] Align to objects img[KEY_CONTROL] Align to page center"},
        {false, true, false, "img[KEY_SHIFT] Also align to object centers"},
        {true, true, false, "img[KEY_SHIFT] Also align to object centers"},
        {false, true, true, ""},
        {true, false, false, ""},
        {true, true, true, ""},
    };
    for (const Case& c : cases) {
        s_alt = c.alt;
        s_control = c.control;
        s_shift = c.shift;
        EXPECT_EQ(testing::Utf8(move->GetHint()), c.hint) << c.alt << c.control << c.shift;
    }
}

// Resize.

struct ResizeCase {
    const char* name;
    std::int32_t direction;
    bool control;
    // Where the pointer goes. The view is the identity, so pixels are also millimetres. A side
    // handle ignores the other coordinate, which is why some rows hold an unrelated 99 there.
    int x, y;
    CDoubleRect expected;  // the element's new bounding rectangle
};

// The box spans 10 to 50 across and 10 to 30 down. A corner takes the smaller of its two factors:
// at (70, 35) they are 60 / 40 = 1.5 and 25 / 20 = 1.25, giving 50 by 25. Ctrl measures the factor
// from the opposite edge all the same and then scales about the centre: a right handle at 60 gives
// 50 / 40 = 1.25, so 50 wide around x = 30, from 5 to 55.
TEST_F(DragTest, ResizeRectanglesByHandle) {
    const ResizeCase cases[] = {
        {"bottom-right keeps the aspect by the smaller factor",
         HandleBottomRight,
         false,
         70,
         35,
         {10, 10, 50, 25}},
        {"right with Ctrl keeps the centre", HandleRight, true, 60, 0, {5, 10, 50, 20}},
        {"top-left", HandleTopLeft, false, 0, 0, {0, 5, 50, 25}},
        {"top", HandleTop, false, 99, 4, {10, 4, 40, 26}},
        {"left", HandleLeft, false, 20, 99, {20, 10, 30, 20}},
        {"bottom-left", HandleBottomLeft, false, 30, 60, {30, 10, 20, 10}},
        {"bottom with Ctrl", HandleBottom, true, 0, 40, {10, 5, 40, 30}},
        {"top-right", HandleTopRight, false, 90, 0, {10, 0, 60, 30}},
    };
    for (const ResizeCase& c : cases) {
        const auto box =
            tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 10, 10, 40, 20);
        // Each row has its own infos; with the shared ones the boxes would pile up into a group
        // and the factors would apply to their union.
        const tolv::P<CDragInfos> drag = CDragInfos::NewInstance();
        drag->SetDocument(document);
        drag->AddElement(box);
        const auto resize =
            CDragResizeController::NewInstance(drag, 0, 0, ttm::CMatrix(), c.direction);
        resize->Begin();
        // Set only after Begin, since Ctrl takes effect in the Drag step.
        s_control = c.control;
        EXPECT_TRUE(resize->Drag(c.x, c.y, ttm::CMatrix()));
        const CDoubleRect r = box->GetBoundingRect();
        EXPECT_DOUBLE_EQ(r.x, c.expected.x) << c.name;
        EXPECT_DOUBLE_EQ(r.y, c.expected.y) << c.name;
        EXPECT_DOUBLE_EQ(r.width, c.expected.width) << c.name;
        EXPECT_DOUBLE_EQ(r.height, c.expected.height) << c.name;
    }
}

// Follows a drag whose last two steps are refused: the group has to stay more than 5 mm wide. The
// box keeps the size of the last accepted step, and that size, not the last pointer position, ends
// up in the operation.
TEST_F(DragTest, RefusedStepKeepsTheLastAcceptedOneAndReleaseRecordsIt) {
    const auto box = Dragged(10, 10, 40, 20);
    const ttm::CMatrix view;
    const auto resize = CDragResizeController::NewInstance(infos, 50, 20, view, HandleRight);
    EXPECT_FALSE(resize->UsesDragImage());
    resize->Begin();
    resize->Drag(60, 20, view);
    ExpectSize(*box, 50, 20);
    resize->Drag(14, 20, view);  // 4 mm wide: refused
    ExpectSize(*box, 50, 20);
    resize->Drag(15, 20, view);  // exactly 5 mm: refused too
    ExpectSize(*box, 50, 20);
    // Puts back the size from before the drag, but the controller still knows the accepted step,
    // which CreateOperation then records.
    resize->Restore();
    ExpectSize(*box, 40, 20);
    tolv::P<COperation> operation;
    resize->CreateOperation(operation);
    ASSERT_TRUE(operation);
    EXPECT_EQ(testing::Utf8(operation->GetName()), "Resize");
    const tolv::P<COperationHistory> history = COperationHistory::NewInstance();
    history->Add(operation);
    ExpectSize(*box, 50, 20);
    // The left edge stays at 10 while the width grows from 40 to 50, so the centre moves from 30
    // to 35.
    ExpectCentre(*box, 35, 20);
    history->Undo();
    ExpectSize(*box, 40, 20);
    ExpectCentre(*box, 30, 20);
}

TEST_F(DragTest, PressAndReleaseWithoutAcceptedStepRecordsNothing) {
    Dragged(10, 10, 40, 20);
    for (std::int32_t direction : {HandleRight, HandleTopLeft}) {
        const auto resize =
            CDragResizeController::NewInstance(infos, 50, 20, ttm::CMatrix(), direction);
        resize->Begin();
        resize->Restore();
        // Deliberately not null, to prove that CreateOperation clears the pointer when there is
        // nothing to record rather than leaving the old value in it.
        tolv::P<COperation> operation = COperationMove::NewInstance(document);
        resize->CreateOperation(operation);
        EXPECT_FALSE(operation) << direction;
    }
    const auto move = CDragMoveController::NewInstance(infos, 50, 20, ttm::CMatrix());
    move->Begin();
    move->Restore();
    tolv::P<COperation> operation;
    move->CreateOperation(operation);
    EXPECT_FALSE(operation);
}

// The whole group is scaled about its left edge, not each box about its own. The group spans 10 to
// 40, so a right edge at 70 gives a factor of 2: the second box starts 20 from the group's edge
// and ends up 40 from it, at x = 50, and both widths go from 10 to 20. The heights stay, because a
// right handle changes only the width.
TEST_F(DragTest, SideBySideElementsScaleWithTheirGaps) {
    const auto a = Dragged(10, 10, 10, 10);
    const auto b = Dragged(30, 10, 10, 10);
    const auto resize =
        CDragResizeController::NewInstance(infos, 40, 15, ttm::CMatrix(), HandleRight);
    resize->Begin();
    resize->Drag(70, 15, ttm::CMatrix());  // the group from 30 to 60 wide
    EXPECT_DOUBLE_EQ(a->GetBoundingRect().x, 10);
    ExpectSize(*a, 20, 10);
    EXPECT_DOUBLE_EQ(b->GetBoundingRect().x, 50);
    ExpectSize(*b, 20, 10);
}

TEST_F(DragTest, SizesStayExactAtEveryRotation) {
    // Unrotated, a quarter turn, and an oblique angle at which the box's own axes do not line up
    // with those of the group.
    for (double degrees : {0.0, 90.0, 30.0}) {
        const auto box =
            tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, 0, 0, 10, 50);
        box->SetRotation(degrees);
        const tolv::P<CDragInfos> drag = CDragInfos::NewInstance();
        drag->SetDocument(document);
        drag->AddElement(box);
        const CDoubleRect before = box->GetBoundingRect();
        // A real step, then back.
        const auto resize =
            CDragResizeController::NewInstance(drag, 0, 0, ttm::CMatrix(), HandleBottomRight);
        resize->Begin();
        // Aims at twice the bounding rectangle, measured from its top-left corner, so that both
        // factors are about 2 and Restore has a real change to take back.
        resize->Drag(static_cast<int>(before.x + before.width * 2),
                     static_cast<int>(before.y + before.height * 2), ttm::CMatrix());
        resize->Restore();
        ExpectSize(*box, 10, 50);
        ExpectCentre(*box, 5, 25);
        // A step at scale (1, 1) changes nothing.
        const auto still =
            CDragResizeController::NewInstance(drag, 0, 0, ttm::CMatrix(), HandleCenter);
        still->Begin();
        // The centre handle moves no edge, so the scale stays (1, 1) wherever the pointer goes.
        still->Drag(3, 3, ttm::CMatrix());
        ExpectSize(*box, 10, 50);
    }
}

TEST_F(DragTest, QuarterTurnScalesAlongTheAxesTheUserSees) {
    const auto box = Other(0, 0, 10, 50);
    box->SetRotation(90);
    // Added after the rotation is set, so the group's rectangle is that of the turned box.
    infos->AddElement(box);
    // Turned, it spans 50 wide and 10 high; widening the group to 100 doubles its own height.
    const CDoubleRect r = box->GetBoundingRect();
    const auto resize =
        CDragResizeController::NewInstance(infos, 0, 0, ttm::CMatrix(), HandleRight);
    resize->Begin();
    // The turned box runs from x = -20 to 30, so the pointer goes to 80 and the group becomes 100
    // wide, a factor of 2. The box's own height lies along the horizontal and takes that factor;
    // its own width lies along the vertical and stays 10.
    resize->Drag(static_cast<int>(r.x + 100), 0, ttm::CMatrix());
    EXPECT_NEAR(box->GetSize().width, 10, 1e-9);
    EXPECT_NEAR(box->GetSize().height, 100, 1e-9);
}

// A group height of 0 would be the divisor of the vertical factor. No handle may turn that into an
// infinite or undefined size or centre, and the line must stay exactly flat at y = 10.
TEST_F(DragTest, GroupWithoutHeightStaysFinite) {
    const auto line = Dragged(10, 10, 40, 0);
    // 0 to 8 covers the eight edge and corner handles and the centre.
    for (std::int32_t direction = 0; direction <= 8; ++direction) {
        const auto resize =
            CDragResizeController::NewInstance(infos, 0, 0, ttm::CMatrix(), direction);
        resize->Begin();
        resize->Drag(70, 35, ttm::CMatrix());
        EXPECT_TRUE(std::isfinite(line->GetCenter().x) && std::isfinite(line->GetCenter().y))
            << direction;
        EXPECT_TRUE(std::isfinite(line->GetSize().width) && std::isfinite(line->GetSize().height))
            << direction;
        EXPECT_EQ(line->GetSize().height, 0) << direction;
        EXPECT_EQ(line->GetCenter().y, 10) << direction;
        // Puts the line back to 40 wide, so that each direction starts from the same shape.
        resize->Cancel();
    }
    // The corner takes the width's factor: 60 / 40.
    const auto corner =
        CDragResizeController::NewInstance(infos, 0, 0, ttm::CMatrix(), HandleBottomRight);
    corner->Begin();
    corner->Drag(70, 35, ttm::CMatrix());
    // The width goes to 60 with the left edge fixed at 10, which puts the centre at 40.
    ExpectSize(*line, 60, 0);
    ExpectCentre(*line, 40, 10);
}

TEST_F(DragTest, LeastSizeAppliesToTheDimensionsTheHandleChanges) {
    const auto text = Dragged(10, 10, 40, 4);
    // A side handle widens a group only 4 mm high.
    auto resize = CDragResizeController::NewInstance(infos, 0, 0, ttm::CMatrix(), HandleRight);
    resize->Begin();
    resize->Drag(70, 0, ttm::CMatrix());
    ExpectSize(*text, 60, 4);
    resize->Cancel();
    // A corner tests both: growing is accepted, shrinking below 5 mm high refused.
    resize = CDragResizeController::NewInstance(infos, 0, 0, ttm::CMatrix(), HandleBottomRight);
    resize->Begin();
    resize->Drag(70, 35, ttm::CMatrix());
    // The factors are 60 / 40 = 1.5 and 25 / 4 = 6.25. The smaller one gives 60 by 6, and the new
    // height is above the limit.
    ExpectSize(*text, 60, 6);
    // Both factors are 0.5 against the original 40 by 4, which would leave it 20 by 2.
    resize->Drag(30, 12, ttm::CMatrix());
    ExpectSize(*text, 60, 6);
    // The bottom handle cannot bring it to 5 mm or less either.
    resize = CDragResizeController::NewInstance(infos, 0, 0, ttm::CMatrix(), HandleBottom);
    resize->Begin();
    // The corner drag above was neither cancelled nor restored, so the text is still 60 by 6. The
    // pointer at 14 is 4 mm below its top edge at 10, under the limit.
    resize->Drag(0, 14, ttm::CMatrix());
    ExpectSize(*text, 60, 6);
}

TEST_F(DragTest, ResizeWithAltOnTheTopHandleComparesOnlyHorizontalGuides) {
    Dragged(10, 10, 40, 20);
    Other(3, 3, 100, 100);  // corner (3, 3): x and y guides
    const auto resize =
        CDragResizeController::NewInstance(infos, 30, 10, ttm::CMatrix(), HandleTop);
    resize->Begin();
    s_alt = true;
    // The pointer is 1 from the x guide and 2 from the y guide, both within the 4 mm tolerance,
    // yet a top handle can only use the y one. Unlike a move, the resize snaps in this first step
    // although the pointer jumps 26 mm sideways.
    resize->Drag(4, 5, ttm::CMatrix());
    ASSERT_EQ(resize->GetResults().size(), 1u);
    EXPECT_EQ(resize->GetResults()[0]->GetKind(), GuideElementY);
    EXPECT_DOUBLE_EQ(infos->GetElements()[0]->GetBoundingRect().y, 3);
    s_alt = false;
    resize->Drag(4, 5, ttm::CMatrix());
    EXPECT_TRUE(resize->GetResults().empty());
    // The same pointer without Alt: the top edge sits at the pointer's y again instead of on the
    // guide at 3.
    EXPECT_DOUBLE_EQ(infos->GetElements()[0]->GetBoundingRect().y, 5);
}

TEST_F(DragTest, ResizeCursorsAndHints) {
    // Indexed by handle direction. Opposite handles share a cursor, and the last entry belongs to
    // the centre.
    const int cursors[] = {wxCURSOR_SIZENWSE, wxCURSOR_SIZENS,   wxCURSOR_SIZENESW,
                           wxCURSOR_SIZEWE,   wxCURSOR_SIZEWE,   wxCURSOR_SIZENESW,
                           wxCURSOR_SIZENS,   wxCURSOR_SIZENWSE, wxCURSOR_HAND};
    // Goes one step beyond the valid range at both ends: such a direction is kept and returned as
    // given, but has no cursor and yields -1.
    for (std::int32_t direction = -1; direction <= 9; ++direction) {
        const auto resize =
            CDragResizeController::NewInstance(infos, 0, 0, ttm::CMatrix(), direction);
        const int expected = direction >= 0 && direction <= 8 ? cursors[direction] : -1;
        EXPECT_EQ(resize->GetCursor(), expected) << direction;
        EXPECT_EQ(resize->GetDirection(), direction);
    }
    const auto resize = CDragResizeController::NewInstance(infos, 0, 0, ttm::CMatrix(), 4);
    struct Case {
        bool alt, control;
        const char* hint;
    };
    // Each key removes its own phrase and leaves the other untouched. The phrases end in a space,
    // which stays even when nothing follows.
    const Case cases[] = {
        {false, false, "img[KEY_ALT] Align to objects img[KEY_CONTROL] Pin down at center "},
        {true, false, "img[KEY_CONTROL] Pin down at center "},
        {false, true, "img[KEY_ALT] Align to objects "},
        {true, true, ""},
    };
    for (const Case& c : cases) {
        s_alt = c.alt;
        s_control = c.control;
        EXPECT_EQ(testing::Utf8(resize->GetHint()), c.hint);
    }
}

// With null infos every call has to be harmless, and Drag still reports success.
TEST_F(DragTest, ControllersWithoutDragInfosDragNothing) {
    const tolv::P<CDragController> controllers[] = {
        CDragMoveController::NewInstance(nullptr, 0, 0, ttm::CMatrix()),
        CDragResizeController::NewInstance(nullptr, 0, 0, ttm::CMatrix(), HandleRight)};
    for (const auto& controller : controllers) {
        controller->Begin();
        EXPECT_TRUE(controller->Drag(40, 30, ttm::CMatrix()));
        controller->Restore();
        tolv::P<COperation> operation;
        controller->CreateOperation(operation);
        // Either outcome is accepted: no operation at all, or one that holds no elements.
        EXPECT_TRUE(!operation || operation->GetElementCount() == 0);
    }
}

TEST_F(DragTest, HandlesMakeTheInstalledControllers) {
    InstallDragControllerFactory();
    const tolv::P<CGraphicHandle> handle = CGraphicHandle::NewInstance();
    // 8 is the centre handle and must give a move. 5 is an ordinary edge or corner handle, and 9,
    // which is out of range, still gives a resize controller.
    for (std::int32_t direction : {8, 5, 9}) {
        handle->SetDirection(direction);
        const tolv::P<CDragController> controller =
            CreateDragController(*handle, infos, 3, 4, ttm::CMatrix());
        ASSERT_TRUE(controller);
        // Compares addresses: the controller has to work on the caller's infos, not on a copy.
        EXPECT_EQ(controller->GetDragInfos().get(), infos.get());
        // Only the move draws with a drag image, so this tells the two kinds of controller apart.
        EXPECT_EQ(controller->UsesDragImage(), direction == 8) << direction;
        if (direction != 8) {
            const auto* resize = dynamic_cast<const CDragResizeController*>(controller.get());
            ASSERT_TRUE(resize);
            EXPECT_EQ(resize->GetDirection(), direction);
        }
    }
    // The factory is shared by the whole process, so it is taken out again before other tests run.
    SetDragControllerFactory(nullptr);
}

}  // namespace
}  // namespace jek
