// Numbers, sizes, durations and lengths as the user reads and types them. These texts never
// depend on the process locale: the decimal point is always "." (a typed "," is read as one
// too) and thousands are grouped with ",", so a text reads back the same whatever locale the
// toolkit has set.
#pragma once

#include <wx/string.h>

#include <cstdint>

namespace jek {

// "." and ",".
wxString GetDecimalPoint();
wxString GetThousandsSeparator();

// Reads the whole text as one number, "," taken as the decimal point like ".": an optional
// sign, digits with an optional point and an exponent introduced by "e", "E", "d" or "D". No
// blank before or after it, no thousands separators. On failure `out` is 0 and the result
// false. Then a bound greater than -1.0 limits the value; -1.0 or less switches it off.
bool ParseDouble(const wxString& text, double& out, double minimum, double maximum);
// The value with exactly that many decimals (6 for a negative count), no grouping.
wxString FormatFixed(int decimals, double value);
// The decimal text with its digits grouped by threes.
wxString FormatIntGrouped(std::int32_t value);
// Whole kilobytes rounded up, grouped by threes with the separator, then " KB"; 0 bytes count as
// 1 KB.
wxString FormatSizeKB(std::int64_t bytes,
                      const wxString& thousandsSeparator = GetThousandsSeparator());
// A number of at most 9999, optionally followed by "KB", "MB" or "GB" in any case, as bytes.
// Thousands separators are dropped and blanks at the end ignored.
bool ParseSize(const wxString& text, double& bytes);
// "m:ss", minutes and seconds truncated toward zero.
wxString FormatDuration(double seconds);
// Minutes ("4.5"), or minutes and seconds ("4:05", seconds not limited to 59); each number at
// most 9999. A text with a colon but a missing number fails and leaves `seconds` unchanged.
bool ParseDuration(const wxString& text, double& seconds);
// A length held in millimetres shown in the current unit, with the given decimals for
// millimetres (one less for centimetres, one more for inches) and optionally the unit's short
// name after a blank.
wxString FormatLength(double millimetres, int decimals, bool withUnit);

}  // namespace jek
