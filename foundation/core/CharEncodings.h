// The five encodings behind ICharEncoding. Each is a stateless singleton reached through its
// accessor (utf8Encoding() ...); nothing else needs to name these classes.
#pragma once

#include <cstdint>

#include "foundation/core/CharEncoding.h"

namespace tolv {

// What every encoding computes the same way from its own strict decoders: skipping invalid
// bytes, counting, indexing and decoding runs. `Derived` is a final class that supplies
// decodeStrict, decodePreviousStrict and `UnitSize`, the step in which invalid data is skipped.
// The calls name Derived's functions directly, so a run of characters decodes without a
// virtual call per character.
template <class Derived>
class TCharEncoding : public CObject, public ICharEncoding {
public:
    int getCharSize(const Byte* data, int size, int offset) const override;
    int countChars(const Byte* data, int size, int start) const override;
    int getOffsetOfChar(const Byte* data, int size, int index) const override;
    int findValidOffset(const Byte* data, int size, int offset) const override;
    int decodeNext(std::int32_t& codePoint, const Byte* data, int size, int offset) const override;
    int findPreviousOffset(const Byte* data, int size, int offset) const override;
    int decodePrevious(std::int32_t& codePoint, const Byte* data, int size,
                       int offset) const override;
    int decodeRun(std::int32_t* codePoints, int maxCount, int& count, const Byte* data, int size,
                  int start, int* offsets) const override;
    int decodeRunBackwards(std::int32_t* codePoints, int maxCount, int& count, const Byte* data,
                           int size, int start, int* offsets) const override;

protected:
    // Offsets are signed; this keeps the arithmetic of the bounds checks free of overflow.
    static bool remainsAtLeast(int size, int offset, int count) {
        return offset >= 0 && offset <= size && size - offset >= count;
    }

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
    // decodeNext that also tells where the character it found starts.
    int nextChar(std::int32_t& codePoint, const Byte* data, int size, int offset, int& start) const;
};

class CUTF8CharEncoding final : public TCharEncoding<CUTF8CharEncoding> {
public:
    static constexpr int UnitSize = 1;

    // The UTF-8 byte form itself, shared with the code-page encoding, which is UTF-8 here.
    // Surrogate code points and values outside 0..0x10FFFF have no UTF-8 form.
    static int encodeUTF8(std::int32_t codePoint, Byte* buffer, int capacity, int offset);
    static int encodedSizeUTF8(std::int32_t codePoint);
    // Only the shortest form of a code point is accepted.
    static int decodeUTF8(std::int32_t& codePoint, const Byte* data, int size, int offset);
    // countChars and getOffsetOfChar of the UTF-8 walk, taking runs of ASCII whole.
    static int countUTF8(const Byte* data, int size, int start);
    static int offsetOfCharUTF8(const Byte* data, int size, int index);

    std::uint32_t getId() const override { return EncodingUTF8; }
    String getName() const override;
    int getMaxCharSize() const override { return 4; }
    int encode(std::int32_t codePoint, Byte* buffer, int capacity, int offset) const override;
    int getEncodedSize(std::int32_t codePoint) const override;
    int countChars(const Byte* data, int size, int start) const override;
    int getTerminatedSize(const Byte* data) const override;
    int getOffsetOfChar(const Byte* data, int size, int index) const override;
    int decodeStrict(std::int32_t& codePoint, const Byte* data, int size,
                     int offset) const override;
    bool canStepBack() const override { return true; }
    int decodePreviousStrict(std::int32_t& codePoint, const Byte* data, int size,
                             int offset) const override;
};

// 16-bit units in machine order.
class CUTF16CharEncoding final : public TCharEncoding<CUTF16CharEncoding> {
public:
    static constexpr int UnitSize = 2;

    std::uint32_t getId() const override { return EncodingUTF16; }
    String getName() const override;
    int getMaxCharSize() const override { return 4; }
    int encode(std::int32_t codePoint, Byte* buffer, int capacity, int offset) const override;
    int getEncodedSize(std::int32_t codePoint) const override;
    int getTerminatedSize(const Byte* data) const override;
    int decodeStrict(std::int32_t& codePoint, const Byte* data, int size,
                     int offset) const override;
    bool canStepBack() const override { return true; }
    int decodePreviousStrict(std::int32_t& codePoint, const Byte* data, int size,
                             int offset) const override;
};

// 32-bit units in machine order; every unit is a character, whatever its value.
class CUTF32CharEncoding final : public TCharEncoding<CUTF32CharEncoding> {
public:
    static constexpr int UnitSize = 4;

    std::uint32_t getId() const override { return EncodingUTF32; }
    String getName() const override;
    int getMaxCharSize() const override { return 4; }
    int encode(std::int32_t codePoint, Byte* buffer, int capacity, int offset) const override;
    int getEncodedSize(std::int32_t) const override { return 4; }
    int countChars(const Byte* data, int size, int start) const override;
    int getTerminatedSize(const Byte* data) const override;
    int getOffsetOfChar(const Byte* data, int size, int index) const override;
    int decodeStrict(std::int32_t& codePoint, const Byte* data, int size,
                     int offset) const override;
    bool canStepBack() const override { return true; }
    int decodePreviousStrict(std::int32_t& codePoint, const Byte* data, int size,
                             int offset) const override;
};

// One byte per character; every byte is valid, and characters above 0xFF are written as "?".
class CLatin1CharEncoding final : public TCharEncoding<CLatin1CharEncoding> {
public:
    static constexpr int UnitSize = 1;

