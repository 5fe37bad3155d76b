/*
 * Checks the conversions between values and the text shown to or typed by the user: plain numbers,
 * grouped integers, sizes, durations and lengths. The tests are tables run under two locales, with
 * formatted text compared as UTF-8. Output variables are preset to a value that no failing row
 * expects, so a row shows whether a failed parse overwrote its output or left it alone. Sizes and
 * durations are also formatted and parsed back, which ties each pair of functions together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/ValueText.h"
#include "tests/foundation/core/TwoLocales.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

using testing::Utf8;

// Every table runs in the C locale and in a German one: the texts must not change.
class ValueTextTest : public tolv::testing::TwoLocalesTest {};
// A TEST_P body runs only through an instantiation, so this line is what makes the tables below
// run at all.
TOLV_INSTANTIATE_IN_TWO_LOCALES(ValueTextTest);

// Passed as a bound, this means that side has no limit.
constexpr double off = -1.0;

TEST_P(ValueTextTest, ParseDoubleReadsOneWholeNumberAndClampsToTheBounds) {
    struct Case {
        const char* text;
        double minimum;
        double maximum;
        bool parsed;
        double value;
    };
    // A comma or a point may be the decimal sign, but not both in one number, and d works as an
    // exponent letter: 1d3 is 1000. Blanks on either side make the text invalid.
    const Case cases[] = {
        {"2,5", off, off, true, 2.5},
        {"2.5", off, off, true, 2.5},
        {".5", off, off, true, 0.5},
        {"-3", off, off, true, -3},
        {"+4", off, off, true, 4},
        {"1d3", off, off, true, 1000},
        {"1E-2", off, off, true, 0.01},
        {"5", 10, off, true, 10},
        {"5", off, off, true, 5},
        {"-3", 0, off, true, 0},
        {"12000", off, 9999, true, 9999},
        // Only bounds above -1.0 take part.
        {"-2", -0.5, off, true, -0.5},
        {"-2", -1.5, off, true, -2},
        {"abc", off, off, false, 0},
        {"", off, off, false, 0},
        {" 5", off, off, false, 0},
        {"5 ", off, off, false, 0},
        {"1,234.5", off, off, false, 0},
        {"1.234,5", off, off, false, 0},
        {".", off, off, false, 0},
        {"inf", off, off, false, 0},
        {"nan", off, off, false, 0},
    };
    for (const Case& c : cases) {
        // The preset 42 shows that a failed parse does write its output: those rows expect 0.
        double out = 42;
        EXPECT_EQ(ParseDouble(wxString::FromAscii(c.text), out, c.minimum, c.maximum), c.parsed)
            << "\"" << c.text << "\"";
        EXPECT_DOUBLE_EQ(out, c.value) << "\"" << c.text << "\"";
    }
}

TEST_P(ValueTextTest, FixedNumbersAndGroupedIntegers) {
    EXPECT_EQ(Utf8(GetDecimalPoint()), ".");
    EXPECT_EQ(Utf8(GetThousandsSeparator()), ",");

    struct FixedCase {
        int decimals;
        double value;
        const char* text;
    };
    // Exact halves go to the even digit: 2.5 gives 2, 3.5 gives 4, and 1234567.25 with one decimal
    // ends in .2. The value 0.005 is stored slightly above the half, so it rounds up to 0.01. A
    // negative count of decimals falls back to six, as in printf.
    const FixedCase fixed[] = {
        {2, 210, "210.00"},
        {0, 2.5, "2"},
        {0, 3.5, "4"},
        {3, -0.0005, "-0.001"},
        {1, 1234567.25, "1234567.2"},
        {-1, 1.5, "1.500000"},
        {2, 0.005, "0.01"},
    };
    for (const FixedCase& c : fixed) {
        EXPECT_EQ(Utf8(FormatFixed(c.decimals, c.value)), c.text) << c.value;
    }

    struct GroupedCase {
        std::int32_t value;
        const char* text;
    };
    const GroupedCase grouped[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {std::numeric_limits<std::int32_t>::max(), "2,147,483,647"},
        // The sign is not a digit: no separator between it and the first group.
        {-123, "-123"},
        {-1234, "-1,234"},
    };
    for (const GroupedCase& c : grouped) {
        EXPECT_EQ(Utf8(FormatIntGrouped(c.value)), c.text) << c.value;
    }
}

TEST_P(ValueTextTest, SizesAreWholeKilobytesRoundedUp) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    // Zero bytes still show as 1 KB. The largest value rounds up to 2^53 kilobytes, and adding
    // 1023 before dividing by 1024 would overflow on that row.
    const Case cases[] = {
        {0, "1 KB"},
        {1, "1 KB"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1048576, "1,024 KB"},
        // Beyond 2 TiB the count of kilobytes no longer fits 32 bits.
        {3298534883328, "3,221,225,472 KB"},
        {std::numeric_limits<std::int64_t>::max(), "9,007,199,254,740,992 KB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(FormatSizeKB(c.bytes)), c.text) << c.bytes;
    }
}

TEST_P(ValueTextTest, ParseSizeReadsUnitsAndDropsSeparators) {
    struct Case {
        const char* text;
        bool parsed;
        double bytes;
    };
    // Commas are dropped before the number is read, so "2,5 MB" is 25 MB, unlike in ParseDouble.
    // The cap of 9999 applies to the number before the unit multiplies it: "12000 KB" gives 9999 *
    // 1024 bytes. Trailing blanks are accepted, leading ones are not.
    const Case cases[] = {
        {"12", true, 12},
        {"12 kb", true, 12288},
        {"2 MB", true, 2097152},
        {"1 GB", true, 1073741824},
        {"2,5 MB", true, 25 * 1048576.0},
        {"2.5MB", true, 2.5 * 1048576},
        {"1,024 KB", true, 1024 * 1024.0},
        {"12000 KB", true, 9999 * 1024.0},
        {"10000", true, 9999},
        {"1 KBMB", true, 1048576},
        {"12   ", true, 12},
        {" 12", false, 0},
        {"12 B", false, 0},
        {"KB", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        double bytes = 42;
        EXPECT_EQ(ParseSize(wxString::FromAscii(c.text), bytes), c.parsed)
            << "\"" << c.text << "\"";
        EXPECT_DOUBLE_EQ(bytes, c.bytes) << "\"" << c.text << "\"";
    }
    // What FormatSizeKB writes reads back as the same number of kilobytes.
    for (std::int64_t kilobytes : {1, 999, 1000, 9999}) {
        double bytes = 0;
        ASSERT_TRUE(ParseSize(FormatSizeKB(kilobytes * 1024), bytes));
        EXPECT_EQ(bytes, kilobytes * 1024.0);
    }
}

TEST_P(ValueTextTest, DurationsAreMinutesAndSeconds) {
    struct FormatCase {
        double seconds;
        const char* text;
    };
    // Seconds are cut, not rounded: 3725.9 is 62 minutes and 5.9 seconds, shown as 62:05. Minutes
    // are not carried into hours, and a NaN shows as zero.
    const FormatCase formats[] = {
        {0, "0:00"},       {59.9, "0:59"},      {60, "1:00"},
        {3725.9, "62:05"}, {599999, "9999:59"}, {std::nan(""), "0:00"},
    };
    for (const FormatCase& c : formats) {
        EXPECT_EQ(Utf8(FormatDuration(c.seconds)), c.text) << c.seconds;
    }

    struct ParseCase {
        const char* text;
        bool parsed;
        double seconds;
    };
    // A number without a colon counts minutes, so 4.5 is 270 seconds. After a colon, seconds may
    // pass 59: 4:75 is 240 + 75 = 315. Rows that fail with a colon keep the preset 7.
    const ParseCase parses[] = {
        {"4:05", true, 245},
        {"4", true, 240},
        {"4.5", true, 270},
        {"4,5", true, 270},
        {"4:75", true, 315},
        {"0:30.5", true, 30.5},
        {"10000", true, 9999 * 60.0},
        {"1:2:3", false, 7},
        {"4:", false, 7},
        {":30", false, 7},
        {":", false, 7},
        {"a:05", false, 7},
    };
    for (const ParseCase& c : parses) {
        double seconds = 7;
        EXPECT_EQ(ParseDuration(wxString::FromAscii(c.text), seconds), c.parsed)
            << "\"" << c.text << "\"";
        EXPECT_DOUBLE_EQ(seconds, c.seconds) << "\"" << c.text << "\"";
    }
    // Without a colon a failed parse is ParseDouble's: the value becomes 0.
    double seconds = 7;
    EXPECT_FALSE(ParseDuration(wxS("x"), seconds));
    EXPECT_EQ(seconds, 0);
    // What FormatDuration writes reads back.
    for (double s : {0.0, 59.0, 245.0, 3725.0, 599999.0}) {
        ASSERT_TRUE(ParseDuration(FormatDuration(s), seconds));
        EXPECT_EQ(seconds, s);
    }
}

TEST_P(ValueTextTest, LengthsShowInTheCurrentUnit) {
    struct Case {
        std::int32_t unit;
        double millimetres;
        int decimals;
        const char* withUnit;
        const char* bare;
    };
    // The count of decimals is meant for millimetres. Centimetres use one fewer, but not below
    // zero, and inches one more, so 210 mm with one decimal reads 21 cm or 8.27 inches. The
    // unknown unit 7 is shown as millimetres.
    const Case cases[] = {
        {0, 210, 1, "210.0 mm", "210.0"}, {1, 210, 1, "21 cm", "21"},
        {2, 210, 1, "8.27 \"", "8.27"},   {0, 12.345, 0, "12 mm", "12"},
        {1, 12.345, 0, "1 cm", "1"},      {1, 12.345, 2, "1.2 cm", "1.2"},
        {2, 25.4, 0, "1.0 \"", "1.0"},    {7, 5, 2, "5.00 mm", "5.00"},
    };
    for (const Case& c : cases) {
        // FormatLength takes no unit argument but reads the current setting, so the setting has to
        // be in place before both calls.
        testing::ScopedUnitSetting unit(c.unit);
        EXPECT_EQ(Utf8(FormatLength(c.millimetres, c.decimals, true)), c.withUnit) << c.unit;
        EXPECT_EQ(Utf8(FormatLength(c.millimetres, c.decimals, false)), c.bare) << c.unit;
    }
}

}  // namespace
}  // namespace jek
