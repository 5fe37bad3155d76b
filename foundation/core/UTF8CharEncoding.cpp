/*
 * Encodes, decodes, counts and indexes UTF-8 text. The static functions do the work and the
 * virtual-style methods below pass on to them, so callers without an encoding object get the same
 * results. decodeUTF8 is the one place that decides what a valid character is; counting, indexing
 * and backward decoding all go through it. Counting and indexing share stepUTF8, which takes ASCII
 * in whole runs and skips bytes that start no character, whereas the strict decoders answer -1 for
 * such bytes.
 */
#include <cstring>

#include "foundation/core/AsciiRun.h"
#include "foundation/core/CharEncodings.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/String.h"

namespace tolv {

namespace {

// Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
bool isContinuation(Byte b) {
    return (b & 0xC0) == 0x80;
}

bool isSurrogate(std::uint32_t value) {
    return value >= 0xD800 && value <= 0xDFFF;
}

}  // namespace

// Answers 0 for what UTF-8 cannot hold, surrogates included; encodeUTF8 relies on that to refuse
// them.
int CUTF8CharEncoding::encodedSizeUTF8(std::int32_t codePoint) {
    // Unsigned, so that negative values fall out with everything above 0x10FFFF.
    const auto value = static_cast<std::uint32_t>(codePoint);
    if (value < 0x80) return 1;
    if (value < 0x800) return 2;
    if (value <= 0xFFFF) return isSurrogate(value) ? 0 : 3;
    if (value <= 0x10FFFF) return 4;
    return 0;
}

// Writes the whole character or nothing; on refusal the offset comes back unchanged.
int CUTF8CharEncoding::encodeUTF8(std::int32_t codePoint, Byte* buffer, int capacity, int offset) {
    const int length = encodedSizeUTF8(codePoint);
    if (length == 0 || !remainsAtLeast(capacity, offset, length)) return offset;
    const auto value = static_cast<std::uint32_t>(codePoint);
    Byte* out = buffer + offset;
    switch (length) {
        case 1:
            out[0] = static_cast<Byte>(value);
            break;
        case 2:
            out[0] = static_cast<Byte>(0xC0 | (value >> 6));
            out[1] = static_cast<Byte>(0x80 | (value & 0x3F));
            break;
        case 3:
            // U+20AC becomes E2 82 AC: the top four bits are 2, the middle six 0x02 and the last
            // six 0x2C.
            out[0] = static_cast<Byte>(0xE0 | (value >> 12));
            out[1] = static_cast<Byte>(0x80 | ((value >> 6) & 0x3F));
            out[2] = static_cast<Byte>(0x80 | (value & 0x3F));
            break;
        default:
            out[0] = static_cast<Byte>(0xF0 | (value >> 18));
            out[1] = static_cast<Byte>(0x80 | ((value >> 12) & 0x3F));
            out[2] = static_cast<Byte>(0x80 | ((value >> 6) & 0x3F));
            out[3] = static_cast<Byte>(0x80 | (value & 0x3F));
            break;
    }
    return offset + length;
}

// Answers the offset behind the character, or -1. codePoint is assigned just before a successful
// return, so a failure leaves it as it was.
int CUTF8CharEncoding::decodeUTF8(std::int32_t& codePoint, const Byte* data, int size, int offset) {
    if (offset < 0 || offset >= size) return -1;
    const Byte lead = data[offset];
    if (lead < 0x80) {
        codePoint = lead;
        return offset + 1;
    }
    int following;
    std::uint32_t value;
    std::uint32_t smallest;  // below this the value has a shorter form
    // A byte from 0x80 to 0xBF continues a character and cannot start one.
    if (lead < 0xC0) {
        return -1;
    } else if (lead < 0xE0) {
        following = 1;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead < 0xF0) {
        following = 2;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead < 0xF8) {
        following = 3;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return -1;
    }
    // Subtracting from size, rather than adding to offset, cannot overflow, and it keeps the loop
    // below within the data.
    if (size - offset - 1 < following) return -1;
    for (int i = 1; i <= following; ++i) {
        const Byte next = data[offset + i];
        if (!isContinuation(next)) return -1;
        // E2 82 AC starts with 2, then gives (2 << 6) | 0x02 = 0x82 and (0x82 << 6) | 0x2C =
        // 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Rejects longer forms than needed, so each character has a single encoding: C0 80 yields 0,
    // which is below 0x80.
    if (value < smallest || value > 0x10FFFF || isSurrogate(value)) return -1;
    codePoint = static_cast<std::int32_t>(value);
    return offset + 1 + following;
}

namespace {

// One step of the UTF-8 walk from `at`: a run of at most `most` ASCII characters, one other
// character, or one byte where no character starts (skipped, as the generic walk does). Adds
// the characters taken to `count` and answers the offset behind them.
int stepUTF8(const Byte* data, int size, int at, int most, int& count) {
    if (data[at] < 0x80) {
        int run = detail::asciiRunLength(data + at, size - at);
        // The run may reach past the wanted character, and offsetOfCharUTF8 must stop right behind
        // it.
        if (run > most) run = most;
        count += run;
        return at + run;
    }
    std::int32_t codePoint;
    const int behind = CUTF8CharEncoding::decodeUTF8(codePoint, data, size, at);
    if (behind < 0) return at + 1;
    ++count;
    return behind;
}

}  // namespace

int CUTF8CharEncoding::countUTF8(const Byte* data, int size, int start) {
    if (start < 0) return 0;
    int count = 0;
    for (int at = start; at < size;) at = stepUTF8(data, size, at, size - at, count);
    return count;
}

// Answers size for an index equal to the character count and -1 beyond it. Bytes that start no
// character are skipped only on the way to a further one: in 41 FF 42, index 1 is at offset 1, the
// FF, and index 2 at offset 3.
int CUTF8CharEncoding::offsetOfCharUTF8(const Byte* data, int size, int index) {
    if (index < 0) return -1;
    int offset = 0;
    for (int i = 0; i < index;) {
        if (offset >= size) return -1;
        // The loop variable is also the count that stepUTF8 raises. A skipped byte leaves it alone
        // but still moves the offset, so the loop ends.
        offset = stepUTF8(data, size, offset, index - i, i);
    }
    return offset;
}

String CUTF8CharEncoding::getName() const {
    return String("UTF-8");
}

int CUTF8CharEncoding::encode(std::int32_t codePoint, Byte* buffer, int capacity,
                              int offset) const {
    return encodeUTF8(codePoint, buffer, capacity, offset);
}

int CUTF8CharEncoding::getEncodedSize(std::int32_t codePoint) const {
    return encodedSizeUTF8(codePoint);
}

int CUTF8CharEncoding::countChars(const Byte* data, int size, int start) const {
    return countUTF8(data, size, start);
}

int CUTF8CharEncoding::getOffsetOfChar(const Byte* data, int size, int index) const {
    return offsetOfCharUTF8(data, size, index);
}

int CUTF8CharEncoding::getTerminatedSize(const Byte* data) const {
    return static_cast<int>(std::strlen(reinterpret_cast<const char*>(data)));
}

int CUTF8CharEncoding::decodeStrict(std::int32_t& codePoint, const Byte* data, int size,
                                    int offset) const {
    return decodeUTF8(codePoint, data, size, offset);
}

// The character must end exactly at `offset`, so its lead byte is the first byte before the
// offset that is no continuation byte, at most four bytes back.
int CUTF8CharEncoding::decodePreviousStrict(std::int32_t& codePoint, const Byte* data, int size,
                                            int offset) const {
    if (offset <= 0 || offset > size) return -1;
    const int lowest = offset > 4 ? offset - 4 : 0;
    int start = offset - 1;
    while (start > lowest && isContinuation(data[start])) --start;
    // Decoding within the bytes before the offset keeps the character from reaching past it.
    std::int32_t decoded;
    // A mismatch means stray continuation bytes: in 41 80 with offset 2 the search stops at 41,
    // whose decoding ends at 1. The local variable keeps codePoint untouched in that case.
    if (decodeUTF8(decoded, data, offset, start) != offset) return -1;
    codePoint = decoded;
    return start;
}

P<ICharEncoding>& utf8Encoding() {
    return InitImmortalSingleton<CUTF8CharEncoding, ICharEncoding>(
        [] { return newObject<CUTF8CharEncoding>(); });
}

}  // namespace tolv
