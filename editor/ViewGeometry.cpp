/*
 * Turns rectangles into new rectangles, a matrix, a scroll range or tick lists, keeping no state
 * between calls. The zoom and scroll functions change only the area to be shown; such an area
 * takes effect once it is fitted into the view again, which yields the new matrix. An empty
 * optional means that the step does not apply and leaves the decision to the caller.
 */
#include "editor/ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace jek {

namespace {

CDoubleRect CentredOn(const CDoubleRect& around, double width, double height) {
    const double cx = around.x + around.width / 2;
    const double cy = around.y + around.height / 2;
    return {cx - width / 2, cy - height / 2, width, height};
}

}  // namespace

std::optional<CAreaFit> FitArea(const CDoubleRect& view, const CDoubleRect& area) {
    CAreaFit fit;
    // The smaller ratio wins so both axes fit: a 202 x 102 view and a 100 x 100 area give min(2,
    // 1) = 1, with offsets 51 and 1. A view 2 pixels or less in either direction yields no fit for
    // an area with positive extent.
    const double s = std::min((view.width - 2) / area.width, (view.height - 2) / area.height);
    if (!std::isfinite(s) || s <= 0) return std::nullopt;
    fit.scale = s;
    fit.offsetX = view.width / 2 - s * area.width / 2;
    fit.offsetY = view.height / 2 - s * area.height / 2;
    const ttm::CMatrix toView =
        ttm::CMatrix::TranslationXY(view.x + fit.offsetX, view.y + fit.offsetY);
    const ttm::CMatrix scaled = ttm::CMatrix::Multiply(toView, ttm::CMatrix::Scale(s, s));
    // Applied right to left: the area's corner moves to the origin, is scaled, then placed in the
    // view. Another order would scale the offsets too.
    fit.matrix = ttm::CMatrix::Multiply(scaled, ttm::CMatrix::TranslationXY(-area.x, -area.y));
    // A huge area position or view rectangle can still overflow.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (!std::isfinite(fit.matrix(row, column))) return std::nullopt;
        }
    }
    return fit;
}

std::optional<CDoubleRect> ZoomInArea(const CDoubleRect& base, const CDoubleRect& visible) {
    // The negated test also rejects NaN sizes. A width of 200 goes to 100, then 50, and stops
    // there.
    if (!(base.width > 50 && base.height > 50)) return std::nullopt;
    return CentredOn(visible, base.width / 2, base.height / 2);
}

std::optional<CDoubleRect> ZoomOutArea(const CDoubleRect& base, const CDoubleRect& content,
                                       const CDoubleRect& visible) {
    if (!(base.width < content.width && base.height < content.height)) return std::nullopt;
    // Each axis is capped separately, so the proportions can change: 60 x 40 in 100 x 100 content
    // becomes 100 x 80, and the next step is refused.
    return CentredOn(visible, std::min(2 * base.width, content.width),
                     std::min(2 * base.height, content.height));
}

CDoubleRect ScrollIntoViewArea(const CDoubleRect& rect, const CDoubleRect& visibleDocument,
                               const CDoubleRect& area) {
    const CDoubleRect& d = visibleDocument;
    double x = d.x > rect.x ? rect.x : area.x;
    // With 0 to 100 showing and area.x 0, a rectangle from 120 to 150 overhangs by 50, so x
    // becomes 50.
    if (rect.x + rect.width > d.x + d.width) x += rect.x + rect.width - (d.x + d.width);
    double y = d.y > rect.y ? rect.y : area.y;
    if (rect.y + rect.height > d.y + d.height) y += rect.y + rect.height - (d.y + d.height);
    return {x, y, area.width, area.height};
}

CScrollRange ComputeScrollRange(const CDoubleRect& visibleDocument, const CDoubleRect& content) {
    const CDoubleRect& d = visibleDocument;
    const CDoubleRect& c = content;
    CScrollRange range;
    range.origin = {std::min(d.x, c.x), std::min(d.y, c.y)};
    range.width = std::max(d.x + d.width, c.x + c.width) - range.origin.x;
    range.height = std::max(d.y + d.height, c.y + c.height) - range.origin.y;
    // The range contains the shown part, so the difference is the length out of sight: 20 to 120
    // shown over content 0 to 100 gives range 120, hence 20.
    range.horizontalEnabled = std::fabs(d.width - range.width) > 1;
    range.verticalEnabled = std::fabs(d.height - range.height) > 1;
    return range;
}

std::vector<CRulerTick> RulerTicks(double start, double end, double clipStart, double clipEnd) {
    std::vector<CRulerTick> ticks;
    if (!std::isfinite(start) || !std::isfinite(end)) return ticks;
    // Floor rounds negative starts downwards too: -3.5 begins at -10.
    double t = std::floor(std::trunc(start) / 10) * 10;
    int length = 6;
    // Ticks before the clip are skipped a whole 10 mm step at a time, so the rhythm of long,
    // short and labelled ticks stays the one counted from the start.
    if (std::isfinite(clipStart)) t = std::max(t, std::floor(clipStart / 10) * 10 - 10);
    const double last = std::isfinite(clipEnd) ? std::min(end, clipEnd + 10) : end;
    while (t < last) {
        // Ticks up to 5 mm outside the clip are kept; clipStart 237 starts the loop at 220 at the
        // earliest, but lists from 235.
        if (t >= clipStart - 5 && t < clipEnd + 5) {
            ticks.push_back({t, length, static_cast<long long>(std::trunc(t)) % 50 == 0});
        }
        t = std::floor(t) + 5;
        length = static_cast<long long>(std::trunc(t)) % 10 == 0 ? 6 : 3;
    }
    return ticks;
}

}  // namespace jek
