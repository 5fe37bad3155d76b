// Tests of the Unicode character tables.
//
// - the telling rows and edge cases, the range bounds and interiors, the outside rule;
// - the blob expanders (every header form, every failure), a failed build, free and rebuild;
// - every code point against the checked-in UnicodeData-4.0.0.txt (read here, independently of
//   the generator);
// - with VELLUMOR_HAVE_ICU (set in this folder's CMakeLists.txt), every code point assigned
//   in 4.0.0 against ICU, except the reviewed differences between Unicode versions listed below.
#include "foundation/core/UnicodeTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/core/UnicodeTablesBlob.h"

#ifdef VELLUMOR_HAVE_ICU
#include <unicode/uchar.h>
#include <unicode/uversion.h>
#endif

namespace {

using tolv::UnicodeCharCategory;
using tolv::UnicodeToLower;
using tolv::UnicodeToUpper;
namespace Cat = tolv::UnicodeCategory;

// One past the last code point the tables cover, so the last covered one is 0x2FA1D. Lookups at or
// above it are answered by the outside rule.
constexpr std::int32_t kLimit = 0x2FA1E;
constexpr std::int32_t kMaxCodePoint = 0x10FFFF;

// A lookup from a dynamic initialiser: the tables are constant-initialised, so it already
// sees them (no static-initialisation-order dependency).
struct EarlyLookup {
    // These members are filled when the object is constructed, before main runs, so no test that
    // frees or rebuilds the tables can influence them.
    std::int32_t lowerA = UnicodeToLower(0x41);
    // This looks up the plain letter k, whose upper case is K (0x4B). The mapping back never leads
    // to U+212A, although U+212A lowers to 0x6B.
    std::int32_t upperKelvin = UnicodeToUpper(0x6B);
    std::uint8_t categoryIdeograph = UnicodeCharCategory(0x4E00);
    std::int32_t limit = tolv::UnicodeTablesLimit();
};
// It has to stay a namespace-scope object: as a local of the test that reads it, it would run its
// lookups after start-up and prove nothing about initialisation order.
const EarlyLookup earlyLookup;

// Restores the built-in tables after tests that free or rebuild them.
class UnicodeTablesLifecycle : public ::testing::Test {
protected:
    // The tables are global state shared by all tests in the process. A test that ends with them
    // freed or altered would make later lookups fail, so this runs even after a failed assertion
    // in the body.
    void TearDown() override { ASSERT_TRUE(tolv::initUnicodeTables()); }
};

// There is no zero padding, so 0x41 prints as U+41. Negative input prints as its unsigned 32-bit
// pattern: -1 gives U+FFFFFFFF.
std::string hex(std::int32_t c) {
    std::ostringstream out;
    out << "U+" << std::hex << std::uppercase << c;
    return out.str();
}

// The first/last ranges of UnicodeData.txt 4.0.0 inside the coverage .
struct FirstLastRange {
    // Both ends are inclusive. Only these two code points have their own line in the data file,
    // which is why the tables classify them and not what lies between.
    std::int32_t first, last;
    std::uint8_t category;
};
// All of these lie below kLimit. The private-use ranges in the two highest planes are left to
// outsideRule.
constexpr FirstLastRange kRanges[] = {
    {0x3400, 0x4DB5, Cat::Lo},   {0x4E00, 0x9FA5, Cat::Lo}, {0xAC00, 0xD7A3, Cat::Lo},
    {0xD800, 0xDB7F, Cat::Cs},   {0xDB80, 0xDBFF, Cat::Cs}, {0xDC00, 0xDFFF, Cat::Cs},
    {0xE000, 0xF8FF, Cat::Co},   {0x20000, 0x2A6D6, Cat::Lo},
};

// Strict on both sides, because the bounds themselves carry a category: 0x4E00 and 0x9FA5 give
// false, 0x4E01 gives true.
bool insideRange(std::int32_t c) {
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [c](const FirstLastRange& r) { return c > r.first && c < r.last; });
}

// The rule for code points outside the tables.
std::uint8_t outsideRule(std::int32_t c) {
    // Restated here by hand instead of asking the tables, so it can serve as the expected value.
    // After a free or a failed build it applies to every code point, so even 0x41 then expects Cn.
    if (c >= 0xE0000 && c <= 0xE007F) return Cat::Cf;
    if (c >= 0xE0100 && c <= 0xE01EF) return Cat::Mn;
    // Each range stops at FFFD because the last two code points of a plane are noncharacters:
    // 0xFFFFE and 0x10FFFF fall through to Cn.
    if ((c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD)) return Cat::Co;
    return Cat::Cn;
}

std::uint8_t categoryValue(const std::string& name) {
    // The high four bits are the major class and the low four the kind within it. Nl and No share
    // 0x30, so the tables cannot tell these two apart.
    static const std::map<std::string, std::uint8_t> values = {
        {"Lo", 0x10}, {"Lu", 0x11}, {"Ll", 0x12}, {"Lt", 0x13}, {"Lm", 0x14}, {"Mn", 0x21},
        {"Mc", 0x22}, {"Me", 0x23}, {"Nl", 0x30}, {"No", 0x30}, {"Nd", 0x31}, {"Po", 0x40},
        {"Pc", 0x41}, {"Pd", 0x42}, {"Ps", 0x43}, {"Pe", 0x44}, {"Pi", 0x45}, {"Pf", 0x46},
        {"So", 0x50}, {"Sm", 0x51}, {"Sc", 0x52}, {"Sk", 0x53}, {"Zs", 0x61}, {"Zl", 0x62},
        {"Zp", 0x63}, {"Cc", 0x71}, {"Cf", 0x72}, {"Cs", 0x73}, {"Co", 0x74}};
    auto it = values.find(name);
    // 0xFF is not the value of any category, so a caller can detect an unknown name by it.
    // Returning 0 would pass for an unlisted code point.
    return it == values.end() ? 0xFF : it->second;
}

// ---------------------------------------------------------------------------------------------
// Telling rows and edge cases

