/*
 * Encodes and decodes UTF-32 text, in which a character is a 4-byte value in the byte order of the
 * machine. The fixed width lets counting and indexing work by arithmetic without reading the data,
 * while the decode methods step 4 bytes forwards or backwards and answer -1 when no whole unit is
 * there.
 */
#include <cstring>

#include "foundation/core/CharEncodings.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/String.h"

namespace tolv {

namespace {

std::int32_t unitAt(const Byte* data, int offset) {
    std::int32_t unit;
    std::memcpy(&unit, data + offset, sizeof unit);
    return unit;
}

}  // namespace

String CUTF32CharEncoding::getName() const {
    return String("UTF-32");
}

int CUTF32CharEncoding::encode(std::int32_t codePoint, Byte* buffer, int capacity,
                               int offset) const {
    if (!remainsAtLeast(capacity, offset, 4)) return offset;
    std::memcpy(buffer + offset, &codePoint, sizeof codePoint);
    return offset + 4;
}

// Trailing bytes that make no whole unit are not counted: size 10 from start 4 leaves 6 bytes,
// hence 1 character.
int CUTF32CharEncoding::countChars(const Byte*, int size, int start) const {
    return remainsAtLeast(size, start, 0) ? (size - start) / 4 : 0;
}

int CUTF32CharEncoding::getTerminatedSize(const Byte* data) const {
    int offset = 0;
    while (unitAt(data, offset) != 0) offset += 4;
    return offset;
}

// An index equal to the character count is valid and gives the end: with size 8, index 2 answers 8
// and index 3 answers -1.
int CUTF32CharEncoding::getOffsetOfChar(const Byte*, int size, int index) const {
    return index >= 0 && index <= size / 4 ? index * 4 : -1;
}

int CUTF32CharEncoding::decodeStrict(std::int32_t& codePoint, const Byte* data, int size,
                                     int offset) const {
    if (!remainsAtLeast(size, offset, 4)) return -1;
    codePoint = unitAt(data, offset);
    return offset + 4;
}

int CUTF32CharEncoding::decodePreviousStrict(std::int32_t& codePoint, const Byte* data, int size,
                                             int offset) const {
    if (offset < 4 || offset > size) return -1;
    codePoint = unitAt(data, offset - 4);
    return offset - 4;
}

P<ICharEncoding>& utf32Encoding() {
    return InitImmortalSingleton<CUTF32CharEncoding, ICharEncoding>(
        [] { return newObject<CUTF32CharEncoding>(); });
}

}  // namespace tolv
