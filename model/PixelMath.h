// Conversions of computed positions to device pixels. A position far outside the int range
// saturates instead of wrapping (or being undefined), and a position that is not a number at all
// is reported so that nothing is drawn for it.
#pragma once

namespace jek {

// floor(value), clamped to the int range; false (and 0) when the value is not finite.
bool FloorToPixel(double value, int& pixel);
// The value truncated toward zero, clamped to the int range; false when it is not finite.
bool TruncateToPixel(double value, int& pixel);

}  // namespace jek
