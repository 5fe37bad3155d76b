// The MP3 file tag on files that lame, TagLib and the byte builder make: its answers beside
// TagLib's, and saving read back by TagLib.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2header.h>
#include <taglib/textidentificationframe.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>

#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/URIError.h"
#include "media/id3tag/MP3FileTag.h"
#include "tests/media/id3tag/TagTestSupport.h"

namespace id3tag {
namespace {

using namespace testing;
using tolv::P;
using tolv::String;

struct Fields {
    std::string title, artist, album, track, year, genre, comment;
    friend bool operator==(const Fields&, const Fields&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Fields& f) {
        return out << "{" << f.title << "|" << f.artist << "|" << f.album << "|" << f.track << "|"
                   << f.year << "|" << f.genre << "|" << f.comment << "}";
    }
};

// Every getter; each must answer a string, never the null string.
Fields fieldsOf(IMediaFileTag& tag) {
    const auto get = [](const String& value) {
        EXPECT_FALSE(value->isNull());
        return tolv::toStdString(value);
    };
    return {get(tag.getTitle()), get(tag.getArtist()), get(tag.getAlbum()),  get(tag.getTrack()),
            get(tag.getYear()),  get(tag.getGenre()),  get(tag.getComment())};
}

// TagLib's reading of the same fields (ID3v2 first, then the trailer).
Fields taglibFieldsOf(const std::string& path) {
    TagLib::MPEG::File file(path.c_str(), false);
    const TagLib::Tag* tag = file.tag();
    const auto number = [](unsigned value) {
        return value ? std::to_string(value) : std::string();
    };
    return {utf8(tag->title()),  utf8(tag->artist()), utf8(tag->album()),  number(tag->track()),
            number(tag->year()), utf8(tag->genre()),  utf8(tag->comment())};
}

std::vector<std::string> taglibFrameIds(const std::string& path) {
    TagLib::MPEG::File file(path.c_str(), false);
    std::vector<std::string> ids;
    if (!file.hasID3v2Tag()) return ids;
    for (const TagLib::ID3v2::Frame* frame : file.ID3v2Tag()->frameList()) {
        ids.push_back(std::string(frame->frameID().data(), frame->frameID().size()));
    }
    return ids;
}

P<CMP3FileTag> open(const std::string& path) {
    return tolv::newObject<CMP3FileTag>(*uriOf(path));
}

const std::string lameTags =
    "--tt 'A title' --ta 'An artist' --tl 'An album' --ty 1999 --tc 'A comment' --tn 7 --tg Rock";

class MP3FileTagTest : public TagFolderTest {
protected:
    // A tone with ID3v2 bytes made here in front (none for an empty tag) and a trailer behind.
    std::string built(const std::string& name, const Bytes& tagBytes, const Bytes& trailer = {}) {
        encodeWithLame(at("plain.mp3"), "");
        writeBytes(at(name), tagBytes + readBytes(at("plain.mp3")) + trailer);
        return at(name);
    }
};

Bytes trailerOf(const std::string& title, std::uint8_t track, std::uint8_t genre) {
    Bytes bytes(128, 0);
    std::copy_n("TAG", 3, bytes.begin());
    std::copy(title.begin(), title.end(), bytes.begin() + 3);
    std::copy_n("1987", 4, bytes.begin() + 93);
    std::copy_n("Trailer comment", 15, bytes.begin() + 97);
    bytes[126] = track;
    bytes[127] = genre;
    return bytes;
}

// The smallest PNG picture, for lame's picture frame.
std::string writePicture(const std::string& path) {
    writeBytes(path, Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,    0, 0, 0x0D,
                           'I',  'H', 'D', 'R', 0,    0,    0,    1,    0,    0, 0, 1,
                           8,    6,   0,   0,   0,    0x1F, 0x15, 0xC4, 0x89, 0, 0, 0,
                           0,    'I', 'E', 'N', 'D',  0xAE, 0x42, 0x60, 0x82});
    return path;
}

TEST_F(MP3FileTagTest, GettersAgreeWithTagLibOnEncodedFiles) {
    const std::string picture = writePicture(at("picture.png"));
    struct Case {
        const char* name;
        std::string options;
        Fields expected;
        // Where TagLib answers otherwise by design: a plain genre name is not interpreted.
        const char* taglibGenre;
    };
    const Fields full{"A title", "An artist", "An album", "7", "1999", "Rock", "A comment"};
    Fields plainGenre = full;
    plainGenre.genre = "";
    const Case cases[] = {
        {"none.mp3", "", {}, ""},
        {"v1.mp3", "--id3v1-only " + lameTags, full, "Rock"},
        {"v2.mp3", "--id3v2-only --pad-id3v2-size 300 " + lameTags, plainGenre, "Rock"},
        {"v2-utf16.mp3", "--id3v2-only --id3v2-utf16 " + lameTags, plainGenre, "Rock"},
        {"v2-picture.mp3", "--id3v2-only --ti '" + picture + "' " + lameTags, plainGenre, "Rock"},
        // Both tags: the frames answer, the trailer gives the genre that the frames name in words.
        {"both.mp3", "--add-id3v2 " + lameTags, full, "Rock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        encodeWithLame(at(c.name), c.options);
        P<CMP3FileTag> tag = open(at(c.name));
        EXPECT_FALSE(tag->isModified());
        EXPECT_EQ(fieldsOf(*tag), c.expected);
        Fields taglib = taglibFieldsOf(at(c.name));
        EXPECT_EQ(taglib.genre, c.taglibGenre);
        taglib.genre = c.expected.genre;
        EXPECT_EQ(taglib, c.expected);
    }
}

TEST_F(MP3FileTagTest, GettersAgreeWithTagLibOnFilesItWrote) {
    encodeWithLame(at("taglib.mp3"), "");
    {
        TagLib::MPEG::File file(at("taglib.mp3").c_str(), false);
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
        tag->setTitle(TagLib::String("Жук и 漢字", TagLib::String::UTF8));
        tag->setArtist(TagLib::String("Ärtist", TagLib::String::UTF8));
        tag->setAlbum("Album");
        tag->setYear(2004);
        tag->setTrack(12);
        tag->setComment(TagLib::String("Коммент", TagLib::String::UTF8));
        auto* genre = new TagLib::ID3v2::TextIdentificationFrame("TCON", TagLib::String::Latin1);
        genre->setText("(62)");
        tag->removeFrames("TCON");
        tag->addFrame(genre);
        // A second comment with a description comes first; the plain one still answers.
        auto* norm = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF16);
        norm->setDescription("iTunNORM");
        norm->setText("0000");
        tag->frameList();
        tag->addFrame(norm);
        ASSERT_TRUE(
            file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3));
    }
    P<CMP3FileTag> tag = open(at("taglib.mp3"));
    const Fields expected{"Жук и 漢字", "Ärtist", "Album", "12", "2004", "Pop/Funk", "Коммент"};
    EXPECT_EQ(fieldsOf(*tag), expected);
    EXPECT_EQ(taglibFieldsOf(at("taglib.mp3")), expected);
}

