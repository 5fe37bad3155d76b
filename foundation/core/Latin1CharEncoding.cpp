/*
 * Converts between code points and Latin-1 bytes. One byte holds one character, so byte offsets
 * and character indexes are the same number. Encoding and decoding return the offset for the next
 * call; without room, encoding returns it unchanged, while decoding gives -1.
 */
#include <cstring>

#include "foundation/core/CharEncodings.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/String.h"

namespace tolv {

String CLatin1CharEncoding::getName() const {
    return String("Latin-1");
}

int CLatin1CharEncoding::encode(std::int32_t codePoint, Byte* buffer, int capacity,
                                int offset) const {
    if (!remainsAtLeast(capacity, offset, 1)) return offset;
    // A code point outside 0 to 255 still takes one byte: 0x20AC becomes '?'.
    buffer[offset] = codePoint >= 0 && codePoint <= 0xFF ? static_cast<Byte>(codePoint) : '?';
    return offset + 1;
}

int CLatin1CharEncoding::countChars(const Byte*, int size, int start) const {
    return remainsAtLeast(size, start, 0) ? size - start : 0;
}

int CLatin1CharEncoding::getTerminatedSize(const Byte* data) const {
    // The data must contain a zero byte, which is not counted.
    return static_cast<int>(std::strlen(reinterpret_cast<const char*>(data)));
}

int CLatin1CharEncoding::getOffsetOfChar(const Byte*, int size, int index) const {
    return index >= 0 && index <= size ? index : -1;
}

int CLatin1CharEncoding::decodeStrict(std::int32_t& codePoint, const Byte* data, int size,
                                      int offset) const {
    if (!remainsAtLeast(size, offset, 1)) return -1;
    codePoint = data[offset];
    return offset + 1;
}

int CLatin1CharEncoding::decodePreviousStrict(std::int32_t& codePoint, const Byte* data, int size,
                                              int offset) const {
    // The offset lies just past the wanted character: with size 3, offset 3 reads data[2] and
    // returns 2.
    if (offset < 1 || offset > size) return -1;
    codePoint = data[offset - 1];
    return offset - 1;
}

P<ICharEncoding>& latin1Encoding() {
    return InitImmortalSingleton<CLatin1CharEncoding, ICharEncoding>(
        [] { return newObject<CLatin1CharEncoding>(); });
}

}  // namespace tolv
