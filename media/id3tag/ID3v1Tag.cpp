#include "media/id3tag/ID3v1Tag.h"

#include <algorithm>
#include <cstring>

namespace id3tag {

using tolv::String;

namespace {

constexpr int TitleAt = 3;
constexpr int ArtistAt = 33;
constexpr int AlbumAt = 63;
constexpr int YearAt = 93;
constexpr int CommentAt = 97;
constexpr int TextWidth = 30;
constexpr int YearWidth = 4;
// A comment is written in 28 bytes, leaving room for the track number behind it.
constexpr int WrittenCommentWidth = 28;
constexpr int TrackAt = 126;
constexpr int GenreAt = 127;

const tolv::Latin1CharSet blanks(" \t");

// A field's text: cut at its first NUL, stripped of spaces and tabs at both ends.
String fieldText(const std::uint8_t* bytes, int width) {
    const auto* text = reinterpret_cast<const char*>(bytes);
    const int length = static_cast<int>(std::find(text, text + width, '\0') - text);
    return trim(tolv::makeLatin1String(text, length), blanks);
}

void putText(std::uint8_t* field, int width, const String& text) {
    const String latin1 = tolv::toLatin1StringUnterminated(text);
    const int length = std::min(width, latin1->getByteSize());
    if (length > 0) std::memcpy(field, latin1->getData(), static_cast<std::size_t>(length));
}

bool startsWithTag(const std::uint8_t* bytes) {
    // Matched exactly: a looser match would take the end of the audio for a trailer, and a save
    // would then drop those bytes.
    return bytes[0] == 'T' && bytes[1] == 'A' && bytes[2] == 'G';
}

// Reads the last 128 bytes and seeks back; false when the stream is shorter.
bool readLast(tolv::ISeekableInStream& stream, std::uint8_t (&bytes)[CID3v1Tag::Size]) {
    const std::int64_t size = stream.getSize();
    if (size < CID3v1Tag::Size) return false;
    const std::int64_t position = stream.getPosition();
    stream.seekFromBegin(size - CID3v1Tag::Size);
    stream.readExactly(bytes, CID3v1Tag::Size);
    stream.seekFromBegin(position);
    return true;
}

}  // namespace

CID3v1Tag::CID3v1Tag() {
    clear();
}

void CID3v1Tag::clear() {
    present = false;
    title = artist = album = year = comment = String::empty();
    track = 0;
    genre = OtherGenre;
}

bool CID3v1Tag::load(tolv::ISeekableInStream& stream) {
    clear();
    std::uint8_t bytes[Size];
    return readLast(stream, bytes) && decode(bytes);
}

bool CID3v1Tag::hasTrailer(tolv::ISeekableInStream& stream) {
    std::uint8_t bytes[Size];
    return readLast(stream, bytes) && startsWithTag(bytes);
}

bool CID3v1Tag::decode(const std::uint8_t (&bytes)[Size]) {
    clear();
    if (!startsWithTag(bytes)) return false;
    present = true;
    title = fieldText(bytes + TitleAt, TextWidth);
    artist = fieldText(bytes + ArtistAt, TextWidth);
    album = fieldText(bytes + AlbumAt, TextWidth);
    year = fieldText(bytes + YearAt, YearWidth);
    comment = fieldText(bytes + CommentAt, TextWidth);
    if (bytes[TrackAt - 1] == 0 && bytes[TrackAt] != 0) track = bytes[TrackAt];
    genre = bytes[GenreAt];
    return true;
}

void CID3v1Tag::encode(std::uint8_t (&bytes)[Size]) const {
    std::memset(bytes, 0, Size);
    std::memcpy(bytes, "TAG", 3);
    putText(bytes + TitleAt, TextWidth, title);
    putText(bytes + ArtistAt, TextWidth, artist);
    putText(bytes + AlbumAt, TextWidth, album);
    putText(bytes + YearAt, YearWidth, year);
    putText(bytes + CommentAt, WrittenCommentWidth, comment);
    // A number the byte cannot hold is written as no track rather than as its low 8 bits.
    bytes[TrackAt] = track >= 1 && track <= 255 ? static_cast<std::uint8_t>(track) : 0;
    bytes[GenreAt] = static_cast<std::uint8_t>(genre & 0xFF);
}

void CID3v1Tag::store(tolv::IOutStream& stream) const {
    std::uint8_t bytes[Size];
    encode(bytes);
    stream.write(bytes, Size);
}

}  // namespace id3tag