    std::uint32_t getId() const override { return EncodingLatin1; }
    String getName() const override;
    int getMaxCharSize() const override { return 1; }
    int encode(std::int32_t codePoint, Byte* buffer, int capacity, int offset) const override;
    int getEncodedSize(std::int32_t) const override { return 1; }
    int countChars(const Byte* data, int size, int start) const override;
    int getTerminatedSize(const Byte* data) const override;
    int getOffsetOfChar(const Byte* data, int size, int index) const override;
    int decodeStrict(std::int32_t& codePoint, const Byte* data, int size,
                     int offset) const override;
    bool canStepBack() const override { return true; }
    int decodePreviousStrict(std::int32_t& codePoint, const Byte* data, int size,
                             int offset) const override;
};

// The system code page: UTF-8 on Linux whatever the process locale, under its own id and
// name. It reads forwards only, so text that must step back is never handed to it by accident;
// the backward operations raise CMethodNotImplementedError.
class CCPCharEncoding final : public TCharEncoding<CCPCharEncoding> {
public:
    static constexpr int UnitSize = 1;

    std::uint32_t getId() const override { return EncodingCodePage; }
    String getName() const override;
    int getMaxCharSize() const override { return 4; }
    int encode(std::int32_t codePoint, Byte* buffer, int capacity, int offset) const override;
    int getEncodedSize(std::int32_t codePoint) const override;
    int countChars(const Byte* data, int size, int start) const override;
    int getTerminatedSize(const Byte* data) const override;
    int getOffsetOfChar(const Byte* data, int size, int index) const override;
    int decodeStrict(std::int32_t& codePoint, const Byte* data, int size,
                     int offset) const override;
    bool canStepBack() const override { return false; }
    int findPreviousOffset(const Byte* data, int size, int offset) const override;
    int decodePreviousStrict(std::int32_t& codePoint, const Byte* data, int size,
                             int offset) const override;
    int decodePrevious(std::int32_t& codePoint, const Byte* data, int size,
                       int offset) const override;
    int decodeRunBackwards(std::int32_t* codePoints, int maxCount, int& count, const Byte* data,
                           int size, int start, int* offsets) const override;
};

template <class Derived>
int TCharEncoding<Derived>::getCharSize(const Byte* data, int size, int offset) const {
    std::int32_t codePoint;
    const int end = self().Derived::decodeStrict(codePoint, data, size, offset);
    return end < 0 ? -1 : end - offset;
}

template <class Derived>
int TCharEncoding<Derived>::findValidOffset(const Byte* data, int size, int offset) const {
    std::int32_t codePoint;
    int start = -1;
    return nextChar(codePoint, data, size, offset, start) < 0 ? -1 : start;
}

template <class Derived>
int TCharEncoding<Derived>::nextChar(std::int32_t& codePoint, const Byte* data, int size,
                                     int offset, int& start) const {
    if (offset < 0) return -1;
    for (int at = offset; at < size; at += Derived::UnitSize) {
        const int end = self().Derived::decodeStrict(codePoint, data, size, at);
        if (end >= 0) {
            start = at;
            return end;
        }
    }
    return -1;
}

template <class Derived>
int TCharEncoding<Derived>::decodeNext(std::int32_t& codePoint, const Byte* data, int size,
                                       int offset) const {
    int start;
    return nextChar(codePoint, data, size, offset, start);
}

template <class Derived>
int TCharEncoding<Derived>::countChars(const Byte* data, int size, int start) const {
    std::int32_t codePoint;
    int count = 0;
    for (int offset = start, at; (offset = nextChar(codePoint, data, size, offset, at)) >= 0;) {
        ++count;
    }
    return count;
}

// The offset behind the character before `index`, so that decodeNext from there reads the
// character with that index, and the index one past the last character gives the end.
template <class Derived>
int TCharEncoding<Derived>::getOffsetOfChar(const Byte* data, int size, int index) const {
    if (index < 0) return -1;
    std::int32_t codePoint;
    int offset = 0;
    for (int i = 0, at; i < index && offset >= 0; ++i) {
        offset = nextChar(codePoint, data, size, offset, at);
    }
    return offset;
}

template <class Derived>
int TCharEncoding<Derived>::decodePrevious(std::int32_t& codePoint, const Byte* data, int size,
                                           int offset) const {
    if (offset > size) return -1;
    for (int end = offset; end >= Derived::UnitSize; end -= Derived::UnitSize) {
        const int start = self().Derived::decodePreviousStrict(codePoint, data, size, end);
        if (start >= 0) return start;
    }
    return -1;
}

template <class Derived>
int TCharEncoding<Derived>::findPreviousOffset(const Byte* data, int size, int offset) const {
    std::int32_t codePoint;
    return TCharEncoding::decodePrevious(codePoint, data, size, offset);
}

template <class Derived>
int TCharEncoding<Derived>::decodeRun(std::int32_t* codePoints, int maxCount, int& count,
                                      const Byte* data, int size, int start, int* offsets) const {
    count = 0;
    int offset = start;
    while (count < maxCount) {
        const int end = nextChar(codePoints[count], data, size, offset, offsets[count]);
        if (end < 0) break;
        offset = end;
        ++count;
    }
    return offset;
}

template <class Derived>
int TCharEncoding<Derived>::decodeRunBackwards(std::int32_t* codePoints, int maxCount, int& count,
                                               const Byte* data, int size, int start,
                                               int* offsets) const {
    count = 0;
    int offset = start;
    while (count < maxCount) {
        const int previous = TCharEncoding::decodePrevious(codePoints[count], data, size, offset);
        if (previous < 0) break;
        offsets[count++] = offset = previous;
    }
    return offset;
}

}  // namespace tolv
