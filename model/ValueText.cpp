/*
 * Turns numbers, byte counts, durations and lengths into text, and typed text back into numbers.
 * Reading ends in ParseDouble, which ParseSize and ParseDuration call once units, separators or
 * the colon are taken off. Grouped whole numbers are written by GroupDigits and decimals by
 * FormatFixed. No state is kept between calls; FormatLength also depends on the current unit.
 */
#include "model/ValueText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/core/Exception.h"
#include "foundation/core/NumberText.h"
#include "model/Enumerations.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// ParseDouble applies a bound only when it is greater than this, so passing it leaves that side
// open.
constexpr double noBound = -1.0;
// A cap, not a test: a larger typed number is lowered to it and still counts as read.
constexpr double maximumTyped = 9999.0;
constexpr double inchesPerMillimetre = 0.03937007874015748;

// The decimal digits of the value with the thousands separator before every group of three
// counted from the right; a sign stays in front of the digits.
wxString GroupDigits(std::int64_t value, const wxString& separator) {
    const std::string text = std::to_string(value);
    const std::size_t digitsStart = value < 0 ? 1 : 0;
    const std::size_t digits = text.size() - digitsStart;
    // The first group holds the sign and the one to three digits left over by the full groups. For
    // -1234567 there are 7 digits, (7 - 1) % 3 + 1 = 1, so it is "-1", and the loop adds ",234"
    // and ",567".
    wxString grouped =
        wxString::FromAscii(text.substr(0, digitsStart + (digits - 1) % 3 + 1).c_str());
    for (std::size_t i = grouped.length(); i < text.size(); i += 3) {
        grouped << separator << wxString::FromAscii(text.substr(i, 3).c_str());
    }
    return grouped;
}

// The double truncated toward zero as an int, held at the ends of the int range (NaN gives 0).
int TruncatedInt(double value) {
    // NaN must go first: it fails both range comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (t >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

}  // namespace

wxString GetDecimalPoint() {
    return wxS(".");
}

wxString GetThousandsSeparator() {
    return wxS(",");
}

bool ParseDouble(const wxString& text, double& out, double minimum, double maximum) {
    wxString number = text;
    number.Replace(wxS(","), wxS("."));
    try {
        out = tolv::parseDouble(FromWxString(number));
    } catch (const tolv::CException&) {
        out = 0;
        return false;
    }
    if (minimum > noBound && out < minimum) out = minimum;
    if (maximum > noBound && out > maximum) out = maximum;
    return true;
}

wxString FormatFixed(int decimals, double value) {
    if (decimals < 0) decimals = 6;
    // The largest double has 309 digits before the point.
    std::string text(static_cast<std::size_t>(decimals) + 320, '\0');
    // to_chars ignores the locale and writes no terminating zero; result.ptr marks the end, and
    // the resize drops the rest of the buffer.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return wxString::FromAscii(text.c_str());
}

wxString FormatIntGrouped(std::int32_t value) {
    return GroupDigits(value, GetThousandsSeparator());
}

wxString FormatSizeKB(std::int64_t bytes, const wxString& thousandsSeparator) {
    // (bytes - 1) / 1024 without the overflow of the smallest value, whose quotient is the same.
    const std::int64_t kilobytes =
        bytes == std::numeric_limits<std::int64_t>::min() ? bytes / 1024 : (bytes - 1) / 1024;
    // Taking one byte off before the division and adding one after it rounds up: 1024 bytes give 0
    // + 1 = 1 KB, 1025 give 1 + 1 = 2 KB.
    return GroupDigits(kilobytes + 1, thousandsSeparator) + wxS(" KB");
}

bool ParseSize(const wxString& text, double& bytes) {
    bytes = 0;
    wxString number = text.Upper();
    double multiplier = 1;
    if (number.Replace(wxS("KB"), wxEmptyString) > 0) multiplier = 1024;
    if (number.Replace(wxS("MB"), wxEmptyString) > 0) multiplier = 1048576;
    if (number.Replace(wxS("GB"), wxEmptyString) > 0) multiplier = 1073741824;
    const wxString separator = GetThousandsSeparator();
    // The separators must go before ParseDouble, which would take a comma for the decimal point:
    // "1,500 KB" is 1500 * 1024 bytes, not 1.5 * 1024.
    if (!separator.empty()) number.Replace(separator, wxEmptyString);
    while (number.EndsWith(wxS(" "))) number.RemoveLast();
    double value = 0;
    if (!ParseDouble(number, value, noBound, maximumTyped)) return false;
    bytes = multiplier * value;
    return true;
}

wxString FormatDuration(double seconds) {
    const int minutes = TruncatedInt(seconds / 60);
    // Only what the whole minutes leave: 125.7 seconds give 2 minutes and 5.7, shown as "2:05".
    const int rest = TruncatedInt(seconds - 60.0 * minutes);
    return wxString::Format(wxS("%d:%02d"), minutes, rest);
}

bool ParseDuration(const wxString& text, double& seconds) {
    const int colon = text.Find(wxS(':'));
    if (colon == wxNOT_FOUND) {
        // Without a colon the number is minutes: "4.5" gives 270 seconds. Here a failed parse sets
        // the result to 0.
        const bool parsed = ParseDouble(text, seconds, noBound, maximumTyped);
        if (parsed) seconds *= 60;
        return parsed;
    }
    const wxString left = text.Left(static_cast<size_t>(colon));
    const wxString right = text.Mid(static_cast<size_t>(colon) + 1);
    if (left.empty() && right.empty()) return false;
    // Both numbers are read into locals so that a failure in either leaves the caller's value
    // alone. "1:90" gives 60 + 90 = 150.
    double minutes = 0;
    double rest = 0;
    if (!ParseDouble(left, minutes, noBound, maximumTyped) ||
        !ParseDouble(right, rest, noBound, maximumTyped)) {
        return false;
    }
    seconds = minutes * 60 + rest;
    return true;
}

wxString FormatLength(double millimetres, int decimals, bool withUnit) {
    double value = millimetres;
    switch (CurrentUnit()) {
        case UnitCentimetres:
            value = millimetres / 10;
            // At 0 it must stop, since FormatFixed takes a negative count as six decimals. With 2
            // decimals, 25.4 mm reads "25.40", "2.5" in centimetres and "1.000" in inches.
            if (decimals > 0) --decimals;
            break;
        case UnitInches:
            value = millimetres * inchesPerMillimetre;
            ++decimals;
            break;
        case UnitMillimetres:
            break;
    }
    wxString text = FormatFixed(decimals, value);
    if (withUnit) text << wxS(" ") << UnitToStr(false);
    return text;
}

}  // namespace jek
