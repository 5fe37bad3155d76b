/*
 * Encodes and decodes UTF-16 text held as bytes, with each unit in the byte order of the machine.
 * Offsets and sizes count bytes, not units. encode asks getEncodedSize whether a code point takes
 * one unit or a surrogate pair and writes it; the two decode methods read the character after or
 * before an offset and answer the offset on its other side, or -1 with codePoint left as it was.
 */
#include <cstring>

#include "foundation/core/CharEncodings.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/String.h"

namespace tolv {

namespace {

// Copied with memcpy because the bytes need not be aligned for char16_t.
std::uint32_t unitAt(const Byte* data, int offset) {
    char16_t unit;
    std::memcpy(&unit, data + offset, sizeof unit);
    return unit;
}

void putUnit(Byte* buffer, int offset, std::uint32_t value) {
    const auto unit = static_cast<char16_t>(value);
    std::memcpy(buffer + offset, &unit, sizeof unit);
}

bool isHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Both arguments must already be known to be surrogates. Each carries ten bits: 0xD83D and 0xDE00
// give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::int32_t combine(std::uint32_t high, std::uint32_t low) {
    return static_cast<std::int32_t>(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
}

}  // namespace

String CUTF16CharEncoding::getName() const {
    return String("UTF-16");
}

int CUTF16CharEncoding::getEncodedSize(std::int32_t codePoint) const {
    // Unsigned, so that negative values fall out with everything above 0x10FFFF.
    const auto value = static_cast<std::uint32_t>(codePoint);
    if (isHighSurrogate(value) || isLowSurrogate(value) || value > 0x10FFFF) return 0;
    return value > 0xFFFF ? 4 : 2;
}

int CUTF16CharEncoding::encode(std::int32_t codePoint, Byte* buffer, int capacity,
                               int offset) const {
    const int length = getEncodedSize(codePoint);
    // An unchanged offset is how the caller learns that nothing was written, be it for a lone
    // surrogate, a value above 0x10FFFF or lack of room.
    if (length == 0 || !remainsAtLeast(capacity, offset, length)) return offset;
    const auto value = static_cast<std::uint32_t>(codePoint);
    if (length == 2) {
        putUnit(buffer, offset, value);
    } else {
        // For 0x1F600 the rest is 0xF600: its upper ten bits, 0x3D, make 0xD83D and its lower ten,
        // 0x200, make 0xDE00.
        putUnit(buffer, offset, 0xD800 + ((value - 0x10000) >> 10));
        putUnit(buffer, offset + 2, 0xDC00 + ((value - 0x10000) & 0x3FF));
    }
    return offset + length;
}

// No size is passed, so the data must hold a zero unit at an even offset. The answer leaves that
// unit out.
int CUTF16CharEncoding::getTerminatedSize(const Byte* data) const {
    int offset = 0;
    while (unitAt(data, offset) != 0) offset += 2;
    return offset;
}

int CUTF16CharEncoding::decodeStrict(std::int32_t& codePoint, const Byte* data, int size,
                                     int offset) const {
    if (!remainsAtLeast(size, offset, 2)) return -1;
    const std::uint32_t unit = unitAt(data, offset);
    if (isLowSurrogate(unit)) return -1;
    if (!isHighSurrogate(unit)) {
        codePoint = static_cast<std::int32_t>(unit);
        return offset + 2;
    }
    if (!remainsAtLeast(size, offset, 4)) return -1;
    const std::uint32_t low = unitAt(data, offset + 2);
    if (!isLowSurrogate(low)) return -1;
    codePoint = combine(unit, low);
    return offset + 4;
}

int CUTF16CharEncoding::decodePreviousStrict(std::int32_t& codePoint, const Byte* data, int size,
                                             int offset) const {
    if (offset < 2 || offset > size) return -1;
    const std::uint32_t unit = unitAt(data, offset - 2);
    // A high surrogate cannot end a character.
    if (isHighSurrogate(unit)) return -1;
    if (!isLowSurrogate(unit)) {
        codePoint = static_cast<std::int32_t>(unit);
        return offset - 2;
    }
    if (offset < 4) return -1;
    const std::uint32_t high = unitAt(data, offset - 4);
    if (!isHighSurrogate(high)) return -1;
    codePoint = combine(high, unit);
    return offset - 4;
}

P<ICharEncoding>& utf16Encoding() {
    return InitImmortalSingleton<CUTF16CharEncoding, ICharEncoding>(
        [] { return newObject<CUTF16CharEncoding>(); });
}

}  // namespace tolv