TEST(UnicodeTables, TellingRows) {
    struct Row {
        std::int32_t c;
        std::uint8_t category;
        std::int32_t lower, upper;
    };
    // Several rows show that case mapping is not a round trip: 0x0130 lowers to 0x69 but is its
    // own upper case, and 0x0131 uppers to 0x49. The title-case letter 0x01C5 moves both ways.
    // 0x4E01 lies inside a range and 0x1E9E came after 4.0.0, so both read 0. The last two rows
    // sit on either side of the limit.
    const Row rows[] = {
        {0x0041, 0x11, 0x0061, 0x0041}, {0x0061, 0x12, 0x0061, 0x0041},
        {0x0030, 0x31, 0x0030, 0x0030}, {0x0020, 0x61, 0x0020, 0x0020},
        {0x00AD, 0x72, 0x00AD, 0x00AD}, {0x00DF, 0x12, 0x00DF, 0x00DF},
        {0x00FF, 0x12, 0x00FF, 0x0178}, {0x0130, 0x11, 0x0069, 0x0130},
        {0x0131, 0x12, 0x0131, 0x0049}, {0x01C5, 0x13, 0x01C6, 0x01C4},
        {0x0345, 0x21, 0x0345, 0x0399}, {0x2160, 0x30, 0x2170, 0x2160},
        {0x212A, 0x11, 0x006B, 0x212A}, {0x4E00, 0x10, 0x4E00, 0x4E00},
        {0x4E01, 0x00, 0x4E01, 0x4E01}, {0x1E9E, 0x00, 0x1E9E, 0x1E9E},
        {0x2FA1D, 0x10, 0x2FA1D, 0x2FA1D}, {0x2FA1E, 0x00, 0x2FA1E, 0x2FA1E},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(hex(row.c));
        EXPECT_EQ(UnicodeCharCategory(row.c), row.category);
        EXPECT_EQ(UnicodeToLower(row.c), row.lower);
        EXPECT_EQ(UnicodeToUpper(row.c), row.upper);
    }
    // The tables store differences, not targets. U+212A is the far case: 0x6B - 0x212A = 107 -
    // 8490 = -8383, which needs more than one byte but fits the 15-bit values of the blob.
    EXPECT_EQ(UnicodeToLower(0x41) - 0x41, 32);
    EXPECT_EQ(UnicodeToUpper(0x61) - 0x61, -32);
    EXPECT_EQ(UnicodeToLower(0x212A) - 0x212A, -8383);
}

TEST(UnicodeTables, RangeBoundsCarryTheCategoryAndInteriorsReadZero) {
    EXPECT_EQ(UnicodeCharCategory(0x4E01), 0x00);
    EXPECT_EQ(UnicodeCharCategory(0xAC01), 0x00);
    EXPECT_EQ(UnicodeCharCategory(0xE001), 0x00);
    EXPECT_EQ(UnicodeCharCategory(0x4E00), 0x10);
    EXPECT_EQ(UnicodeCharCategory(0xD7A3), 0x10);
    EXPECT_EQ(UnicodeCharCategory(0xE000), 0x74);
    for (const FirstLastRange& r : kRanges) {
        SCOPED_TRACE(hex(r.first));
        EXPECT_EQ(UnicodeCharCategory(r.first), r.category);
        EXPECT_EQ(UnicodeCharCategory(r.last), r.category);
        // ASSERT is used in the loop so that a broken range stops at its first bad code point and
        // does not report tens of thousands.
        for (std::int32_t c = r.first; c <= r.last; ++c) {
            if (c > r.first && c < r.last) {
                ASSERT_EQ(UnicodeCharCategory(c), 0x00) << hex(c);
            }
            // The mappings are checked on the bounds as well as the interior, since none of these
            // ranges holds a cased character.
            ASSERT_EQ(UnicodeToLower(c), c) << hex(c);
            ASSERT_EQ(UnicodeToUpper(c), c) << hex(c);
        }
    }
}

TEST(UnicodeTables, EdgeCases) {
    EXPECT_EQ(UnicodeCharCategory(0x0237), 0x00);  // added after 4.0.0
    EXPECT_EQ(UnicodeToLower(0x0237), 0x0237);
    EXPECT_EQ(UnicodeToUpper(0x0237), 0x0237);
    EXPECT_EQ(UnicodeCharCategory(0xE0001), 0x72);
    EXPECT_EQ(UnicodeCharCategory(0xE0100), 0x21);
    EXPECT_EQ(UnicodeCharCategory(0xF0000), 0x74);
    // 0x10FFFE is the first code point past the last private-use range, which ends at 0x10FFFD.
    EXPECT_EQ(UnicodeCharCategory(0x10FFFE), 0x00);
    // A negative argument must be rejected before it is used as an index. It reads as unassigned.
    EXPECT_EQ(UnicodeCharCategory(-1), 0x00);
}

TEST(UnicodeTables, OutsideRuleAtEveryBoundary) {
    // Each range of the outside rule appears with its first and last member and the neighbours
    // just outside, so a comparison that is off by one fails here. The two int32 extremes catch
    // overflow or a wrong sign in the bounds check.
    const std::pair<std::int32_t, std::uint8_t> cases[] = {
        {std::numeric_limits<std::int32_t>::min(), 0x00},
        {-1, 0x00},
        {0x2FA1E, 0x00},
        {0xDFFFF, 0x00},
        {0xE0000, 0x72},
        {0xE007F, 0x72},
        {0xE0080, 0x00},
        {0xE00FF, 0x00},
        {0xE0100, 0x21},
        {0xE01EF, 0x21},
        {0xE01F0, 0x00},
        {0xEFFFF, 0x00},
        {0xF0000, 0x74},
        {0xFFFFD, 0x74},
        {0xFFFFE, 0x00},
        {0xFFFFF, 0x00},
        {0x100000, 0x74},
        {0x10FFFD, 0x74},
        {0x10FFFE, 0x00},
        {0x10FFFF, 0x00},
        {0x110000, 0x00},
        {std::numeric_limits<std::int32_t>::max(), 0x00},
    };
    // Case mapping has no outside ranges of its own: whatever the category, the code point must
    // come back unchanged.
    for (const auto& [c, category] : cases) {
        SCOPED_TRACE(c);
        EXPECT_EQ(UnicodeCharCategory(c), category);
        EXPECT_EQ(UnicodeToLower(c), c);
        EXPECT_EQ(UnicodeToUpper(c), c);
    }
}

TEST(UnicodeTables, LettersAndNumbersByMajorClass) {
    const auto letterOrNumber = [](std::int32_t c) {
        // Shifting out the low four bits leaves the major class: 0x12 >> 4 is 1 for a small
        // letter, 0x30 >> 4 is 3 for a Roman numeral, 0x42 >> 4 is 4 for the hyphen.
        const int major = UnicodeCharCategory(c) >> 4;
        return major == Cat::MajorLetter || major == Cat::MajorNumber;
    };
    for (std::int32_t kept : {0x41, 0xE9, 0x35, 0x2160}) {
        EXPECT_TRUE(letterOrNumber(kept)) << hex(kept);
    }
    // The soft hyphen 0xAD is a format character (0x72), so it is dropped by its major class 7 and
    // not as punctuation.
    for (std::int32_t dropped : {0x20, 0x2D, 0xAD}) {
        EXPECT_FALSE(letterOrNumber(dropped)) << hex(dropped);
    }
}