TEST_F(MP3FileTagTest, GettersOnBuiltTags) {
    const Bytes v22 =
        tag(2, 0,
            frame22("TT2", latin1Text("Old title")) + frame22("TP1", utf16Text(u"\u0416", "FFFE")) +
                frame22("TRK", latin1Text("3/12")) + frame22("TCO", latin1Text("(17)Rock")) +
                frame22("COM", latin1Comment("", "Old comment")) + Bytes(16, 0));
    const Bytes unsync = unsynchronisedTag(3, frame23("TIT2", utf16Text(u"\u00ff\u00e0", "FFFE")) +
                                                  frame23("TCON", latin1Text("(255)")));
    const Bytes v24 = tag(4, 0, frame23("TIT2", latin1Text("Version 4")));
    struct Case {
        const char* name;
        Bytes tagBytes;
        Bytes trailer;
        Fields expected;
    };
    const Case cases[] = {
        {"v22.mp3", v22, {}, {"Old title", "\xD0\x96", "", "3/12", "", "Rock", "Old comment"}},
        {"unsync.mp3", unsync, {}, {"\xC3\xBF\xC3\xA0", "", "", "", "", "", ""}},
        // A later version is not read: the trailer answers.
        {"v24.mp3",
         v24,
         trailerOf("Trailer title", 5, 0),
         {"Trailer title", "", "", "5", "1987", "Blues", "Trailer comment"}},
        {"v24-alone.mp3", v24, {}, {}},
        // A plain genre name falls back to the trailer's number, or to nothing.
        {"plain-genre.mp3",
         tag(3, 0, frame23("TCON", latin1Text("Rock"))),
         trailerOf("T", 0, 80),
         {"T", "", "", "0", "1987", "Folk", "Trailer comment"}},
        {"plain-genre-alone.mp3", tag(3, 0, frame23("TCON", latin1Text("Rock"))), {}, {}},
        {"no-digit.mp3", tag(3, 0, frame23("TCON", latin1Text("(x)"))), {}, {}},
        // A frame with an empty text wins over the trailer.
        {"empty-title.mp3",
         tag(3, 0, frame23("TIT2", latin1Text(""))),
         trailerOf("T", 0, 255),
         {"", "", "", "0", "1987", "", "Trailer comment"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CMP3FileTag> tag = open(built(c.name, c.tagBytes, c.trailer));
        EXPECT_EQ(fieldsOf(*tag), c.expected);
        EXPECT_FALSE(tag->isModified());
    }
}

TEST_F(MP3FileTagTest, ATrailerAloneIsCopiedIntoFramesWithoutAChange) {
    encodeWithLame(at("v1.mp3"), "--id3v1-only " + lameTags);
    const Bytes before = readBytes(at("v1.mp3"));
    struct stat statusBefore {};
    ASSERT_EQ(stat(at("v1.mp3").c_str(), &statusBefore), 0);
    P<CMP3FileTag> tag = open(at("v1.mp3"));
    EXPECT_FALSE(tag->isModified());
    tag->saveChanges();
    EXPECT_EQ(readBytes(at("v1.mp3")), before);
    struct stat statusAfter {};
    ASSERT_EQ(stat(at("v1.mp3").c_str(), &statusAfter), 0);
    EXPECT_EQ(statusAfter.st_ino, statusBefore.st_ino);

    // The first change writes the copied frames; the comment lives in COMM. (TagLib names the
    // year frame by its later id.)
    tag->setAlbum("New album");
    tag->saveChanges();
    EXPECT_FALSE(tag->isModified());
    EXPECT_EQ(taglibFrameIds(at("v1.mp3")),
              (std::vector<std::string>{"TIT2", "TPE1", "TALB", "TDRC", "TCON", "TRCK", "COMM"}));
    const Fields expected{"A title", "An artist", "New album", "7", "1999", "Rock", "A comment"};
    EXPECT_EQ(taglibFieldsOf(at("v1.mp3")), expected);
    EXPECT_EQ(fieldsOf(*open(at("v1.mp3"))), expected);
    TagLib::MPEG::File file(at("v1.mp3").c_str(), false);
    EXPECT_EQ(utf8(file.ID3v1Tag()->album()), "New album");
    EXPECT_EQ(audioOf(readBytes(at("v1.mp3"))), audioOf(before));
}

TEST_F(MP3FileTagTest, EachFieldIsSavedAndReadBackByTagLib) {
    const char* texts[] = {"Latin-1 \xC3\xA9t\xC3\xA9", "Кириллица", "漢字かな"};
    const std::string picture = writePicture(at("picture.png"));
    const char* files[] = {"none.mp3", "v1.mp3", "v2.mp3", "both.mp3"};
    const std::string options[] = {
        "", "--id3v1-only " + lameTags,
        "--id3v2-only --pad-id3v2-size 64 --ti '" + picture + "' " + lameTags,
        "--add-id3v2 " + lameTags};
    for (int f = 0; f < 4; ++f) {
        encodeWithLame(at(files[f]), options[f]);
        const Bytes original = readBytes(at(files[f]));
        const bool hadTrailer = TagLib::MPEG::File(at(files[f]).c_str(), false).hasID3v1Tag();
        const std::vector<std::string> oldIds = taglibFrameIds(at(files[f]));
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(files[f]) + " " + text);
            const String value = tolv::makeUTF8String(text, -1);
            P<CMP3FileTag> tag = open(at(files[f]));
            tag->setTitle(value);
            tag->setArtist(value + " A");
            tag->setAlbum(value + " B");
            tag->setComment(value + " C");
            tag->setYear("2024");
            tag->setTrack("9/12");
            tag->setGenre("hard rock");
            EXPECT_TRUE(tag->isModified());
            tag->saveChanges();
            EXPECT_FALSE(tag->isModified());

            const std::string t(text);
            EXPECT_EQ(taglibFieldsOf(at(files[f])),
                      (Fields{t, t + " A", t + " B", "9", "2024", "Hard Rock", t + " C"}));
            EXPECT_EQ(fieldsOf(*open(at(files[f]))),
                      (Fields{t, t + " A", t + " B", "9/12", "2024", "Hard Rock", t + " C"}));
            const Bytes now = readBytes(at(files[f]));
            EXPECT_EQ(audioOf(now), audioOf(original));
            TagLib::MPEG::File file(at(files[f]).c_str(), false);
            EXPECT_EQ(file.hasID3v1Tag(), hadTrailer);
            if (hadTrailer) {
                EXPECT_EQ(file.ID3v1Tag()->track(), 9u);
                EXPECT_EQ(file.ID3v1Tag()->genre(), "Hard Rock");
            }
            // The frames that were there keep their order; new ones follow them.
            const std::vector<std::string> ids = taglibFrameIds(at(files[f]));
            ASSERT_GE(ids.size(), oldIds.size());
            EXPECT_TRUE(std::equal(oldIds.begin(), oldIds.end(), ids.begin()));
            EXPECT_TRUE(othersThan({files[f], "picture.png"}).size() ==
                        static_cast<std::size_t>(f));
        }
    }
}

