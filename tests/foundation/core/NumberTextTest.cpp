/*
 * Checks the conversions between numbers and text in both directions: integers, floating point
 * values and hex data. forEachCaseAndKind runs a table of texts through each kind of string and
 * through a slice, so the parsers have to agree whatever the encoding. Results are compared with
 * fixed tables and, for random values, with independent references: std::to_string, snprintf in
 * the C locale and std::from_chars. The random generators have fixed seeds, so a failure can be
 * repeated.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/NumberText.h"
#include "tests/foundation/core/StringTestKinds.h"
#include "tests/foundation/core/TwoLocales.h"

namespace tolv {
namespace {

// Tests of this suite are written with TEST_P, so that they run under each locale of the
// instantiation. The expected texts are the same in both, which means that a decimal point must
// stay a point.
class NumberTextTest : public testing::TwoLocalesTest {};
TOLV_INSTANTIATE_IN_TWO_LOCALES(NumberTextTest);

std::string utf8(const String& s) {
    return toStdString(s);
}

// The text of a formatted number, which must be a whole wide string: UTF-32, terminated, with
// as many characters as its bytes hold.
std::string wideText(const String& s) {
    EXPECT_EQ(s->getEncodingId(), EncodingUTF32);
    EXPECT_TRUE(s->isTerminated());
    EXPECT_EQ(s->getByteSize(), 4 * s->getLength());
    char32_t terminator = 1;
    // Copied out rather than read through a cast pointer, as a byte buffer promises no alignment
    // for a char32_t.
    std::memcpy(&terminator, s->getData() + s->getByteSize(), sizeof terminator);
    EXPECT_EQ(terminator, U'\0');
    const std::string text = utf8(s);
    // Number texts are plain ASCII, so one UTF-8 byte stands for one character and the two lengths
    // have to match.
    EXPECT_EQ(s->getLength(), static_cast<int>(text.size()));
    return text;
}

// Calls check(c, text) for each case with its text in every kind of string the parsers may
// meet, and as a slice whose bytes continue with digits after its end.
template <class Case, std::size_t N, class Check>
void forEachCaseAndKind(const Case (&cases)[N], Check&& check) {
    for (const Case& c : cases) {
        const std::string ascii = c.text;
        const auto run = [&](const char* kind, const String& text) {
            SCOPED_TRACE(std::string(kind) + " '" + ascii + "'");
            check(c, text);
        };
        for (testing::Kind kind : testing::allKinds) {
            // Each char is widened to one code point, which is right for ASCII only. Case texts
            // must not hold anything else.
            run(testing::kindName(kind),
                testing::mustMake(kind, std::u32string(ascii.begin(), ascii.end())));
        }
        // For "42" the string is "9429" and the slice from 1 to 3 is "42". A parser that ignored
        // the end of the slice would read 429 instead.
        const std::string padded = "9" + ascii + "9";
        run("slice", makeLatin1StringCopy(padded.c_str()).mid(1, 1 + int(ascii.size())));
    }
}

// If nothing is thrown, the answer is a text that equals none of the expected messages, so the
// comparison fails and shows the reason. Exceptions of other classes pass through to the test.
std::string parseErrorMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const CParseError& e) {
        return utf8(e.getMessage());
    }
    return "(no CParseError)";
}

// The messages are compared in full, so these must match the parsers' wording exactly.
constexpr char IntegerError[] = "Error parsing integer.";
constexpr char DoubleError[] = "Error parsing floating point value.";
constexpr char HexError[] = "Error parsing hex data.";

TEST_P(NumberTextTest, IntegersToText) {
    struct Case {
        std::int64_t value;
        std::string text;
    };
    // The smallest value is the delicate one: its magnitude, 2147483648, does not fit in 32 bits
    // with a sign, so it cannot simply be negated and written as a positive number.
    const Case ints[] = {{0, "0"},
                         {-1, "-1"},
                         {42, "42"},
                         {2147483647, "2147483647"},
                         {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : ints) {
        EXPECT_EQ(wideText(intToString(static_cast<std::int32_t>(c.value))), c.text);
    }
    const Case int64s[] = {{std::int64_t{1} << 40, "1099511627776"},
                           {-1, "-1"},
                           {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
                           {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"}};
    for (const Case& c : int64s) {
        EXPECT_EQ(wideText(int64ToString(c.value)), c.text);
    }
}

// Every length of digits, at the values where a length begins and ends, with either sign: the
// digits are written from a length worked out beforehand.
TEST_P(NumberTextTest, IntegersOfEveryLengthToText) {
    std::vector<std::int64_t> values;
    for (std::int64_t power = 1;; power *= 10) {
        // For the power 1000 these are 999, 1000 and 1001, the last number of three digits and the
        // first two of four.
        for (std::int64_t v : {power - 1, power, power + 1}) {
            values.push_back(v);
            values.push_back(-v);
        }
        // Checked before the next multiplication, which would overflow. The loop therefore ends
        // after 10^18, whose values have 18 and 19 digits.
        if (power > std::numeric_limits<std::int64_t>::max() / 10) break;
    }
    for (std::int64_t v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(wideText(int64ToString(v)), std::to_string(v));
        // Values that also fit in 32 bits go through the other function as well.
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
            EXPECT_EQ(wideText(intToString(static_cast<std::int32_t>(v))), std::to_string(v));
        }
    }
}

// "%g" as the C library writes it in the C locale: the reference for any value.
std::string cLocaleG(double value) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const locale_t previous = uselocale(c);
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    uselocale(previous);
    return text;
}

TEST_P(NumberTextTest, DoublesToText) {
    struct Case {
        double value;
        const char* text;
    };
    // Two-digit exponents, as the C library here writes them.
    const Case cases[] = {{0.5, "0.5"},          {3, "3"},           {1234567, "1.23457e+06"},
                          {-2.25, "-2.25"},      {0, "0"},           {123456, "123456"},
                          {1e-5, "1e-05"},       {0.0001, "0.0001"}, {1e300, "1e+300"},
                          {1.0 / 3, "0.333333"}, {-0.0, "-0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(wideText(doubleToString(c.value)), c.text) << c.value;
    }
    std::mt19937_64 random(7);
    for (int k = 0; k < 2000; ++k) {
        // Random bits are read as a double, so exponents from the whole range turn up instead of
        // values of similar size.
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isnan(value)) continue;
        ASSERT_EQ(wideText(doubleToString(value)), cLocaleG(value)) << bits;
    }
}

// What both integer parsers make of the same text. The 64-bit fields can hold the results of
// either, from -2147483648 to 4294967295.
struct IntCase {
    const char* text;
    std::optional<std::int64_t> asInt;   // parseInt; nullopt: raises
    std::optional<std::int64_t> asUInt;  // parseUInt
};

// parseUInt takes no sign at all, so "+5" and even "-0" raise there. Leading zeros mean nothing,
// neither octal nor a limit on length. "4294967496" is 200 above 2^32 and would read as 200 if it
// wrapped. In "1/" and "1:" the last character lies directly below '0' and directly above '9' in
// ASCII, which catches a digit test that is off by one.
const IntCase intCases[] = {
    {"-42", -42, std::nullopt},
    {"42", 42, 42},
    {"+5", 5, std::nullopt},
    {"-0", 0, std::nullopt},
    {"007", 7, 7},
    {"", std::nullopt, std::nullopt},
    {"12a", std::nullopt, std::nullopt},
    {" 5", std::nullopt, std::nullopt},
    {"5 ", std::nullopt, std::nullopt},
    {"5x", std::nullopt, std::nullopt},
    {"+", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {"--1", std::nullopt, std::nullopt},
    {"-1", -1, std::nullopt},
    {"2147483647", 2147483647, 2147483647},
    {"2147483648", std::nullopt, 2147483648},
    {"-2147483648", -2147483648LL, std::nullopt},
    {"-2147483649", std::nullopt, std::nullopt},
    {"4294967295", std::nullopt, 4294967295},
    // Overflow raises instead of wrapping ("4294967296" would otherwise read as 0).
    {"4294967296", std::nullopt, std::nullopt},
    {"4294967496", std::nullopt, std::nullopt},
    {"00000000000000000000042", 42, 42},
    // Nineteen characters after the sign at most are read in one pass; more go the long way.
    {"0000000002147483647", 2147483647, 2147483647},
    {"-000000002147483648", -2147483648LL, std::nullopt},
    {"0000000004294967295", std::nullopt, 4294967295},
    {"0000000004294967296", std::nullopt, std::nullopt},
    {"9999999999999999999", std::nullopt, std::nullopt},
    {"000000000000000042x", std::nullopt, std::nullopt},
    {"00000000000000000042", 42, 42},
    {"1/", std::nullopt, std::nullopt},
    {"1:", std::nullopt, std::nullopt},
    {"99999999999999999999999", std::nullopt, std::nullopt},
};

TEST_P(NumberTextTest, ParseWholeIntegers) {
    forEachCaseAndKind(intCases, [&](const IntCase& c, const String& text) {
        if (c.asInt) {
            EXPECT_EQ(parseInt(text), *c.asInt);
        } else {
            EXPECT_EQ(parseErrorMessage([&] { parseInt(text); }), IntegerError);
        }
        if (c.asUInt) {
            EXPECT_EQ(parseUInt(text), *c.asUInt);
        } else {
            EXPECT_EQ(parseErrorMessage([&] { parseUInt(text); }), IntegerError);
        }
    });
}

// The prefix parsers stop at the first character that does not belong to the number and report how
// many they used. The count includes a sign and leading zeros: "-7 days" gives 2 and "0042x" gives
// 4. Too large a number raises: "4294967296." is not cut down to the digits that would fit.
TEST_P(NumberTextTest, ParseIntegerPrefixes) {
    struct Case {
        const char* text;
        bool signAllowed;  // parseIntPrefix, else parseDigitsPrefix
        std::optional<std::int64_t> value;
        int count;
    };
    const Case cases[] = {
        {"12a", true, 12, 2},
        {"12a", false, 12, 2},
        {"-7 days", true, -7, 2},
        {"-7", false, std::nullopt, 0},
        {"+3", true, 3, 2},
        {"0042x", false, 42, 4},
        {"5", true, 5, 1},
        {"x1", true, std::nullopt, 0},
        {"-x", true, std::nullopt, 0},
        {"", false, std::nullopt, 0},
        {"4294967295.", false, 4294967295, 10},
        {"4294967296.", false, std::nullopt, 0},
        {"-2147483648-", true, -2147483648LL, 11},
    };
    forEachCaseAndKind(cases, [&](const Case& c, const String& text) {
        // Starts at a value that no parser reports, so a count that was not written shows up.
        std::int32_t count = -5;
        const auto parse = [&](std::int32_t* n) -> std::int64_t {
            if (c.signAllowed) return parseIntPrefix(text, n);
            return parseDigitsPrefix(text, n);
        };
        if (c.value) {
            EXPECT_EQ(parse(&count), *c.value);
            EXPECT_EQ(count, c.count);
            // The count is optional, and passing null must not change the value.
            EXPECT_EQ(parse(nullptr), *c.value);
        } else {
            EXPECT_EQ(parseErrorMessage([&] { parse(&count); }), IntegerError);
        }
    });
}

// Characters beyond ASCII end a prefix like any other character and make a whole text invalid.
// They must not be mistaken for digits, for instance by looking at their low byte only.
TEST_P(NumberTextTest, ParseStopsAtCharactersOutsideAscii) {
    const String euro = makeUTF8String(u8"12\u20AC");
    std::int32_t count = 0;
    EXPECT_EQ(parseIntPrefix(euro, &count), 12);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(parseErrorMessage([&] { parseInt(euro); }), IntegerError);
    // Digits of other scripts and the Unicode minus are not decimal digits here.
    EXPECT_EQ(parseErrorMessage([&] { parseInt(makeUTF8String(u8"\u0661\u0662")); }), IntegerError);
    EXPECT_EQ(parseErrorMessage([&] { parseInt(makeUTF8String(u8"\u22125")); }), IntegerError);
    EXPECT_EQ(parseDoublePrefix(makeUTF16String(u"2.5\u00B0", 4), &count), 2.5);
    // Three characters, although they take six bytes in UTF-16.
    EXPECT_EQ(count, 3);
}

struct DoubleCase {
    const char* text;
    std::optional<double> value;  // parseDouble; nullopt: raises
};

// The grammar is an optional sign, digits with at most one point, and an optional exponent marked
// by e or d in either case. One side of the point may be empty, but not both. A value too large
// gives infinity and one too small gives zero, without raising. Spellings that strtod would take,
// such as "inf", "nan", "0x10" or a leading space, are refused, and so is a decimal comma under
// either locale.
const DoubleCase doubleCases[] = {
    {"1.5", 1.5},
    {"-2", -2.0},
    {".5", 0.5},
    {"5.", 5.0},
    {"1e3", 1000.0},
    {"1.5E-3", 0.0015},
    {"1.25", 1.25},
    {"+1.5", 1.5},
    {"-.5", -0.5},
    {"1e+2", 100.0},
    {"1d3", 1000.0},
    {"2.5D-1", 0.25},
    {"1e400", HUGE_VAL},
    {"-1e400", -HUGE_VAL},
    {"1e-400", 0.0},
    {"0.1", 0.1},
    {"", std::nullopt},
    {" 1", std::nullopt},
    {"\t1", std::nullopt},
    {"1 ", std::nullopt},
    {"1.5x", std::nullopt},
    {"e5", std::nullopt},
    {".", std::nullopt},
    {"-.", std::nullopt},
    {"+", std::nullopt},
    {"1,5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"0x10", std::nullopt},
    {"1..2", std::nullopt},
};

TEST_P(NumberTextTest, ParseWholeDoubles) {
    forEachCaseAndKind(doubleCases, [&](const DoubleCase& c, const String& text) {
        if (c.value) {
            EXPECT_EQ(parseDouble(text), *c.value);
        } else {
            EXPECT_EQ(parseErrorMessage([&] { parseDouble(text); }), DoubleError);
        }
    });
    // -0.0 equals 0.0 in a comparison, so the sign has to be asked for separately.
    EXPECT_TRUE(std::signbit(parseDouble("-0")));
}

// An exponent counts only if it has digits. In "1e+" the parser goes back to the end of the
// mantissa and reports 1 character, and the "e" of "2.5em" belongs to the unit. In "1d2d" the
// first d starts an exponent and the second ends the number, which gives 100 and 3 characters.
TEST_P(NumberTextTest, ParseDoublePrefixes) {
    struct Case {
        const char* text;
        double value;
        int count;
    };
    const Case cases[] = {
        {"2.5kg", 2.5, 3},
        {"-3.e2x", -300.0, 5},
        {"7.", 7.0, 2},
        {"1e", 1.0, 1},
        {"2.5em", 2.5, 3},
        {"1e+", 1.0, 1},
        {"1,5", 1.0, 1},
        {"1d2d", 100.0, 3},
        {"+.25 ", 0.25, 4},
        {"6e-1.", 0.6, 4},
        // Longer than the short texts that wide strings read as bytes.
        {"0.00000000000000000000000000000000000000000000000000000000000000125x",
         0.00000000000000000000000000000000000000000000000000000000000000125, 67},
        {"12345678901234567890123456789012345678901234567890123456789012.5x",
         12345678901234567890123456789012345678901234567890123456789012.5, 64},
    };
    forEachCaseAndKind(cases, [&](const Case& c, const String& text) {
        std::int32_t count = -1;
        EXPECT_EQ(parseDoublePrefix(text, &count), c.value);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(parseDoublePrefix(text, nullptr), c.value);
    });
    // A leading space is not skipped, so not even a prefix is found.
    EXPECT_EQ(parseErrorMessage([] { parseDoublePrefix(" 2", nullptr); }), DoubleError);
}

// The value from_chars gives for text of the parsers' grammar: without "+", with "e" for "d".
std::optional<double> fromChars(std::string text) {
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    for (char& c : text) {
        if (c == 'd' || c == 'D') c = 'e';
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::invalid_argument || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // Out of range: infinity (or zero), which the range cases above test.
    if (error == std::errc::result_out_of_range) return HUGE_VAL;
    return value;
}

// Texts at the edges of what is read with a single rounding (19 significant digits, a mantissa
// of 2^53, powers of ten to 22) and random texts of every shape, in every kind of string: the
// value is the one from_chars gives, to the bit (the sign of zero included).
TEST_P(NumberTextTest, ParsedDoublesEqualFromChars) {
    std::vector<std::string> texts = {"9007199254740992",
                                      "9007199254740993",
                                      "9007199254740992e22",
                                      "9007199254740993e-22",
                                      "1e22",
                                      "1e23",
                                      "1e-22",
                                      "1e-23",
                                      "-0",
                                      "-0.0e5",
                                      "0e999",
                                      "+0.5D-22",
                                      "1234567890123456789",
                                      "12345678901234567890",
                                      "0.1234567890123456789",
                                      "000000000000000000000001.5",
                                      "4.9406564584124654e-324",
                                      "1.7976931348623157e308",
                                      "123456.789e-3",
                                      ".5e-22",
                                      "5.e22",
                                      "1e0000000000000000000000000000022",
                                      "100000000000000000000000e-2"};
    std::mt19937 random(17);
    // Gives between zero and the stated number of digits. As it may give none, texts such as "."
    // or "1e" turn up too, and these have to be refused by both sides.
    const auto digitsOf = [&](int most) {
        std::string digits(random() % (most + 1), '0');
        for (char& d : digits) d = static_cast<char>('0' + random() % 10);
        return digits;
    };
    for (int k = 0; k < 3000; ++k) {
        // The space stands for no sign and is removed on the next line.
        std::string text = std::string(1, "+- "[random() % 3]);
        if (text == " ") text.clear();
        text += digitsOf(20);
        if (random() % 2) text += "." + digitsOf(20);
        if (random() % 2) {
            text += "eEdD"[random() % 4];
            if (random() % 2) text += "+-"[random() % 2];
            text += digitsOf(3);
        }
        texts.push_back(text);
    }
    for (const std::string& ascii : texts) {
        const std::optional<double> expected = fromChars(ascii);
        // Infinity here marks a value out of range in either direction, as from_chars reports too
        // large and too small alike. It is no value to compare with.
        if (expected && std::isinf(*expected)) continue;
        for (testing::Kind kind : testing::allKinds) {
            SCOPED_TRACE(std::string(testing::kindName(kind)) + " '" + ascii + "'");
            const String text = testing::mustMake(kind, std::u32string(ascii.begin(), ascii.end()));
            if (!expected) {
                EXPECT_EQ(parseErrorMessage([&] { parseDouble(text); }), DoubleError);
                continue;
            }
            double value = 0;
            ASSERT_NO_THROW(value = parseDouble(text));
            // Compares the bytes, since == would let a wrong sign of zero pass.
            EXPECT_EQ(std::memcmp(&value, &*expected, sizeof value), 0)
                << value << " " << *expected;
        }
    }
}

TEST_P(NumberTextTest, TextRoundTrips) {
    std::mt19937_64 random(11);
    for (int k = 0; k < 2000; ++k) {
        const auto value64 = static_cast<std::int64_t>(random());
        // The lower 32 bits of the same random number, so both widths are tested in one pass.
        const auto value32 = static_cast<std::int32_t>(value64);
        ASSERT_EQ(parseInt(intToString(value32)), value32);
        // The top bit is cleared to keep the number from being negative, as parseUInt refuses a
        // minus sign.
        ASSERT_EQ(parseUInt(intToString(static_cast<std::int32_t>(value32 & 0x7FFFFFFF))),
                  static_cast<std::uint32_t>(value32 & 0x7FFFFFFF));
        ASSERT_EQ(utf8(int64ToString(value64)), std::to_string(value64));
        // "%g" keeps six digits, so the text is what must survive a round trip.
        const double value = std::ldexp(static_cast<double>(value32), int(k % 200) - 100);
        const String text = doubleToString(value);
        ASSERT_EQ(utf8(doubleToString(parseDouble(text))), utf8(text));
    }
}

TEST_P(NumberTextTest, BytesToHex) {
    const unsigned char sample[] = {0x00, 0xAB, 0x7F};
    const String hex = bytesToHex(3, sample);
    EXPECT_EQ(utf8(hex), "00ab7f");
    EXPECT_EQ(hex->getEncodingId(), EncodingLatin1);
    EXPECT_EQ(utf8(bytesToHex(0, nullptr)), "");
    // No bytes give an empty string, which is not the same as a null one. The data pointer may be
    // null in that case.
    EXPECT_FALSE(bytesToHex(0, nullptr)->isNull());

    unsigned char all[256];
    std::string expected;
    for (int b = 0; b < 256; ++b) {
        // Covers all 256 byte values, and so each digit in both places, against what snprintf
        // writes.
        all[b] = static_cast<unsigned char>(b);
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", b);
        expected += pair;
    }
    EXPECT_EQ(utf8(bytesToHex(256, all)), expected);
}

// The block is resized to two bytes plus one for each full pair of digits, and the decoded bytes
// start at index 2. "abc" thus gives a size of 3 with 0xAB at index 2, and an empty text leaves
// just the two leading bytes.
TEST_P(NumberTextTest, HexToBytes) {
    struct Case {
        const char* text;
        std::vector<int> bytes;  // behind the two free bytes
    };
    const Case cases[] = {
        {"00AB7f", {0x00, 0xAB, 0x7F}},
        {"abc", {0xAB}},
        {"", {}},
        {"x", {}},  // an odd last character is ignored, whatever it is
        {"0123456789abcdefABCDEF",
         {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xAB, 0xCD, 0xEF}},
    };
    forEachCaseAndKind(cases, [&](const Case& c, const String& text) {
        const P<CMemoryBlock> block = CMemoryBlock::create(0);
        // Marks the two leading bytes with a value that would be lost if hexToBytes cleared or
        // overwrote them.
        const unsigned char marks[] = {0xEE, 0xEE};
        block->setData(marks, 2);
        hexToBytes(*block, text);
        ASSERT_EQ(block->getSize(), int(c.bytes.size()) + 2);
        const Byte* data = block->getData();
        EXPECT_EQ(data[0], 0xEE) << "the two leading bytes are not written";
        EXPECT_EQ(data[1], 0xEE);
        for (std::size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(data[2 + i], c.bytes[i]);
    });
}

TEST_P(NumberTextTest, HexToBytesFailures) {
    struct Case {
        const char* text;
    };
    // These texts have an even length, so none of the faults falls on an ignored last character.
    // Spaces and a "0x" prefix are not skipped.
    const Case bad[] = {{"zz"}, {"0g"}, {"g0"}, {"12 3"}, {"1-"}, {"0x12"}};
    forEachCaseAndKind(bad, [](const Case&, const String& text) {
        const P<CMemoryBlock> block = CMemoryBlock::create(0);
        EXPECT_EQ(parseErrorMessage([&] { hexToBytes(*block, text); }), HexError);
    });
    // The block keeps its new size and the bytes written before the fault.
    const P<CMemoryBlock> block = CMemoryBlock::create(0);
    // The size is set for the whole text before decoding starts: two pairs and the two leading
    // bytes make 4. The first pair is already in place when the second one raises.
    EXPECT_EQ(parseErrorMessage([&] { hexToBytes(*block, "12zz"); }), HexError);
    ASSERT_EQ(block->getSize(), 4);
    EXPECT_EQ(block->getData()[2], 0x12);
    // A character beyond ASCII is no digit, but is ignored as the odd last one.
    EXPECT_EQ(parseErrorMessage([&] { hexToBytes(*block, makeUTF8String(u8"\u00E9a")); }),
              HexError);
    // Three characters, though more bytes in UTF-8. Pairs are counted in characters, so the euro
    // sign is the odd last one and the size is 3.
    hexToBytes(*block, makeUTF8String(u8"ab\u20AC"));
    ASSERT_EQ(block->getSize(), 3);
    EXPECT_EQ(block->getData()[2], 0xAB);
}

// Decodes what bytesToHex wrote and compares from index 2 on, behind the two leading bytes.
TEST_P(NumberTextTest, HexRoundTrip) {
    std::mt19937 random(3);
    std::vector<unsigned char> bytes(517);
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    const P<CMemoryBlock> block = CMemoryBlock::create(0);
    hexToBytes(*block, bytesToHex(int(bytes.size()), bytes.data()));
    ASSERT_EQ(block->getSize(), int(bytes.size()) + 2);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), block->getData() + 2));
}

}  // namespace
}  // namespace tolv