TEST(UnicodeTables, BuiltBeforeDynamicInitialisation) {
    EXPECT_EQ(earlyLookup.lowerA, 0x61);
    EXPECT_EQ(earlyLookup.upperKelvin, 0x4B);
    EXPECT_EQ(earlyLookup.categoryIdeograph, 0x10);
    EXPECT_EQ(earlyLookup.limit, kLimit);
    // The same limit in decimal, 0x2FA1E = 195102, written out so that a change of kLimit alone
    // cannot keep the test passing.
    EXPECT_EQ(tolv::UnicodeTablesLimit(), 195102);
}

// ---------------------------------------------------------------------------------------------
// The blob expanders

std::vector<std::uint8_t> expandBytes(std::vector<std::uint8_t> in, std::size_t n, bool& ok) {
    // The output size is fixed by the caller, since the blob does not state it. The 0xEE filler
    // makes any position that the expander leaves unwritten show up in the comparison.
    std::vector<std::uint8_t> out(n, 0xEE);
    ok = tolv::expandUnicodeByteBlob(in, out);
    return out;
}

TEST(UnicodeTablesBlob, EachByteHeaderFormDecodesAsStated) {
    // The header byte selects one of three forms. Below 0x80 it is the value itself. From 0xC0 up
    // it is a short run of (header & 0x3F) + 1 copies of the next byte. From 0x80 to 0xBF its low
    // six bits and the next byte form a 14-bit count, to which 65 is added, and the value follows.
    bool ok = false;
    EXPECT_EQ(expandBytes({0x41}, 1, ok), std::vector<std::uint8_t>({0x41}));
    EXPECT_TRUE(ok);
    // Short run: 0xC3 & 0x3F is 3, plus 1 gives 4 copies.
    EXPECT_EQ(expandBytes({0xC3, 0x07}, 4, ok), std::vector<std::uint8_t>(4, 0x07));
    EXPECT_TRUE(ok);
    // The long form begins where the short one ends: a count of 0 means 65 copies, one more than
    // the short maximum of 64.
    EXPECT_EQ(expandBytes({0x80, 0x00, 0x09}, 65, ok), std::vector<std::uint8_t>(65, 0x09));
    EXPECT_TRUE(ok);
    // Count bits 1 and byte 0x02 give 0x102 = 258, and 258 + 65 = 323.
    EXPECT_EQ(expandBytes({0x81, 0x02, 0x09}, 323, ok), std::vector<std::uint8_t>(323, 0x09));
    EXPECT_TRUE(ok);
    // The extremes: 64 with the short form, 16448 with the long one; a run of a byte >= 0x80.
    EXPECT_EQ(expandBytes({0xFF, 0x90}, 64, ok), std::vector<std::uint8_t>(64, 0x90));
    EXPECT_TRUE(ok);
    // All 14 count bits set give 16383, and 16383 + 65 = 16448.
    EXPECT_EQ(expandBytes({0xBF, 0xFF, 0x01}, 16448, ok), std::vector<std::uint8_t>(16448, 0x01));
    EXPECT_TRUE(ok);
    // A single byte of 0x80 or more cannot stand alone, as it would be read as a header. It is
    // therefore written as a run of one: 0xC0, 0xAB. The literal 0x01 and a run of two follow, so
    // this also checks that the expander moves on correctly between forms.
    EXPECT_EQ(expandBytes({0xC0, 0xAB, 0x01, 0xC1, 0x02}, 4, ok),
              std::vector<std::uint8_t>({0xAB, 0x01, 0x02, 0x02}));
    EXPECT_TRUE(ok);
    // No input for no output is a success, not a missing header.
    expandBytes({}, 0, ok);
    EXPECT_TRUE(ok);
}

TEST(UnicodeTablesBlob, ByteBlobFailures) {
    // Success requires that input and output end at the same moment. The cases below break that
    // from either side or cut a run off between its parts.
    bool ok = true;
    // The run is four long and the output has room for three. It must be refused, not clipped.
    expandBytes({0xC3, 0x07}, 3, ok);  // the run passes the end
    EXPECT_FALSE(ok);
    expandBytes({0xC3, 0x07}, 5, ok);  // the input ends too early
    EXPECT_FALSE(ok);
    expandBytes({0xC3}, 4, ok);  // the value is missing
    EXPECT_FALSE(ok);
    expandBytes({0x81, 0x02}, 323, ok);  // the long form's value is missing
    EXPECT_FALSE(ok);
    expandBytes({0x81}, 323, ok);  // the long form's count byte is missing
    EXPECT_FALSE(ok);
    expandBytes({0x41, 0x42}, 1, ok);  // input remains once the output is full
    EXPECT_FALSE(ok);
    // Empty input succeeds only for an empty output. Here one byte is still owed.
    expandBytes({}, 1, ok);
    EXPECT_FALSE(ok);
}

std::vector<std::int16_t> expandDeltas(std::vector<std::uint8_t> in, std::size_t n, bool& ok) {
    // The filler 0x1234 is not an expected value in any of these tests, so an unwritten element
    // cannot pass unnoticed.
    std::vector<std::int16_t> out(n, 0x1234);
    ok = tolv::expandUnicodeDeltaBlob(in, out);
    return out;
}

// Values are two bytes, high byte first. A value without a header has its top bit clear, which is
// what separates it from a run header and leaves 15 bits for the number.
TEST(UnicodeTablesBlob, DeltaValuesAre15BitTwosComplement) {
    bool ok = false;
    // Single values need no header: the header byte is the value's high byte.
    EXPECT_EQ(expandDeltas({0x00, 0x20, 0x7F, 0xE0, 0x5F, 0x41}, 3, ok),
              std::vector<std::int16_t>({32, -32, -8383}));
    EXPECT_TRUE(ok);
    // The ends of the 15-bit range: 0x3FFF is the largest value, and 0x4000 is the smallest, 16384
    // - 32768 = -16384.
    EXPECT_EQ(expandDeltas({0x3F, 0xFF, 0x40, 0x00}, 2, ok),
              std::vector<std::int16_t>({16383, -16384}));
    EXPECT_TRUE(ok);
    // Run headers count as in the byte blob, but they count 16-bit values: 0xC3 repeats the pair
    // 0x7F, 0xE0 four times.
    EXPECT_EQ(expandDeltas({0xC3, 0x7F, 0xE0}, 4, ok), std::vector<std::int16_t>(4, -32));
    EXPECT_TRUE(ok);
    EXPECT_EQ(expandDeltas({0x81, 0x02, 0x00, 0x07}, 323, ok), std::vector<std::int16_t>(323, 7));
    EXPECT_TRUE(ok);
    // Bit 15 of a value after a header is ignored.
    EXPECT_EQ(expandDeltas({0xC0, 0xFF, 0xFF}, 1, ok), std::vector<std::int16_t>({-1}));
    EXPECT_TRUE(ok);
}

