/*
 * A double is first rounded by floor or trunc, then one shared clamp decides between failure,
 * saturation and a plain cast.
 */
#include "model/PixelMath.h"

#include <cmath>
#include <limits>

namespace jek {
namespace {

bool ClampToPixel(double value, int& pixel) {
    pixel = 0;
    if (!std::isfinite(value)) return false;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Casting a double outside the int range is undefined, so both limits are answered before the
    // cast.
    if (value <= lowest) {
        pixel = std::numeric_limits<int>::min();
    } else if (value >= highest) {
        pixel = std::numeric_limits<int>::max();
    } else {
        pixel = static_cast<int>(value);
    }
    return true;
}

}  // namespace

bool FloorToPixel(double value, int& pixel) {
    return ClampToPixel(std::floor(value), pixel);
}

bool TruncateToPixel(double value, int& pixel) {
    return ClampToPixel(std::trunc(value), pixel);
}

}  // namespace jek
