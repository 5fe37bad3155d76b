/*
 * Drains CharReader instances over strings, raw bytes with an encoding, literals and character
 * sets, and compares the characters and positions they give with UTF-32 text. A reader is a
 * cursor: next() yields a character and moves on, and position() then tells where that character
 * starts, whichever way the walk goes. readAll() records both for a whole walk. Where the amount
 * of decoding matters, a CountingEncoding shared by several readers tallies the runs, so its
 * counters must be read with the earlier readers in mind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StringTestKinds.h"
#include "foundation/core/CharReader.h"
#include "foundation/core/Exception.h"
#include "tests/foundation/core/CountingEncoding.h"

namespace tolv {
namespace {

using testing::CountingEncoding;
using testing::Kind;

// 40 characters of one, two, three and four bytes in UTF-8.
const std::u32string mixed =
    U"a\u00e9\u20ac\U0001F600bcd\u00e9\u20ac\U0001F600efghijklmnop"
    U"\u00c4qrstuvwxyz0123456";

struct Read {
    std::u32string chars;
    // Runs parallel to chars: positions[i] is where chars[i] starts, as an index in characters and
    // an offset in bytes.
    std::vector<StringPosition> positions;
};

// Takes the reader by reference and leaves it exhausted, so callers can check its state after the
// walk. position() has to be asked for after a successful next(), since it describes the character
// just returned.
Read readAll(CharReader& reader) {
    Read read;
    std::int32_t c = 0;
    while (reader.next(c)) {
        read.chars += static_cast<char32_t>(c);
        read.positions.push_back(reader.position());
    }
    return read;
}

TEST(CharReaderTest, ReadsEveryKindForwardsAndBackwardsWithTheStringsPositions) {
    ASSERT_EQ(mixed.size(), 40u);
    // Every character here is at or below U+00FF, whereas mixed also needs three and four bytes in
    // UTF-8.
    const std::u32string latin =
        U"Gr\u00fc\u00dfe aus K\u00f6ln, \u00e0 bient\u00f4t! \u00ff\u00a0xyz0123";
    for (const std::u32string& sample : {mixed, latin}) {
        for (Kind kind : testing::allKinds) {
            const std::optional<String> made = testing::makeIn(kind, sample);
            // A kind for which makeIn() gives no string of this sample is skipped, not failed.
            if (!made) continue;
            const String& text = *made;
            const int n = static_cast<int>(sample.size());
            SCOPED_TRACE(testing::kindName(kind));
            CharReader forwards(*text);
            EXPECT_EQ(forwards.remaining(), n);
            const Read read = readAll(forwards);
            EXPECT_EQ(read.chars, sample);
            for (int i = 0; i < n; ++i) EXPECT_EQ(read.positions[i], text->getPosition(i)) << i;
            // Once the walk has ended there is no current character.
            EXPECT_EQ(forwards.position(), StringPosition::end());

            CharReader backwards(*text, StringPosition::end(), CharReader::Direction::Backwards);
            // Building a backwards reader over such a string is allowed; the exception comes only
            // with the first next(). The remaining backwards checks are then left out for this
            // kind.
            if (!text->canStepBack()) {
                std::int32_t c = 0;
                EXPECT_THROW(backwards.next(c), CMethodNotImplementedError);
                continue;
            }
            EXPECT_EQ(backwards.remaining(), n);
            const Read back = readAll(backwards);
            EXPECT_EQ(std::u32string(back.chars.rbegin(), back.chars.rend()), sample);
            for (int i = 0; i < n; ++i) {
                // The backwards walk records the last character first, so with n = 40 index 0 is
                // found at positions[39]. Both directions must report the same start for a
                // character.
                EXPECT_EQ(back.positions[n - 1 - i], text->getPosition(i)) << i;
            }
            // From the middle: the characters before the position only.
            CharReader fromMiddle(*text, text->getPosition(5), CharReader::Direction::Backwards);
            EXPECT_EQ(fromMiddle.remaining(), 5);
            const std::u32string head = sample.substr(0, 5);
            EXPECT_EQ(readAll(fromMiddle).chars, std::u32string(head.rbegin(), head.rend()));
        }
    }
}

TEST(CharReaderTest, DecodesInBatchesOfSixteenAndSeeksWithinABatchWithoutDecoding) {
    const std::string bytes = testing::utf8Bytes(mixed);
    const P<CountingEncoding> counting = newObject<CountingEncoding>();
    const auto* data = reinterpret_cast<const Byte*>(bytes.data());
    const int size = static_cast<int>(bytes.size());

    CharReader reader(data, size, *counting, 40);
    EXPECT_EQ(readAll(reader).chars, mixed);
    // 16 + 16 + 8: the known limit stops the walk without a fourth, empty run.
    EXPECT_EQ(counting->runs, 3);

    const auto offsetOf = [](int index) {
        return static_cast<int>(testing::utf8Bytes(mixed.substr(0, index)).size());
    };
    counting->runs = 0;
    CharReader seeking(data, size, *counting, 40);
    std::int32_t c = 0;
    // Reads indexes 0 to 5. The characters before index 5 take 1 + 2 + 3 + 4 + 1 bytes, so the
    // position kept is index 5, offset 11.
    for (int i = 0; i < 6; ++i) seeking.next(c);
    const StringPosition sixth = seeking.position();
    EXPECT_EQ(sixth, StringPosition(5, offsetOf(5)));
    // Moves on to index 9, still inside the first batch of 0 to 15, so the seek back to index 5
    // needs no further run.
    for (int i = 0; i < 4; ++i) seeking.next(c);
    seeking.seek(sixth);
    ASSERT_TRUE(seeking.next(c));
    EXPECT_EQ(c, static_cast<std::int32_t>(mixed[5]));
    EXPECT_EQ(seeking.position(), sixth);
    EXPECT_EQ(counting->runs, 1);
    // Outside the batch a seek starts a new batch there.
    seeking.seek({20, offsetOf(20)});
    ASSERT_TRUE(seeking.next(c));
    EXPECT_EQ(c, static_cast<std::int32_t>(mixed[20]));
    EXPECT_EQ(counting->runs, 2);

    // Backwards the same holds: seeking to where a character was read back from only moves the
    // cursor.
    CharReader back(data, size, *counting, 40, StringPosition::end(),
                    CharReader::Direction::Backwards);
    for (int i = 0; i < 4; ++i) back.next(c);  // indexes 39 to 36
    // For a backwards reader a position is a boundary, and next() returns the character before it:
    // after seeking to 38 it gives index 37.
    back.seek({38, offsetOf(38)});
    ASSERT_TRUE(back.next(c));
    EXPECT_EQ(c, static_cast<std::int32_t>(mixed[37]));
    EXPECT_EQ(back.position(), StringPosition(37, offsetOf(37)));
    EXPECT_EQ(counting->backwardRuns, 1);
}

TEST(CharReaderTest, LimitsBoundTheWalkAndAnOpenLimitIsLearnt) {
    const char* bytes = "abcdefghij";
    const auto* data = reinterpret_cast<const Byte*>(bytes);

    // A limit below what the bytes hold stops the walk there, also from a later start.
    CharReader limited(data, 10, *latin1Encoding(), 4);
    EXPECT_EQ(readAll(limited).chars, U"abcd");
    // The limit counts from the start of the data, not from the start position: a limit of 4 and a
    // start at index 1 leave 3 characters.
    CharReader limitedLater(data, 10, *latin1Encoding(), 4, {1, 1});
    EXPECT_EQ(limitedLater.remaining(), 3);
    EXPECT_EQ(readAll(limitedLater).chars, U"bcd");

    // An open limit is counted on demand, and the end is found by counting.
    CharReader open(data, 10, *latin1Encoding(), -1, {2, 2});
    EXPECT_EQ(open.remaining(), 8);
    EXPECT_EQ(open.limit(), 10);
    // Without a limit, the end can only be given an index by counting, and the index 9 expected
    // below depends on that.
    CharReader fromEnd(data, 10, *latin1Encoding(), -1, StringPosition::end(),
                       CharReader::Direction::Backwards);
    EXPECT_EQ(fromEnd.remaining(), 10);
    std::int32_t c = 0;
    ASSERT_TRUE(fromEnd.next(c));
    EXPECT_EQ(c, U'j');
    EXPECT_EQ(fromEnd.position(), StringPosition(9, 9));

    // Reading to the end learns an open limit (37 characters across three batches), so it
    // need not be counted afterwards.
    const std::string utf8 = testing::utf8Bytes(mixed.substr(0, 37));
    const P<CountingEncoding> counting = newObject<CountingEncoding>();
    CharReader learning(reinterpret_cast<const Byte*>(utf8.data()), static_cast<int>(utf8.size()),
                        *counting, -1);
    EXPECT_EQ(readAll(learning).chars.size(), 37u);
    EXPECT_EQ(learning.limit(), 37);
    // remaining() does not fall to 0 as characters are read; it still gives 37 after the whole
    // walk.
    EXPECT_EQ(learning.remaining(), 37);
    EXPECT_EQ(counting->counts, 0);
    // The batches hold 16 + 16 + 5 characters, and with an open limit a fourth, empty run is what
    // shows that the data has ended.
    EXPECT_EQ(counting->runs, 4);
}

TEST(CharReaderTest, SkipsBytesThatHoldNoCharacter) {
    // The literal is split because a hex escape takes in every hex digit after it, and B is one.
    // The bytes are A, ff, fe, B, c3, so B is character 1 at offset 3.
    const String text = makeUTF8String(
        "A\xff\xfe"
        "B\xc3",
        -1);
    EXPECT_EQ(text->getLength(), 2);
    CharReader reader(*text);
    const Read read = readAll(reader);
    EXPECT_EQ(read.chars, U"AB");
    ASSERT_EQ(read.positions.size(), 2u);
    EXPECT_EQ(read.positions[1], StringPosition(1, 3));
    CharReader back(*text, StringPosition::end(), CharReader::Direction::Backwards);
    std::int32_t c = 0;
    ASSERT_TRUE(back.next(c));
    EXPECT_EQ(c, U'B');
    EXPECT_EQ(back.position(), StringPosition(1, 3));
    // The offset just after B, which leaves out the stray c3 that follows it.
    EXPECT_EQ(back.offsetBehind(), 4);
}

TEST(CharReaderTest, ReadsLiteralsAndCharacterSets) {
    struct Case {
        const char* name;
        CharReader reader;
        std::u32string expected;
    };
    // The zero in the middle ends the set when no count is passed, giving one member, but is
    // itself a member when the count is 3.
    const wchar_t wideWithZero[] = {L'x', 0, L'\u20ac'};
    const char latin1[] = "\xe9\xff;";
    const unsigned int utf32[] = {0x1F600, U'a', 0};
    Case cases[] = {
        {"narrow literal", CharReader("n\xe9"), U"n\u00e9"},
        {"wide literal", CharReader(L"w\u20ac\U0001F600"), U"w\u20ac\U0001F600"},
        {"null narrow", CharReader(static_cast<const char*>(nullptr)), U""},
        {"null wide", CharReader(static_cast<const wchar_t*>(nullptr)), U""},
        {"wide set to its zero", CharReader(WideCharSet(wideWithZero)), U"x"},
        {"wide set with a count", CharReader(WideCharSet(wideWithZero, 3)),
         std::u32string(U"x") + U'\0' + U"\u20ac"},
        {"Latin-1 set", CharReader(Latin1CharSet(latin1)), U"\u00e9\u00ff;"},
        {"UTF-32 set", CharReader(UTF32CharSet(utf32)), U"\U0001F600a"},
    };
    // The reference is not const because reading moves the cursor of the reader held in the case.
    // remaining() is checked before the walk.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reader.remaining(), static_cast<int>(c.expected.size()));
        const Read read = readAll(c.reader);
        EXPECT_EQ(read.chars, c.expected);
        // Set members are numbered by their place in the array.
        for (std::size_t i = 0; i < read.positions.size(); ++i) {
            // Only the index is compared, since offsets depend on the width of the array's
            // elements.
            EXPECT_EQ(read.positions[i].index, static_cast<int>(i));
        }
    }
}

}  // namespace
}  // namespace tolv