TEST(UnicodeTablesBlob, DeltaBlobFailures) {
    bool ok = true;
    // The first byte is a valid high byte, so the expander must check for the low byte before
    // reading it.
    expandDeltas({0x00}, 1, ok);  // half a value
    EXPECT_FALSE(ok);
    expandDeltas({0xC1, 0x00}, 2, ok);  // half a value after a header
    EXPECT_FALSE(ok);
    // 0xC2 asks for three values where two fit.
    expandDeltas({0xC2, 0x00, 0x01}, 2, ok);  // the run passes the end
    EXPECT_FALSE(ok);
    expandDeltas({0x00, 0x01, 0x00, 0x02}, 1, ok);  // input remains
    EXPECT_FALSE(ok);
    expandDeltas({0x00, 0x01}, 2, ok);  // the input ends too early
    EXPECT_FALSE(ok);
    // A long header needs a count byte and two value bytes. Here the input ends before the count.
    expandDeltas({0x80}, 65, ok);
    EXPECT_FALSE(ok);
}

// ---------------------------------------------------------------------------------------------
// Building, failing and freeing

struct Snapshot {
    // Entry 0 belongs to code point -2, so an index is the code point plus 2. The three vectors
    // run in step.
    std::vector<std::uint8_t> category;
    std::vector<std::int32_t> lower, upper;
};

// Every lookup from -2 to 0x110001.
Snapshot snapshot() {
    Snapshot s;
    // Starting below 0 and ending above 0x10FFFF brings the rejected arguments into the comparison
    // too.
    for (std::int32_t c = -2; c <= kMaxCodePoint + 2; ++c) {
        s.category.push_back(UnicodeCharCategory(c));
        s.lower.push_back(UnicodeToLower(c));
        s.upper.push_back(UnicodeToUpper(c));
    }
    return s;
}

void expectOutsideRuleEverywhere() {
    for (std::int32_t c = -2; c <= kMaxCodePoint + 2; ++c) {
        // A failed ASSERT returns from this helper only. The calling test goes on, but is still
        // marked as failed.
        ASSERT_EQ(UnicodeCharCategory(c), outsideRule(c)) << hex(c);
        ASSERT_EQ(UnicodeToLower(c), c) << hex(c);
        ASSERT_EQ(UnicodeToUpper(c), c) << hex(c);
    }
}

TEST_F(UnicodeTablesLifecycle, RunTimeExpansionOfTheBuiltInBlobsEqualsTheCompiledTables) {
    // This must come before any init call, while the compiled tables are still in place. It relies
    // on the fixture having restored them after an earlier test.
    const Snapshot compiled = snapshot();
    // This overload expands the blobs at run time, so the comparison below checks the run-time
    // path against the compile-time one over the same data.
    ASSERT_TRUE(tolv::initUnicodeTables(tolv::builtinUnicodeTableBlobs()));
    EXPECT_EQ(tolv::UnicodeTablesLimit(), kLimit);
    const Snapshot expanded = snapshot();
    // Comparing inside EXPECT_TRUE reports only that the vectors differ, not where. To find the
    // code point, compare them element by element.
    EXPECT_TRUE(compiled.category == expanded.category);
    EXPECT_TRUE(compiled.lower == expanded.lower);
    EXPECT_TRUE(compiled.upper == expanded.upper);
    // Building again frees the previous expansion first (ASan/LSan would see a leak otherwise).
    ASSERT_TRUE(tolv::initUnicodeTables(tolv::builtinUnicodeTableBlobs()));
    // Goes from expanded tables back to the built-in ones, which must give the same answers as
    // before the first expansion.
    ASSERT_TRUE(tolv::initUnicodeTables());
    const Snapshot restored = snapshot();
    EXPECT_TRUE(compiled.category == restored.category);
    EXPECT_TRUE(compiled.lower == restored.lower);
}

TEST_F(UnicodeTablesLifecycle, FreeLeavesTheOutsideRule) {
    tolv::freeUnicodeTables();
    // A limit of 0 puts every code point outside the tables, so lookups stay valid after a free
    // and fall back to the outside rule.
    EXPECT_EQ(tolv::UnicodeTablesLimit(), 0);
    EXPECT_EQ(UnicodeToLower(0x41), 0x41);
    EXPECT_EQ(UnicodeCharCategory(0x41), 0x00);
    EXPECT_EQ(UnicodeCharCategory(0xE0001), 0x72);
    expectOutsideRuleEverywhere();
    tolv::freeUnicodeTables();  // freeing twice is harmless
    EXPECT_EQ(tolv::UnicodeTablesLimit(), 0);
    // A free is not final: the built-in tables can be set up again without a restart.
    ASSERT_TRUE(tolv::initUnicodeTables());
    EXPECT_EQ(tolv::UnicodeTablesLimit(), kLimit);
    EXPECT_EQ(UnicodeToLower(0x41), 0x61);
}

TEST_F(UnicodeTablesLifecycle, ABlobCutShortFailsTheBuild) {
    const tolv::UnicodeTableBlobs builtin = tolv::builtinUnicodeTableBlobs();
    // Pointers to members let the loop damage one blob at a time while the other four stay intact,
    // so each failure comes from the blob named by k. A blob added to the struct has to be added
    // here as well.
    std::span<const std::uint8_t> tolv::UnicodeTableBlobs::*const members[] = {
        &tolv::UnicodeTableBlobs::categoryPages, &tolv::UnicodeTableBlobs::categoryIndex,
        &tolv::UnicodeTableBlobs::deltaPages, &tolv::UnicodeTableBlobs::lowerIndex,
        &tolv::UnicodeTableBlobs::upperIndex};
    for (std::size_t k = 0; k < std::size(members); ++k) {
        SCOPED_TRACE(k);
        tolv::UnicodeTableBlobs blobs = builtin;
        const auto whole = builtin.*members[k];
        // This is a shorter view of the built-in data, not a copy. Dropping one byte leaves the
        // last value incomplete or missing, so the output cannot be filled.
        blobs.*members[k] = whole.first(whole.size() - 1);  // the last run cut short
        // Starting from working tables shows that a failed build does not keep the old ones: the
        // limit below has to fall from kLimit to 0.
        ASSERT_TRUE(tolv::initUnicodeTables());
        EXPECT_FALSE(tolv::initUnicodeTables(blobs));
        EXPECT_EQ(tolv::UnicodeTablesLimit(), 0);
        EXPECT_EQ(UnicodeToLower(0x41), 0x41);
        EXPECT_EQ(UnicodeToUpper(0x61), 0x61);
        EXPECT_EQ(UnicodeCharCategory(0x41), 0x00);
        EXPECT_EQ(UnicodeCharCategory(0xE0001), 0x72);

        // A byte too many fails as well.
        std::vector<std::uint8_t> longer(whole.begin(), whole.end());
        longer.push_back(0x00);
        // The blob struct holds only a view, so the vector must stay alive and unchanged until the
        // init call returns.
        blobs.*members[k] = longer;
        EXPECT_FALSE(tolv::initUnicodeTables(blobs));
        EXPECT_EQ(tolv::UnicodeTablesLimit(), 0);
    }
    // The state after the last failure must be the same as after a free, not a half-built table
    // with some blobs in use.
    expectOutsideRuleEverywhere();
}

