/*
 * Checks how strings are read, compared, hashed and collated, with the same text held in each
 * encoding kind and the argument passed in several forms. Tables give the expected results once,
 * as code points, and the loops repeat them per kind; a kind for which makeIn yields nothing is
 * skipped. Positions pair a character index with a byte offset, and the tests hold both the index
 * and the position overloads to the same answer. Bytes that form no character are skipped by
 * reading, equality and hashing alike. Collation alone depends on process-wide state, the C
 * locale, which a scoped object sets and restores.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "StringTestKinds.h"
#include "foundation/core/Exception.h"

namespace tolv {
namespace {

using testing::allKinds;
using testing::forEachForm;
using testing::Kind;
using testing::kindName;
using testing::makeIn;

// Positions, stepping and character access agree with the characters in every kind.
TEST(StringCompareTest, PositionsAndCharacterAccessInEveryKind) {
    // The first sample has characters of one to four UTF-8 bytes, so index and byte offset drift
    // apart; the second stays within Latin-1, and the empty one leaves only the checks at the
    // ends.
    for (const std::u32string& sample : {std::u32string(U"a\u00e9\u20ac\U0001F600z"),
                                         std::u32string(U"a\u00e9\u00ffz"), std::u32string()}) {
        const int n = static_cast<int>(sample.size());
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, sample);
            if (!made) continue;
            const IString& text = **made;
            SCOPED_TRACE(kindName(kind));
            EXPECT_EQ(text.getPosition(-1), StringPosition::end());
            EXPECT_EQ(text.getPosition(n), StringPosition(n, text.getByteSize()));
            // Index n is still a valid position, the one behind the last character; n + 1 is not,
            // and is reported by offset -1 instead of being clipped to the end.
            EXPECT_EQ(text.getPosition(n + 1).offset, -1);
            for (int i = 0; i < n; ++i) {
                const auto expected = static_cast<std::int32_t>(sample[i]);
                EXPECT_EQ(text.getCharAt(i), expected);
                EXPECT_EQ(text.charAt(text.getPosition(i)), expected);
                StringPosition step = text.getPosition(i);
                EXPECT_EQ(text.nextChar(step), expected);
                EXPECT_EQ(step, text.getPosition(i + 1));
                // The bounds make i + k run over 0 to n, so each step lands on a character or
                // exactly on the end. With n = 5 and i = 2, k goes from -2 to 3.
                for (int k = -i; k <= n - i; ++k) {
                    EXPECT_EQ(text.advance(text.getPosition(i), k), text.getPosition(i + k))
                        << i << " by " << k;
                }
                if (text.canStepBack()) {
                    // Starts one behind character i, since stepping back first moves and then
                    // yields the character it moved over.
                    StringPosition back = text.getPosition(i + 1);
                    EXPECT_EQ(text.previousChar(back), expected);
                    EXPECT_EQ(back, text.getPosition(i));
                }
            }
            // At the ends there is nothing to read and the position stays.
            StringPosition end = text.getPosition(n);
            EXPECT_EQ(text.nextChar(end), 0);
            EXPECT_EQ(end, text.getPosition(n));
            StringPosition start{0, 0};
            EXPECT_EQ(text.previousChar(start), 0);
            EXPECT_EQ(start, StringPosition(0, 0));
            EXPECT_EQ(text.charAt(n), 0);
            EXPECT_EQ(text.charAt(-1), 0);
            EXPECT_EQ(text.charAt(n + 3), 0);
            // For the empty sample n - 1 is -1, which getPosition maps to end(), so stepping back
            // from the end of nothing is expected to stay there.
            EXPECT_EQ(text.advance(StringPosition::end(), -1), text.getPosition(n - 1));
        }
    }
    // The first character takes two UTF-8 bytes, so character 1 begins at byte 2.
    EXPECT_EQ(String(makeUTF8String(u8"\u00e9a"))->getPosition(1), StringPosition(1, 2));
    // Bytes that hold no character: the end of the characters is still the end of the bytes.
    const String stray = makeUTF8String("\xf6\xfe", -1);
    EXPECT_EQ(stray->getLength(), 0);
    EXPECT_EQ(stray->getPosition(0), StringPosition(0, 2));
    EXPECT_EQ(stray->find(L"", 0), StringPosition(0, 2));
}

TEST(StringCompareTest, TheCodePageCannotStepBack) {
    // The last two bytes are one character, so the string has three characters in four bytes, and
    // position 3 below is its end.
    const String cp = makeCPString("ab\xc3\xa9");
    EXPECT_FALSE(cp->canStepBack());
    StringPosition start{0, 0};
    // At the start there is nothing to step over, so 0 comes back without the error that the call
    // from the end raises.
    EXPECT_EQ(cp->previousChar(start), 0);
    StringPosition end = cp->getPosition(3);
    try {
        cp->previousChar(end);
        ADD_FAILURE() << "stepping back over a code-page string must raise";
    } catch (const CMethodNotImplementedError& error) {
        EXPECT_NE(std::string(error.what()).find("unspecified method"), std::string::npos);
    }
    EXPECT_TRUE(String(makeUTF8String("x", -1))->canStepBack());
}

// One comparison of a part of the receiver with a text. The same row feeds the compare and the
// equals tests, as equality is expected exactly where the comparison gives 0.
struct CompareCase {
    std::u32string receiver;
    std::u32string text;
    // Character index in the receiver where comparing begins; -1 stands for its end, so that
    // nothing is left to compare.
    int start;
    // The most characters to compare, counted on both sides; -1 sets no limit.
    int count;
    int exact;
    int ignoringCase;
};

// The count limits the text as well as the receiver: "abc" against "abx" with count 2 gives 0,
// because only "ab" is looked at on each side. "xabc" from 1 with count 3 against "ab" gives 1,
// since "abc" is longer. A count beyond the end is cut to what is there, and a start of -1 leaves
// an empty rest, which sorts before "xyz" and equals "".
const CompareCase compareCases[] = {
    {U"abc", U"abc", 0, -1, 0, 0},
    {U"abc", U"abd", 0, -1, -1, -1},
    {U"abc", U"ab", 0, -1, 1, 1},
    {U"abc", U"abcd", 0, -1, -1, -1},
    {U"", U"", 0, -1, 0, 0},
    {U"xabc", U"ab", 1, 2, 0, 0},
    {U"xabc", U"ab", 1, 3, 1, 1},
    {U"xabc", U"xyz", -1, -1, -1, -1},
    {U"xabc", U"", -1, -1, 0, 0},
    {U"ab", U"ab", 0, 5, 0, 0},
    {U"abc", U"ab", 0, 5, 1, 1},
    {U"abc", U"abx", 0, 2, 0, 0},
    {U"ABC", U"abd", 0, -1, -1, -1},
    {U"ABC", U"abc", 0, -1, -1, 0},
    // No full folding: the sharp s is not "ss".
    {U"\u00df", U"SS", 0, -1, 1, 1},
    {U"\u00c4BC", U"\u00e4bc", 0, -1, -1, 0},
    {U"\u0130", U"i", 0, -1, 1, 0},
    {U"I", U"\u0131", 0, -1, -1, -1},
    {U"\u212a", U"k", 0, -1, 1, 0},
    {U"\u00e9", U"\u00e9", 0, -1, 0, 0},
    // Code points compare as unsigned numbers, beyond the BMP too.
    {U"\U0001F600", U"\uffff", 0, -1, 1, 1},
};

TEST(StringCompareTest, CompareAndEqualsInEveryKindAndForm) {
    for (const CompareCase& c : compareCases) {
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            const IString& receiver = **made;
            // The receiver computes the position itself, so the index and position overloads below
            // start at the same character and must give the same result.
            const StringPosition start = receiver.getPosition(c.start);
            forEachForm(c.text, [&](const char* form, const auto& text) {
                SCOPED_TRACE(testing::utf8Bytes(c.receiver) + " / " + testing::utf8Bytes(c.text) +
                             " in " + kindName(kind) + ", " + form);
                EXPECT_EQ(receiver.compare(text, c.start, c.count), c.exact);
                EXPECT_EQ(receiver.compare(text, start, c.count), c.exact);
                EXPECT_EQ(receiver.compareIgnoreCase(text, c.start, c.count), c.ignoringCase);
                EXPECT_EQ(receiver.compareIgnoreCase(text, start, c.count), c.ignoringCase);
                EXPECT_EQ(receiver.equals(text, c.start, c.count), c.exact == 0);
                EXPECT_EQ(receiver.equals(text, start, c.count), c.exact == 0);
                EXPECT_EQ(receiver.equalsIgnoreCase(text, c.start, c.count), c.ignoringCase == 0);
                EXPECT_EQ(receiver.equalsIgnoreCase(text, start, c.count), c.ignoringCase == 0);
            });
        }
    }
}

// One row for both ends of the receiver. The start index matters to the prefix columns only; the
// suffix test takes no start.
struct AffixCase {
    std::u32string receiver;
    std::u32string text;
    int start;  // for the prefix test
    bool startsWith;
    bool startsWithIgnoringCase;
    bool endsWith;
    bool endsWithIgnoringCase;
};

// With "abc", "c" and start -1 the prefix test looks at the empty rest and fails, while the suffix
// test still succeeds. The empty text is a prefix at any valid start, even at the end, and a
// suffix too.
const AffixCase affixCases[] = {
    {U"abc", U"", 0, true, true, true, true},
    {U"abc", U"", 3, true, true, true, true},
    {U"abc", U"", -1, true, true, true, true},
    {U"xaby", U"ab", 1, true, true, false, false},
    {U"ab", U"abc", 0, false, false, false, false},
    {U"abc", U"bc", 1, true, true, true, true},
    {U"abc", U"abcd", 0, false, false, false, false},
    {U"abc", U"BC", 1, false, true, false, true},
    {U"\u00c4rger", U"\u00e4R", 0, false, true, false, false},
    {U"\u00e9t\u00e9", U"\u00c9T\u00c9", 0, false, true, false, true},
    {U"x\U0001F600", U"\U0001F600", 1, true, true, true, true},
    {U"abc", U"c", -1, false, false, true, true},
};

TEST(StringCompareTest, PrefixAndSuffixInEveryKindAndForm) {
    for (const AffixCase& c : affixCases) {
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            const IString& receiver = **made;
            forEachForm(c.text, [&](const char* form, const auto& text) {
                SCOPED_TRACE(testing::utf8Bytes(c.receiver) + " / " + testing::utf8Bytes(c.text) +
                             " in " + kindName(kind) + ", " + form);
                EXPECT_EQ(receiver.startsWith(text, c.start), c.startsWith);
                EXPECT_EQ(receiver.startsWith(text, receiver.getPosition(c.start)), c.startsWith);
                EXPECT_EQ(receiver.startsWithIgnoreCase(text, c.start), c.startsWithIgnoringCase);
                EXPECT_EQ(receiver.endsWith(text), c.endsWith);
                EXPECT_EQ(receiver.endsWithIgnoreCase(text), c.endsWithIgnoringCase);
            });
        }
    }
}

TEST(StringCompareTest, NullStringsCompareAsEmpty) {
    // Each of these null strings can still be called through the pointer. They behave as empty
    // text: equal to "", less than "a", and with hash 0.
    for (const String& null : {String(), String(latin1NullString()), String(cpNullString()),
                               String(utf16NullString()), String(wcharNullString())}) {
        EXPECT_TRUE(null->isNull());
        EXPECT_EQ(null->compare(L"", 0, -1), 0);
        EXPECT_TRUE(null->equals("", 0, -1));
        EXPECT_TRUE(null->equals(*String::empty(), 0, -1));
        EXPECT_EQ(null->compare(L"a", 0, -1), -1);
        EXPECT_TRUE(null->startsWith(L"", -1));
        EXPECT_TRUE(null->endsWith(""));
        EXPECT_EQ(null->hashCode(), 0);
    }
}

TEST(StringCompareTest, HashesCodePointsAlikeInEveryKind) {
    struct Case {
        std::u32string text;
        int hash;
    };
    // 'ab': 98 ^ (97 >> 2) ^ (97 << 3) = 98 ^ 24 ^ 776.
    for (const Case& c : {Case{U"a", 97}, Case{U"ab", 882}, Case{U"", 0}}) {
        for (Kind kind : allKinds) {
            EXPECT_EQ(testing::mustMake(kind, c.text)->hashCode(), c.hash) << kindName(kind);
        }
    }
    const std::u32string wide = U"\u00e9\u20ac\U0001F600 and a longer tail to shift bits out";
    // The UTF-32 result is the yardstick for the other kinds. Latin-1 is left out of the loop
    // because the text holds characters above 0xFF.
    const int expected = testing::mustMake(Kind::UTF32, wide)->hashCode();
    for (Kind kind : {Kind::UTF8, Kind::UTF16, Kind::Wide, Kind::CodePage}) {
        EXPECT_EQ(testing::mustMake(kind, wide)->hashCode(), expected) << kindName(kind);
    }
    EXPECT_GE(expected, 0);
}

// The hash of the characters as the operations read them, computed afresh.
int freshHash(const IString& text) {
    std::uint32_t h = 0;
    for (char32_t c : testing::chars(text)) {
        // Unsigned arithmetic lets the left shift drop its high bits without undefined behaviour.
        // The mask belongs inside the loop: a bit 31 left standing would be moved to bit 29 by the
        // next right shift and change the result. It also keeps the value within a non-negative
        // int.
        h = (static_cast<std::uint32_t>(c) ^ (h >> 2) ^ (h << 3)) & 0x7FFFFFFFu;
    }
    return static_cast<int>(h);
}

// Strings keep their hash; the kept value is the fresh one in every kind, also for bytes that
// hold no character, for slices of longer text and for literals.
TEST(StringCompareTest, KeptHashIsTheFreshOne) {
    std::vector<String> strings;
    for (const std::u32string& text :
         {std::u32string(U"Content-Type"), std::u32string(U"caf\u00e9 \u00ff"),
          std::u32string(U"\u20ac\U0001F600 and forty more ASCII characters after them!"),
          std::u32string(U"x")}) {
        for (Kind kind : allKinds) {
            if (std::optional<String> made = makeIn(kind, text)) strings.push_back(*made);
        }
    }
    // Stray bytes are skipped by the walk and so by the hash.
    strings.push_back(
        makeUTF8String("ab\x80\xC3(cd\xE2\x82\xAC"
                       "e\xFF",
                       -1));
    // Begins with a four-byte sequence cut short after three bytes and ends in a lone continuation
    // byte, so there is something to skip at both ends of a longer ASCII run.
    strings.push_back(makeCPString("\xF0\x9F\x98xyz 0123456789abcdef\x80"));
    const char16_t loneSurrogates[] = {u'a', 0xDC00, u'b', 0xD800, 0};
    // The count of 4 leaves the closing zero out. A low surrogate without its partner follows the
    // 'a' and a high one ends the text, so only 'a' and 'b' are characters.
    strings.push_back(makeUTF16String(loneSurrogates, 4));
    strings.push_back(String("a narrow literal"));
    strings.push_back(String(L"a wide literal \u00e9"));
    const String longer = makeUTF8String(u8"\u00e9t\u00e9 and the rest", -1);
    // Takes characters 1 to 7 of the longer text. The slice must hash its own characters and not
    // take over the hash of the whole string.
    strings.push_back(longer->substring(longer->getPosition(1), longer->getPosition(8)));
    for (const String& text : strings) {
        SCOPED_TRACE(toStdString(text));
        const int fresh = freshHash(*text);
        EXPECT_EQ(text->hashCode(), fresh);
        EXPECT_EQ(text->hashCode(), fresh);  // now the kept value
    }
}

// Equal text is equal whatever its kind, and so is text whose bytes differ only where they
// hold no character.
TEST(StringCompareTest, EqualsAcrossKindsAndStrayBytes) {
    const std::u32string text = U"K\u00e9y \u20ac";
    for (Kind a : allKinds) {
        for (Kind b : allKinds) {
            const std::optional<String> first = makeIn(a, text);
            const std::optional<String> second = makeIn(b, text);
            if (!first || !second) continue;
            SCOPED_TRACE(std::string(kindName(a)) + " / " + kindName(b));
            EXPECT_TRUE((*first)->equals(**second, 0, -1));
            EXPECT_TRUE((*first)->equalsIgnoreCase(**second, 0, -1));
            // The other text differs in its last code point only, and that takes as many bytes as
            // the original one in UTF-8, UTF-16 and UTF-32. Neither the length nor the size can
            // therefore give the difference away.
            EXPECT_FALSE((*first)->equals(*makeIn(b, U"K\u00e9y \u20ad").value(), 0, -1));
        }
    }
    const String stray = makeUTF8String(
        "a\x80"
        "b",
        -1);
    // The stray byte sits between the letters in one string and behind them in the other; skipped
    // in both, it leaves "ab" on each side.
    EXPECT_TRUE(stray->equals(*makeUTF8String("ab\x80", -1), 0, -1));
    EXPECT_TRUE(stray->equals(*makeUTF8String("ab", -1), 0, -1));
    EXPECT_FALSE(stray->equals(*makeUTF8String("a\x80"
                                               "c",
                                               -1),
                               0, -1));
    const String abc = makeUTF8String("xabc", -1);
    EXPECT_TRUE(abc->equals("abc", abc->getPosition(1), -1));
    EXPECT_TRUE(abc->equals(*makeUTF8String("abc", -1), 1, -1));
    EXPECT_FALSE(abc->equals(*makeUTF8String("ab", -1), 1, -1));
}

TEST(StringCompareTest, ComparableCompareOfAStringAndOfSomethingElse) {
    const String abc("abc");
    const String abd = makeUTF8String("abd", -1);
    // The cast picks the overload that takes a general object. It has to find out for itself that
    // the argument is a string, whatever its kind.
    EXPECT_EQ(abc->compare(static_cast<const IBase&>(*abd)), -1);
    EXPECT_EQ(abd->compare(static_cast<const IBase&>(*abc)), 1);
    EXPECT_EQ(abc->compare(static_cast<const IBase&>(*testing::mustMake(Kind::UTF16, U"abc"))), 0);
    P<CError> error = newObject<CError>();
    // An object that is no string sorts before the string, so the result is 1 and not an
    // exception.
    EXPECT_EQ(abc->compare(static_cast<const IBase&>(*error)), 1);
}

// Another string's position never makes an operation read outside this string's data.
TEST(StringCompareTest, PositionsOfAnotherStringAreNeverReadThrough) {
    // Six characters of two bytes and fourteen of one make 20 characters in 26 bytes, so position
    // 20 is this string's end at offset 26. "ab" takes at most 8 bytes, which puts that offset
    // well outside it.
    const String longer =
        makeUTF8String(u8"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 and more text", -1);
    for (Kind kind : allKinds) {
        SCOPED_TRACE(kindName(kind));
        const String shortText = testing::mustMake(kind, U"ab");
        for (const StringPosition foreign : {longer->getPosition(20), StringPosition{1, 1000},
                                             StringPosition{1, -7}, StringPosition{-5, 0}}) {
            EXPECT_EQ(shortText->charAt(foreign), 0);
            // Of the four positions only {-5, 0} has an offset inside "ab", and it is left out
            // here: getCharAt is held to 0 only where the offset itself is out of range.
            if (foreign.offset >= shortText->getByteSize() || foreign.offset < 0) {
                EXPECT_EQ(shortText->getCharAt(foreign), 0);
            }
            StringPosition step = foreign;
            EXPECT_EQ(shortText->nextChar(step), 0);
            // A failed step must leave the position untouched, index and offset alike.
            EXPECT_EQ(step, foreign);
            // Comparing from it compares from the end: only the empty text is equal there.
            EXPECT_EQ(shortText->compare(L"", foreign, -1), 0);
            EXPECT_EQ(shortText->compare(L"b", foreign, -1), -1);
            EXPECT_FALSE(shortText->startsWith("b", foreign));
            EXPECT_EQ(shortText->advance(foreign, 1).offset, -1);
            if (shortText->canStepBack()) {
                StringPosition back = foreign;
                shortText->previousChar(back);
                // Stepping back may move a foreign position, but it has to land between the first
                // byte and the end of this string.
                EXPECT_TRUE(back.offset >= 0 && back.offset <= shortText->getByteSize());
            }
        }
    }
}

// Switches the locale of the whole process for one scope and puts the old one back on destruction.
// As the setting is global, no other thread may rely on the locale meanwhile.
class CollationLocale {
public:
    // The old name is copied into a std::string before the switch, because a later setlocale call
    // may overwrite the buffer that the query returns.
    explicit CollationLocale(const char* name) : m_old(std::setlocale(LC_ALL, nullptr)) {
        // For an unknown name setlocale returns null and changes nothing; ok() then reports false,
        // and the restore in the destructor does no harm.
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CollationLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

// Reduces a collation result to -1, 0 or 1, since only its sign carries meaning: 7 gives 1 - 0 = 1
// and -7 gives 0 - 1 = -1.
int sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(StringCompareTest, CollatesByTheCurrentLocale) {
    struct Case {
        std::u32string a;
        std::u32string b;
        int inC;
        int inEnglish;
        int ignoringCaseInC;
    };
    // In the C locale "a" (97) sorts behind "B" (66); English puts it first, and so does ignoring
    // case in C. The accented word sorts behind "f" by code in C but among the words with "e" in
    // English.
    const Case cases[] = {
        {U"a", U"B", 1, -1, -1},
        {U"\u00e9t\u00e9", U"f", 1, -1, 1},
        {U"abc", U"abc", 0, 0, 0},
        {U"ABC", U"abc", -1, 1, 0},
    };
    for (const char* locale : {"C", "en_US.UTF-8"}) {
        CollationLocale scope(locale);
        // Stops the test when the locale is missing; going on would compare the English
        // expectations with the order of whichever locale is still set.
        ASSERT_TRUE(scope.ok()) << locale << " is not installed";
        const bool english = std::string(locale) != "C";
        for (const Case& c : cases) {
            const int expected = english ? c.inEnglish : c.inC;
            for (Kind kind : allKinds) {
                const std::optional<String> a = makeIn(kind, c.a);
                if (!a) continue;
                forEachForm(c.b, [&](const char* form, const auto& text) {
                    SCOPED_TRACE(std::string(locale) + ", " + kindName(kind) + ", " + form + ": " +
                                 testing::utf8Bytes(c.a) + " / " + testing::utf8Bytes(c.b));
                    EXPECT_EQ(sign((*a)->collate(text)), expected);
                    if (!english) {
                        EXPECT_EQ(sign((*a)->collateIgnoreCase(text)), c.ignoringCaseInC);
                    }
                });
            }
        }
    }
}

}  // namespace
}  // namespace tolv
