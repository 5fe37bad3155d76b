// Character encodings: one shared, stateless object per encoding that maps the bytes of a
// string to Unicode code points and back.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"

namespace tolv {

using Byte = unsigned char;

// Encoding ids are four ASCII characters; the lowest byte in memory is the first character.
enum EncodingId : std::uint32_t {
    EncodingUTF8 = 0x38465455,     // "UTF8"
    EncodingUTF16 = 0x36314655,    // "UF16"
    EncodingUTF32 = 0x32334655,    // "UF32"
    EncodingLatin1 = 0x3154414C,   // "LAT1"
    EncodingCodePage = 0x47504443  // "CDPG"
};

// Offsets are byte offsets into a buffer of `size` bytes; -1 means there is none.
class ICharEncoding : public virtual IBase {
public:
    virtual std::uint32_t getId() const = 0;
    virtual String getName() const = 0;
    virtual int getMaxCharSize() const = 0;
    // Writes the character at `offset` and answers the offset behind it; answers `offset`
    // unchanged when the character does not fit below `capacity` or cannot be encoded.
    virtual int encode(std::int32_t codePoint, Byte* buffer, int capacity, int offset) const = 0;
    // Bytes the character takes; 0 when it cannot be encoded.
    virtual int getEncodedSize(std::int32_t codePoint) const = 0;
    // Byte length of the character at `offset`; -1 when no valid character starts there.
    virtual int getCharSize(const Byte* data, int size, int offset) const = 0;
    // Characters from `start` to the end; invalid bytes are not counted.
    virtual int countChars(const Byte* data, int size, int start) const = 0;
    // Bytes before the terminator (the encoding of character 0).
    virtual int getTerminatedSize(const Byte* data) const = 0;
    // Offset of the character with that index; -1 when there are fewer characters.
    virtual int getOffsetOfChar(const Byte* data, int size, int index) const = 0;
    // First offset at or after `offset` where a valid character starts; -1 when none.
    virtual int findValidOffset(const Byte* data, int size, int offset) const = 0;
    // Decodes the character at `offset`; answers the offset behind it, -1 when invalid.
    virtual int decodeStrict(std::int32_t& codePoint, const Byte* data, int size, int offset) const = 0;
    // Like decodeStrict, but first skips bytes where no valid character starts; -1 at the end.
    virtual int decodeNext(std::int32_t& codePoint, const Byte* data, int size, int offset) const = 0;
    // Whether the backward operations work.
    virtual bool canStepBack() const = 0;
    // Offset of the nearest valid character that starts before `offset`; -1 when none.
    virtual int findPreviousOffset(const Byte* data, int size, int offset) const = 0;
    // Decodes the character that ends exactly at `offset` and answers its start; -1 when the
    // bytes before `offset` do not end a valid character.
    virtual int decodePreviousStrict(std::int32_t& codePoint, const Byte* data, int size,
                                     int offset) const = 0;
    // Like decodePreviousStrict, but skips back over bytes where no valid character starts.
    virtual int decodePrevious(std::int32_t& codePoint, const Byte* data, int size,
                               int offset) const = 0;
    // Decodes up to `maxCount` characters forwards with decodeNext, storing each code point
    // and the offset where it starts; stops early at the end. Answers the offset behind the
    // last one decoded (`start` when none was).
    virtual int decodeRun(std::int32_t* codePoints, int maxCount, int& count, const Byte* data,
                          int size, int start, int* offsets) const = 0;
    // The same backwards from `start` with decodePrevious; answers the offset where the last
    // one decoded starts (`start` when none was).
    virtual int decodeRunBackwards(std::int32_t* codePoints, int maxCount, int& count,
                                   const Byte* data, int size, int start, int* offsets) const = 0;
};

// The five process-wide encodings, created on first use.
P<ICharEncoding>& utf8Encoding();
P<ICharEncoding>& utf16Encoding();
P<ICharEncoding>& utf32Encoding();
P<ICharEncoding>& latin1Encoding();
// The system code page. On Linux the C run time's multibyte text is UTF-8, so this is UTF-8
// under its own id and name, and it reads forwards only.
P<ICharEncoding>& cpEncoding();

}  // namespace tolv