// These indexes expand without error to the right length, so only a check of the page numbers
// themselves can refuse them. Without it a lookup would read past the page array.
TEST_F(UnicodeTablesLifecycle, APageIndexNamingAMissingPageFailsTheBuild) {
    tolv::UnicodeTableBlobs blobs = tolv::builtinUnicodeTableBlobs();
    // 1525 entries of page 120 (one past the last page): 1525 - 65 = 0x5B4.
    const std::vector<std::uint8_t> badCategoryIndex = {0x85, 0xB4, 120};
    blobs.categoryIndex = badCategoryIndex;
    EXPECT_FALSE(tolv::initUnicodeTables(blobs));
    EXPECT_EQ(tolv::UnicodeTablesLimit(), 0);

    // Fetching the blobs afresh removes the bad category index, so the second failure can come
    // only from the upper-case index.
    blobs = tolv::builtinUnicodeTableBlobs();
    // 382 entries of page 18: 382 - 65 = 0x13D.
    const std::vector<std::uint8_t> badDeltaIndex = {0x81, 0x3D, 18};
    blobs.upperIndex = badDeltaIndex;
    EXPECT_FALSE(tolv::initUnicodeTables(blobs));
    EXPECT_EQ(tolv::UnicodeTablesLimit(), 0);

    // The same shapes with existing pages build: every block then reads page 0 / page 17.
    const std::vector<std::uint8_t> goodCategoryIndex = {0x85, 0xB4, 0};
    const std::vector<std::uint8_t> goodDeltaIndex = {0x81, 0x3D, 17};
    blobs = tolv::builtinUnicodeTableBlobs();
    blobs.categoryIndex = goodCategoryIndex;
    blobs.upperIndex = goodDeltaIndex;
    EXPECT_TRUE(tolv::initUnicodeTables(blobs));
    // With every block on one page, code points 0x80 apart share a slot. The two lookups are
    // compared with each other because page 0 need not be the page that normally holds 0x41.
    EXPECT_EQ(UnicodeCharCategory(0x80 + 0x41), UnicodeCharCategory(0x41));
}

// ---------------------------------------------------------------------------------------------
// Every code point against the checked-in UnicodeData-4.0.0.txt

struct DataFile {
    // All four vectors are indexed by code point. The listed flags are separate because a category
    // of 0 alone does not say whether the file had a line.
    std::vector<std::uint8_t> category;  // for 0 .. 0x10FFFF; 0 for unlisted code points
    std::vector<std::int32_t> lower, upper;
    std::vector<bool> listed;
};

DataFile readDataFile() {
    DataFile data;
    data.category.assign(kMaxCodePoint + 1, 0);
    data.lower.resize(kMaxCodePoint + 1);
    data.upper.resize(kMaxCodePoint + 1);
    data.listed.assign(kMaxCodePoint + 1, false);
    for (std::int32_t c = 0; c <= kMaxCodePoint; ++c) {
        // The file leaves a mapping field empty when there is no mapping, so identity is the
        // starting value and only filled fields overwrite it.
        data.lower[c] = data.upper[c] = c;
    }
    const std::string path =
        std::string(VELLUMOR_SOURCE_DIR) + "/foundation/core/data/UnicodeData-4.0.0.txt";
    std::ifstream in(path);
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. With a
    // missing file the loop does not run, and the callers' own checks then fail on the empty data.
    EXPECT_TRUE(in.good()) << path;
    std::string line;
    while (std::getline(in, line)) {
        // Skipping empty lines also keeps line.back() below valid, which is undefined on an empty
        // string.
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, ';')) {
            fields.push_back(field);
        }
        // getline yields no field after a final separator: "a;b;" gives two fields, not three. A
        // data line has 14 separators, so one that ends in a semicolon yields 14 fields and the
        // empty fifteenth is added here.
        if (line.back() == ';') {
            fields.emplace_back();
        }
        EXPECT_EQ(fields.size(), 15u) << line;
        // The mismatch is already reported. Going on would read fields 12 and 13 beyond the end of
        // the vector.
        if (fields.size() != 15) {
            continue;
        }
        const auto c = static_cast<std::int32_t>(std::stol(fields[0], nullptr, 16));
        // A range has lines for its first and last code point only, so its interior stays unlisted
        // with category 0, just as the tables have it.
        data.listed[c] = true;
        data.category[c] = categoryValue(fields[2]);
        EXPECT_NE(data.category[c], 0xFF) << line;
        // Fields count from 0: 12 is the simple upper-case mapping and 13 the lower-case one. The
        // line for 0041 has 0061 in field 13, so lower[0x41] becomes 0x61.
        if (!fields[12].empty()) data.upper[c] = std::stoi(fields[12], nullptr, 16);
        if (!fields[13].empty()) data.lower[c] = std::stoi(fields[13], nullptr, 16);
    }
    return data;
}

TEST(UnicodeTablesData, EveryCodePointMatchesUnicodeData400) {
    const DataFile data = readDataFile();
    std::size_t listed = 0;
    for (std::int32_t c = 0; c <= kMaxCodePoint; ++c) {
        listed += data.listed[c] ? 1 : 0;
        // Below the limit the file is the authority, above it the rule is. Beyond the coverage the
        // file lists only some code points, so it cannot supply the expected value for each.
        if (c < kLimit) {
            // Only the listed lines are classified; everything else reads 0 and maps to itself.
            ASSERT_EQ(UnicodeCharCategory(c), data.category[c]) << hex(c);
            ASSERT_EQ(UnicodeToLower(c), data.lower[c]) << hex(c);
            ASSERT_EQ(UnicodeToUpper(c), data.upper[c]) << hex(c);
        } else {
            ASSERT_EQ(UnicodeCharCategory(c), outsideRule(c)) << hex(c);
            ASSERT_EQ(UnicodeToLower(c), c) << hex(c);
            ASSERT_EQ(UnicodeToUpper(c), c) << hex(c);
            // The outside rule agrees with the lines the file lists beyond the coverage.
            if (data.listed[c]) {
                ASSERT_EQ(outsideRule(c), data.category[c]) << hex(c);
                ASSERT_EQ(data.lower[c], c) << hex(c);
                ASSERT_EQ(data.upper[c], c) << hex(c);
            }
        }
    }
    // Guards the reader: a cut or exchanged data file changes this count, even if the code points
    // that are left still match.
    EXPECT_EQ(listed, 15100u);
    // The coverage ends right behind the last listed code point below the private-use planes.
    EXPECT_TRUE(data.listed[kLimit - 1]);
    // Together with the check above this fixes the limit from both sides: lowering it would lose a
    // listed character, and nothing listed lies between it and the outside ranges.
    for (std::int32_t c = kLimit; c < 0xE0000; ++c) {
        ASSERT_FALSE(data.listed[c]) << hex(c);
    }
}

