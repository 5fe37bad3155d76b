// The MPEG audio decoder as the content import uses it: open a file by path, ask for its play
// length, close it.
#pragma once

#include <cstdint>

namespace mpeg {

// An opened file.
struct Decoder;

// What the decoder tells of an opened file.
struct DecoderInfo {
    // The play length in milliseconds.
    std::int32_t playLength = 0;
    std::int32_t sampleRate = 0;
    std::int32_t channels = 0;
    std::int32_t reserved[2] = {};
};

// Opens the file at the path (bytes as the file system takes them) and reads up to its first
// audio frame. Answers 0 and sets the handle on success; anything else (no handle) when the file
// cannot be opened or holds no MPEG audio.
std::int32_t openDecoder(Decoder** handle, const char* path);
// Fills the record; the play length comes from a scan of every frame, so that files without an
// index frame and files of variable bit rate get their exact length. Answers 0 on success.
std::int32_t getDecoderInfo(Decoder* handle, DecoderInfo* info);
// Closes the file; a null handle is ignored.
void closeDecoder(Decoder* handle);

}  // namespace mpeg
