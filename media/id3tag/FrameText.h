// The text inside frames: one encoding byte, then ISO-8859-1 bytes (encoding 0) or 16-bit units
// (any other encoding) that follow their byte order mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/String.h"

namespace id3tag {

// The text of the bytes behind an encoding byte, cut at its first NUL. Units without a byte
// order mark are little-endian; fewer than two bytes of units give the empty string.
tolv::String decodeFrameText(std::uint8_t encoding, const std::uint8_t* bytes, std::size_t size);
// The length of a NUL-terminated text in the encoding, its terminator included; the whole size
// when it has none.
std::size_t terminatedTextLength(std::uint8_t encoding, const std::uint8_t* bytes,
                                 std::size_t size);

// A text prepared for a frame: encoding 0 (ISO-8859-1) when every character is below 256, else
// encoding 1 (16-bit units).
struct EncodedText {
    std::uint8_t encoding = 0;
    std::vector<char16_t> units;
};
EncodedText encodeFrameText(const tolv::String& text);
// Appends the units in the encoding with their terminator: one byte each for encoding 0, else the
// byte order mark FF FE and little-endian units.
void appendFrameText(std::vector<std::uint8_t>& out, std::uint8_t encoding,
                     const std::vector<char16_t>& units);

}  // namespace id3tag