TEST(UnicodeTablesData, PageCounts) {
    const DataFile data = readDataFile();
    // A set keeps one copy of equal pages, so its size is the number of pages that have to be
    // stored while the index refers to them from every block.
    std::set<std::vector<std::uint8_t>> categoryPages;
    for (std::size_t block = 0; block < tolv::UnicodeCategoryBlockCount; ++block) {
        std::vector<std::uint8_t> page(tolv::UnicodeCategoryPageSize, 0);
        for (std::size_t k = 0; k < page.size(); ++k) {
            const std::size_t c = block * tolv::UnicodeCategoryPageSize + k;
            // The last block may reach past the limit. Its remaining slots count as 0, so that the
            // page has its full length.
            page[k] = c < static_cast<std::size_t>(kLimit) ? data.category[c] : 0;
        }
        categoryPages.insert(page);
    }
    const std::vector<std::uint8_t> zeroPage(tolv::UnicodeCategoryPageSize, 0);
    // 119 are the pages that are not all zero; the all-zero page makes 120.
    EXPECT_TRUE(categoryPages.count(zeroPage) == 1);
    EXPECT_EQ(categoryPages.size() - 1, 119u);
    EXPECT_EQ(categoryPages.size(), tolv::UnicodeCategoryPageCount);

    const auto deltaPages = [&](const std::vector<std::int32_t>& mapped) {
        std::set<std::vector<std::int32_t>> pages;
        for (std::size_t block = 0; block < tolv::UnicodeDeltaBlockCount; ++block) {
            std::vector<std::int32_t> page(tolv::UnicodeDeltaPageSize, 0);
            for (std::size_t k = 0; k < page.size(); ++k) {
                const std::size_t c = block * tolv::UnicodeDeltaPageSize + k;
                if (c < static_cast<std::size_t>(kLimit)) {
                    // Differences make pages repeat where targets would not: A to Z all store 32,
                    // and a block without any case mapping is all zero wherever it lies.
                    page[k] = mapped[c] - static_cast<std::int32_t>(c);
                }
            }
            pages.insert(page);
        }
        return pages.size();
    };
    // 9 lower-case and 9 upper-case pages, each set with its all-zero page: 18 in all.
    EXPECT_EQ(deltaPages(data.lower), 9u);
    EXPECT_EQ(deltaPages(data.upper), 9u);
    EXPECT_EQ(tolv::UnicodeDeltaPageCount, 18u);
}

// ---------------------------------------------------------------------------------------------
// Differential test against ICU

#ifdef VELLUMOR_HAVE_ICU

std::uint8_t icuCategory(std::int32_t c) {
    // An independent mapping to the same byte values. U_UNASSIGNED matters even though unassigned
    // code points are skipped, because noncharacters have an age but no category.
    switch (u_charType(c)) {
        case U_UNASSIGNED: return 0x00;
        case U_OTHER_LETTER: return 0x10;
        case U_UPPERCASE_LETTER: return 0x11;
        case U_LOWERCASE_LETTER: return 0x12;
        case U_TITLECASE_LETTER: return 0x13;
        case U_MODIFIER_LETTER: return 0x14;
        case U_NON_SPACING_MARK: return 0x21;
        case U_COMBINING_SPACING_MARK: return 0x22;
        case U_ENCLOSING_MARK: return 0x23;
        case U_LETTER_NUMBER:
        case U_OTHER_NUMBER: return 0x30;
        case U_DECIMAL_DIGIT_NUMBER: return 0x31;
        case U_OTHER_PUNCTUATION: return 0x40;
        case U_CONNECTOR_PUNCTUATION: return 0x41;
        case U_DASH_PUNCTUATION: return 0x42;
        case U_START_PUNCTUATION: return 0x43;
        case U_END_PUNCTUATION: return 0x44;
        case U_INITIAL_PUNCTUATION: return 0x45;
        case U_FINAL_PUNCTUATION: return 0x46;
        case U_OTHER_SYMBOL: return 0x50;
        case U_MATH_SYMBOL: return 0x51;
        case U_CURRENCY_SYMBOL: return 0x52;
        case U_MODIFIER_SYMBOL: return 0x53;
        case U_SPACE_SEPARATOR: return 0x61;
        case U_LINE_SEPARATOR: return 0x62;
        case U_PARAGRAPH_SEPARATOR: return 0x63;
        case U_CONTROL_CHAR: return 0x71;
        case U_FORMAT_CHAR: return 0x72;
        case U_SURROGATE: return 0x73;
        case U_PRIVATE_USE_CHAR: return 0x74;
        // 0xFF marks a type this switch does not know, and the caller asserts against it.
        default: return 0xFF;
    }
}

// Packs a u_charAge as major*100 + minor; 0 for code points never assigned.
int age(std::int32_t c) {
    UVersionInfo version;
    u_charAge(c, version);
    // Version 4.0 gives 400, 4.1 gives 401 and 12.0 gives 1200, so plain integers compare in
    // version order. The update number is dropped.
    return version[0] * 100 + version[1];
}

