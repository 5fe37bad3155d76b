// Feeds arbitrary text to the parsers of typed values (numbers, sizes, durations) and feeds the
// values they produce, and values made from the input bytes, to the formatters. Parsing never
// throws, a failure leaves 0 (or, for a duration with a colon, the old value), bounds hold, and
// what the formatters write reads back as the value it shows.

#include <wx/string.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzCheck.h"
#include "fuzz/TextFuzzInput.h"
#include "model/ValueText.h"

namespace {

using namespace jek;

constexpr fuzzcheck::Checker check("value text");

void checkParseDouble(const wxString& text) {
    const double bounds[][2] = {{-1, -1}, {0, -1}, {-1, 9999}, {10, 20}, {-5, -1}};
    for (const auto& bound : bounds) {
        double value = 42;
        const bool parsed = ParseDouble(text, value, bound[0], bound[1]);
        check(!std::isnan(value), "ParseDouble gave NaN");
        if (!parsed) {
            check(value == 0, "failed ParseDouble leaves 0");
            continue;
        }
        if (bound[0] > -1) check(value >= bound[0], "ParseDouble minimum");
        if (bound[1] > -1) check(value <= bound[1], "ParseDouble maximum");
        // Whatever reads can be shown.
        FormatFixed(2, value);
        FormatDuration(value);
        FormatLength(value, 1, true);
    }
}

void checkParseSize(const wxString& text) {
    double bytes = 42;
    const bool parsed = ParseSize(text, bytes);
    check(!std::isnan(bytes), "ParseSize gave NaN");
    if (!parsed) check(bytes == 0, "failed ParseSize leaves 0");
    if (parsed) check(bytes <= 9999.0 * 1073741824.0, "ParseSize above 9999 GB");
}

void checkParseDuration(const wxString& text) {
    double seconds = 42;
    const bool parsed = ParseDuration(text, seconds);
    check(!std::isnan(seconds), "ParseDuration gave NaN");
    if (!parsed && text.Find(wxS(':')) == wxNOT_FOUND) check(seconds == 0, "failed minutes give 0");
    if (!parsed && text.Find(wxS(':')) != wxNOT_FOUND) check(seconds == 42, "failed m:s unchanged");
    if (parsed) FormatDuration(seconds);
}

// Values taken from the input's first bytes go through a formatter and back.
void checkRoundTrips(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < 8 ? size : 8);

    std::int64_t bytes;
    std::memcpy(&bytes, &bits, sizeof bytes);
    FormatSizeKB(bytes);
    const std::int64_t inRange = static_cast<std::int64_t>(bits % (9999u * 1024u + 1));
    double read = 0;
    check(ParseSize(FormatSizeKB(inRange), read), "FormatSizeKB reads back");
    const double kilobytes = inRange <= 0 ? 1 : std::ceil(static_cast<double>(inRange) / 1024);
    check(read == kilobytes * 1024, "FormatSizeKB value reads back");

    const double seconds = static_cast<double>(bits % 600000);
    check(ParseDuration(FormatDuration(seconds), read), "FormatDuration reads back");
    check(read == seconds, "FormatDuration value reads back");

    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value) && std::fabs(value) <= 1e9) {
        check(ParseDouble(FormatFixed(6, value), read, -1, -1), "FormatFixed reads back");
        check(std::fabs(read - value) <= 1e-6, "FormatFixed value reads back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const wxString text = InputText(data, size);

    checkParseDouble(text);
    checkParseSize(text);
    checkParseDuration(text);
    checkRoundTrips(data, size);
    return 0;
}
