// Positions and sizes of the document model: doubles in document units (millimetres). These are
// plain values, copied around; nothing here keeps a rectangle's width or height positive, so a
// mirrored or rotated rectangle may have negative sides and every operation takes the four
// numbers as they are.
#pragma once

namespace jek {

struct CDoublePoint {
    double x = 0;
    double y = 0;
};

struct CDoubleSize {
    double width = 0;
    double height = 0;
};

// The right edge is x + width, the bottom edge y + height.
struct CDoubleRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The nine handle positions of a rectangle, indexed by HandleDirection.
struct CHandlePoints {
    double x[9] = {};
    double y[9] = {};
};

CDoublePoint PointDiff(const CDoublePoint& a, const CDoublePoint& b);
// Per axis the smaller (larger) coordinate; on a tie the first point's.
CDoublePoint MinCorner(const CDoublePoint& a, const CDoublePoint& b);
CDoublePoint MaxCorner(const CDoublePoint& a, const CDoublePoint& b);

// Grows r to the smallest rectangle holding both r and o.
void UnionRect(CDoubleRect& r, const CDoubleRect& o);
// True when the two overlap with a positive area; sharing an edge is not enough.
bool RectsIntersect(const CDoubleRect& a, const CDoubleRect& b);
// Left and top edges inclusive, right and bottom exclusive.
bool RectContains(const CDoubleRect& rect, double x, double y);
// True when each of the four numbers differs by strictly less than the tolerance.
bool RectEquals(const CDoubleRect& a, const CDoubleRect& b, double tolerance);
// Anchor 0 the top-left corner, 1 the bottom-right one, any other the centre.
CDoublePoint RectAnchor(int anchor, const CDoubleRect& rect);
// The whole-number rectangle that covers every pixel the rectangle touches.
CDoubleRect PixelRect(const CDoubleRect& rect);
CHandlePoints RectHandlePoints(double x, double y, double width, double height);
// The largest size with the source's aspect ratio that fits the box. A source without width or
// height has no aspect ratio and comes back unchanged.
CDoubleSize ScaleToFit(const CDoubleSize& source, const CDoubleSize& box);
bool IsZero(double value, double tolerance);
// Whether the centre lies in the rectangle grown by half the diameter on each side; the rounding
// of the grown corners is ignored.
bool CircleTouchesRect(double diameter, const CDoubleRect& rect, const CDoublePoint& center);
// The 1 mm² added under the root makes touching circles, and circles that overlap by a hair,
// count as apart.
bool CirclesIntersect(double diameter1, double diameter2, const CDoublePoint& center1,
                      const CDoublePoint& center2);

}  // namespace jek
