// The ID3v2 tag on tags built byte by byte: every branch of reading, the frame walk, the text
// encodings, the edits in place and writing back.
#include <gtest/gtest.h>

#include "media/id3tag/ID3v2Tag.h"
#include "tests/media/id3tag/MemoryStreams.h"
#include "tests/media/id3tag/TagBytes.h"

namespace id3tag {
namespace {

using namespace testing;
using tolv::String;

// Checks CID3v2Tag by building tags out of frames, loading them, editing them and comparing what
// store writes byte for byte. The helper load also checks where the stream ends up: behind the tag
// when its body was accepted, at 0 when there is no tag or its body was refused. reload sends a
// tag through both directions to show that the written form can be read again. These eight bytes
// serve as a file without a tag and as what follows one, so that reading too far shows in the
// position.
const Bytes audio = {0xFF, 0xFB, 0x90, 0x64, 0x00, 0x11, 0x22, 0x33};

// The text of a frame as UTF-8, or "<null>".
std::string textOf(CID3v2Tag& tag, const char* id) {
    const String value = tag.getText(id);
    return value->isNull() ? "<null>" : tolv::toStdString(value);
}

// As with textOf, "<null>" keeps a missing comment apart from an empty one; several cases below
// differ in just that.
std::string commentOf(CID3v2Tag& tag) {
    const String value = tag.getComment();
    return value->isNull() ? "<null>" : tolv::toStdString(value);
}

// Loads the tag from the bytes and checks where the stream stands afterwards.
bool load(CID3v2Tag& tag, const Bytes& file, std::int64_t expectedPosition) {
    CMemoryInStream stream(file);
    // The result says whether a tag header was found, which is not the same as having usable
    // frames: a tag with an unsound body gives true and no text.
    const bool found = tag.load(stream);
    EXPECT_EQ(stream.getPosition(), expectedPosition);
    return found;
}

Bytes store(CID3v2Tag& tag) {
    CMemoryOutStream out;
    tag.store(out);
    return out.bytes;
}

// The tag written and read back.
void reload(CID3v2Tag& from, CID3v2Tag& to) {
    const Bytes bytes = store(from);
    // The audio behind the tag makes the position check meaningful: the size in the written header
    // has to end the tag exactly where the audio begins.
    load(to, bytes + audio, static_cast<std::int64_t>(bytes.size()));
}

TEST(ID3v2TagTest, AFileWithoutATagIsAnEmptyVersion23Tag) {
    // The last file has the mark but only five bytes, half of a ten-byte header, so it counts as
    // having no tag.
    for (const Bytes& file : {audio, bytesOf("ID"), Bytes(), bytesOf("ID3") + Bytes{3, 0}}) {
        CID3v2Tag tag;
        EXPECT_FALSE(load(tag, file, 0));
        EXPECT_FALSE(tag.isFound());
        EXPECT_EQ(tag.getVersion(), 3);
        EXPECT_EQ(textOf(tag, "TIT2"), "<null>");
        EXPECT_EQ(commentOf(tag), "<null>");
        // Without frames or padding the tag is written as a bare header with size 0.
        EXPECT_EQ(store(tag), tagHeader(3, 0, 0));
    }
}

TEST(ID3v2TagTest, ATagLongerThanTheFileIsFoundButEmpty) {
    const Bytes body = frame23("TIT2", latin1Text("Title"));
    // The header promises 100 bytes more than the file holds. Even the complete frame in front is
    // not used, and the stream goes back to 0.
    Bytes file = tagHeader(3, 0, body.size() + 100) + body;
    CID3v2Tag tag;
    EXPECT_TRUE(load(tag, file, 0));
    EXPECT_EQ(textOf(tag, "TIT2"), "<null>");
    EXPECT_EQ(tag.getFrameCount(), 0);
}

TEST(ID3v2TagTest, ReadsFramesOfVersions22And23) {
    // Both tags hold the same three frames and 20 bytes of padding, so one set of expectations
    // serves both layouts.
    const Bytes v23 =
        tag(3, 0,
            frame23("TIT2", latin1Text("Title")) + frame23("TPE1", latin1Text("Artist")) +
                frame23("TCON", latin1Text("(17)")) + Bytes(20, 0));
    const Bytes v22 =
        tag(2, 0,
            frame22("TT2", latin1Text("Title")) + frame22("TP1", latin1Text("Artist")) +
                frame22("TCO", latin1Text("(17)")) + Bytes(20, 0));
    for (const Bytes& bytes : {v23, v22}) {
        CID3v2Tag tag;
        EXPECT_TRUE(load(tag, bytes + audio, static_cast<std::int64_t>(bytes.size())));
        EXPECT_EQ(tag.getFrameCount(), 3);
        EXPECT_EQ(tag.getPaddingSize(), 20u);
        // Callers use the four-letter ids for both versions; in a 2.2 tag the request for TIT2
        // finds the frame TT2.
        EXPECT_EQ(textOf(tag, "TIT2"), "Title");
        EXPECT_EQ(textOf(tag, "TPE1"), "Artist");
        EXPECT_EQ(textOf(tag, "TCON"), "(17)");
        EXPECT_EQ(textOf(tag, "TALB"), "<null>");
    }
}

// Versions 0 and 1 are read as 2.2; a version 2.2 id that the table lacks ends the frames.
TEST(ID3v2TagTest, OldVersionsReadAs22AndUnknownIdsCut) {
    // The artist behind XYZ is well formed but is not reached, so only the title counts as a
    // frame.
    const Bytes bytes = tag(1, 0,
                            frame22("TT2", latin1Text("Title")) + frame22("XYZ", latin1Text("x")) +
                                frame22("TP1", latin1Text("Artist")));
    CID3v2Tag tag;
    EXPECT_TRUE(load(tag, bytes, static_cast<std::int64_t>(bytes.size())));
    EXPECT_EQ(tag.getVersion(), 2);
    EXPECT_EQ(textOf(tag, "TIT2"), "Title");
    EXPECT_EQ(textOf(tag, "TPE1"), "<null>");
    EXPECT_EQ(tag.getFrameCount(), 1);
}

TEST(ID3v2TagTest, AVersion22TagStaysVersion22) {
    const Bytes bytes =
        tag(2, 0, frame22("TT2", latin1Text("Old")) + frame22("TAL", latin1Text("Album")));
    CID3v2Tag tag;
    load(tag, bytes, static_cast<std::int64_t>(bytes.size()));
    tag.setText("TIT2", "New title");
    // The 2.2 tag has no track frame yet, so one is added behind the others under its three-letter
    // id TRK, while the title is replaced in its place.
    tag.setText("TRCK", "4/9");
    tag.setComment("Said");
    // The function is called by its full name because the local variable tag hides it. The
    // expected order is that of the old frames, followed by the new ones in the order they were
    // set.
    EXPECT_EQ(store(tag),
              ::id3tag::testing::tag(2, 0,
                                     frame22("TT2", latin1Text("New title")) +
                                         frame22("TAL", latin1Text("Album")) +
                                         frame22("TRK", latin1Text("4/9")) +
                                         frame22("COM", latin1Comment("", "Said") + Bytes{0})));
    CID3v2Tag back;
    reload(tag, back);
    EXPECT_EQ(back.getVersion(), 2);
    EXPECT_EQ(textOf(back, "TIT2"), "New title");
    EXPECT_EQ(commentOf(back), "Said");
}

TEST(ID3v2TagTest, UnicodeTextFollowsItsByteOrderMark) {
    struct Case {
        const char* name;
        Bytes content;
        const char* expected;
    };
    // An empty result and a missing one are kept apart: an encoding byte with nothing behind it
    // gives "", a frame with no content at all gives null. An incomplete last unit is dropped, so
    // A, 0, B gives "A". The length 5 in the NUL case keeps the characters behind the NUL in the
    // input.
    const Case cases[] = {
        {"FF FE little-endian", utf16Text(u"Abc", "FFFE"), "Abc"},
        {"FF FE Cyrillic", utf16Text(u"\u0416\u0443\u043a", "FFFE"), "\xD0\x96\xD1\x83\xD0\xBA"},
        {"FE FF big-endian", utf16Text(u"Abc", "FEFF"), "Abc"},
        {"FE FF CJK", utf16Text(u"\u6f22\u5b57", "FEFF"), "\xE6\xBC\xA2\xE5\xAD\x97"},
        {"no mark: little-endian", utf16Text(u"Abc", ""), "Abc"},
        {"cut at the first NUL", utf16Text(std::u16string(u"Ab\0cd", 5), "FFFE"), "Ab"},
        {"one byte of units", Bytes{1, 0x41}, ""},
        {"only the mark", Bytes{1, 0xFF, 0xFE}, ""},
        {"an odd byte at the end", Bytes{1, 0xFF, 0xFE, 'A', 0, 'B'}, "A"},
        {"Latin-1", latin1Text("Caf\xE9"), "Caf\xC3\xA9"},
        {"Latin-1 without NUL", Bytes{0, 'A', 'B'}, "AB"},
        {"encoding byte only", Bytes{0}, ""},
        {"no content", Bytes{}, "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes are built before the variable tag is declared, since from then on that name
        // hides the function.
        const Bytes bytes = tag(3, 0, frame23("TIT2", c.content));
        CID3v2Tag tag;
        load(tag, bytes, static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(textOf(tag, "TIT2"), c.expected);
    }
}

TEST(ID3v2TagTest, WritesLatin1WhereItCanAndLittleEndianUnitsWithFFFEElse) {
    CID3v2Tag tag;
    tag.setText("TIT2", L"Caf\xE9");
    tag.setText("TPE1", L"\x0416\x0443\x043A");
    // The last character lies outside the 16-bit range and takes two units, D83D and DE00, so this
    // also tests surrogate pairs.
    tag.setText("TALB", L"\x6F22\x5B57 \U0001F600");
    // The byte order mark FF FE itself looks like an MPEG synchronisation, an FF followed by a
    // byte of at least E0. So a tag with UTF-16 text is written in the unsynchronised form.
    EXPECT_EQ(
        store(tag),
        unsynchronisedTag(3, frame23("TIT2", latin1Text("Caf\xE9")) +
                                 frame23("TPE1", utf16Text(u"\u0416\u0443\u043a", "FFFE")) +
                                 frame23("TALB", utf16Text(u"\u6f22\u5b57 \U0001F600", "FFFE"))));
    CID3v2Tag back;
    reload(tag, back);
    EXPECT_EQ(textOf(back, "TALB"), "\xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80");
}

TEST(ID3v2TagTest, CommentsAreReadFromTheOneWithoutDescription) {
    struct Case {
        const char* name;
        Bytes frames;
        const char* expected;
    };
    // The first byte is the encoding. The UTF-16 case leaves it out with begin() + 1, because in a
    // comment the language and the description stand between the encoding and the text.
    const Bytes units = utf16Text(u"\u0416a", "FFFE");
    // A described comment is used only when there is no other; one with an empty description wins
    // even when it comes later. FF FE 0 0 is such an empty description in UTF-16: a mark and a NUL
    // unit. A frame too short for its language still counts as a comment, so it gives "" and not
    // null.
    const Case cases[] = {
        {"only one with a description", frame23("COMM", latin1Comment("iTunNORM", " 0000")),
         " 0000"},
        {"the empty description wins",
         frame23("COMM", latin1Comment("iTunNORM", " 0000")) +
             frame23("COMM", latin1Comment("", "Mine")),
         "Mine"},
        {"UTF-16 with marks",
         frame23("COMM", Bytes{1} + bytesOf("eng") + Bytes{0xFF, 0xFE, 0, 0} +
                             Bytes(units.begin() + 1, units.end())),
         "\xD0\x96"
         "a"},
        {"too short for a language", frame23("COMM", Bytes{0, 'e'}), ""},
        {"no COMM", frame23("TIT3", latin1Text("Subtitle")), "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = tag(3, 0, c.frames);
        CID3v2Tag tag;
        load(tag, bytes, static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(commentOf(tag), c.expected);
    }
}

TEST(ID3v2TagTest, SetCommentReplacesTheOneWithoutDescriptionAndKeepsOthers) {
    // A comment with a description belongs to another program's data and must come through the
    // edits unchanged.
    const Bytes other = frame23("COMM", latin1Comment("iTunNORM", " 0000"));
    const Bytes bytes = tag(3, 0, other + frame23("TIT3", latin1Text("Subtitle")));
    CID3v2Tag tag;
    load(tag, bytes, static_cast<std::int64_t>(bytes.size()));
    tag.setComment("First");
    // The second call has to find the frame that the first one added, although the encoding
    // changes from Latin-1 to UTF-16; otherwise two comments would be stored.
    tag.setComment(L"\x0416");
    EXPECT_EQ(commentOf(tag), "\xD0\x96");
    EXPECT_EQ(textOf(tag, "TIT3"), "Subtitle");
    // The new comment goes behind TIT3 instead of taking the place of the described one. Its text
    // is FF FE, then 16 04 for U+0416 with the low byte first, then a NUL unit.
    EXPECT_EQ(store(tag),
              unsynchronisedTag(
                  3, other + frame23("TIT3", latin1Text("Subtitle")) +
                         frame23("COMM", Bytes{1} + bytesOf("eng") + Bytes{0xFF, 0xFE, 0, 0} +
                                             Bytes{0xFF, 0xFE, 0x16, 0x04, 0, 0})));
}

TEST(ID3v2TagTest, SettingAMissingFrameTwiceLeavesOneFrame) {
    CID3v2Tag tag;
    tag.setText("TYER", "1999");
    tag.setText("TYER", "2001");
    EXPECT_EQ(tag.getFrameCount(), 1);
    EXPECT_EQ(store(tag), ::id3tag::testing::tag(3, 0, frame23("TYER", latin1Text("2001"))));
    tag.setGenreNumber(17);
    // The genre number is kept as text in parentheses, the form the reading test above uses for
    // TCON.
    EXPECT_EQ(textOf(tag, "TCON"), "(17)");
    tag.setGenreNumber(-1);
    // A negative number empties the text but leaves the frame, so the result is "" and not null.
    EXPECT_EQ(textOf(tag, "TCON"), "");
}

TEST(ID3v2TagTest, EditsUseThePaddingAndGrowTheBodyBeyondIt) {
    const Bytes frames =
        frame23("TIT2", latin1Text("Title")) + frame23("TPE1", latin1Text("Artist"));
    const Bytes bytes = tag(3, 0, frames + Bytes(10, 0));
    CID3v2Tag tag;
    load(tag, bytes, static_cast<std::int64_t>(bytes.size()));
    // As long as the padding can take up the difference, edits must leave this length alone, so
    // the tag still fits its old place in the file.
    const std::size_t size = tag.getBodyLength();

    // Shrinking: the frames behind move up, the padding grows and is zeros; the size stays.
    tag.setText("TIT2", "T");
    EXPECT_EQ(tag.getBodyLength(), size);
    // "T" is four characters shorter than "Title", so the padding goes from 10 to 14.
    EXPECT_EQ(tag.getPaddingSize(), 14u);
    EXPECT_EQ(store(tag),
              ::id3tag::testing::tag(3, 0,
                                     frame23("TIT2", latin1Text("T")) +
                                         frame23("TPE1", latin1Text("Artist")) + Bytes(14, 0)));
    // Growing within the padding.
    tag.setText("TIT2", "Title14");
    EXPECT_EQ(tag.getBodyLength(), size);
    // "Title14" needs six characters more than "T": 14 - 6 = 8.
    EXPECT_EQ(tag.getPaddingSize(), 8u);
    // Growing beyond it: no padding is left.
    tag.setText("TIT2", std::string(40, 'x').c_str());
    // 40 characters are 33 more than "Title14". The 8 bytes of padding are used up first and the
    // body grows by the other 25.
    EXPECT_EQ(tag.getPaddingSize(), 0u);
    EXPECT_EQ(textOf(tag, "TPE1"), "Artist");
    CID3v2Tag back;
    reload(tag, back);
    EXPECT_EQ(textOf(back, "TIT2"), std::string(40, 'x'));
    EXPECT_EQ(textOf(back, "TPE1"), "Artist");
    // A frame added to a tag without padding grows the body.
    back.setText("TALB", "Album");
    EXPECT_EQ(back.getFrameCount(), 3);
    EXPECT_EQ(textOf(back, "TALB"), "Album");
}

TEST(ID3v2TagTest, AZeroIdStartsThePaddingAndStrayBytesThereAreZeroed) {
    const Bytes frames = frame23("TIT2", latin1Text("Title"));
    Bytes padding(30, 0);
    // The byte lies behind the first ten zeros, so an empty frame header comes before it. The zero
    // id alone decides that the rest is padding.
    padding[12] = 0x55;  // a stray byte
    const Bytes bytes = tag(3, 0, frames + padding);
    CID3v2Tag tag;
    load(tag, bytes, static_cast<std::int64_t>(bytes.size()));
    // The stray byte is counted as padding too, which is why store may overwrite it.
    EXPECT_EQ(tag.getPaddingSize(), 30u);
    EXPECT_EQ(store(tag), ::id3tag::testing::tag(3, 0, frames + Bytes(30, 0)));
}

TEST(ID3v2TagTest, BadFramesCutTheTagThere) {
    const Bytes good = frame23("TIT2", latin1Text("Title"));
    const Bytes behind = frame23("TPE1", latin1Text("Artist"));
    struct Case {
        const char* name;
        Bytes bad;
    };
    // The huge size tests the bounds check: added to an offset in 32 bits it would wrap round to a
    // small number and seem to fit. In the last case TAL joins the following T to the valid id
    // TALT, and the size is then read from "PE1" and a zero, 0x50453100, far beyond the body.
    const Case cases[] = {
        {"lower-case id", frame23("Tpe2", latin1Text("x"))},
        {"size beyond the body", bytesOf("TALB") + bigEndian(1000, 4) + Bytes{0, 0}},
        {"huge size", bytesOf("TALB") + bigEndian(0xFFFFFFF0u, 4) + Bytes{0, 0}},
        {"encrypted and short", frame23("TALB", Bytes{1, 2}, 0x40)},
        {"a partial header", bytesOf("TAL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = tag(3, 0, good + c.bad + behind);
        CID3v2Tag tag;
        load(tag, bytes, static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(tag.getFrameCount(), 1);
        EXPECT_EQ(textOf(tag, "TPE1"), "<null>");
        // The frames behind the cut are gone at the next write.
        EXPECT_EQ(store(tag), ::id3tag::testing::tag(3, 0, good));
    }
}

TEST(ID3v2TagTest, CompressedAndEncryptedFrames) {
    const Bytes title = latin1Text("Compressed title");
    // Starts with the four bytes of the inflated size, followed by the zlib data; the cases below
    // replace those four bytes to make the size lie.
    const Bytes packed = compressed(title);
    // Declares one byte more than the limit although the data inflates to a short title, so the
    // refusal rests on the declared size and not on what comes out.
    Bytes tooLarge = bigEndian(CID3v2Tag::MaxInflatedSize + 1, 4) + compressed(title);
    tooLarge.erase(tooLarge.begin() + 4, tooLarge.begin() + 8);  // the second size
    struct Case {
        const char* name;
        Bytes frame;
        const char* expected;
    };
    // A frame that cannot be unpacked gives null, not part of its text: with 4 declared for the
    // longer title, the first four bytes are not handed out. Compressed data too short for its
    // size field is passed over as well, whereas the encrypted frame of two bytes in the test
    // before ends the walk.
    const Case cases[] = {
        {"compressed", frame23("TIT2", compressed(title), 0x80), "Compressed title"},
        {"compressed, shorter than its size", frame23("TIT2", Bytes{0, 0, 1}, 0x80), "<null>"},
        {"compressed, declaring too much", frame23("TIT2", tooLarge, 0x80), "<null>"},
        {"compressed, declaring too little",
         frame23("TIT2", bigEndian(4, 4) + Bytes(packed.begin() + 4, packed.end()), 0x80),
         "<null>"},
        {"compressed, not zlib", frame23("TIT2", bigEndian(20, 4) + bytesOf("not zlib data"), 0x80),
         "<null>"},
        {"encrypted", frame23("TIT2", Bytes{0x80, 1, 2, 3, 4}, 0x40), "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = tag(3, 0, c.frame + frame23("TPE1", latin1Text("Artist")));
        CID3v2Tag tag;
        load(tag, bytes, static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(textOf(tag, "TIT2"), c.expected);
        // The frame behind is still found.
        EXPECT_EQ(textOf(tag, "TPE1"), "Artist");
    }
}

TEST(ID3v2TagTest, UnsynchronisationIsUndoneOnReadingAndAppliedOnWriting) {
    // Read: every FF 00 loses its 00.
    const Bytes plain = frame23("TIT2", Bytes{0, 'A', 0xFF, 0xE0, 'B', 0});
    // The content is 7 bytes here, with a 00 put between FF and E0.
    Bytes escaped = frame23("TIT2", Bytes{0, 'A', 0xFF, 0x00, 0xE0, 'B', 0});
    // Byte 7 is the lowest byte of the big-endian size behind the four-letter id; it goes from 7
    // to 6.
    escaped[7] = 6;  // the frame's size is that of the text before escaping
    const Bytes file = tag(3, 0x80, escaped);
    CID3v2Tag tag;
    load(tag, file, static_cast<std::int64_t>(file.size()));
    // FF and E0 become the two-byte forms C3 BF and C3 A0. The literal is split because a B
    // directly behind \xA0 would be read as another hex digit.
    EXPECT_EQ(textOf(tag, "TIT2"),
              "A\xC3\xBF\xC3\xA0"
              "B");
    // The body is held without the extra zeros, so the flag has to go as well; otherwise a later
    // step would take it for escaped.
    EXPECT_EQ(tag.getFlags() & 0x80, 0);
    // Written again with the flag, and read back the same.
    EXPECT_EQ(store(tag), file);

    // A body that ends with FF gets a zero byte behind it.
    CID3v2Tag last;
    // No NUL at the end, so FF is the last byte of the whole body.
    const Bytes endsWithFF = frame23("TIT2", Bytes{0, 'x', 0xFF});
    const Bytes withFF = ::id3tag::testing::tag(3, 0, endsWithFF);
    load(last, withFF, static_cast<std::int64_t>(withFF.size()));
    // The FF could form a synchronisation with whatever follows the tag, for instance the FF that
    // starts the audio. The added zero keeps them apart.
    EXPECT_EQ(store(last), ::id3tag::testing::tag(3, 0x80, endsWithFF + Bytes{0}));
    // No false synchronisation: written as it is, without the flag.
    const Bytes clean = ::id3tag::testing::tag(3, 0, frame23("TIT2", Bytes{0, 0xFF, 0x00, 'x', 0}));
    CID3v2Tag tagClean;
    load(tagClean, clean, static_cast<std::int64_t>(clean.size()));
    EXPECT_EQ(store(tagClean), clean);
}

TEST(ID3v2TagTest, TheCRCIsRemovedOnceAndTheSecondStoreIsTheSame) {
    // The extended header's size does not count its own four bytes: 10 stands for two flag bytes,
    // four of padding size and four of CRC. The flag 0x80 announces the CRC.
    const Bytes extended =
        bigEndian(10, 4) + Bytes{0x80, 0} + bigEndian(8, 4) + bigEndian(0xDEADBEEF, 4);
    const Bytes frames =
        frame23("TIT2", latin1Text("Title")) + frame23("TPE1", latin1Text("Artist"));
    const Bytes bytes = tag(3, 0x40, extended + frames + Bytes(8, 0));
    CID3v2Tag tag;
    load(tag, bytes, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(textOf(tag, "TPE1"), "Artist");
    // Unchanged, the tag keeps its CRC.
    EXPECT_EQ(store(tag), bytes);

    // The text is the same as before, yet setting it counts as an edit, and the CRC can no longer
    // be kept.
    tag.setText("TIT2", "Title");
    // Without the CRC the size drops from 10 to 6, and the four bytes freed go to the padding, 8 +
    // 4 = 12. The body keeps its length.
    const Bytes expected = ::id3tag::testing::tag(
        3, 0x40, bigEndian(6, 4) + Bytes{0, 0} + bigEndian(12, 4) + frames + Bytes(12, 0));
    EXPECT_EQ(store(tag), expected);
    // A second removal would cut four bytes out of the first frame; the equal result shows that it
    // happens once.
    EXPECT_EQ(store(tag), expected);
    // The new frame takes 14 bytes, ten of header and four for the encoding, "Al" and a NUL. That
    // is two more than the padding of 12, so the body grows and no padding is left, as checked at
    // the end.
    tag.setText("TALB", "Al");
    // Removing the CRC moved the frames four bytes forward; the title is found only if their
    // recorded places moved along.
    EXPECT_EQ(textOf(tag, "TIT2"), "Title");
    CID3v2Tag back;
    reload(tag, back);
    EXPECT_EQ(textOf(back, "TIT2"), "Title");
    EXPECT_EQ(textOf(back, "TPE1"), "Artist");
    EXPECT_EQ(textOf(back, "TALB"), "Al");
    EXPECT_EQ(back.getPaddingSize(), 0u);
}

TEST(ID3v2TagTest, UnsoundExtendedHeadersLeaveTheTagEmpty) {
    const Bytes frames = frame23("TIT2", latin1Text("Title"));
    struct Case {
        const char* name;
        Bytes body;
        bool valid;
        std::size_t padding;
    };
    // valid separates two kinds of damage. When the header's size is below 6 or does not fit the
    // body, the start of the frames is unknown and nothing is read. A wrong padding size or a CRC
    // flag with only two bytes behind it leaves that start known, so the title is still read.
    const Case cases[] = {
        {"size below 6", bigEndian(4, 4) + Bytes{0, 0} + bigEndian(0, 4) + frames, false, 0},
        {"size beyond the body", bigEndian(500, 4) + Bytes{0, 0} + bigEndian(0, 4) + frames, false,
         0},
        {"shorter than 10 bytes", bigEndian(6, 4) + Bytes{0, 0}, false, 0},
        {"padding beyond the body", bigEndian(6, 4) + Bytes{0, 0} + bigEndian(9999, 4) + frames,
         true, 0},
        {"CRC flag without room",
         bigEndian(8, 4) + Bytes{0x80, 0} + bigEndian(0, 4) + Bytes{7, 7} + frames, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = tag(3, 0x40, c.body);
        CID3v2Tag tag;
        EXPECT_TRUE(
            load(tag, bytes + audio, c.valid ? static_cast<std::int64_t>(bytes.size()) : 0));
        EXPECT_EQ(textOf(tag, "TIT2"), c.valid ? "Title" : "<null>");
        if (!c.valid) continue;
        EXPECT_EQ(tag.getPaddingSize(), c.padding);
        // Repaired on writing: a 6-byte header without the flag, the padding field true.
        EXPECT_EQ(store(tag),
                  ::id3tag::testing::tag(3, 0x40,
                                         bigEndian(6, 4) + Bytes{0, 0} + bigEndian(0, 4) + frames));
    }
}

TEST(ID3v2TagTest, ALaterVersionIsHeldAsReadAndNotInterpreted) {
    // Encoding 3 is UTF-8, which version 2.4 brought in. The five zeros check that padding is kept
    // too.
    const Bytes bytes =
        tag(4, 0x00, frame23("TIT2", Bytes{3, 'U', 'T', 'F', '8', 0}) + Bytes(5, 0));
    CID3v2Tag tag;
    // Not interpreting the body does not hinder skipping it: the stream still stands behind the
    // tag.
    EXPECT_TRUE(load(tag, bytes + audio, static_cast<std::int64_t>(bytes.size())));
    EXPECT_FALSE(tag.isEditable());
    EXPECT_EQ(textOf(tag, "TIT2"), "<null>");
    // On a tag that is not editable the setters do nothing and report nothing, so a caller who
    // needs to know has to ask isEditable first.
    tag.setText("TIT2", "Changed");
    tag.setComment("Changed");
    EXPECT_EQ(textOf(tag, "TIT2"), "<null>");
    // The version 4 header, the frame and the padding come out byte for byte, so saving a file
    // does not damage a tag this class cannot read.
    EXPECT_EQ(store(tag), bytes);
}

}  // namespace
}  // namespace id3tag
