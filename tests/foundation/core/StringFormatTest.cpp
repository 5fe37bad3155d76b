/*
 * Exercises CStringFormat, a printf-style formatter that receives its arguments one push at a
 * time. Table rows hold those arguments as closures, so one row can mix integers, doubles,
 * characters and strings; a helper replays them in order on a fresh formatter and returns the
 * result. Results are compared as UTF-8 text, and rejected input is checked by exception type and
 * message. The last tests keep one formatter across several calls, to pin down its state after a
 * failed push, a premature read and a repeated read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/StringFormat.h"
#include "tests/foundation/core/TwoLocales.h"

namespace tolv {
namespace {

using Push = std::function<void(CStringFormat&)>;

Push i32(std::int32_t v) {
    // The value is captured by copy because the closure runs long after this parameter is gone.
    return [v](CStringFormat& f) { f.pushInt(v); };
}
Push u32(std::uint32_t v) {
    return [v](CStringFormat& f) { f.pushUInt(v); };
}
// With isSigned false the same 64 bits are read as unsigned, so -1 under %llu must print
// 18446744073709551615.
Push i64(std::int64_t v, bool isSigned = true) {
    return [v, isSigned](CStringFormat& f) { f.pushInt64(v, isSigned); };
}
Push dbl(double v) {
    return [v](CStringFormat& f) { f.pushDouble(v); };
}
// Takes a character code rather than a char, so values beyond one byte such as 0x20AC can be
// pushed.
Push chr(std::int32_t v) {
    return [v](CStringFormat& f) { f.pushChar(v); };
}
Push str(String v) {
    return [v](CStringFormat& f) { f.pushString(v); };
}

std::string utf8(const String& s) {
    return toStdString(s);
}

// Floating-point and character fields go through the C library, which must not follow the
// process locale.
class StringFormatTest : public testing::TwoLocalesTest {};
// TEST_P bodies run only through an instantiation, so this line is what makes the tests below
// execute.
TOLV_INSTANTIATE_IN_TWO_LOCALES(StringFormatTest);

// Pushes must follow the order in which the format consumes them: a star width, then a star
// precision, then the value. "%*.*s" with 4, 1 and "xyz" keeps one character, pads it to four and
// gives "   x".
String format(const String& text, const std::vector<Push>& pushes) {
    CStringFormat formatter(text);
    for (const Push& push : pushes) push(formatter);
    return formatter.result();
}

// Signedness and size come from the push, not from the conversion letter or length modifier. A
// signed -1 prints as "-1" even under %u, and under %x it widens to 64 bits, giving sixteen f
// digits, while the unsigned 0xDEADBEEF stays at eight. Likewise %hd does not cut 70000 down to 16
// bits.
TEST_P(StringFormatTest, FormatsFields) {
    struct Case {
        String format;
        std::vector<Push> pushes;
        std::string expected;
    };
    // Some rows sit on edges: zero with precision 0 prints nothing, a star width of -5 adds no
    // padding, and the 0 flag also pads strings. 2.25 is exactly representable, so one decimal is
    // a true tie and goes to the even digit, "2.2".
    const Case cases[] = {
        {"abc", {}, "abc"},
        {"", {}, ""},
        {"100%%", {}, "100%"},
        {"%%d", {}, "%d"},
        {"a%%b%%%d%%", {i32(5)}, "a%b%5%"},
        {"%d", {u32(4294967295u)}, "4294967295"},
        {"%d", {i32(-1)}, "-1"},
        {"%u", {i32(-1)}, "-1"},
        {"%i", {i32(-2147483647 - 1)}, "-2147483648"},
        {"%x", {i32(-1)}, "ffffffffffffffff"},
        {"%08X", {u32(0xBEEF)}, "0000BEEF"},
        {"%08X", {u32(0xDEADBEEF)}, "DEADBEEF"},
        {"%X", {i32(0)}, "0"},
        {"%.0d", {i32(0)}, ""},
        {"%*d", {i32(5), i32(42)}, "   42"},
        {"%*d", {i32(-5), i32(42)}, "42"},
        {"%5d", {i32(-42)}, "  -42"},
        {"%05d", {i32(-42)}, "-0042"},
        {"%-6x", {i32(255)}, "ff    "},
        {"%#06x", {i32(255)}, "0x00ff"},
        {"%#X", {i32(255)}, "0XFF"},
        {"%#o", {i32(8)}, "010"},
        {"%o", {i32(8)}, "10"},
        {"%+d", {i32(7)}, "+7"},
        {"% d", {i32(7)}, " 7"},
        {"%+u", {u32(7)}, "7"},
        {"%+x", {i32(7)}, "7"},
        {"%.3u", {i32(7)}, "007"},
        {"%6.3d", {i32(-7)}, "  -007"},
        {"%-+5d|", {i32(3)}, "+3   |"},
        {"%+- #0d", {i32(5)}, "+5"},
        {"%I64d", {i64(INT64_MIN)}, "-9223372036854775808"},
        {"%lld", {i64(std::int64_t{1} << 40)}, "1099511627776"},
        {"%llu", {i64(-1, false)}, "18446744073709551615"},
        {"%hd", {i32(70000)}, "70000"},
        {"%hhd %ld %jd %zd %td", {i32(1), i32(2), i32(3), i32(4), i32(5)}, "1 2 3 4 5"},
        {"%f", {i32(2)}, "2.000000"},
        {"%f", {u32(4294967295u)}, "4294967295.000000"},
        {"%.2f", {dbl(3.14159)}, "3.14"},
        {"%.*f", {i32(1), dbl(2.25)}, "2.2"},
        {"%10.3f|", {dbl(-1.5)}, "    -1.500|"},
        {"%-8.1e|", {dbl(12345.678)}, "1.2e+04 |"},
        {"%E", {dbl(0.000123)}, "1.230000E-04"},
        {"%g", {dbl(0.5)}, "0.5"},
        {"%G", {dbl(1e-10)}, "1E-10"},
        {"%+08.2f", {dbl(3.14159)}, "+0003.14"},
        {"%Lf", {dbl(1.5)}, "1.500000"},
        {"%c", {chr('A')}, "A"},
        {"%3c|%-3c|", {chr('x'), chr('y')}, "  x|y  |"},
        {"%c", {chr(0xE9)}, "\u00E9"},
        {"%c", {chr(0x20AC)}, "\u20AC"},
        {"%3c", {chr(0x20AC)}, "  \u20AC"},
        {"%c", {i32(66)}, "B"},
        {"%d", {chr('A')}, "65"},
        {"%*c", {chr(3), chr('z')}, "  z"},
        {"%s", {str("abc")}, "abc"},
        {"%-5s|", {str("ab")}, "ab   |"},
        {"%.2s", {str("abc")}, "ab"},
        {"%5.2s", {str("abc")}, "   ab"},
        {"%05s", {str("ab")}, "000ab"},
        {"%*.*s", {i32(4), i32(1), str("xyz")}, "   x"},
        {"%S", {str(L"wide")}, "wide"},
        {"%s", {str(String())}, ""},
        {"%s%08X%s", {str("/tmp/x"), u32(0x1A2B), str(".tmp")}, "/tmp/x00001A2B.tmp"},
        {"log_%X.txt", {u32(48879)}, "log_BEEF.txt"},
        {"shell error %d", {i32(-3)}, "shell error -3"},
        {"winsysicon:%d", {i32(12)}, "winsysicon:12"},
        {"http://%s:%d/", {str("example.org"), i32(8080)}, "http://example.org:8080/"},
    };
    for (const Case& c : cases) {
        // All rows share one assertion, so the trace is what tells which format failed.
        SCOPED_TRACE("format '" + utf8(c.format) + "'");
        EXPECT_EQ(utf8(format(c.format, c.pushes)), c.expected);
    }
}

TEST_P(StringFormatTest, LongestFixedNotation) {
    // The largest double has 309 digits before the point.
    const std::string text = utf8(format("%.2f", {dbl(std::numeric_limits<double>::max())}));
    // 309 digits, then the point and two decimals: 312 characters, far beyond what a small fixed
    // buffer would hold.
    EXPECT_EQ(text.size(), 309u + 3u);
    EXPECT_EQ(text.substr(0, 17), "17976931348623157");
    EXPECT_EQ(text.substr(309), ".00");
    const std::string wide = utf8(format("%400.1f|", {dbl(-1.5)}));
    EXPECT_EQ(wide.size(), 401u);
    // The field is 400 wide and "-1.5" takes four, so 396 spaces come first; the bar after the
    // field makes 401.
    EXPECT_EQ(wide.substr(396), "-1.5|");
}

TEST_P(StringFormatTest, NoCharacterIsLost) {
    // Latin-1 while every character fits, otherwise UTF-8 rather than "?".
    const String latin1 = format("%s: %c", {str(makeUTF8String(u8"Gr\u00FC\u00DFe")), chr(0xE9)});
    EXPECT_EQ(utf8(latin1), "Gr\u00FC\u00DFe: \u00E9");
    // The text comparison alone would pass for any encoding that holds these characters, so the
    // encoding is checked separately. The string argument arrives as UTF-8, yet the result must
    // still be Latin-1.
    EXPECT_EQ(latin1->getEncodingId(), EncodingLatin1);

    const String wider = format("%s %d", {str(makeUTF8String(u8"\u20AC\U0001F600")), i32(5)});
    EXPECT_EQ(utf8(wider), "\u20AC\U0001F600 5");
    EXPECT_EQ(utf8(format(makeUTF8String(u8"\u2192%d\u2190"), {i32(1)})), "\u21921\u2190");
    // Precision and width count characters, not bytes.
    EXPECT_EQ(utf8(format("%4.2s|", {str(makeUTF8String(u8"\u20AC\u20AC\u20AC"))})),
              "  \u20AC\u20AC|");
}

// Returns the message so that a row can compare it. Only CInvalidArgError is caught; any other
// exception leaves the helper and fails the test.
std::string argErrorText(const std::function<void()>& call) {
    try {
        call();
    } catch (const CInvalidArgError& e) {
        return utf8(e.getMessage());
    }
    // Matches none of the expected messages, so a call that raises nothing fails its row.
    return "(no CInvalidArgError)";
}

TEST_P(StringFormatTest, RejectsWhatDoesNotFit) {
    using ::testing::EndsWith;
    const std::string invalid = "CStringFormat: invalid format string.";
    const std::string flags = "CStringFormat: too many field flags specified.";
    const std::string mismatch =
        "CStringFormat: argument does not match the field's format specification.";
    const std::string width = "CStringFormat: expected integer value (field width).";
    const std::string precision = "CStringFormat: expected integer value (field precision).";
    struct Case {
        const char* format;
        std::vector<Push> pushes;  // the last one raises; none: the constructor raises
        std::string text;
    };
    // Repeated flags count towards the limit: five flags are accepted in FormatsFields ("%+-
    // #0d"), while six are refused here, even six equal ones. A push with no field left, as for
    // "abc", is reported as a mismatch.
    const Case cases[] = {
        {"%q", {}, invalid},           {"abc%", {}, invalid},
        {"%I32d", {}, invalid},        {"%5", {}, invalid},
        {"%F", {}, invalid},           {"%------d", {}, flags},
        {"%+- #0-d", {}, flags},       {"%d %q", {i32(1)}, invalid},
        {"%s", {i32(1)}, mismatch},    {"%d", {str("1")}, mismatch},
        {"%d", {dbl(1)}, mismatch},    {"%c", {str("c")}, mismatch},
        {"%f", {str("1")}, mismatch},  {"%s", {chr('a')}, mismatch},
        {"abc", {i32(1)}, mismatch},   {"%d", {i32(1), i32(2)}, mismatch},
        {"%*d", {dbl(1)}, width},      {"%*s", {str("x")}, width},
        {"%.*f", {dbl(1)}, precision}, {"%.*s", {str("x")}, precision},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("format '") + c.format + "'");
        // The formatter is built inside the lambda so that errors from the constructor are caught
        // in the same way as errors from a push.
        const auto run = [&] {
            CStringFormat formatter(c.format);
            for (const Push& push : c.pushes) push(formatter);
        };
        EXPECT_THAT(argErrorText(run), EndsWith(c.text));
    }
}

TEST_P(StringFormatTest, FailedPushLeavesTheFormatterAsItWas) {
    CStringFormat formatter("<%d|%s>");
    // The string is refused by %d, which must stay open: the integer pushed next fills it.
    EXPECT_THROW(formatter.pushString("x"), CInvalidArgError);
    formatter.pushInt(1);
    EXPECT_THROW(formatter.pushDouble(2), CInvalidArgError);
    formatter.pushString("y");
    EXPECT_EQ(utf8(formatter.result()), "<1|y>");

    // The invalid field behind is found by the push before it; that push takes no effect.
    CStringFormat ahead("%d %q");
    EXPECT_THROW(ahead.pushInt(1), CInvalidArgError);
    // The refused integer was not consumed, so %d still lacks its argument and no result can be
    // taken.
    EXPECT_THROW(ahead.toString(), CInvalidObjectStateError);
}

TEST_P(StringFormatTest, ResultNeedsEveryArgument) {
    const std::string missing = "CStringFormat: not all parameters have been pushed in yet.";
    // Takes the formatter by reference, since the test goes on pushing into the same object after
    // a failed read.
    const auto stateError = [](CStringFormat& f) -> std::string {
        try {
            f.toString();
        } catch (const CInvalidObjectStateError& e) {
            return utf8(e.getMessage());
        }
        return "(no CInvalidObjectStateError)";
    };
    CStringFormat twoFields("%d %s");
    twoFields.pushInt(1);
    EXPECT_THAT(stateError(twoFields), ::testing::HasSubstr(missing));

    CStringFormat starOnly("%*d");
    EXPECT_THAT(stateError(starOnly), ::testing::HasSubstr(missing));
    // This 3 fills only the star width; the value is still missing, so the next read must fail
    // too.
    starOnly.pushInt(3);
    EXPECT_THAT(stateError(starOnly), ::testing::HasSubstr(missing));
    starOnly.pushInt(4);
    // Taken any number of times, always the same string.
    const String first = starOnly.toString();
    EXPECT_EQ(utf8(first), "  4");
    // Compares pointers, not text: result() must hand out the very string object that toString()
    // returned.
    EXPECT_EQ(starOnly.result().get(), first.get());
}

TEST_P(StringFormatTest, PushesChain) {
    const P<CStringFormat> formatter = newObject<CStringFormat>("%d-%u-%s");
    // Each push has to return the formatter for the next call to work on it. The leading dash of
    // the expected text is the sign of -1; the other two are literals from the format.
    const String text = formatter->pushInt(-1).pushUInt(2).pushString("z").result();
    EXPECT_EQ(utf8(text), "-1-2-z");
}

}  // namespace
}  // namespace tolv
