/*
 * Tests the character encodings against tables of known bytes, against each other and against
 * iconv. Case tables name an encoding by its accessor function and spell bytes with u8, u16 and
 * u32; describe() and hex() turn a case into the trace printed with a failure. readInRuns() is the
 * shared way of reading a whole text, and it checks the contract of the run methods while it
 * reads, so the later tests can compare plain lists of characters. The random tests build on that:
 * first forwards against backwards, then encoding, refusal and strict decoding against iconv.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/CharEncoding.h"
#include "foundation/core/Exception.h"
#include "foundation/core/String.h"

namespace tolv {
namespace {

using Bytes = std::vector<Byte>;
using Accessor = P<ICharEncoding>& (*)();

const Accessor allEncodings[] = {utf8Encoding, utf16Encoding, utf32Encoding, latin1Encoding,
                                 cpEncoding};

Bytes u8(std::initializer_list<int> bytes) {
    Bytes out;
    // The rows give ints, so that hex numbers and character literals both fit; a value must lie in
    // 0 to 255, as the cast would cut off anything higher.
    for (int b : bytes) out.push_back(static_cast<Byte>(b));
    return out;
}

// Units in machine order, as the UTF-16 and UTF-32 strings hold them.
template <class Unit>
Bytes units(std::initializer_list<std::uint32_t> values) {
    Bytes out(values.size() * sizeof(Unit));
    std::size_t at = 0;
    for (std::uint32_t v : values) {
        const auto unit = static_cast<Unit>(v);
        // memcpy copies the unit as the machine stores it and needs no alignment in the byte
        // buffer. On a little-endian machine u16({0x41}) gives 41 00.
        std::memcpy(out.data() + at, &unit, sizeof unit);
        at += sizeof unit;
    }
    return out;
}
Bytes u16(std::initializer_list<std::uint32_t> values) {
    return units<char16_t>(values);
}
Bytes u32(std::initializer_list<std::uint32_t> values) {
    return units<char32_t>(values);
}

int sizeOf(const Bytes& bytes) {
    return static_cast<int>(bytes.size());
}

std::string hex(std::int32_t codePoint) {
    char text[16];
    // Through unsigned a negative value prints in full, -1 as U+FFFFFFFF, which with its end mark
    // takes 11 of the 16 characters.
    std::snprintf(text, sizeof text, "U+%X", static_cast<unsigned>(codePoint));
    return text;
}

std::string describe(const ICharEncoding& encoding, const Bytes& bytes) {
    std::string text = toStdString(encoding.getName()) + " [";
    char hex[4];
    for (Byte b : bytes) {
        std::snprintf(hex, sizeof hex, " %02X", b);
        text += hex;
    }
    return text + " ]";
}

// One character found in a text: the byte offset where it starts and its value. Offsets are in
// bytes for the wide encodings too, so the second UTF-16 unit starts at 2. Equality lets whole
// vectors be compared.
struct Char {
    int start;
    std::int32_t codePoint;
    friend bool operator==(const Char&, const Char&) = default;
};

std::ostream& operator<<(std::ostream& out, const Char& c) {
    // The switch back to decimal keeps the next start offset from printing in hex.
    return out << "(" << c.start << ", U+" << std::hex << c.codePoint << std::dec << ")";
}

enum class Direction { Forwards, Backwards };

// Reads every character in runs of `batch`, as the string reader does: forwards from the start
// with decodeRun, or backwards from the end with decodeRunBackwards (last character first).
std::vector<Char> readInRuns(const ICharEncoding& encoding, const Bytes& bytes, int batch,
                             Direction direction = Direction::Forwards) {
    const bool forwards = direction == Direction::Forwards;
    const Byte* data = bytes.data();
    const int size = sizeOf(bytes);
    std::vector<Char> chars;
    std::vector<std::int32_t> codePoints(batch);
    std::vector<int> offsets(batch);
    int offset = forwards ? 0 : size;
    // full tells whether the run before filled its batch. It starts as true for the first run;
    // after a short run only the empty one that ends the loop may follow.
    for (bool full = true;;) {
        // A start value of -1 shows up if a run fails to set its count.
        int count = -1;
        const int next = forwards ? encoding.decodeRun(codePoints.data(), batch, count, data, size,
                                                       offset, offsets.data())
                                  : encoding.decodeRunBackwards(codePoints.data(), batch, count,
                                                                data, size, offset, offsets.data());
        EXPECT_GE(count, 0);
        if (count <= 0) {
            EXPECT_EQ(next, offset) << "an empty run stays where it started";
            return chars;
        }
        EXPECT_TRUE(full) << "a run stops short only at the end";
        full = count == batch;
        for (int i = 0; i < count; ++i) chars.push_back({offsets[i], codePoints[i]});
        // Forwards, reading goes on behind the last character; backwards, at its start, since the
        // run after it takes what ends there. For 41 E2 82 AC with batches of 2 the offsets are 0,
        // 1 and the answer 4 forwards, and 1, 0 with the answer 0 backwards.
        const int last = offsets[count - 1];
        EXPECT_EQ(next, forwards ? last + encoding.getCharSize(data, size, last) : last)
            << "a run answers the offset where reading goes on";
        offset = next;
    }
}

TEST(CharEncodingTest, AccessorsGiveOneObjectEachWithItsIdentity) {
    struct Case {
        Accessor accessor;
        const char* idText;
        const char* name;
        int maxCharSize;
        bool canStepBack;
    };
    const Case cases[] = {
        {utf8Encoding, "UTF8", "UTF-8", 4, true},   {utf16Encoding, "UF16", "UTF-16", 4, true},
        {utf32Encoding, "UF32", "UTF-32", 4, true}, {latin1Encoding, "LAT1", "Latin-1", 1, true},
        {cpEncoding, "CDPG", "CodePage", 4, false},
    };
    std::vector<const ICharEncoding*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ICharEncoding* encoding = c.accessor().get();
        ASSERT_NE(encoding, nullptr);
        EXPECT_EQ(c.accessor().get(), encoding) << "created once";
        // The objects seen so far must not include this one, so that no two accessors share an
        // encoding.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), encoding), 0);
        seen.push_back(encoding);
        // The id's bytes in memory, lowest first, spell the id text.
        const std::uint32_t id = encoding->getId();
        EXPECT_EQ(std::memcmp(&id, c.idText, 4), 0);
        EXPECT_EQ(toStdString(encoding->getName()), c.name);
        EXPECT_EQ(encoding->getMaxCharSize(), c.maxCharSize);
        EXPECT_EQ(encoding->canStepBack(), c.canStepBack);
    }
}

TEST(CharEncodingTest, EncodesKnownCharactersAndRefusesTheUnencodable) {
    struct Case {
        Accessor encoding;
        std::int32_t codePoint;
        Bytes bytes;  // empty: cannot be encoded
    };
    // The UTF-8 rows sit on both sides of each change in length: 0x7F and 0x80, 0x7FF and 0x800,
    // 0xFFFF and 0x10000. In UTF-16, 0x10437 less 0x10000 leaves 0x437; its upper ten bits, 1, go
    // onto 0xD800 and its lower ten, 0x37, onto 0xDC00. Latin-1 has no empty row, because it
    // writes "?" for what it cannot hold.
    const Case cases[] = {
        {utf8Encoding, 0x00, u8({0x00})},
        {utf8Encoding, 0x7F, u8({0x7F})},
        {utf8Encoding, 0x80, u8({0xC2, 0x80})},
        {utf8Encoding, 0x7FF, u8({0xDF, 0xBF})},
        {utf8Encoding, 0x800, u8({0xE0, 0xA0, 0x80})},
        {utf8Encoding, 0x20AC, u8({0xE2, 0x82, 0xAC})},
        {utf8Encoding, 0xD7FF, u8({0xED, 0x9F, 0xBF})},
        {utf8Encoding, 0xD800, {}},
        {utf8Encoding, 0xDFFF, {}},
        {utf8Encoding, 0xE000, u8({0xEE, 0x80, 0x80})},
        {utf8Encoding, 0xFFFF, u8({0xEF, 0xBF, 0xBF})},
        {utf8Encoding, 0x10000, u8({0xF0, 0x90, 0x80, 0x80})},
        {utf8Encoding, 0x10FFFF, u8({0xF4, 0x8F, 0xBF, 0xBF})},
        {utf8Encoding, 0x110000, {}},
        {utf8Encoding, -1, {}},
        {cpEncoding, 0xE9, u8({0xC3, 0xA9})},
        {cpEncoding, 0x1F600, u8({0xF0, 0x9F, 0x98, 0x80})},
        {cpEncoding, 0xDC00, {}},
        {cpEncoding, 0x110000, {}},
        {utf16Encoding, 0x41, u16({0x41})},
        {utf16Encoding, 0xFFFF, u16({0xFFFF})},
        {utf16Encoding, 0x10000, u16({0xD800, 0xDC00})},
        {utf16Encoding, 0x10437, u16({0xD801, 0xDC37})},
        {utf16Encoding, 0x10FFFF, u16({0xDBFF, 0xDFFF})},
        {utf16Encoding, 0xD800, {}},
        {utf16Encoding, 0xDC00, {}},
        {utf16Encoding, 0x110000, {}},
        {utf16Encoding, -1, {}},
        {utf32Encoding, 0x10437, u32({0x10437})},
        // UTF-32 holds any unit, so it also carries what the other encodings refuse.
        {utf32Encoding, 0xD800, u32({0xD800})},
        {utf32Encoding, 0x110000, u32({0x110000})},
        {latin1Encoding, 0xE9, u8({0xE9})},
        {latin1Encoding, 0xFF, u8({0xFF})},
        {latin1Encoding, 0x100, u8({'?'})},
        {latin1Encoding, 0x20AC, u8({'?'})},
        {latin1Encoding, -1, u8({'?'})},
    };
    // This value occurs in none of the expected bytes, so a stray write is seen.
    constexpr Byte untouched = 0xA5;
    for (const Case& c : cases) {
        const ICharEncoding& encoding = *c.encoding();
        SCOPED_TRACE(describe(encoding, c.bytes) + " from " + hex(c.codePoint));
        const int length = sizeOf(c.bytes);
        EXPECT_EQ(encoding.getEncodedSize(c.codePoint), length);

        // Exactly enough room behind offset 1 (a buffer one larger, to catch stray writes).
        Bytes buffer(1 + length + 1, untouched);
        // The third argument is the end of the usable buffer, not the room behind the offset, and
        // the answer is the next offset. For a refused character length is 0 and the offset must
        // come back as 1.
        EXPECT_EQ(encoding.encode(c.codePoint, buffer.data(), 1 + length, 1), 1 + length);
        EXPECT_EQ(Bytes(buffer.begin() + 1, buffer.begin() + 1 + length), c.bytes);
        EXPECT_EQ(buffer.front(), untouched);
        EXPECT_EQ(buffer.back(), untouched);
        if (length == 0) continue;

        // One byte short: nothing is written and the offset stays.
        Bytes tight(1 + length, untouched);
        // The size is now length where 1 + length would be needed; even the first bytes of a
        // longer character must not be written.
        EXPECT_EQ(encoding.encode(c.codePoint, tight.data(), length, 1), 1);
        EXPECT_EQ(tight, Bytes(1 + length, untouched));

        // The bytes decode back to the same character.
        std::int32_t decoded = -7;
        EXPECT_EQ(encoding.decodeStrict(decoded, c.bytes.data(), length, 0), length);
        // Latin-1 turned what it cannot hold into "?", so decoding gives that and not the value
        // put in.
        const bool replaced =
            encoding.getId() == EncodingLatin1 && (c.codePoint < 0 || c.codePoint > 0xFF);
        EXPECT_EQ(decoded, replaced ? '?' : c.codePoint);
    }
}

TEST(CharEncodingTest, StrictDecodingAtBoundaries) {
    struct Case {
        Accessor encoding;
        Bytes bytes;
        int offset;
        int end;  // -1: no valid character there
        std::int32_t codePoint;
    };
    // An overlong form spells a value in more bytes than it needs and is refused: C0 80 would be
    // 0, E0 9F BF would be 0x7FF and F0 8F BF BF would be 0xFFFF. ED A0 80 would be the surrogate
    // 0xD800, and F4 90 80 80 would be 0x110000, one past the last code point. In UTF-16 a high
    // surrogate followed by another fails at offset 0, while the pair starting at 2 is read.
    const Case cases[] = {
        {utf8Encoding, u8({0x41}), 0, 1, 0x41},
        {utf8Encoding, u8({0x00}), 0, 1, 0},
        {utf8Encoding, u8({0xE0, 0xA0, 0x80}), 0, 3, 0x800},
        {utf8Encoding, u8({0xF0, 0x90, 0x80, 0x80}), 0, 4, 0x10000},
        {utf8Encoding, u8({0xF4, 0x8F, 0xBF, 0xBF}), 0, 4, 0x10FFFF},
        {utf8Encoding, u8({0x41, 0xE2, 0x82, 0xAC, 0x42}), 1, 4, 0x20AC},
        // Overlong forms.
        {utf8Encoding, u8({0xC0, 0x80}), 0, -1, 0},
        {utf8Encoding, u8({0xC1, 0xBF}), 0, -1, 0},
        {utf8Encoding, u8({0xE0, 0x80, 0x80}), 0, -1, 0},
        {utf8Encoding, u8({0xE0, 0x9F, 0xBF}), 0, -1, 0},
        {utf8Encoding, u8({0xF0, 0x8F, 0xBF, 0xBF}), 0, -1, 0},
        // Surrogates, and the neighbours that are fine.
        {utf8Encoding, u8({0xED, 0xA0, 0x80}), 0, -1, 0},
        {utf8Encoding, u8({0xED, 0xBF, 0xBF}), 0, -1, 0},
        {utf8Encoding, u8({0xED, 0x9F, 0xBF}), 0, 3, 0xD7FF},
        {utf8Encoding, u8({0xEE, 0x80, 0x80}), 0, 3, 0xE000},
        // Above 0x10FFFF, and lead bytes that start nothing.
        {utf8Encoding, u8({0xF4, 0x90, 0x80, 0x80}), 0, -1, 0},
        {utf8Encoding, u8({0xF7, 0xBF, 0xBF, 0xBF}), 0, -1, 0},
        {utf8Encoding, u8({0xF8, 0x88, 0x80, 0x80, 0x80}), 0, -1, 0},
        {utf8Encoding, u8({0xFF}), 0, -1, 0},
        {utf8Encoding, u8({0x80}), 0, -1, 0},
        {utf8Encoding, u8({0xBF, 0x41}), 0, -1, 0},
        // Truncated at the end of the data, and broken by a byte that is no continuation.
        {utf8Encoding, u8({0xC2}), 0, -1, 0},
        {utf8Encoding, u8({0xE2, 0x82}), 0, -1, 0},
        {utf8Encoding, u8({0x41, 0xF0, 0x90, 0x80}), 1, -1, 0},
        {utf8Encoding, u8({0xE2, 0x41, 0xAC}), 0, -1, 0},
        {utf8Encoding, u8({0xC2, 0xC2, 0x80}), 0, -1, 0},
        // No byte left, or an offset outside the data.
        {utf8Encoding, u8({0x41}), 1, -1, 0},
        {utf8Encoding, u8({}), 0, -1, 0},
        {utf8Encoding, u8({0x41}), -1, -1, 0},
        // The code page reads UTF-8, including characters beyond 0xFFFF.
        {cpEncoding, u8({0xF0, 0x9F, 0x98, 0x80}), 0, 4, 0x1F600},
        {cpEncoding, u8({0x00, 0x41}), 0, 1, 0},
        {cpEncoding, u8({0xED, 0xA0, 0x80}), 0, -1, 0},
        {cpEncoding, u8({0xC0, 0x80}), 0, -1, 0},
        {cpEncoding, u8({0xE2, 0x82}), 0, -1, 0},
        {utf16Encoding, u16({0x41}), 0, 2, 0x41},
        {utf16Encoding, u16({0xFFFF}), 0, 2, 0xFFFF},
        {utf16Encoding, u16({0xD801, 0xDC37}), 0, 4, 0x10437},
        {utf16Encoding, u16({0xDBFF, 0xDFFF}), 0, 4, 0x10FFFF},
        {utf16Encoding, u16({0xDC00}), 0, -1, 0},
        {utf16Encoding, u16({0xD800}), 0, -1, 0},
        {utf16Encoding, u16({0x41, 0xD800}), 2, -1, 0},
        {utf16Encoding, u16({0xD800, 0x41}), 0, -1, 0},
        {utf16Encoding, u16({0xD800, 0xD800, 0xDC00}), 0, -1, 0},
        {utf16Encoding, u16({0xD800, 0xD800, 0xDC00}), 2, 6, 0x10000},
        {utf16Encoding, u8({0x41}), 0, -1, 0},
        {utf16Encoding, u8({0x00, 0xD8, 0x00}), 0, -1, 0},
        {utf32Encoding, u32({0x10FFFF}), 0, 4, 0x10FFFF},
        {utf32Encoding, u32({0x110000}), 0, 4, 0x110000},
        {utf32Encoding, u8({0x41, 0x00, 0x00}), 0, -1, 0},
        {utf32Encoding, u32({0x41, 0x42}), 4, 8, 0x42},
        {latin1Encoding, u8({0xE9}), 0, 1, 0xE9},
        {latin1Encoding, u8({0x41, 0xFF}), 1, 2, 0xFF},
        {latin1Encoding, u8({0x41}), 1, -1, 0},
    };
    for (const Case& c : cases) {
        const ICharEncoding& encoding = *c.encoding();
        SCOPED_TRACE(describe(encoding, c.bytes) + " at " + std::to_string(c.offset));
        std::int32_t codePoint = -7;
        EXPECT_EQ(encoding.decodeStrict(codePoint, c.bytes.data(), sizeOf(c.bytes), c.offset),
                  c.end);
        // No row has the code point -7, so finding it again shows that a failed decode leaves the
        // output alone.
        EXPECT_EQ(codePoint, c.end < 0 ? -7 : c.codePoint);
        // decodeStrict answers where the character ends, getCharSize how long it is: the euro sign
        // at offset 1 ends at 4 and has size 3.
        EXPECT_EQ(encoding.getCharSize(c.bytes.data(), sizeOf(c.bytes), c.offset),
                  c.end < 0 ? -1 : c.end - c.offset);
    }
}

// The table of valid characters each text holds, read in every way the encodings offer.
TEST(CharEncodingTest, EveryWayOfReadingFindsTheSameCharacters) {
    struct Case {
        Accessor encoding;
        Bytes bytes;
        std::vector<Char> chars;
    };
    // A cut-off character must not swallow a good one behind it: in E2 82 41 the A at 2 is still
    // found. In C3 A9 80 80 E2 82 AC F0 9F the two stray continuations and the unfinished end give
    // nothing, which leaves characters at 0 and 4.
    const Case cases[] = {
        {utf8Encoding, u8({}), {}},
        {utf8Encoding, u8({0x41, 0xFF, 0x42}), {{0, 'A'}, {2, 'B'}}},
        {utf8Encoding, u8({0xE2, 0x82, 0x41}), {{2, 'A'}}},
        {utf8Encoding, u8({0xED, 0xA0, 0x80, 0x41}), {{3, 'A'}}},
        {utf8Encoding,
         u8({0xC3, 0xA9, 0x80, 0x80, 0xE2, 0x82, 0xAC, 0xF0, 0x9F}),
         {{0, 0xE9}, {4, 0x20AC}}},
        {utf8Encoding, u8({0x80, 0xBF, 0x80, 0xC0, 0xF8}), {}},
        {utf8Encoding,
         u8({0xF0, 0x9F, 0x98, 0x80, 0x00, 0xC0, 0x80, 0x7F}),
         {{0, 0x1F600}, {4, 0}, {7, 0x7F}}},
        {cpEncoding, u8({0x41, 0xFF, 0x42}), {{0, 'A'}, {2, 'B'}}},
        {cpEncoding, u8({0xED, 0xA0, 0x80, 0xF0, 0x9F, 0x98, 0x80}), {{3, 0x1F600}}},
        {utf16Encoding, u16({}), {}},
        {utf16Encoding, u16({0x41, 0xDC00, 0xD801, 0xDC37, 0xD800}), {{0, 'A'}, {4, 0x10437}}},
        {utf16Encoding, u16({0xD800, 0xD800, 0xDC00}), {{2, 0x10000}}},
        {utf16Encoding, u16({0xDC00, 0xD800, 0x0000}), {{4, 0}}},
        {utf16Encoding, u16({0xDC00, 0xDC00}), {}},
        {utf32Encoding, u32({0x41, 0x110000, 0}), {{0, 0x41}, {4, 0x110000}, {8, 0}}},
        {latin1Encoding, u8({0x41, 0xFF, 0x00}), {{0, 0x41}, {1, 0xFF}, {2, 0}}},
    };
    for (const Case& c : cases) {
        const ICharEncoding& encoding = *c.encoding();
        SCOPED_TRACE(describe(encoding, c.bytes));
        const Byte* data = c.bytes.data();
        const int size = sizeOf(c.bytes);
        const int n = static_cast<int>(c.chars.size());

        // One character at a time, skipping what is invalid.
        int offset = 0;
        // offset is the end of the character before, not the start of the next valid one. For 41
        // FF 42 the second round begins at 1, where findValidOffset has to skip FF and answer 2,
        // while getOffsetOfChar answers 1 for that same character.
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE("character " + std::to_string(i));
            EXPECT_EQ(encoding.findValidOffset(data, size, offset), c.chars[i].start);
            EXPECT_EQ(encoding.countChars(data, size, offset), n - i);
            EXPECT_EQ(encoding.getOffsetOfChar(data, size, i), offset);
            std::int32_t codePoint = -7;
            const int next = encoding.decodeNext(codePoint, data, size, offset);
            EXPECT_EQ(codePoint, c.chars[i].codePoint);
            EXPECT_EQ(next, c.chars[i].start + encoding.getCharSize(data, size, c.chars[i].start));
            offset = next;
        }
        std::int32_t codePoint;
        EXPECT_EQ(encoding.decodeNext(codePoint, data, size, offset), -1);
        EXPECT_EQ(encoding.findValidOffset(data, size, offset), -1);
        EXPECT_EQ(encoding.countChars(data, size, offset), 0);
        EXPECT_EQ(encoding.getOffsetOfChar(data, size, n), offset);
        // The position behind the last character still has an offset, so asking for n succeeds and
        // n + 1 is the first number that fails.
        EXPECT_EQ(encoding.getOffsetOfChar(data, size, n + 1), -1);

        // In batches, both the reader's size and sizes that split the text unevenly.
        for (int batch : {1, 2, 16}) {
            EXPECT_EQ(readInRuns(encoding, c.bytes, batch), c.chars) << "batch " << batch;
        }
        // The code page cannot be read backwards; its step methods throw, as
        // CodePageCannotStepBack shows.
        if (!encoding.canStepBack()) continue;
        const std::vector<Char> reversed(c.chars.rbegin(), c.chars.rend());
        for (int batch : {1, 2, 16}) {
            EXPECT_EQ(readInRuns(encoding, c.bytes, batch, Direction::Backwards), reversed)
                << "batch " << batch;
        }
        // From a character's end the strict step finds it; from the next one's start, the
        // lenient step does.
        for (int i = 0; i < n; ++i) {
            const int end = c.chars[i].start + encoding.getCharSize(data, size, c.chars[i].start);
            codePoint = -7;
            EXPECT_EQ(encoding.decodePreviousStrict(codePoint, data, size, end), c.chars[i].start);
            EXPECT_EQ(codePoint, c.chars[i].codePoint);
            // For 41 FF 42 the end of A is 1, from where the strict step finds it; the start of B
            // is 2, and from there the lenient step must pass over FF. The last character is
            // looked for from the end of the data.
            const int following = i + 1 < n ? c.chars[i + 1].start : size;
            EXPECT_EQ(encoding.findPreviousOffset(data, size, following), c.chars[i].start);
        }
    }
}

TEST(CharEncodingTest, PartialUnitAtTheEndIsNoCharacter) {
    struct Case {
        Accessor encoding;
        Bytes bytes;
        int chars;  // whole characters before the partial unit
    };
    const Case cases[] = {
        {utf16Encoding, u8({0x41, 0x00, 0x42}), 1},
        {utf16Encoding, u8({0x41}), 0},
        {utf32Encoding, u8({0x41, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00}), 1},
        {utf32Encoding, u8({0x41, 0x00}), 0},
    };
    for (const Case& c : cases) {
        const ICharEncoding& encoding = *c.encoding();
        SCOPED_TRACE(describe(encoding, c.bytes));
        const Byte* data = c.bytes.data();
        const int size = sizeOf(c.bytes);
        const int unit = c.encoding == utf16Encoding ? 2 : 4;
        std::int32_t codePoint;
        EXPECT_EQ(encoding.countChars(data, size, 0), c.chars);
        // The whole characters before the cut are one unit each, so their end is their number
        // times the unit size: for 41 00 42 that is 1 * 2.
        EXPECT_EQ(encoding.getOffsetOfChar(data, size, c.chars), c.chars * unit);
        EXPECT_EQ(encoding.getOffsetOfChar(data, size, c.chars + 1), -1);
        EXPECT_EQ(encoding.decodeNext(codePoint, data, size, c.chars * unit), -1);
        EXPECT_EQ(encoding.findValidOffset(data, size, c.chars * unit), -1);
    }
}

TEST(CharEncodingTest, SteppingBackStrictlyAndOverInvalidBytes) {
    struct Case {
        Accessor encoding;
        Bytes bytes;
        int offset;
        int strictStart;   // -1: no character ends exactly at the offset
        int lenientStart;  // -1: no character before the offset
        std::int32_t lenientCodePoint;
    };
    // Both steps see only the bytes before the offset. From 3 in 41 E2 82 AC the euro sign is
    // incomplete, so the strict step fails and the lenient one goes on to A at 0. In the same way
    // an offset between two surrogates leaves a high one alone, which is skipped.
    const Case cases[] = {
        {utf8Encoding, u8({0x41, 0xE2, 0x82, 0xAC}), 4, 1, 1, 0x20AC},
        {utf8Encoding, u8({0x41, 0xE2, 0x82, 0xAC}), 3, -1, 0, 'A'},
        {utf8Encoding, u8({0xF0, 0x9F, 0x98, 0x80}), 4, 0, 0, 0x1F600},
        {utf8Encoding, u8({0x41, 0x80}), 2, -1, 0, 'A'},
        {utf8Encoding, u8({0xC3, 0xA9, 0xFF}), 3, -1, 0, 0xE9},
        {utf8Encoding, u8({0x41, 0x80, 0x80, 0x80, 0x80}), 5, -1, 0, 'A'},
        {utf8Encoding, u8({0x41, 0xED, 0xA0, 0x80}), 4, -1, 0, 'A'},
        {utf8Encoding, u8({0xC0, 0x80, 0xF4, 0x90, 0x80, 0x80}), 6, -1, -1, 0},
        {utf8Encoding, u8({0x41}), 0, -1, -1, 0},
        {utf8Encoding, u8({0x41}), 2, -1, -1, 0},
        {utf16Encoding, u16({0x41, 0xD801, 0xDC37}), 6, 2, 2, 0x10437},
        {utf16Encoding, u16({0x41, 0xD801, 0xDC37}), 4, -1, 0, 'A'},
        {utf16Encoding, u16({0x41, 0xDC37}), 4, -1, 0, 'A'},
        {utf16Encoding, u16({0x41, 0xDC37, 0xDC37}), 6, -1, 0, 'A'},
        {utf16Encoding, u16({0xD801, 0xDC37}), 2, -1, -1, 0},
        {utf16Encoding, u16({0xDC37}), 2, -1, -1, 0},
        {utf16Encoding, u16({0x41}), 1, -1, -1, 0},
        {utf32Encoding, u32({0x41, 0xDC00}), 8, 4, 4, 0xDC00},
        {utf32Encoding, u32({0x41}), 3, -1, -1, 0},
        {latin1Encoding, u8({0x41, 0xE9}), 2, 1, 1, 0xE9},
        {latin1Encoding, u8({0x41}), 0, -1, -1, 0},
        // Offsets past the data find nothing.
        {utf16Encoding, u16({0x41}), 4, -1, -1, 0},
        {utf32Encoding, u32({0x41}), 8, -1, -1, 0},
        {latin1Encoding, u8({0x41}), 2, -1, -1, 0},
    };
    for (const Case& c : cases) {
        const ICharEncoding& encoding = *c.encoding();
        SCOPED_TRACE(describe(encoding, c.bytes) + " before " + std::to_string(c.offset));
        const Byte* data = c.bytes.data();
        const int size = sizeOf(c.bytes);
        std::int32_t codePoint = -7;
        EXPECT_EQ(encoding.decodePreviousStrict(codePoint, data, size, c.offset), c.strictStart);
        // Where the strict step succeeds it finds the same character as the lenient one, so one
        // code point column serves both.
        if (c.strictStart >= 0) {
            EXPECT_EQ(codePoint, c.lenientCodePoint);
        }
        codePoint = -7;
        EXPECT_EQ(encoding.decodePrevious(codePoint, data, size, c.offset), c.lenientStart);
        EXPECT_EQ(codePoint, c.lenientStart < 0 ? -7 : c.lenientCodePoint);
        EXPECT_EQ(encoding.findPreviousOffset(data, size, c.offset), c.lenientStart);
    }
}

TEST(CharEncodingTest, CodePageCannotStepBack) {
    const ICharEncoding& cp = *cpEncoding();
    const Bytes bytes = u8({0x41, 0x42});
    std::int32_t codePoint = 0;
    std::int32_t codePoints[4];
    int offsets[4];
    int count = 0;
    EXPECT_FALSE(cp.canStepBack());
    // The bytes and offsets are good ones that an encoding able to step back would accept, so the
    // error comes from the method itself and not from the arguments.
    EXPECT_THROW(cp.findPreviousOffset(bytes.data(), 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(cp.decodePreviousStrict(codePoint, bytes.data(), 2, 2),
                 CMethodNotImplementedError);
    EXPECT_THROW(cp.decodePrevious(codePoint, bytes.data(), 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(cp.decodeRunBackwards(codePoints, 4, count, bytes.data(), 2, 2, offsets),
                 CMethodNotImplementedError);
    try {
        cp.decodePrevious(codePoint, bytes.data(), 2, 2);
    } catch (const CMethodNotImplementedError& error) {
        EXPECT_NE(toStdString(error.getMessage()).find("unspecified method"), std::string::npos)
            << "the method text is empty";
    }
}

TEST(CharEncodingTest, TerminatedSizeStopsAtTheEncodedZero) {
    struct Case {
        Accessor encoding;
        Bytes bytes;
        int size;
    };
    // The method gets no length, so each row must hold a zero unit or the reading would run past
    // the data. In the UTF-16 row 0x41 and 0x100 lie in memory as 41 00 00 01 on a little-endian
    // machine: two zero bytes in a row that belong to different units and must not end the text.
    // Its four units before the zero make 8 bytes.
    const Case cases[] = {
        {utf8Encoding, u8({0x41, 0xC3, 0xA9, 0x00, 0x42, 0x00}), 3},
        {utf8Encoding, u8({0x00}), 0},
        {cpEncoding, u8({0xF0, 0x9F, 0x98, 0x80, 0x00}), 4},
        {latin1Encoding, u8({0xFF, 0x41, 0x00}), 2},
        // Units whose bytes include zeros end only at a zero unit.
        {utf16Encoding, u16({0x41, 0x100, 0xD800, 0xDC00, 0x00, 0x42, 0x00}), 8},
        {utf32Encoding, u32({0x10000, 0x41, 0x00, 0x42, 0x00}), 8},
        {utf32Encoding, u32({0x00}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(*c.encoding(), c.bytes));
        EXPECT_EQ(c.encoding()->getTerminatedSize(c.bytes.data()), c.size);
    }
}

// Random bytes drawn mostly from those that start, continue or break characters, so that
// valid and invalid sequences of every length mix.
Bytes randomText(std::mt19937& random) {
    static const Byte interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                       0xC0, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5,
                                       0xF8, 0xFF, 0xD8, 0xDB, 0xDC, 0xDF, 0x10, 0x01};
    std::uniform_int_distribution<int> length(0, 16);
    // The upper bound is included, so one draw in 27 lands behind the 26 listed bytes and takes a
    // fully random byte instead.
    std::uniform_int_distribution<int> pick(0, sizeof interesting);
    Bytes bytes(4 * length(random));  // whole units in every encoding
    for (Byte& b : bytes) {
        const int i = pick(random);
        b = i < static_cast<int>(sizeof interesting) ? interesting[i] : random() & 0xFF;
    }
    return bytes;
}

TEST(CharEncodingTest, RandomBytesReadTheSameForwardsAndBackwards) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        const Bytes bytes = randomText(random);
        for (Accessor accessor : allEncodings) {
            const ICharEncoding& encoding = *accessor();
            SCOPED_TRACE(describe(encoding, bytes));
            // The forward reading is the reference for the rest of the round; the count and the
            // backward reading are held against it.
            const std::vector<Char> chars = readInRuns(encoding, bytes, 3);
            EXPECT_EQ(encoding.countChars(bytes.data(), sizeOf(bytes), 0),
                      static_cast<int>(chars.size()));
            if (encoding.canStepBack()) {
                EXPECT_EQ(readInRuns(encoding, bytes, 3, Direction::Backwards),
                          std::vector<Char>(chars.rbegin(), chars.rend()));
            } else {
                // The code page has no backward reading to compare with, so it is held against
                // UTF-8, which it is expected to equal on any bytes.
                EXPECT_EQ(chars, readInRuns(*utf8Encoding(), bytes, 3)) << "reads as UTF-8";
            }
            // Stopping at the first failure keeps one cause from being reported for thousands of
            // texts.
            if (HasFailure()) return;
        }
    }
}

// glibc's iconv as the reference. Answers the converted bytes, or nothing when iconv refuses
// any of the input.
std::optional<Bytes> iconvConvert(const char* to, const char* from, const Bytes& input) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        // An unknown converter name is reported as a failure of its own, since the empty answer
        // alone would look like iconv refusing the input.
        ADD_FAILURE() << "iconv cannot convert from " << from << " to " << to;
        return std::nullopt;
    }
    // Four bytes per input byte plus a reserve is more than these conversions need, so a failure
    // of iconv below means refused input and not a full buffer.
    Bytes output(input.size() * 4 + 16);
    char* in = reinterpret_cast<char*>(const_cast<Byte*>(input.data()));
    std::size_t inLeft = input.size();
    char* out = reinterpret_cast<char*>(output.data());
    std::size_t outLeft = output.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) return std::nullopt;
    // iconv lowers outLeft by what it writes, so the difference is the length of the result.
    output.resize(output.size() - outLeft);
    return output;
}

// The first character of the input as iconv reads it: its length and code point, or a length
// of -1 when the input does not start with a valid character.
std::pair<int, std::int32_t> iconvFirstChar(const char* from, const Bytes& input) {
    iconv_t converter = iconv_open("UTF-32LE", from);
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    char* in = reinterpret_cast<char*>(const_cast<Byte*>(input.data()));
    std::size_t inLeft = input.size();
    std::int32_t codePoint = 0;
    char* out = reinterpret_cast<char*>(&codePoint);
    std::size_t outLeft = sizeof codePoint;  // room for exactly one character
    // The result is not looked at: with more than one character in the input iconv stops with an
    // error once the room is used up. Whether a character was read shows in outLeft, which is 0
    // only if four bytes were written.
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (outLeft != 0) return {-1, 0};
    // What iconv took from the input is the length of the character: UTF-8 input 41 42 leaves one
    // byte and gives 1 and 0x41.
    return {static_cast<int>(input.size() - inLeft), codePoint};
}

Bytes encodeAll(const ICharEncoding& encoding, const std::vector<std::int32_t>& codePoints) {
    Bytes bytes(codePoints.size() * encoding.getMaxCharSize());
    int offset = 0;
    for (std::int32_t cp : codePoints) {
        // A character the encoding refuses returns the same offset and is thus left out of the
        // result.
        offset = encoding.encode(cp, bytes.data(), sizeOf(bytes), offset);
    }
    bytes.resize(offset);
    return bytes;
}

std::vector<std::int32_t> codePointsOf(const std::vector<Char>& chars) {
    std::vector<std::int32_t> codePoints;
    for (const Char& c : chars) codePoints.push_back(c.codePoint);
    return codePoints;
}

TEST(CharEncodingTest, EncodingAndDecodingAgreeWithIconvOnEveryPlane) {
    std::mt19937 random(7919);
    std::uniform_int_distribution<std::int32_t> inPlane(0, 0xFFFF);
    std::vector<std::int32_t> text;
    for (std::int32_t plane = 0; plane <= 16; ++plane) {
        for (int i = 0; i < 400; ++i) {
            // The plane goes above the lower 16 bits: plane 1 with 0x0437 gives 0x10437.
            std::int32_t cp = (plane << 16) | inPlane(random);
            // Surrogates must stay out, because iconv refuses them and would then give no answer
            // for the whole text.
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            text.push_back(cp);
        }
    }
    // Shuffling mixes the planes, so runs of 16 hold characters of different lengths.
    std::shuffle(text.begin(), text.end(), random);
    // Latin-1 gets a text of its own within 0 to 0xFF; beyond that our side would write "?" and
    // iconv would refuse.
    std::vector<std::int32_t> latin1Text;
    std::uniform_int_distribution<std::int32_t> latin1Range(0, 0xFF);
    for (int i = 0; i < 2000; ++i) latin1Text.push_back(latin1Range(random));

    struct Case {
        Accessor encoding;
        const char* iconvName;
        const std::vector<std::int32_t>& text;
    };
    const Case cases[] = {
        {utf8Encoding, "UTF-8", text},
        {cpEncoding, "UTF-8", text},
        {utf16Encoding, "UTF-16LE", text},
        {utf32Encoding, "UTF-32LE", text},
        {latin1Encoding, "ISO-8859-1", latin1Text},
    };
    for (const Case& c : cases) {
        const ICharEncoding& encoding = *c.encoding();
        SCOPED_TRACE(toStdString(encoding.getName()));
        const Bytes ours = encodeAll(encoding, c.text);
        // iconv's input is the text in our own UTF-32, whose machine order fits the name UTF-32LE
        // on a little-endian machine.
        const std::optional<Bytes> theirs =
            iconvConvert(c.iconvName, "UTF-32LE", encodeAll(*utf32Encoding(), c.text));
        ASSERT_TRUE(theirs.has_value());
        EXPECT_EQ(ours, *theirs);
        // Decoding starts from iconv's bytes, so an error shared by our encoder and decoder cannot
        // hide.
        EXPECT_EQ(codePointsOf(readInRuns(encoding, *theirs, 16)), c.text);
    }
}

TEST(CharEncodingTest, RefusesExactlyWhatIconvRefuses) {
    // Values around every edge of the code space, and random ones anywhere in 32 bits.
    std::vector<std::int32_t> values = {-1,      0x7F,     0x80,     0xFF,      0x100,  0xD7FF,
                                        0xD800,  0xDBFF,   0xDC00,   0xDFFF,    0xE000, 0xFFFF,
                                        0x10000, 0x10FFFF, 0x110000, 0x7FFFFFFF};
    std::mt19937 random(31337);
    // This range covers the surrogates 0xD800 to 0xDFFF with some 256 values on either side; the
    // next one straddles the last code point, 0x10FFFF.
    std::uniform_int_distribution<std::int32_t> nearSurrogates(0xD700, 0xE100);
    std::uniform_int_distribution<std::int32_t> nearTop(0x10F000, 0x111000);
    for (int i = 0; i < 300; ++i) {
        values.push_back(nearSurrogates(random));
        values.push_back(nearTop(random));
        // A full 32-bit draw, so about half of these come out negative.
        values.push_back(static_cast<std::int32_t>(random()));
    }
    struct Case {
        Accessor encoding;
        const char* iconvName;
    };
    // UTF-32 is left out because it takes any unit, even 0x110000, which iconv refuses.
    const Case cases[] = {{utf8Encoding, "UTF-8"},
                          {cpEncoding, "UTF-8"},
                          {utf16Encoding, "UTF-16LE"},
                          {latin1Encoding, "ISO-8859-1"}};
    for (const Case& c : cases) {
        const ICharEncoding& encoding = *c.encoding();
        for (std::int32_t value : values) {
            SCOPED_TRACE(toStdString(encoding.getName()) + " " + hex(value));
            const bool iconvWrites =
                iconvConvert(c.iconvName, "UTF-32LE", u32({static_cast<std::uint32_t>(value)}))
                    .has_value();
            if (encoding.getId() == EncodingLatin1) {
                // Latin-1 writes "?" where iconv refuses.
                Byte written = 0;
                encoding.encode(value, &written, 1, 0);
                // A "?" counts as a refusal unless "?" itself was asked for, which both sides can
                // write.
                EXPECT_EQ(written == '?' && value != '?', !iconvWrites);
            } else {
                // A size of 0 is how these encodings say no.
                EXPECT_EQ(encoding.getEncodedSize(value) > 0, iconvWrites);
            }
        }
    }
}

TEST(CharEncodingTest, StrictDecodingAcceptsExactlyWhatIconvAccepts) {
    std::mt19937 random(4242);
    struct Case {
        Accessor encoding;
        const char* iconvName;
    };
    const Case cases[] = {
        {utf8Encoding, "UTF-8"}, {cpEncoding, "UTF-8"}, {utf16Encoding, "UTF-16LE"}};
    for (const Case& c : cases) {
        const ICharEncoding& encoding = *c.encoding();
        for (int round = 0; round < 5000; ++round) {
            Bytes bytes = randomText(random);
            // The random texts come in multiples of four, so this leaves 0, 4 or 5 bytes. Five
            // hold the longest UTF-8 character and one byte behind it; in UTF-16 they end in half
            // a unit.
            bytes.resize(std::min<std::size_t>(bytes.size(), 5));
            SCOPED_TRACE(describe(encoding, bytes));
            const auto [length, expected] = iconvFirstChar(c.iconvName, bytes);
            std::int32_t codePoint = -7;
            const int end = encoding.decodeStrict(codePoint, bytes.data(), sizeOf(bytes), 0);
            // Reading starts at 0, so the end offset equals the length, and both sides give -1
            // when there is no valid character.
            EXPECT_EQ(end, length);
            if (length > 0) {
                EXPECT_EQ(codePoint, expected);
            }
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace tolv
