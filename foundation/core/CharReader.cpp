/*
 * Decodes text into code points in small batches and tracks a character index and a byte offset
 * for each one. The constructors reduce their argument to bytes, encoding, character limit and
 * start, then call seek, which sets up an empty batch there. The inline next hands out batch
 * entries and calls refill when they are used up; refill continues at m_resume until m_allowed or
 * the text runs out. The reader keeps plain pointers to the bytes and the encoding, so both must
 * outlive it.
 */
#include "foundation/core/CharReader.h"

#include <algorithm>

namespace tolv {

namespace {

int narrowLength(const char* text) {
    // A null text has limit 0, so seek sets m_allowed to 0 and refill returns before the null
    // pointer reaches the encoding.
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

int wideLength(const wchar_t* text) {
    return text ? static_cast<int>(std::wcslen(text)) : 0;
}

}  // namespace

CharReader::CharReader(const Byte* data, int byteSize, const ICharEncoding& encoding, int limit,
                       StringPosition start, Direction direction)
    : m_data(data),
      m_byteSize(byteSize),
      m_encoding(&encoding),
      m_direction(direction),
      m_limit(limit) {
    // The end is counted from the beginning when the limit is still open.
    if (start.isEnd()) start = {this->limit(), m_byteSize};
    // Set only after the end has been resolved: limit() counts from m_start, which must still be
    // {0, 0} for that.
    m_start = start;
    seek(start);
}

CharReader::CharReader(const IString& text, StringPosition start, Direction direction)
    : CharReader(text.getData(), text.getByteSize(), *text.getEncoding(), text.getLength(), start,
                 direction) {}

CharReader::CharReader(const char* text)
    : CharReader(reinterpret_cast<const Byte*>(text), narrowLength(text), *latin1Encoding(),
                 narrowLength(text)) {}

CharReader::CharReader(const wchar_t* text)
    : CharReader(reinterpret_cast<const Byte*>(text),
                 wideLength(text) * static_cast<int>(sizeof(wchar_t)), *utf32Encoding(),
                 wideLength(text)) {}

StringPosition CharReader::position() const {
    if (m_cursor == 0) return StringPosition::end();
    const int entry = m_cursor - 1;
    // Backwards, entries run down from the base: with base 20, entry 0 is character 19 and entry 3
    // is character 16.
    const int index =
        m_direction == Direction::Forwards ? m_baseIndex + entry : m_baseIndex - entry - 1;
    return {index, m_offsets[entry]};
}

int CharReader::offsetBehind() const {
    if (m_cursor == 0) return -1;
    const int start = m_offsets[m_cursor - 1];
    const int size = m_encoding->getCharSize(m_data, m_byteSize, start);
    return size < 0 ? -1 : start + size;
}

void CharReader::seek(StringPosition position) {
    if (position.isEnd()) position = {limit(), m_byteSize};
    if (m_fill > 0) {
        if (m_direction == Direction::Forwards) {
            const int entry = position.index - m_baseIndex;
            if (entry >= 0 && entry < m_fill && m_offsets[entry] == position.offset) {
                m_cursor = entry;
                return;
            }
        } else {
            // Reading back from a position reads the character that ends there.
            const int entry = m_baseIndex - position.index;
            // With base 20, seeking to index 18 gives entry 2, character 17; the offset to match
            // is that of character 18, held in entry 1.
            if (entry >= 0 && entry < m_fill &&
                position.offset == (entry == 0 ? m_batchOffset : m_offsets[entry - 1])) {
                m_cursor = entry;
                return;
            }
        }
    }
    m_fill = 0;
    m_cursor = 0;
    m_baseIndex = position.index;
    m_batchOffset = position.offset;
    m_resume = position.offset;
    if (m_direction == Direction::Forwards) {
        m_allowed = m_limit < 0 ? -1 : std::max(0, m_limit - position.index);
    } else {
        m_allowed = std::max(0, position.index);
    }
}

int CharReader::limit() {
    if (m_limit < 0) {
        m_limit = m_start.index + m_encoding->countChars(m_data, m_byteSize, m_start.offset);
    }
    return m_limit;
}

int CharReader::remaining() {
    if (m_direction == Direction::Backwards) return std::max(0, m_start.index);
    return std::max(0, limit() - m_start.index);
}

bool CharReader::refill() {
    const bool forwards = m_direction == Direction::Forwards;
    // Steps over the batch just used; m_fill is 0 after a failed refill or a seek that left the
    // batch, so the base then stays put.
    m_baseIndex += forwards ? m_fill : -m_fill;
    m_cursor = 0;
    m_fill = 0;
    m_batchOffset = m_resume;
    if (m_allowed == 0) return false;
    // With 5 characters left this asks for 5, with 40 for 16, and with an open limit (-1) also for
    // 16.
    const int wanted = m_allowed > 0 && m_allowed < BatchSize ? m_allowed : BatchSize;
    int count = 0;
    if (forwards) {
        m_resume = m_encoding->decodeRun(m_codePoints, wanted, count, m_data, m_byteSize, m_resume,
                                         m_offsets);
    } else {
        m_resume = m_encoding->decodeRunBackwards(m_codePoints, wanted, count, m_data, m_byteSize,
                                                  m_resume, m_offsets);
    }
    if (count == 0) {
        // The text has ended: an open limit is now known.
        if (forwards && m_limit < 0) m_limit = m_baseIndex;
        m_allowed = 0;
        return false;
    }
    m_fill = count;
    if (m_allowed > 0) m_allowed -= count;
    return true;
}

}  // namespace tolv
