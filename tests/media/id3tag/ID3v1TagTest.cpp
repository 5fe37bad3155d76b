// The ID3v1 trailer: reading and writing its 128 bytes.
#include <gtest/gtest.h>

#include "media/id3tag/ID3v1Tag.h"
#include "tests/media/id3tag/MemoryStreams.h"
#include "tests/media/id3tag/TagBytes.h"

namespace id3tag {
namespace {

using testing::Bytes;
using testing::CMemoryInStream;
using testing::CMemoryOutStream;

// Checks CID3v1Tag against trailers laid out by hand, in both directions. The helper trailer
// builds the 128 bytes, load reads them through a memory stream and checks that the stream is put
// back where it stood, and store returns the bytes the tag writes. Tests then compare fields after
// load and bytes after store, and share no state with each other. Strings go through text, which
// fails the test on a null one, so a missing value cannot pass for an empty field.
std::string text(const tolv::String& value) {
    EXPECT_FALSE(value->isNull());
    return tolv::toStdString(value);
}

// A trailer: "TAG" (or the given mark), the fields at their places, the given bytes 125 to 127.
Bytes trailer(const std::string& title, const std::string& comment30, std::uint8_t byte125,
              std::uint8_t byte126, std::uint8_t genre, const std::string& mark = "TAG") {
    // Starting from zeros means that a string shorter than its field is already ended by a NUL.
    Bytes bytes(128, 0);
    std::copy(mark.begin(), mark.end(), bytes.begin());
    // Nothing is cut here: a title over 30 characters would run into the artist at 33, and one
    // that passes the end of the vector would write outside it.
    std::copy(title.begin(), title.end(), bytes.begin() + 3);
    // A comment of 30 characters reaches over bytes 125 and 126 as well, so these two are set
    // after it.
    std::copy(comment30.begin(), comment30.end(), bytes.begin() + 97);
    // A zero argument means "leave what the comment put there", so this helper cannot force a zero
    // at 125 under a 30-character comment. A test that needs one writes the byte itself.
    bytes[125] = byte125 ? byte125 : bytes[125];
    bytes[126] = byte126 ? byte126 : bytes[126];
    bytes[127] = genre;
    return bytes;
}

// The position check holds for files with and without a trailer: load has to look at the end of
// the file and then go back to where the caller stood.
void load(CID3v1Tag& tag, const Bytes& file, std::int64_t position = 0) {
    CMemoryInStream stream(file);
    stream.seekFromBegin(position);
    tag.load(stream);
    EXPECT_EQ(stream.getPosition(), position);
}

Bytes store(const CID3v1Tag& tag) {
    CMemoryOutStream out;
    tag.store(out);
    return out.bytes;
}

TEST(ID3v1TagTest, AClearedTrailerIsAbsentWithGenreOther) {
    CID3v1Tag tag;
    EXPECT_FALSE(tag.present);
    EXPECT_EQ(text(tag.title), "");
    EXPECT_EQ(text(tag.comment), "");
    EXPECT_EQ(tag.track, 0);
    EXPECT_EQ(tag.genre, 12);
}

TEST(ID3v1TagTest, OnlyTheExactMarkInTheLast128BytesMakesATrailer) {
    // 500 bytes of a value that occurs in no mark, so "TAG" cannot turn up by chance.
    const Bytes audio(500, 0xAA);
    // Used one byte short in the first case: the mark is there, but 127 bytes cannot hold a
    // trailer.
    const Bytes full = trailer("T", "", 0, 0, 1);
    struct Case {
        const char* name;
        Bytes file;
        bool present;
    };
    const Case cases[] = {
        {"127 bytes", Bytes(full.begin(), full.end() - 1), false},
        {"128 bytes", trailer("T", "", 0, 0, 1), true},
        {"behind audio", testing::operator+(audio, trailer("T", "", 0, 0, 1)), true},
        {"lower case", trailer("T", "", 0, 0, 1, "tag"), false},
        {"mixed case", testing::operator+(audio, trailer("T", "", 0, 0, 1, "TaG")), false},
        {"no mark", audio, false},
        {"empty", Bytes(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CID3v1Tag tag;
        // A tag object may be loaded again, so load has to clear old fields even when it finds no
        // trailer; without that, "stale" would still be there below.
        tag.title = "stale";
        // Starting at 7 instead of 0 shows that the trailer is found from the end of the file, not
        // from the current position. The empty file can only start at 0.
        load(tag, c.file, c.file.size() > 7 ? 7 : 0);
        EXPECT_EQ(tag.present, c.present);
        EXPECT_EQ(text(tag.title), c.present ? "T" : "");
        // hasTrailer gets a stream of its own and must give the same answer as load.
        CMemoryInStream stream(c.file);
        EXPECT_EQ(CID3v1Tag::hasTrailer(stream), c.present);
    }
}

TEST(ID3v1TagTest, FieldsAreCutAtNulAndStripped) {
    Bytes bytes = trailer("  Padded title\t   ", "", 0, 0, 17);
    // 30 letters fill bytes 33 to 62 with no NUL behind them, so the reader has to stop at the
    // width or it would run on into the album.
    const std::string artist(30, 'A');  // exactly the width: read whole
    std::copy(artist.begin(), artist.end(), bytes.begin() + 33);
    const std::string album = "Album\0junk behind";
    std::copy(album.begin(), album.end(), bytes.begin() + 63);
    // Only four digits are copied, which fills the year's field from 93 to 96 and again leaves no
    // NUL.
    std::copy_n("19991", 4, bytes.begin() + 93);
    bytes[3 + 18] = 0xE9;  // Latin-1 e acute inside the title's padding is text too
    CID3v1Tag tag;
    load(tag, bytes);
    // The title string has 18 characters, so the E9 at 3 + 18 comes directly behind its last
    // space. The two leading spaces are stripped, but the tab and three spaces now stand before a
    // letter and stay.
    EXPECT_EQ(text(tag.title), "Padded title\t   \xC3\xA9");
    EXPECT_EQ(text(tag.artist), artist);
    EXPECT_EQ(text(tag.album), "Album");
    EXPECT_EQ(text(tag.year), "1999");
    EXPECT_EQ(tag.genre, 17);
}

// A zero at 125 and a number at 126 carry a track; otherwise the comment has all 30 bytes.
TEST(ID3v1TagTest, TheCommentTakes28Or30Bytes) {
    struct Case {
        std::string comment;
        std::uint8_t byte125;
        std::uint8_t byte126;
        std::string readComment;
        std::int32_t track;
    };
    const std::string thirty = "123456789012345678901234567890";
    // In the third case '9' and '0' are the 29th and 30th characters of the comment itself, so no
    // track is read. The last case shows that the track byte is unsigned: 255, not -1.
    const Case cases[] = {
        {"short", 0, 7, "short", 7},
        {thirty.substr(0, 28), 0, 0, thirty.substr(0, 28), 0},
        {thirty, '9', '0', thirty, 0},
        {thirty.substr(0, 28), 0, 255, thirty.substr(0, 28), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readComment);
        Bytes bytes = trailer("", c.comment, 0, 0, 255);
        // Set directly, because trailer takes a zero to mean "no change".
        bytes[125] = c.byte125;
        bytes[126] = c.byte126;
        CID3v1Tag tag;
        load(tag, bytes);
        EXPECT_EQ(text(tag.comment), c.readComment);
        EXPECT_EQ(tag.track, c.track);
        EXPECT_EQ(tag.genre, 255);
        // Written back, the comment keeps 28 bytes and the track its byte.
        const Bytes written = store(tag);
        ASSERT_EQ(written.size(), 128u);
        // Padding with 28 NULs and then cutting to 28 gives the expected field for both lengths:
        // "short" becomes 5 characters and 23 NULs, and the 30 digits lose their last two.
        EXPECT_EQ(std::string(written.begin() + 97, written.begin() + 125),
                  (c.readComment + std::string(28, '\0')).substr(0, 28));
        // The '9' and '0' of the full comment do not survive here: the writer uses the form with a
        // track even when the track is 0.
        EXPECT_EQ(written[125], 0);
        EXPECT_EQ(written[126], c.track);
        EXPECT_EQ(written[127], 255);
    }
}

TEST(ID3v1TagTest, StoreWritesEachFieldInItsWidth) {
    CID3v1Tag tag;
    tag.title = "A title that is longer than thirty characters";
    tag.artist = L"\x0416\x0443\x043A";  // Cyrillic: no Latin-1 form
    tag.album = L"Caf\xE9";
    tag.year = "20231";
    tag.comment = "Comment";
    tag.genre = 300;
    // Numbers outside 0 to 255 are written as 0, meaning no track, and not reduced to their low
    // byte: 300 would otherwise become 44 and -3 would become 253.
    const std::pair<std::int32_t, std::uint8_t> tracks[] = {{0, 0},   {1, 1},   {255, 255},
                                                            {256, 0}, {300, 0}, {-3, 0}};
    for (const auto& [track, byte] : tracks) {
        SCOPED_TRACE(track);
        tag.track = track;
        const Bytes bytes = store(tag);
        ASSERT_EQ(bytes.size(), 128u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "TAG");
        EXPECT_EQ(std::string(bytes.begin() + 3, bytes.begin() + 33),
                  "A title that is longer than th");
        // Each of the three letters without a Latin-1 form becomes one question mark, so the
        // length in characters is kept.
        EXPECT_EQ(std::string(bytes.begin() + 33, bytes.begin() + 36), "???");
        EXPECT_EQ(bytes[36], 0);
        EXPECT_EQ(std::string(bytes.begin() + 63, bytes.begin() + 68),
                  "Caf\xE9" + std::string(1, '\0'));
        EXPECT_EQ(std::string(bytes.begin() + 93, bytes.begin() + 97), "2023");
        // The length is given because the constructor would otherwise stop at the NUL, which is
        // part of what is checked.
        EXPECT_EQ(std::string(bytes.begin() + 97, bytes.begin() + 105),
                  std::string("Comment\0", 8));
        EXPECT_EQ(bytes[126], byte);
        // Unlike the track, the genre is cut to its low byte: 300 gives 44.
        EXPECT_EQ(bytes[127], 300 & 0xFF);
        CID3v1Tag back;
        load(back, bytes);
        // What comes back is the byte written, so a track of 256 is read as 0.
        EXPECT_EQ(back.track, byte);
    }
}

}  // namespace
}  // namespace id3tag