TEST_F(MP3FileTagTest, SettersFillBothTags) {
    encodeWithLame(at("both.mp3"), "--add-id3v2 " + lameTags);
    struct Case {
        const char* track;
        std::uint8_t trailerTrack;
        const char* genre;
        const char* tcon;  // as TagLib reads "(n)": the number alone
        std::uint8_t trailerGenre;
    };
    const Case cases[] = {
        {"", 0, "hIP hOP", "7", 7},           {"3/12", 3, "No such genre", "", 12},
        {"x3", 0, "Rock", "17", 17},          {"300", 0, "Drum 'n' Bass", "127", 127},
        {"99999999999", 0, "Rock", "17", 17}, {"+5", 5, "", "", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        P<CMP3FileTag> tag = open(at("both.mp3"));
        tag->setTrack(c.track);
        tag->setGenre(c.genre);
        tag->saveChanges();
        TagLib::MPEG::File file(at("both.mp3").c_str(), false);
        const TagLib::ID3v2::FrameList tcon = file.ID3v2Tag()->frameListMap()["TCON"];
        ASSERT_EQ(tcon.size(), 1u);
        EXPECT_EQ(utf8(tcon.front()->toString()), c.tcon);
        const TagLib::ID3v2::FrameList trck = file.ID3v2Tag()->frameListMap()["TRCK"];
        ASSERT_EQ(trck.size(), 1u);
        EXPECT_EQ(utf8(trck.front()->toString()), c.track);
        const Bytes bytes = readBytes(at("both.mp3"));
        EXPECT_EQ(bytes[bytes.size() - 2], c.trailerTrack);
        EXPECT_EQ(bytes[bytes.size() - 1], c.trailerGenre);
    }
}

TEST_F(MP3FileTagTest, SavingKeepsVersion22AndTheTrailerOnlyWhereThereWasOne) {
    const Bytes v22 =
        tag(2, 0, frame22("TT2", latin1Text("Old")) + frame22("TAL", latin1Text("Al")));
    const std::string path = built("v22.mp3", v22);
    P<CMP3FileTag> tag = open(path);
    tag->setTitle(tolv::makeUTF8String("Новый", -1));
    tag->saveChanges();
    TagLib::MPEG::File file(path.c_str(), false);
    EXPECT_EQ(file.ID3v2Tag()->header()->majorVersion(), 2u);
    EXPECT_EQ(utf8(file.tag()->title()), "Новый");
    EXPECT_EQ(utf8(file.tag()->album()), "Al");
    EXPECT_FALSE(file.hasID3v1Tag());
    EXPECT_EQ(audioOf(readBytes(path)), audioOf(readBytes(at("plain.mp3"))));
}

// The trailer is looked for again when saving: bytes that stopped being a trailer are audio.
TEST_F(MP3FileTagTest, TheTrailerIsLookedForAgainAtSave) {
    const std::string path = built("t.mp3", {}, trailerOf("Title", 1, 2));
    P<CMP3FileTag> tag = open(path);
    Bytes bytes = readBytes(path);
    bytes.resize(bytes.size() - 128);
    writeBytes(path, bytes);
    tag->setTitle("Changed");
    tag->saveChanges();
    const Bytes saved = readBytes(path);
    EXPECT_EQ(audioOf(saved), readBytes(at("plain.mp3")));
    EXPECT_EQ(std::string(saved.end() - 128, saved.end() - 121), "TAGChan");
}

// A name that is no UTF-8 text, as files copied from old discs have, has no URI: the tag is read
// and written through the path's bytes, and the file keeps its name.
TEST_F(MP3FileTagTest, ANameThatIsNoUtf8IsReadAndWrittenThroughItsBytes) {
    const std::string path = built("gar\xE7on.mp3", {}, trailerOf("Title", 1, 2));
    P<CMP3FileTag> tag = tolv::newObject<CMP3FileTag>(path);
    EXPECT_EQ(tolv::toStdString(tag->getTitle()), "Title");
    tag->setTitle("Changed");
    tag->saveChanges();
    const Bytes saved = readBytes(path);
    EXPECT_EQ(std::string(saved.end() - 128, saved.end() - 121), "TAGChan");
    EXPECT_EQ(tolv::toStdString(tolv::newObject<CMP3FileTag>(path)->getTitle()), "Changed");
}

// A failed save leaves the file as it was and no temporary file, keeps the tag modified, and
// throws one error that names the file and the system's reason.
TEST_F(MP3FileTagTest, AFailedSaveLeavesTheFileAndNoTemporaryFileAndNamesFileAndReason) {
    encodeWithLame(at("song.mp3"), "--add-id3v2 " + lameTags);
    const Bytes original = readBytes(at("song.mp3"));
    struct Step {
        const char* name;
        // Sets the failure up and answers what undoes it.
        std::function<std::function<void()>()> fail;
        int reason;
    };
    const std::string song = at("song.mp3");
    const Step steps[] = {
        // Refused by its mode, also where permissions do not stop the writer (root).
        {"the file is read-only",
         [&] {
             EXPECT_EQ(chmod(song.c_str(), 0444), 0);
             return std::function<void()>([&] { EXPECT_EQ(chmod(song.c_str(), 0644), 0); });
         },
         EACCES},
        // The file-size limit lets only part of the new file out.
        {"a write fails half way",
         [] {
             static rlimit saved{};
             EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
             signal(SIGXFSZ, SIG_IGN);
             rlimit limited = saved;
             limited.rlim_cur = 256;
             EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
             return std::function<void()>([] {
                 EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
                 signal(SIGXFSZ, SIG_DFL);
             });
         },
         EFBIG},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        P<CMP3FileTag> tag = open(song);
        tag->setTitle("Never written");
        std::string message;
        const std::function<void()> undo = step.fail();
        try {
            tag->saveChanges();
        } catch (const tolv::CFileError& error) {
            message = text(error.getMessage());
        }
        undo();
        EXPECT_NE(message.find("\"" + song + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(std::strerror(step.reason)), std::string::npos) << message;
        EXPECT_TRUE(tag->isModified());
        EXPECT_EQ(readBytes(song), original);
        EXPECT_EQ(othersThan({"song.mp3", "plain.mp3"}), std::vector<std::string>{});
        // The next attempt succeeds.
        tag->saveChanges();
        EXPECT_EQ(taglibFieldsOf(song).title, "Never written");
        writeBytes(song, original);
    }
}

// Saves killed at any moment leave the old file or the new one, never a mixture; what the
// killed writers left beside the file goes at a later save once it is old enough to be no
// writer's.
TEST_F(MP3FileTagTest, ASaveKilledAtRandomPointsLeavesTheOldOrTheNewFile) {
    const std::string song = at("song.mp3");
    // Audio the reader does not look into, large enough that a save takes several writes.
    Bytes audio(256 << 10);
    for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = std::uint8_t(i * 7 + i / 4096);
    writeBytes(song, tag(3, 0, frame23("TIT2", latin1Text("generation 0"))) + audio);

    std::mt19937 random(20261214);
    int generation = 0;
    int killed = 0;
    for (int run = 0; killed < 100 && run < 400; ++run) {
        const std::string title = "generation " + std::to_string(generation + 1);
        P<CMP3FileTag> edited = open(song);
        edited->setTitle(title.c_str());
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The writer says go and saves; it never returns into the test.
            const char go = 'g';
            if (write(ready[1], &go, 1) != 1) _exit(3);
            try {
                edited->saveChanges();
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        // Somewhere from before the save starts to after it ends; every eleventh writer is left
        // to finish, so that the generations move on.
        if (run % 11 != 10) {
            usleep(static_cast<useconds_t>(random() % 3000));
            kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            ++killed;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run;
        }
        const Bytes found = readBytes(song);
        ASSERT_EQ(audioOf(found), audio) << "run " << run << ": a torn file";
        const std::string foundTitle = taglibFieldsOf(song).title;
        if (foundTitle == title) {
            ++generation;
        } else {
            ASSERT_EQ(foundTitle, "generation " + std::to_string(generation)) << "run " << run;
        }
    }
    // Both ends were covered: some writers finished, a hundred were killed.
    ASSERT_EQ(killed, 100);
    EXPECT_GT(generation, 0);

    // Leftovers lie beside the file; once a minute old, the next save removes them all.
    const std::time_t longAgo = std::time(nullptr) - 120;
    const timespec old[2] = {{longAgo, 0}, {longAgo, 0}};
    for (const std::string& leftover : othersThan({"song.mp3"})) {
        ASSERT_EQ(utimensat(AT_FDCWD, at(leftover).c_str(), old, 0), 0);
    }
    P<CMP3FileTag> tag = open(song);
    tag->setTitle("last");
    tag->saveChanges();
    EXPECT_EQ(othersThan({"song.mp3"}), std::vector<std::string>{});
    EXPECT_EQ(taglibFieldsOf(song).title, "last");
    EXPECT_EQ(audioOf(readBytes(song)), audio);
}

TEST_F(MP3FileTagTest, ATagOfALaterVersionIsNotChanged) {
    const std::string path =
        built("v24.mp3", tag(4, 0, frame23("TIT2", latin1Text("Four"))), trailerOf("T", 1, 2));
    const Bytes original = readBytes(path);
    P<CMP3FileTag> tag = open(path);
    tag->setTitle("Changed");
    EXPECT_EQ(tolv::toStdString(tag->getTitle()), "Changed");
    try {
        tag->saveChanges();
        ADD_FAILURE() << "saved";
    } catch (const tolv::CError& error) {
        EXPECT_EQ(tolv::toStdString(error.getMessage()),
                  "The ID3 tag of this file has a version that cannot be changed.");
    }
    EXPECT_TRUE(tag->isModified());
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(othersThan({"v24.mp3", "plain.mp3"}), std::vector<std::string>{});
}

TEST_F(MP3FileTagTest, ALinkStaysALinkAndTheModeIsKept) {
    fs::create_directory(at("real"));
    encodeWithLame(at("real/song.mp3"), "--id3v2-only " + lameTags);
    ASSERT_EQ(chmod(at("real/song.mp3").c_str(), 0640), 0);
    fs::create_symlink(at("real/song.mp3"), at("link.mp3"));
    P<CMP3FileTag> tag = open(at("link.mp3"));
    tag->setTitle("Through the link");
    tag->saveChanges();
    EXPECT_TRUE(fs::is_symlink(at("link.mp3")));
    EXPECT_EQ(taglibFieldsOf(at("real/song.mp3")).title, "Through the link");
    struct stat status {};
    ASSERT_EQ(stat(at("real/song.mp3").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(othersThan({"real", "link.mp3", "plain.mp3"}), std::vector<std::string>{});
    EXPECT_EQ(fs::directory_iterator(at("real"))->path().filename(), "song.mp3");
}

TEST_F(MP3FileTagTest, TheInterfaceAnswers) {
    encodeWithLame(at("song.mp3"), "");
    P<CMP3FileTag> object = open(at("song.mp3"));
    IMediaFileTag& tag = *object;
    EXPECT_EQ(tolv::toStdString(tag.getFile()->toString()),
              tolv::toStdString(uriOf(at("song.mp3"))->toString()));
    EXPECT_TRUE(tag.isTitleSupported() && tag.isArtistSupported() && tag.isAlbumSupported() &&
                tag.isTrackSupported() && tag.isYearSupported() && tag.isGenreSupported() &&
                tag.isCommentSupported());
    EXPECT_FALSE(tag.isModified());
    EXPECT_THROW(open(at("missing.mp3")), tolv::CFileNotFoundError);
    // A tag that claims more than a short file holds, read through a file cut inside it.
    writeBytes(at("short.mp3"), Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 5, 1, 2});
    EXPECT_EQ(fieldsOf(*open(at("short.mp3"))), Fields{});
}

}  // namespace
}  // namespace id3tag
