#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/ViewGeometry.h"

namespace jek {
namespace {

::testing::AssertionResult SameRect(const CDoubleRect& actual, const CDoubleRect& expected) {
    if (RectEquals(actual, expected, 1e-9)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", "
                                         << actual.width << ", " << actual.height << ")";
}

TEST(ViewGeometryTest, FitCentresTheAreaWithOnePixelOnTheTighterAxis) {
    struct Case {
        CDoubleRect view;
        CDoubleRect area;
        double scale;
        double offsetX;
        double offsetY;
    };
    const Case cases[] = {
        // 600 / 120 = 5 across, 300 / 120 = 2.5 down: the height decides.
        {{0, 0, 602, 302}, {0, 0, 120, 120}, 2.5, 151, 1},
        // The view rectangle's own position and the area's origin.
        {{4, 4, 602, 302}, {-10, 20, 120, 120}, 2.5, 151, 1},
        // A wide area in a tall view: the width decides.
        {{0, 0, 202, 802}, {0, 0, 100, 50}, 2, 1, 351},
        // A vertical line: only its height counts, and it is centred.
        {{0, 0, 602, 302}, {0, 0, 0, 50}, 6, 301, 1},
    };
    for (const Case& c : cases) {
        const auto fit = FitArea(c.view, c.area);
        ASSERT_TRUE(fit);
        EXPECT_DOUBLE_EQ(fit->scale, c.scale);
        EXPECT_DOUBLE_EQ(fit->offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(fit->offsetY, c.offsetY);
        // The area's corners land where the scale and offsets say.
        const CDoublePoint topLeft =
            ttm::CMatrix::TransformPoint(fit->matrix, {c.area.x, c.area.y});
        EXPECT_DOUBLE_EQ(topLeft.x, c.view.x + c.offsetX);
        EXPECT_DOUBLE_EQ(topLeft.y, c.view.y + c.offsetY);
        const CDoublePoint bottomRight = ttm::CMatrix::TransformPoint(
            fit->matrix, {c.area.x + c.area.width, c.area.y + c.area.height});
        EXPECT_DOUBLE_EQ(bottomRight.x, c.view.x + c.offsetX + c.scale * c.area.width);
        EXPECT_DOUBLE_EQ(bottomRight.y, c.view.y + c.offsetY + c.scale * c.area.height);
    }
}

TEST(ViewGeometryTest, FitRefusesScalesThatAreNotFiniteAndPositive) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CDoubleRect cases[][2] = {
        {{0, 0, 602, 302}, {0, 0, 0, 0}},              // a zero-area document
        {{0, 0, 2, 2}, {0, 0, 120, 120}},              // a 2 x 2 view rectangle
        {{0, 0, 1, 1}, {0, 0, 120, 120}},              // GTK's 1 x 1 window
        {{0, 0, 0, 0}, {0, 0, 120, 120}},              // 0 x 0
        {{4, 4, -8, -8}, {0, 0, 120, 120}},            // margins larger than the window
        {{0, 0, 602, 302}, {nan, 0, 10, 10}},          // a broken area
        {{0, 0, 602, 302}, {0, 0, 1e-320, 1e-320}},    // the scale overflows
        {{0, 0, 602, 302}, {1e308, 0, 1e-10, 1e-10}},  // the translation overflows
    };
    for (const auto& c : cases)
        EXPECT_FALSE(FitArea(c[0], c[1])) << c[0].width << " " << c[1].width;
}

TEST(ViewGeometryTest, ZoomInHalvesAroundTheCentreOnlyAbove50) {
    const CDoubleRect visible{10, 20, 100, 80};
    EXPECT_FALSE(ZoomInArea({0, 0, 60, 40}, visible));
    EXPECT_FALSE(ZoomInArea({0, 0, 50, 100}, visible));
    const auto zoomed = ZoomInArea({10, 20, 100, 80}, visible);
    ASSERT_TRUE(zoomed);
    EXPECT_TRUE(SameRect(*zoomed, {35, 40, 50, 40}));
}

TEST(ViewGeometryTest, ZoomOutDoublesUpToTheContentRectangle) {
    const CDoubleRect content{0, 0, 200, 100};
    struct Case {
        CDoubleRect base;
        bool zooms;
        CDoubleRect expected;
    };
    const Case cases[] = {
        {{50, 25, 40, 20}, true, {30, 15, 80, 40}},
        // The height would pass the content: clamped to it.
        {{20, 10, 120, 60}, true, {-20, -10, 200, 100}},
        // Either dimension at the content already: nothing.
        {{0, 0, 200, 50}, false, {}},
        {{0, 0, 100, 100}, false, {}},
        {{0, 0, 250, 150}, false, {}},
    };
    for (const Case& c : cases) {
        const auto zoomed = ZoomOutArea(c.base, content, c.base);
        ASSERT_EQ(bool(zoomed), c.zooms) << c.base.width << " x " << c.base.height;
        if (zoomed) {
            EXPECT_TRUE(SameRect(*zoomed, c.expected));
        }
    }
    // Without a document (all zero) nothing grows.
    EXPECT_FALSE(ZoomOutArea({}, {}, {}));
}

TEST(ViewGeometryTest, ScrollIntoViewMovesTheAreaByWhatSticksOut) {
    const CDoubleRect shown{100, 100, 50, 40};
    const CDoubleRect area{98, 99, 54, 42};
    struct Case {
        CDoubleRect rect;
        CDoubleRect expected;
    };
    const Case cases[] = {
        // Left of and above the shown part: its left and top edges come first.
        {{80, 90, 10, 5}, {80, 90, 54, 42}},
        // Right of and below: the area moves by what sticks out.
        {{140, 130, 20, 20}, {108, 109, 54, 42}},
        // Wider than the shown part and left of it: both corrections add up.
        {{90, 110, 70, 10}, {100, 99, 54, 42}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameRect(ScrollIntoViewArea(c.rect, shown, area), c.expected));
}

TEST(ViewGeometryTest, ScrollRangeHoldsBothAndEnablesBarsOnlyBeyondOneUnit) {
    struct Case {
        CDoubleRect shown;
        CDoubleRect content;
        CDoublePoint origin;
        double width;
        double height;
        bool horizontal;
        bool vertical;
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0}, 100, 100, false, false},
        // One unit taller: still disabled; more than one: enabled.
        {{0, 0, 100, 100}, {0, 0, 100, 101}, {0, 0}, 100, 101, false, false},
        {{0, 0, 100, 100}, {0, 0, 100, 101.5}, {0, 0}, 100, 101.5, false, true},
        // Zoomed in on the middle of a larger content.
        {{50, 40, 100, 50}, {0, 0, 200, 100}, {0, 0}, 200, 100, true, true},
        // The shown part beyond the content widens the range.
        {{-30, 0, 100, 100}, {0, 0, 200, 100}, {-30, 0}, 230, 100, true, false},
    };
    for (const Case& c : cases) {
        const CScrollRange range = ComputeScrollRange(c.shown, c.content);
        EXPECT_DOUBLE_EQ(range.origin.x, c.origin.x);
        EXPECT_DOUBLE_EQ(range.origin.y, c.origin.y);
        EXPECT_DOUBLE_EQ(range.width, c.width);
        EXPECT_DOUBLE_EQ(range.height, c.height);
        EXPECT_EQ(range.horizontalEnabled, c.horizontal);
        EXPECT_EQ(range.verticalEnabled, c.vertical);
    }
}

TEST(ViewGeometryTest, RulerTicksEveryFiveMillimetresLongAtTensLabelledAtFifties) {
    const double inf = HUGE_VAL;
    const auto ticks = RulerTicks(0, 120, -inf, inf);
    ASSERT_EQ(ticks.size(), 24u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const double value = 5.0 * double(i);
        EXPECT_DOUBLE_EQ(ticks[i].value, value);
        EXPECT_EQ(ticks[i].length, int(value) % 10 == 0 ? 6 : 3) << value;
        EXPECT_EQ(ticks[i].labelled, value == 0 || value == 50 || value == 100) << value;
    }
}

TEST(ViewGeometryTest, RulerTicksStartAtTheTenAtOrBelowTheTruncatedStart) {
    struct Case {
        double start;
        double end;
        double first;
        double second;
        int firstLength;
    };
    const Case cases[] = {
        {3.7, 30, 0, 5, 6},
        {17.2, 30, 10, 15, 6},
        {-3.7, 30, -10, -5, 6},
        {-12, 0, -20, -15, 6},
    };
    for (const Case& c : cases) {
        const auto ticks = RulerTicks(c.start, c.end, -HUGE_VAL, HUGE_VAL);
        ASSERT_GE(ticks.size(), 2u);
        EXPECT_DOUBLE_EQ(ticks[0].value, c.first);
        EXPECT_EQ(ticks[0].length, c.firstLength);
        EXPECT_DOUBLE_EQ(ticks[1].value, c.second);
        EXPECT_EQ(ticks[1].length, 3);
        EXPECT_LT(ticks.back().value, c.end);
    }
    // Negative values: -50 is labelled, -5 is short.
    const auto negative = RulerTicks(-60, 0, -HUGE_VAL, HUGE_VAL);
    ASSERT_EQ(negative.size(), 12u);
    EXPECT_TRUE(negative[2].labelled);
    EXPECT_DOUBLE_EQ(negative[2].value, -50);
    EXPECT_EQ(negative[11].length, 3);
}

TEST(ViewGeometryTest, RulerTicksOfAHugeDocumentStayWithinTheClip) {
    const auto ticks = RulerTicks(0, 1e12, 1000, 1100);
    ASSERT_FALSE(ticks.empty());
    EXPECT_LE(ticks.size(), 30u);
    // The rhythm is the one counted from the start: 1000 long and labelled, 1005 short.
    bool saw1000 = false;
    for (const CRulerTick& tick : ticks) {
        EXPECT_GE(tick.value, 990);
        EXPECT_LT(tick.value, 1110);
        EXPECT_EQ(tick.length, std::fmod(tick.value, 10) == 0 ? 6 : 3);
        EXPECT_EQ(tick.labelled, std::fmod(tick.value, 50) == 0);
        if (tick.value == 1000) saw1000 = true;
    }
    EXPECT_TRUE(saw1000);
    EXPECT_TRUE(RulerTicks(HUGE_VAL, 10, 0, 10).empty());
}

}  // namespace
}  // namespace jek
