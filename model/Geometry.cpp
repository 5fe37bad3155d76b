/*
 * Does the plane arithmetic for points, sizes and rectangles: corners, unions, overlap and hit
 * tests, handle positions and scaling. The functions keep no state and can be called in any order;
 * all return a new value except UnionRect, which rewrites its first argument. Rectangles are
 * turned into edges by adding the size to the position, and no function swaps the edges of a
 * negative side. Circle against rectangle is reduced to the point test of RectContains.
 */
#include "model/Geometry.h"

#include <algorithm>
#include <cmath>

namespace jek {

CDoublePoint PointDiff(const CDoublePoint& a, const CDoublePoint& b) {
    return {a.x - b.x, a.y - b.y};
}

CDoublePoint MinCorner(const CDoublePoint& a, const CDoublePoint& b) {
    return {b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y};
}

CDoublePoint MaxCorner(const CDoublePoint& a, const CDoublePoint& b) {
    return {b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y};
}

void UnionRect(CDoubleRect& r, const CDoubleRect& o) {
    // All four edges are taken before r is overwritten, since the right and bottom ones need its
    // old position. An empty rectangle still counts: a default one pulls the union to the origin.
    const double left = std::min(r.x, o.x);
    const double top = std::min(r.y, o.y);
    const double right = std::max(r.x + r.width, o.x + o.width);
    const double bottom = std::max(r.y + r.height, o.y + o.height);
    r = {left, top, right - left, bottom - top};
}

bool RectsIntersect(const CDoubleRect& a, const CDoubleRect& b) {
    const double left = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double bottom = std::min(a.y + a.height, b.y + b.height);
    // A rectangle with a zero or negative side never intersects anything, as the overlap cannot be
    // wider than either side.
    return right - left > 0 && bottom - top > 0;
}

bool RectContains(const CDoubleRect& rect, double x, double y) {
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

bool RectEquals(const CDoubleRect& a, const CDoubleRect& b, double tolerance) {
    // The comparison is strict, so a tolerance of 0 makes even identical rectangles unequal.
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.width - b.width) < tolerance && std::fabs(a.height - b.height) < tolerance;
}

CDoublePoint RectAnchor(int anchor, const CDoubleRect& rect) {
    switch (anchor) {
        case 0:
            return {rect.x, rect.y};
        case 1:
            return {rect.x + rect.width, rect.y + rect.height};
        default:
            return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
}

CDoubleRect PixelRect(const CDoubleRect& rect) {
    return {std::floor(rect.x), std::floor(rect.y), std::floor(rect.width) + 1,
            std::floor(rect.height) + 1};
}

CHandlePoints RectHandlePoints(double x, double y, double width, double height) {
    const double xs[3] = {x, x + width / 2, x + width};
    const double ys[3] = {y, y + height / 2, y + height};
    // Column and row (0 left/top, 1 middle, 2 right/bottom) of each handle direction.
    static constexpr int column[9] = {0, 1, 2, 0, 2, 0, 1, 2, 1};
    // Direction 4 (right) has column 2 and row 1, giving (x + width, y + height / 2). The order
    // must match HandleDirection.
    static constexpr int row[9] = {0, 0, 0, 1, 1, 2, 2, 2, 1};
    CHandlePoints points;
    for (int i = 0; i < 9; ++i) {
        points.x[i] = xs[column[i]];
        points.y[i] = ys[row[i]];
    }
    return points;
}

CDoubleSize ScaleToFit(const CDoubleSize& source, const CDoubleSize& box) {
    if (source.width == 0 || source.height == 0) return source;
    // The tighter axis decides: 200 x 100 in a 100 x 100 box gives min(1, 0.5) = 0.5, hence 100 x
    // 50. Smaller sources are enlarged.
    const double k = std::min(box.height / source.height, box.width / source.width);
    return {k * source.width, k * source.height};
}

bool IsZero(double value, double tolerance) {
    return std::fabs(value) < tolerance;
}

bool CircleTouchesRect(double diameter, const CDoubleRect& rect, const CDoublePoint& center) {
    const CDoubleRect grown{rect.x - diameter / 2, rect.y - diameter / 2, rect.width + diameter,
                            rect.height + diameter};
    return RectContains(grown, center.x, center.y);
}

bool CirclesIntersect(double diameter1, double diameter2, const CDoublePoint& center1,
                      const CDoublePoint& center2) {
    const double dx = center1.x - center2.x;
    const double dy = center1.y - center2.y;
    // With two diameters of 10, centres 9.9 apart intersect (root about 9.95), while 9.95 apart do
    // not (about 10.001).
    return diameter1 * 0.5 + diameter2 * 0.5 > std::sqrt(dx * dx + dy * dy + 1.0);
}

}  // namespace jek
