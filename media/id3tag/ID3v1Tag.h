// The ID3v1 trailer: the last 128 bytes of an MP3 file, with title, artist, album, year,
// comment, track number and genre number in ISO-8859-1.
#pragma once

#include <cstdint>

#include "foundation/core/String.h"
#include "foundation/platform/Stream.h"

namespace id3tag {

class CID3v1Tag : public tolv::CObject {
public:
    static constexpr std::int32_t Size = 128;
    // The genre number of a cleared trailer: "Other".
    static constexpr std::int32_t OtherGenre = 12;

    CID3v1Tag();

    // The present flag false, the texts empty, track 0, genre 12.
    void clear();
    // Reads the trailer from the end of the stream; the stream's position is kept. Returns the
    // present flag.
    bool load(tolv::ISeekableInStream& stream);
    // Writes the 128 bytes at the output's position.
    void store(tolv::IOutStream& stream) const;

    // Whether the last 128 bytes of the stream start with "TAG"; the position is kept.
    static bool hasTrailer(tolv::ISeekableInStream& stream);
    // The 128 bytes of the trailer as store writes them.
    void encode(std::uint8_t (&bytes)[Size]) const;
    // Fills the fields from 128 bytes; false (and cleared) when they do not start with "TAG".
    bool decode(const std::uint8_t (&bytes)[Size]);

    // Never the null string.
    tolv::String title;
    tolv::String artist;
    tolv::String album;
    tolv::String year;
    tolv::String comment;
    std::int32_t track = 0;
    std::int32_t genre = OtherGenre;
    bool present = false;
};

}  // namespace id3tag
