/*
 * Pins the results of the rectangle, circle, point and size helpers with fixed numbers, mostly
 * chosen right where an answer flips. The tests share no state, so each can run alone. Tables of
 * small local structs feed many of the calls, and the text streamed after an expectation names the
 * row that failed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/Enumerations.h"
#include "model/Geometry.h"

namespace jek {
namespace {

void ExpectRect(const CDoubleRect& actual, const CDoubleRect& expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.width, expected.width);
    EXPECT_DOUBLE_EQ(actual.height, expected.height);
}

TEST(GeometryTest, ContainmentIncludesOnlyTheLeftAndTopEdges) {
    const CDoubleRect r{0, 0, 10, 10};
    struct Case {
        double x;
        double y;
        bool inside;
    };
    const Case cases[] = {{0, 0, true},   {9.999, 5, true},   {10, 5, false},
                          {5, 10, false}, {-0.001, 5, false}, {5, 9.999, true}};
    // The square covers 0 up to but not including 10 on both axes: 9.999 is inside and 10 is not,
    // so of two squares side by side only one claims a point on the shared edge.
    for (const Case& c : cases) {
        EXPECT_EQ(RectContains(r, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    // A rectangle with a negative side contains nothing.
    EXPECT_FALSE(RectContains({10, 0, -10, 10}, 5, 5));
}

TEST(GeometryTest, IntersectionNeedsAPositiveArea) {
    const CDoubleRect r{0, 0, 10, 10};
    struct Case {
        CDoubleRect other;
        bool intersects;
    };
    const Case cases[] = {
        {{10, 0, 5, 5}, false},         {{9.5, 9.5, 1, 1}, true}, {{0, 10, 10, 1}, false},
        {{-5, -5, 5.001, 5.001}, true}, {{2, 2, 1, 0}, false},    {{-1, -1, 12, 12}, true},
    };
    // {9.5, 9.5, 1, 1} overlaps r by 0.5 on each axis and counts; {10, 0, 5, 5} shares only the
    // edge x = 10, and {2, 2, 1, 0} lies inside but has no height.
    for (const Case& c : cases) {
        EXPECT_EQ(RectsIntersect(r, c.other), c.intersects) << c.other.x << "," << c.other.y;
        EXPECT_EQ(RectsIntersect(c.other, r), c.intersects) << c.other.x << "," << c.other.y;
    }
}

TEST(GeometryTest, CirclesThatOnlyTouchAreApart) {
    EXPECT_FALSE(CirclesIntersect(2, 2, {0, 0}, {1.9, 0}));
    EXPECT_TRUE(CirclesIntersect(2, 2, {0, 0}, {0, 1.7}));
    EXPECT_FALSE(CirclesIntersect(10, 10, {0, 0}, {6, 8}));
    EXPECT_TRUE(CircleTouchesRect(4, {0, 0, 10, 10}, {-1.9, 5}));
    EXPECT_FALSE(CircleTouchesRect(4, {0, 0, 10, 10}, {12, 5}));
    // The corner (10, 10) is about 2.69 away, more than the radius of 2, yet this is a hit: each
    // axis is within 2 on its own, so the corners are not rounded.
    EXPECT_TRUE(CircleTouchesRect(4, {0, 0, 10, 10}, {11.9, 11.9}));
}

TEST(GeometryTest, HandlePointsFollowTheDirections) {
    const CHandlePoints p = RectHandlePoints(0, 0, 10, 20);
    // The order is the top row, the two middles of the sides, the bottom row, and the centre last.
    const double expected[9][2] = {{0, 0},  {5, 0},  {10, 0},  {0, 10}, {10, 10},
                                   {0, 20}, {5, 20}, {10, 20}, {5, 10}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(p.x[i], expected[i][0]) << i;
        EXPECT_EQ(p.y[i], expected[i][1]) << i;
    }
    EXPECT_EQ(p.x[HandleRight], 10);
    EXPECT_EQ(p.y[HandleCenter], 10);
}

TEST(GeometryTest, RectangleHelpers) {
    // Positions round down, and a side becomes its floor plus one: 2.2 gives 3, a whole 3.0 gives
    // 4, and 0 gives 1.
    ExpectRect(PixelRect({1.5, -0.5, 2.2, 3.0}), {1, -1, 3, 4});
    ExpectRect(PixelRect({-1.5, 0, -0.5, 0}), {-2, 0, 0, 1});

    CDoubleRect u{0, 0, 10, 10};
    // The first argument is changed in place: x runs from -5 to 10 and y from 0 to 25.
    UnionRect(u, {-5, 5, 10, 20});
    ExpectRect(u, {-5, 0, 15, 25});

    EXPECT_TRUE(RectEquals({0, 0, 10, 10}, {0.09, 0, 10, 9.91}, 0.1));
    // 0.25 is exact in binary, so the difference equals the tolerance, and that already counts as
    // unequal.
    EXPECT_FALSE(RectEquals({0, 0, 10, 10}, {0, 0, 10.25, 10}, 0.25));

    const CDoubleRect r{2, 4, 6, 8};
    // For r the centre is (2 + 6 / 2, 4 + 8 / 2) = (5, 8), which is what 7 and -1 are checked
    // against.
    EXPECT_EQ(RectAnchor(0, r).x, 2);
    EXPECT_EQ(RectAnchor(1, r).y, 12);
    EXPECT_EQ(RectAnchor(7, r).x, 5);
    EXPECT_EQ(RectAnchor(-1, r).y, 8);

    EXPECT_EQ(MinCorner({1, 5}, {3, 2}).x, 1);
    EXPECT_EQ(MinCorner({1, 5}, {3, 2}).y, 2);
    EXPECT_EQ(MaxCorner({1, 5}, {3, 2}).x, 3);
    EXPECT_EQ(MaxCorner({1, 5}, {3, 2}).y, 5);
    EXPECT_EQ(PointDiff({1, 5}, {3, 2}).x, -2);
    EXPECT_TRUE(IsZero(-0.0009, 0.001));
    EXPECT_FALSE(IsZero(0.001, 0.001));
}

TEST(GeometryTest, ScaleToFitKeepsTheAspectRatio) {
    struct Case {
        CDoubleSize source;
        CDoubleSize box;
        CDoubleSize fitted;
    };
    const Case cases[] = {
        {{200, 100}, {50, 50}, {50, 25}},
        {{100, 200}, {50, 50}, {25, 50}},
        {{10, 10}, {30, 20}, {20, 20}},
        // Without a width or height there is no ratio: the source stays as it is rather than
        // turning into infinities or NaN.
        {{0, 100}, {50, 50}, {0, 100}},
        {{100, 0}, {50, 50}, {100, 0}},
        {{0, 0}, {50, 50}, {0, 0}},
    };
    // The smaller of the two factors wins: 200x100 in 50x50 has 0.25 and 0.5, giving 50x25. Small
    // sources are enlarged too, 10x10 in 30x20 by 2.
    for (const Case& c : cases) {
        const CDoubleSize fitted = ScaleToFit(c.source, c.box);
        EXPECT_DOUBLE_EQ(fitted.width, c.fitted.width) << c.source.width << "x" << c.source.height;
        EXPECT_DOUBLE_EQ(fitted.height, c.fitted.height)
            << c.source.width << "x" << c.source.height;
    }
}

}  // namespace
}  // namespace jek
