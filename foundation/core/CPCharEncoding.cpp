/*
 * Presents UTF-8 under the code page's identity by forwarding to the static functions of
 * CUTF8CharEncoding. Forward operations not overridden here, such as decodeNext and decodeRun,
 * come from TCharEncoding and reach the bytes through decodeStrict. Backward operations throw, so
 * ask canStepBack first.
 */
#include <cstring>

#include "foundation/core/CharEncodings.h"
#include "foundation/core/Exception.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/String.h"

namespace tolv {

// The bytes are UTF-8 whatever the process locale says, so the work is UTF-8's. Unlike the
// run time's multibyte functions this depends on no locale and holds no conversion state.

String CCPCharEncoding::getName() const {
    return String("CodePage");
}

int CCPCharEncoding::encode(std::int32_t codePoint, Byte* buffer, int capacity, int offset) const {
    return CUTF8CharEncoding::encodeUTF8(codePoint, buffer, capacity, offset);
}

int CCPCharEncoding::getEncodedSize(std::int32_t codePoint) const {
    return CUTF8CharEncoding::encodedSizeUTF8(codePoint);
}

// UTF-8 uses a zero byte for character 0 alone, so strlen stops at the right place. The answer is
// in bytes: 2 for "é", which countChars counts as 1. The data must be terminated.
int CCPCharEncoding::getTerminatedSize(const Byte* data) const {
    return static_cast<int>(std::strlen(reinterpret_cast<const char*>(data)));
}

int CCPCharEncoding::countChars(const Byte* data, int size, int start) const {
    return CUTF8CharEncoding::countUTF8(data, size, start);
}

int CCPCharEncoding::getOffsetOfChar(const Byte* data, int size, int index) const {
    return CUTF8CharEncoding::offsetOfCharUTF8(data, size, index);
}

int CCPCharEncoding::decodeStrict(std::int32_t& codePoint, const Byte* data, int size,
                                  int offset) const {
    return CUTF8CharEncoding::decodeUTF8(codePoint, data, size, offset);
}

// All four backward operations are overridden, not just the strict one: the inherited versions
// would answer quietly at offset 0, where they never reach decodePreviousStrict.
int CCPCharEncoding::findPreviousOffset(const Byte*, int, int) const {
    throwMethodNotImplemented();
}

int CCPCharEncoding::decodePreviousStrict(std::int32_t&, const Byte*, int, int) const {
    throwMethodNotImplemented();
}

int CCPCharEncoding::decodePrevious(std::int32_t&, const Byte*, int, int) const {
    throwMethodNotImplemented();
}

int CCPCharEncoding::decodeRunBackwards(std::int32_t*, int, int&, const Byte*, int, int,
                                        int*) const {
    throwMethodNotImplemented();
}

P<ICharEncoding>& cpEncoding() {
    return InitImmortalSingleton<CCPCharEncoding, ICharEncoding>(
        [] { return newObject<CCPCharEncoding>(); });
}

}  // namespace tolv
