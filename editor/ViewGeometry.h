// The arithmetic of the canvas view, apart from any window: fitting the visible part of a
// document into the view rectangle, zooming, scrolling, the scroll range and the rulers' ticks.
#pragma once

#include <optional>
#include <vector>

#include "model/Geometry.h"
#include "model/Matrix.h"

namespace jek {

// How the area is centred in the view rectangle at one scale for both axes, with one pixel of
// border on the tighter axis: a document point p shows at
// (view.x + offsetX + scale (p.x - area.x), view.y + offsetY + scale (p.y - area.y)).
struct CAreaFit {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
    // The same mapping as one document-to-window matrix.
    ttm::CMatrix matrix;
};

// None when the scale is not finite and positive (an area or a view rectangle without extent):
// the caller keeps its last matrix.
std::optional<CAreaFit> FitArea(const CDoubleRect& view, const CDoubleRect& area);

// Half of the base (the visible area, or the content box while none is set) centred on the
// visible area's centre; none unless the base is more than 50 units wide and high.
std::optional<CDoubleRect> ZoomInArea(const CDoubleRect& base, const CDoubleRect& visible);
// Twice the base, at most the content rectangle, centred on the visible area's centre; none
// once the base has reached the content rectangle on either axis.
std::optional<CDoubleRect> ZoomOutArea(const CDoubleRect& base, const CDoubleRect& content,
                                       const CDoubleRect& visible);
// The visible area moved so that the rectangle comes into the visible document rectangle: its
// left (top) edge when that lies before the shown one, and right (bottom) edges that stick out
// brought in.
CDoubleRect ScrollIntoViewArea(const CDoubleRect& rect, const CDoubleRect& visibleDocument,
                               const CDoubleRect& area);

struct CScrollRange {
    // The document position of scroll position 0.
    CDoublePoint origin;
    double width = 0;
    double height = 0;
    // A bar is only worth using when the range is more than one unit longer than what shows.
    bool horizontalEnabled = false;
    bool verticalEnabled = false;
};

// The smallest rectangle holding the visible document rectangle and the content rectangle.
CScrollRange ComputeScrollRange(const CDoubleRect& visibleDocument, const CDoubleRect& content);

struct CRulerTick {
    // Document millimetres.
    double value = 0;
    // Pixels.
    int length = 0;
    bool labelled = false;
};

// The ticks of a ruler over [start, end): from the multiple of 10 at or below start, every
// 5 mm, long at multiples of 10, labelled at multiples of 50. Only the ticks within
// [clipStart, clipEnd) are listed (the rest could not be seen), so a huge document costs no
// more than what the window shows.
std::vector<CRulerTick> RulerTicks(double start, double end, double clipStart, double clipEnd);

}  // namespace jek