// Known differences between UnicodeData 4.0.0 (ours) and ICU's newer data, reviewed one by one.
// Every code point of an entry must differ exactly as stated, so stale entries fail the test.
struct CategoryDifference {
    // The range is inclusive, and one pair of values holds for all of it. A stretch in which
    // either side varies needs several entries.
    std::int32_t first, last;
    std::uint8_t ours, icu;
    const char* reason;
};
// Entries must not overlap and must contain only code points assigned by 4.0, because the test
// compares the number of exceptions it met with the total length of the ranges. A newer ICU with a
// further change fails the test until an entry is added.
constexpr CategoryDifference kCategoryDifferences[] = {
    {0x00A7, 0x00A7, 0x50, 0x40, "SECTION SIGN: So in 4.0.0, Po since 6.1"},
    {0x00AA, 0x00AA, 0x12, 0x10, "FEMININE ORDINAL INDICATOR: Ll in 4.0.0, Lo since 6.1"},
    {0x00B6, 0x00B6, 0x50, 0x40, "PILCROW SIGN: So in 4.0.0, Po since 6.1"},
    {0x00BA, 0x00BA, 0x12, 0x10, "MASCULINE ORDINAL INDICATOR: Ll in 4.0.0, Lo since 6.1"},
    {0x0294, 0x0294, 0x12, 0x10, "LATIN LETTER GLOTTAL STOP: Ll in 4.0.0, later uncased Lo"},
    {0x02EC, 0x02EC, 0x53, 0x14, "MODIFIER LETTER VOICING: Sk in 4.0.0, later Lm"},
    {0x0374, 0x0374, 0x53, 0x14, "GREEK NUMERAL SIGN: Sk in 4.0.0, later Lm"},
    {0x05BE, 0x05BE, 0x40, 0x42, "HEBREW PUNCTUATION MAQAF: Po in 4.0.0, later Pd"},
    {0x06DE, 0x06DE, 0x23, 0x50, "ARABIC START OF RUB EL HIZB: Me in 4.0.0, later So"},
    {0x0F14, 0x0F14, 0x50, 0x40, "TIBETAN MARK GTER TSHEG: So in 4.0.0, later Po"},
    {0x10D0, 0x10F8, 0x10, 0x12, "Georgian Mkhedruli: Lo in 4.0.0, Ll since 11.0 (Mtavruli capitals)"},
    {0x1369, 0x1371, 0x31, 0x30, "Ethiopic digits: Nd in 4.0.0, No since 4.1 (not decimal)"},
    {0x13A0, 0x13F4, 0x10, 0x11, "Cherokee: Lo in 4.0.0, Lu since 8.0 (small letters added)"},
    {0x166D, 0x166D, 0x40, 0x50, "CANADIAN SYLLABICS CHI SIGN: Po in 4.0.0, later So"},
    {0x1734, 0x1734, 0x21, 0x22, "HANUNOO SIGN PAMUDPOD: Mn in 4.0.0, later Mc"},
    {0x17B4, 0x17B5, 0x72, 0x21, "KHMER VOWEL INHERENT AQ/AA: Cf in 4.0.0, later Mn"},
    {0x180E, 0x180E, 0x61, 0x72, "MONGOLIAN VOWEL SEPARATOR: Zs in 4.0.0, Cf since 6.3"},
    {0x1885, 0x1886, 0x10, 0x21, "MONGOLIAN LETTER ALI GALI BALUDA: Lo in 4.0.0, Mn since 9.0"},
    {0x1D62, 0x1D6A, 0x12, 0x14, "Latin/Greek subscript small letters: Ll in 4.0.0, later Lm"},
    {0x200B, 0x200B, 0x61, 0x72, "ZERO WIDTH SPACE: Zs in 4.0.0, Cf since 4.0.1"},
    {0x2071, 0x2071, 0x12, 0x14, "SUPERSCRIPT LATIN SMALL LETTER I: Ll in 4.0.0, later Lm"},
    {0x207F, 0x207F, 0x12, 0x14, "SUPERSCRIPT LATIN SMALL LETTER N: Ll in 4.0.0, later Lm"},
    {0x2118, 0x2118, 0x50, 0x51, "SCRIPT CAPITAL P: So in 4.0.0, later Sm"},
    {0x2132, 0x2132, 0x50, 0x11, "TURNED CAPITAL F: So in 4.0.0, Lu since 5.0 (U+214E added)"},
    {0x2183, 0x2183, 0x30, 0x11, "ROMAN NUMERAL REVERSED ONE HUNDRED: Nl in 4.0.0, Lu since 5.0"},
    {0x2308, 0x2308, 0x51, 0x43, "LEFT CEILING: Sm in 4.0.0, later Ps"},
    {0x2309, 0x2309, 0x51, 0x44, "RIGHT CEILING: Sm in 4.0.0, later Pe"},
    {0x230A, 0x230A, 0x51, 0x43, "LEFT FLOOR: Sm in 4.0.0, later Ps"},
    {0x230B, 0x230B, 0x51, 0x44, "RIGHT FLOOR: Sm in 4.0.0, later Pe"},
    {0x23B4, 0x23B4, 0x43, 0x50, "TOP SQUARE BRACKET: Ps in 4.0.0, later So"},
    {0x23B5, 0x23B5, 0x44, 0x50, "BOTTOM SQUARE BRACKET: Pe in 4.0.0, later So"},
    {0x23B6, 0x23B6, 0x40, 0x50, "BOTTOM SQUARE BRACKET OVER TOP SQUARE BRACKET: Po in 4.0.0, later So"},
    {0x302E, 0x302F, 0x21, 0x22, "HANGUL SINGLE/DOUBLE DOT TONE MARK: Mn in 4.0.0, later Mc"},
    {0x30FB, 0x30FB, 0x41, 0x40, "KATAKANA MIDDLE DOT: Pc in 4.0.0, later Po"},
    {0xA015, 0xA015, 0x10, 0x14, "YI SYLLABLE WU (iteration mark): Lo in 4.0.0, later Lm"},
    {0xFD3E, 0xFD3E, 0x43, 0x44, "ORNATE LEFT PARENTHESIS: Ps in 4.0.0, later Pe (pair swapped)"},
    {0xFD3F, 0xFD3F, 0x44, 0x43, "ORNATE RIGHT PARENTHESIS: Pe in 4.0.0, later Ps (pair swapped)"},
    {0xFF65, 0xFF65, 0x41, 0x40, "HALFWIDTH KATAKANA MIDDLE DOT: Pc in 4.0.0, later Po"},
    {0x10102, 0x10102, 0x50, 0x40, "AEGEAN CHECK MARK: So in 4.0.0, later Po"},
    {0x10341, 0x10341, 0x10, 0x30, "GOTHIC LETTER NINETY: Lo in 4.0.0, later Nl"},
};

