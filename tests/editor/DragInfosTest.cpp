/*
 * Checks how CDragInfos turns the elements of a document and the arrange areas into guides, and
 * how it snaps a rectangle or a point to them. The tests build small documents from boxes, then
 * either read the guide list or ask for a snap with a kind mask and a tolerance and compare the
 * offset and the matched guides. Guides are built on first use and kept, so the document, flags
 * and areas have to be in place before the first count, lookup or snap.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "editor/DragInfos.h"
#include "foundation/core/Exception.h"
#include "model/GraphicDocument.h"
#include "model/GraphicHotspot.h"
#include "model/GraphicRectangle.h"

namespace jek {
namespace {

// A negative width or height makes the box run left of x or above y. The snap table uses this to
// keep a box's second corner away from the dragged rectangle.
tolv::P<CGraphicRectangle> Box(double x, double y, double width, double height) {
    return tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxWHITE_BRUSH, x, y, width, height);
}

// A drag over a document holding the given boxes, nothing dragged.
tolv::P<CDragInfos> Over(const std::vector<tolv::P<CGraphicRectangle>>& boxes) {
    const tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    for (const auto& box : boxes) document->Add(box);
    const tolv::P<CDragInfos> infos = CDragInfos::NewInstance();
    infos->SetDocument(document);
    return infos;
}

TEST(DragInfosTest, UnionRectangleOfTheAddedElements) {
    const tolv::P<CDragInfos> infos = CDragInfos::NewInstance();
    // Without elements the union is empty, and asking for it early must not freeze it: the
    // elements added next still count.
    EXPECT_EQ(infos->GetUnionRect().width, 0);
    infos->AddElement(Box(10, 10, 5, 5));
    infos->AddElement(Box(30, 2, 10, 4));
    // The boxes span 10 to 15 and 30 to 40 across, 10 to 15 and 2 to 6 down, so together they
    // cover 10 to 40 by 2 to 15.
    const CDoubleRect u = infos->GetUnionRect();
    EXPECT_EQ(u.x, 10);
    EXPECT_EQ(u.y, 2);
    EXPECT_EQ(u.width, 30);
    EXPECT_EQ(u.height, 13);
    EXPECT_EQ(infos->GetElements().size(), 2u);
}

// Only the selected flag keeps an element out. The hidden box and the one tagged as background
// still give guides, while the selected one gives none.
TEST(DragInfosTest, GuidesInOrderSkippingOnlyTheSelection) {
    const auto plain = Box(0, 0, 10, 20);
    const auto selected = Box(50, 50, 10, 10);
    selected->SetFlags(selected->GetFlags() | GraphicSelected);
    const auto hidden = Box(100, 0, 10, 10);
    hidden->SetFlag(FlagVisible, 0);
    const auto background = Box(0, 100, 4, 4);
    background->SetTag(wxS("background"));
    const tolv::P<CDragInfos> infos = Over({plain, selected, hidden, background});
    const tolv::P<CGraphicControls> areas = CGraphicControls::NewInstance();
    areas->Add(tolv::newObject<CGraphicHotspot>(200, 0, 40, 60));
    infos->SetArrangeControls(areas);

    // Three boxes and one area with six guides each. It is an assertion because the loop below
    // indexes all 24.
    ASSERT_EQ(infos->GetGuideCount(), 4 * 6);
    struct Expected {
        double x, y;
        std::int32_t kind;
        const CGraphicElement* element;
    };
    // Elements come in document order and areas last. An element gives its first corner, its
    // centre, then the opposite corner, while an area starts with its centre; each point gives its
    // x guide before its y guide. A guide carries the full point, even though its kind uses only
    // one coordinate, and area guides have no element.
    const Expected expected[] = {
        {0, 0, GuideElementX, plain.get()},
        {0, 0, GuideElementY, plain.get()},
        {5, 10, GuideElementCenterX, plain.get()},
        {5, 10, GuideElementCenterY, plain.get()},
        {10, 20, GuideElementX, plain.get()},
        {10, 20, GuideElementY, plain.get()},
        {100, 0, GuideElementX, hidden.get()},
        {100, 0, GuideElementY, hidden.get()},
        {105, 5, GuideElementCenterX, hidden.get()},
        {105, 5, GuideElementCenterY, hidden.get()},
        {110, 10, GuideElementX, hidden.get()},
        {110, 10, GuideElementY, hidden.get()},
        {0, 100, GuideElementX, background.get()},
        {0, 100, GuideElementY, background.get()},
        {2, 102, GuideElementCenterX, background.get()},
        {2, 102, GuideElementCenterY, background.get()},
        {4, 104, GuideElementX, background.get()},
        {4, 104, GuideElementY, background.get()},
        {220, 30, GuideAreaCenterX, nullptr},
        {220, 30, GuideAreaCenterY, nullptr},
        {200, 0, GuideAreaX, nullptr},
        {200, 0, GuideAreaY, nullptr},
        {240, 60, GuideAreaX, nullptr},
        {240, 60, GuideAreaY, nullptr},
    };
    for (int i = 0; i < 24; ++i) {
        const tolv::P<CDragInfo> guide = infos->GetGuide(i);
        EXPECT_EQ(guide->GetX(), expected[i].x) << i;
        EXPECT_EQ(guide->GetY(), expected[i].y) << i;
        EXPECT_EQ(guide->GetKind(), expected[i].kind) << i;
        EXPECT_EQ(guide->GetElement().get(), expected[i].element) << i;
    }
    // Valid indexes run from 0 to 23, so this is the first one past the end.
    EXPECT_THROW(infos->GetGuide(24), tolv::CInvalidArgError);
    // Built once: asking again adds nothing.
    EXPECT_EQ(infos->GetGuideCount(), 24);
}

TEST(DragInfosTest, GuidesAreBuiltOnFirstUseOnly) {
    const tolv::P<CDragInfos> infos = Over({Box(0, 0, 10, 10)});
    const tolv::P<CDragInfo> extra = CDragInfo::NewInstance();
    extra->Set(3, 4, GuideAreaX, nullptr);
    // Added before anything has asked for the guides. It must neither stop the later build nor be
    // lost in it: it keeps index 0 and the box's six guides follow, seven in all.
    infos->AddGuide(extra);
    EXPECT_EQ(infos->GetGuideCount(), 7);
    EXPECT_EQ(infos->GetGuide(0).get(), extra.get());
}

struct SnapCase {
    const char* name;
    std::vector<CDoubleRect> others;  // the boxes that give guides
    CDoubleRect dragged;
    std::int32_t mask;
    double tolerance;
    bool found;
    // The shift that brings the dragged rectangle onto the guides, expected to be 0 on an axis
    // without a match.
    double offsetX, offsetY;
    // The matched guides' x (x kinds) or y (y kinds), in result order.
    std::vector<double> matched;
};

// Each axis keeps the guides with the smallest distance by magnitude: with edges at 10 and 40 and
// guides at 9 and 40.5, the 0.5 replaces the earlier match of 1.0. Guides that tie are all
// reported. The range is open at one end: for a candidate at 10 and a tolerance of 1, a guide at
// 11 matches and one at 9 does not, which is also why a tolerance of 0 matches nothing.
TEST(DragInfosTest, SnapRectTable) {
    // Boxes far below (y 500) give only x guides within reach of a drag near y 0, and the reverse.
    const SnapCase cases[] = {
        {"no guides", {}, {10, 10, 20, 5}, 0xC3, 1, false, 0, 0, {}},
        {"two coincident left edges both reported",
         {{20, 500, 100, 5}, {20, 600, 200, 5}},
         {20.3, 0, 30, 5},
         GuideElementX,
         1,
         true,
         -0.3,
         0,
         {20, 20}},
        {"1.0 left of the left edge against 0.5 right of the right edge keeps 0.5",
         {{9, 500, -100, 5}, {40.5, 600, 100, 5}},
         {10, 0, 30, 5},
         GuideElementX,
         2,
         true,
         0.5,
         0,
         {40.5}},
        {"magnitude, not sign: +1.0 first, -0.5 later",
         {{11, 500, -100, 5}, {39.5, 600, 100, 5}},
         {10, 0, 30, 5},
         GuideElementX,
         2,
         true,
         -0.5,
         0,
         {39.5}},
        {"1.5 tolerances away does not pull",
         {{500, 11.5, 5, 100}},
         {0, 10, 5, 20},
         GuideElementY,
         1,
         false,
         0,
         0,
         {}},
        {"half a tolerance away pulls fully",
         {{500, 10.5, 5, 100}},
         {0, 10, 5, 20},
         GuideElementY,
         1,
         true,
         0,
         0.5,
         {10.5}},
        {"a guide at +tolerance matches",
         {{500, 11, 5, 100}},
         {0, 10, 5, 20},
         GuideElementY,
         1,
         true,
         0,
         1,
         {11}},
        {"a guide at -tolerance does not",
         {{500, 9, 5, -100}},
         {0, 10, 5, 20},
         GuideElementY,
         1,
         false,
         0,
         0,
         {}},
        {"a tolerance of 0 matches nothing, not even a guide on the candidate",
         {{500, 10, 5, 100}},
         {0, 10, 5, 20},
         GuideElementY,
         0,
         false,
         0,
         0,
         {}},
        {"each axis on its own, x results first",
         {{500, 10.25, 5, 100}, {20.5, 500, 100, 5}},
         {20, 10, 5, 20},
         GuideElementX | GuideElementY,
         1,
         true,
         0.5,
         0.25,
         {20.5, 10.25}},
    };
    for (const SnapCase& c : cases) {
        std::vector<tolv::P<CGraphicRectangle>> boxes;
        for (const CDoubleRect& r : c.others) boxes.push_back(Box(r.x, r.y, r.width, r.height));
        const tolv::P<CDragInfos> infos = Over(boxes);
        CDragResults results(1, CDragResult::NewInstance());  // emptied by the call
        // Starts at a value no row expects, so the checks below also prove that both offsets are
        // written when nothing is found.
        double dx = 7;
        double dy = 7;
        EXPECT_EQ(infos->SnapRect(results, c.mask, c.dragged, c.tolerance, dx, dy), c.found)
            << c.name;
        // Differences such as 20 - 20.3 are not exact in binary, hence the small margin. The
        // matched guide positions below are compared exactly, as they are not computed from the
        // dragged rectangle.
        EXPECT_NEAR(dx, c.offsetX, 1e-12) << c.name;
        EXPECT_NEAR(dy, c.offsetY, 1e-12) << c.name;
        std::vector<double> matched;
        for (const auto& r : results) {
            // The first end of a result line is the guide itself, so X1 or Y1 gives its position
            // on the axis that was matched.
            matched.push_back((r->GetKind() & GuideKindsX) ? r->GetX1() : r->GetY1());
        }
        EXPECT_EQ(matched, c.matched) << c.name;
    }
}

// The line starts at the guide's own point and ends level with the candidate: for the x guide at
// (20, 500) and the point (20.5, 3) it runs to (20, 3), already on the snapped x.
TEST(DragInfosTest, ResultLineRunsFromTheGuideLevelWithTheCandidate) {
    const tolv::P<CDragInfos> infos = Over({Box(20, 500, 100, 5)});
    CDragResults results;
    double dx = 0;
    double dy = 0;
    ASSERT_TRUE(infos->SnapPoint(results, GuideElementX, {20.5, 3}, 1, dx, dy));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->GetX1(), 20);
    EXPECT_EQ(results[0]->GetY1(), 500);
    EXPECT_EQ(results[0]->GetX2(), 20);
    EXPECT_EQ(results[0]->GetY2(), 3);
    EXPECT_EQ(dx, -0.5);

    // Reuses the list and offsets of the first call: the list must hold only the new match, and dx
    // must go back from -0.5 to 0.
    ASSERT_TRUE(infos->SnapPoint(results, GuideElementY, {60, 499.5}, 1, dx, dy));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->GetX2(), 60);
    EXPECT_EQ(results[0]->GetY2(), 500);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0.5);
}

TEST(DragInfosTest, MasksCompareOnlyTheirKinds) {
    // An element and an area on the same rectangle: every kind lies 0.2 from the dragged
    // rectangle's candidates, all at the same offset.
    const tolv::P<CDragInfos> infos = Over({Box(0, 0, 10, 10)});
    const tolv::P<CGraphicControls> areas = CGraphicControls::NewInstance();
    areas->Add(tolv::newObject<CGraphicHotspot>(0, 0, 10, 10));
    infos->SetArrangeControls(areas);
    for (std::int32_t mask : {0x30, 0x330, 0xC3, 0x41, 0x82}) {
        CDragResults results;
        double dx = 0;
        double dy = 0;
        // Edges and centre are all 0.2 past their guides, so every kind in the mask ties for
        // nearest and has to be reported.
        ASSERT_TRUE(infos->SnapRect(results, mask, {0.2, 0.2, 10, 10}, 1, dx, dy)) << mask;
        std::set<std::int32_t> kinds;
        for (const auto& r : results) kinds.insert(r->GetKind());
        std::set<std::int32_t> expected;
        // Each kind is a single bit, so walking the bits from 1 to 512 lists the kinds the mask
        // asks for.
        for (std::int32_t bit = 1; bit <= 512; bit <<= 1) {
            if (mask & bit) expected.insert(bit);
        }
        // Compared as sets, because the two corners of a rectangle can both give a result of the
        // same kind.
        EXPECT_EQ(kinds, expected) << mask;
        if (mask & GuideKindsX) EXPECT_NEAR(dx, -0.2, 1e-12) << mask;
        // A mask without x kinds must leave the horizontal offset at 0, although the rectangle is
        // off by 0.2 there too.
        if (!(mask & GuideKindsX)) EXPECT_EQ(dx, 0) << mask;
    }
}

// Four pixels divided by the mean of the two scales, in document units: scales of 1 and 3 average
// 2, which gives 4 / 2 = 2.
TEST(DragInfosTest, ToleranceIsFourPixelsAtTheMeanScale) {
    EXPECT_DOUBLE_EQ(CDragInfos::SnapTolerance(ttm::CMatrix::Scale(2, 2)), 2);
    EXPECT_DOUBLE_EQ(CDragInfos::SnapTolerance(ttm::CMatrix::Scale(1, 3)), 2);
    // No division by a zero mean: the result is 0, a tolerance that matches nothing.
    EXPECT_EQ(CDragInfos::SnapTolerance(ttm::CMatrix::Scale(0, 0)), 0);
    // The mean is -0.5, and the answer is again 0 rather than a negative tolerance.
    EXPECT_EQ(CDragInfos::SnapTolerance(ttm::CMatrix::Scale(-2, 1)), 0);
}

}  // namespace
}  // namespace jek
