// Conversion of encoded text between the library's encodings in tight loops, without a virtual
// call per character. The results are exactly those of decoding with the source encoding's
// lenient walk (bytes that hold no character are skipped) and encoding with the target's
// encode: characters the target cannot hold are dropped, except in Latin-1, which writes "?".
#pragma once

#include "foundation/core/CharEncoding.h"

namespace tolv::detail {

struct TranscodeResult {
    Byte* buffer = nullptr;  // new Byte[], with the target's terminator behind the text
    int byteSize = 0;
    int length = 0;
};

// Whether both ids name encodings of the library (the fast path serves exactly these).
bool canTranscode(std::uint32_t sourceId, std::uint32_t targetId);

TranscodeResult transcode(const Byte* data, int size, std::uint32_t sourceId,
                          std::uint32_t targetId);

}  // namespace tolv::detail