// Case mappings that ICU has and 4.0.0 has not: in every entry ours maps to itself and ICU maps
// to a partner character that Unicode added after 4.0 (the test checks the partner's age).
struct MappingDifference {
    // No expected targets are stored, since our side is the code point itself and ICU's partner is
    // judged by its age.
    std::int32_t first, last;
    const char* reason;
};
// Cherokee stands here and in the category list, because adding the small letters changed both its
// category and its mapping. Its range counts as 0x13F4 - 0x13A0 + 1 = 85 exceptions in each.
constexpr MappingDifference kLowerDifferences[] = {
    {0x04C0, 0x04C0, "CYRILLIC LETTER PALOCHKA: small form U+04CF added in 5.0"},
    {0x10A0, 0x10C5, "Georgian Asomtavruli: Nuskhuri small letters U+2D00.. added in 4.1"},
    {0x13A0, 0x13F4, "Cherokee: small letters U+AB70.. and U+13F8.. added in 8.0"},
    {0x2132, 0x2132, "TURNED CAPITAL F: small form U+214E added in 5.0"},
    {0x2183, 0x2183, "ROMAN NUMERAL REVERSED ONE HUNDRED: small form U+2184 added in 5.0"},
};
// The Mkhedruli range likewise appears in both lists, with 41 code points in each.
constexpr MappingDifference kUpperDifferences[] = {
    {0x0180, 0x0180, "LATIN SMALL LETTER B WITH STROKE: capital U+0243 added in 5.0"},
    {0x019A, 0x019A, "LATIN SMALL LETTER L WITH BAR: capital U+023D added in 4.1"},
    {0x0250, 0x0252, "LATIN SMALL LETTER TURNED A, ALPHA, TURNED ALPHA: capitals added in 5.1/5.2"},
    {0x025C, 0x025C, "LATIN SMALL LETTER REVERSED OPEN E: capital U+A7AB added in 7.0"},
    {0x0261, 0x0261, "LATIN SMALL LETTER SCRIPT G: capital U+A7AC added in 7.0"},
    {0x0265, 0x0266, "LATIN SMALL LETTER TURNED H, H WITH HOOK: capitals added in 6.0/6.1"},
    {0x026A, 0x026C, "LATIN LETTER SMALL CAPITAL I, L WITH MIDDLE TILDE, L WITH BELT: capitals added in 9.0/5.0/7.0"},
    {0x0271, 0x0271, "LATIN SMALL LETTER M WITH HOOK: capital U+2C6E added in 5.1"},
    {0x027D, 0x027D, "LATIN SMALL LETTER R WITH TAIL: capital U+2C64 added in 5.0"},
    {0x0282, 0x0282, "LATIN SMALL LETTER S WITH HOOK: capital U+A7C5 added in 12.0"},
    {0x0287, 0x0287, "LATIN SMALL LETTER TURNED T: capital U+A7B1 added in 7.0"},
    {0x0289, 0x0289, "LATIN SMALL LETTER U BAR: capital U+0244 added in 5.0"},
    {0x028C, 0x028C, "LATIN SMALL LETTER TURNED V: capital U+0245 added in 5.0"},
    {0x029D, 0x029E, "LATIN SMALL LETTER J WITH CROSSED-TAIL, TURNED K: capitals added in 8.0/7.0"},
    {0x03D7, 0x03D7, "GREEK KAI SYMBOL: capital U+03CF added in 5.1"},
    {0x03F3, 0x03F3, "GREEK LETTER YOT: capital U+037F added in 7.0"},
    {0x10D0, 0x10F8, "Georgian Mkhedruli: Mtavruli capitals U+1C90.. added in 11.0"},
};

template <class Entry>
const Entry* findEntry(const Entry* begin, const Entry* end, std::int32_t c) {
    // Returns the first match, or null when the code point is not excepted. The pointer leads into
    // the caller's array, so it is valid as long as that array is.
    for (const Entry* e = begin; e != end; ++e) {
        if (c >= e->first && c <= e->last) return e;
    }
    return nullptr;
}

TEST(UnicodeTablesIcu, AgreesWithIcuForEveryCodePointAssignedIn400) {
    std::size_t compared = 0;
    std::size_t categoryExceptions = 0, lowerExceptions = 0, upperExceptions = 0;
    for (std::int32_t c = 0; c <= kMaxCodePoint; ++c) {
        const int assigned = age(c);
        if (assigned == 0 || assigned > 400) {
            continue;  // unassigned in every version, or added after 4.0
        }
        ++compared;
        SCOPED_TRACE(hex(c));

        // Category: range interiors read 0 by rule; otherwise ICU's value unless listed.
        const std::uint8_t ours = UnicodeCharCategory(c);
        const std::uint8_t icu = icuCategory(c);
        ASSERT_NE(icu, 0xFF);
        // This test comes first because ICU gives range interiors their real category: 0x4E01 is
        // 0x10 there and 0 here. Otherwise each interior would need an entry in the difference
        // list.
        if (c < kLimit && insideRange(c)) {
            ASSERT_EQ(ours, 0x00);
        } else if (const auto* e = findEntry(std::begin(kCategoryDifferences),
                                             std::end(kCategoryDifferences), c)) {
            ASSERT_EQ(ours, e->ours) << e->reason;
            ASSERT_EQ(icu, e->icu) << e->reason;
            // Reached only after both sides matched the entry, so the total at the end counts
            // confirmed differences.
            ++categoryExceptions;
        } else {
            ASSERT_EQ(ours, icu);
        }

        // A failed ASSERT leaves only this lambda, so the other mapping and the following code
        // points are still compared.
        const auto checkMapping = [&](std::int32_t mine, std::int32_t theirs,
                                      const MappingDifference* e, std::size_t& exceptions) {
            if (e == nullptr) {
                ASSERT_EQ(mine, theirs);
                return;
            }
            // For 0x10D0 ours stays 0x10D0 while ICU gives the capital 0x1C90, whose age is 1100.
            // A partner that already existed in 4.0 would mean that our table lacks a mapping, so
            // the age check must fail then.
            ASSERT_EQ(mine, c) << e->reason;
            ASSERT_NE(theirs, c) << e->reason;
            ASSERT_GT(age(theirs), 400) << e->reason;
            ++exceptions;
        };
        checkMapping(UnicodeToLower(c), u_tolower(c),
                     findEntry(std::begin(kLowerDifferences), std::end(kLowerDifferences), c),
                     lowerExceptions);
        checkMapping(UnicodeToUpper(c), u_toupper(c),
                     findEntry(std::begin(kUpperDifferences), std::end(kUpperDifferences), c),
                     upperExceptions);
    }
    // Every code point of every entry was compared and differed (no stale entries).
    const auto span = [](const auto& entries) {
        std::size_t n = 0;
        // Both ends count: 0x1D62 to 0x1D6A is 8 + 1 = 9 code points.
        for (const auto& e : entries) n += static_cast<std::size_t>(e.last - e.first + 1);
        return n;
    };
    // A lower count means that some code point of an entry was skipped or did not differ as
    // stated.
    EXPECT_EQ(categoryExceptions, span(kCategoryDifferences));
    EXPECT_EQ(lowerExceptions, span(kLowerDifferences));
    EXPECT_EQ(upperExceptions, span(kUpperDifferences));
    // Unicode 4.0 assigned 236,029 code points (with private use, surrogates and noncharacters).
    EXPECT_GT(compared, 230000u);
}

#else

// It has the same suite and test name as the real test, so a build without ICU reports it as
// skipped and it does not vanish from the results.
TEST(UnicodeTablesIcu, AgreesWithIcuForEveryCodePointAssignedIn400) {
    GTEST_SKIP() << "built without ICU: VELLUMOR_HAVE_ICU, which "
                    "tests/foundation/core/CMakeLists.txt defines, is not set";
}

#endif

}  // namespace
