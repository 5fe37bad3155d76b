// Walks the characters of encoded text in one direction. Characters are decoded sixteen at a time
// by one call into the encoding, so a walk costs one virtual call per batch rather than one per
// character, and the reader lives on the caller's stack without allocating.
#pragma once

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "foundation/core/IString.h"

namespace tolv {

class CharReader {
public:
    enum class Direction : std::uint8_t { Forwards, Backwards };
    static constexpr int BatchSize = 16;

    // A reader over `byteSize` bytes in `encoding`. `limit` is the number of characters the text
    // holds, -1 while unknown (it is then counted when needed, or learnt by reading to the end).
    // A start whose index is -1 is the end of the text.
    CharReader(const Byte* data, int byteSize, const ICharEncoding& encoding, int limit,
               StringPosition start = {0, 0}, Direction direction = Direction::Forwards);
    explicit CharReader(const IString& text, StringPosition start = {0, 0},
                        Direction direction = Direction::Forwards);
    // Narrow text: one Latin-1 character per byte.
    explicit CharReader(const char* text);
    // Wide text: wchar_t is 32 bits here, so every unit is one UTF-32 character.
    explicit CharReader(const wchar_t* text);
    // Character sets: their members in array order.
    template <class T>
    explicit CharReader(const TCharSet<T>& set);

    // Steps to the next character; false when the walk has ended.
    bool next(std::int32_t& codePoint) {
        if (m_cursor < m_fill || refill()) {
            codePoint = m_codePoints[m_cursor++];
            return true;
        }
        return false;
    }

    // The position of the character the last step read; (-1, -1) before the first step and after
    // the walk has ended.
    StringPosition position() const;
    // The byte offset behind the character the last step read; -1 when there is none.
    int offsetBehind() const;
    // Makes the next step read the character at `position` (forwards) or the one before it
    // (backwards). A position inside the current batch only moves the cursor.
    void seek(StringPosition position);
    // The number of characters from the start position to the end in the reading direction.
    int remaining();
    // The number of characters of the whole text; counts them when still unknown.
    int limit();

    Direction direction() const { return m_direction; }
    const ICharEncoding& encoding() const { return *m_encoding; }

private:
    bool refill();

    const Byte* m_data;
    int m_byteSize;
    const ICharEncoding* m_encoding;
    StringPosition m_start{0, 0};
    Direction m_direction;
    int m_limit;
    int m_allowed = -1;  // characters later refills may still decode, -1 for no limit
    std::int32_t m_codePoints[BatchSize];
    int m_offsets[BatchSize];
    // Forwards: the index of the batch's first character. Backwards: the index of the position
    // the batch was read back from, so that its first character has the index one below.
    int m_baseIndex = 0;
    int m_batchOffset = 0;  // the byte offset the batch was read from
    int m_cursor = 0;       // the batch entry the next step returns
    int m_fill = 0;
    int m_resume = 0;  // the byte offset the next refill reads from
};

namespace detail {

// The number of members of a character set: its count, or the elements before the first zero.
template <class T>
int charSetCount(const TCharSet<T>& set) {
    if (!set.chars) return 0;
    if (set.count >= 0) return set.count;
    int n = 0;
    while (set.chars[n] != 0) ++n;
    return n;
}

// Latin-1 sets hold one byte per member; wide and UTF-32 sets one 32-bit unit.
template <class T>
const ICharEncoding& charSetEncoding() {
    static_assert(sizeof(T) == 1 || sizeof(T) == 4, "character sets are Latin-1 or UTF-32");
    return sizeof(T) == 1 ? *latin1Encoding() : *utf32Encoding();
}

}  // namespace detail

template <class T>
CharReader::CharReader(const TCharSet<T>& set)
    : CharReader(reinterpret_cast<const Byte*>(set.chars),
                 detail::charSetCount(set) * static_cast<int>(sizeof(T)),
                 detail::charSetEncoding<T>(), detail::charSetCount(set)) {}

}  // namespace tolv
