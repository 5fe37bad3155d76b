// The disc wrappers over the real disc layer, reading disc images and folders that the tests
// write: components, titles, lengths, sizes, data roots and the disc id of the track table.
#include <cddb/cddb.h>
#include <cdio/cdio.h>
#include <discid/discid.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "media/disc/Ferrok.h"
#include "tests/TemporaryFolder.h"
#include "tests/media/disc/DiscFixtures.h"

namespace jek {
namespace {

using discfixtures::AudioTrack;

// Builds a set of disc images and folders once for the suite and reads them back through the drive
// and disc wrappers. The paths are joined into an environment variable, which has to be set before
// a test's SetUp enumerates the drives. A test then finds its drive by path, opens the disc and
// compares titles, lengths, sizes and track tables with the values used when the image was
// written. Changing a fixture's sectors, texts or file sizes therefore means changing the expected
// tables too.
struct Fixtures {
    testsupport::TemporaryFolder folder{"vellumor-disc"};
    std::string audioCue, plainCue, toc, jolietIso, plainIso, rockRidgeIso, videoIso, mixedCue,
        mp3Folder, mixedFolder, junk, missing, unicodeIso;
};

// Shared by the tests of the suite and set only between SetUpTestSuite and TearDownTestSuite. The
// case tables hold member pointers into it, so a path is looked up when the case runs.
Fixtures* fixtures = nullptr;

// Returns void because the ASSERT macros need it. A failed one leaves only this function: the
// paths assigned after it stay empty, and SetUpTestSuite carries on with them. The order matters
// in one place, as the mixed disc is built from the finished Joliet image.
void WriteFixtures(Fixtures& f) {
    const std::string& root = f.folder.path();
    // At 75 sectors a second these tracks last 2, 4, 1 and 1/75 seconds. The second title is only
    // blanks, which must count as no title, while its performer must survive. The last two tracks
    // have no performer, so the sheet carries no such line for them.
    f.audioCue = discfixtures::WriteAudioCue(
        root, "audio",
        {{150, "Opening", "Ana"}, {300, "   ", "Ben"}, {75, "Finale", ""}, {1, "Tail", ""}},
        "Fixture Disc", "The Band");
    f.plainCue = discfixtures::WriteAudioCue(root, "plain", {{150, "", ""}, {225, "", ""}});
    f.toc =
        discfixtures::WriteAudioToc(root, "table", {{75, "", ""}, {150, "", ""}, {300, "", ""}});

    namespace fs = std::filesystem;
    const std::string tree = root + "/tree";
    fs::create_directories(tree + "/Music Folder");
    fs::create_directories(tree + "/docs");
    // The lengths 1234 and 5000 come back as the item sizes in the data disc test. The file in
    // docs must not appear there, since only the root is listed.
    discfixtures::WriteText(tree + "/Read Me.txt", std::string(1234, 'r'));
    discfixtures::WriteText(tree + "/zz.dat", std::string(5000, 'z'));
    discfixtures::WriteText(tree + "/docs/inner.txt", "not in the root");
    f.jolietIso = root + "/joliet.iso";
    f.plainIso = root + "/plain.iso";
    ASSERT_TRUE(discfixtures::MakeIso(tree, f.jolietIso, "JOLIET_VOL"));
    ASSERT_TRUE(
        discfixtures::MakeIso(tree, f.plainIso, "PLAIN_VOL", discfixtures::IsoNames::Plain));
    f.rockRidgeIso = root + "/rockridge.iso";
    ASSERT_TRUE(
        discfixtures::MakeIso(tree, f.rockRidgeIso, "RR_VOL", discfixtures::IsoNames::RockRidge));

    const std::string video = root + "/video";
    fs::create_directories(video + "/VIDEO_TS");
    fs::create_directories(video + "/AUDIO_TS");
    // The disc is expected to count as video with just these two folders and this one filler file,
    // whose content is no real IFO data.
    discfixtures::WriteText(video + "/VIDEO_TS/VIDEO_TS.IFO", std::string(2048, 'v'));
    f.videoIso = root + "/video.iso";
    ASSERT_TRUE(discfixtures::MakeIso(video, f.videoIso, "MOVIE"));

    // The data track takes the ISO image's sectors, so its length depends on what genisoimage
    // wrote; tests must read it from the track table. The audio tracks last 2 and 5 seconds.
    f.mixedCue = discfixtures::WriteMixedCue(root, "mixed", f.jolietIso,
                                             {{150, "Bonus One", ""}, {375, "", ""}});

    f.mp3Folder = root + "/mp3s";
    fs::create_directories(f.mp3Folder);
    // The playlist and the upper-case extension are deliberate cases: neither may stop the folder
    // from counting as all MP3. In the second folder the text file must do so.
    discfixtures::WriteText(f.mp3Folder + "/list.m3u", "a.mp3\nb.MP3\n");
    discfixtures::WriteText(f.mp3Folder + "/a.mp3", "ID3");
    discfixtures::WriteText(f.mp3Folder + "/b.MP3", "ID3");
    f.mixedFolder = root + "/mixedfiles";
    fs::create_directories(f.mixedFolder);
    discfixtures::WriteText(f.mixedFolder + "/a.mp3", "ID3");
    discfixtures::WriteText(f.mixedFolder + "/notes.txt", "text");

    // Names whose UTF-8 form is longer than their UCS-2 one, up to Joliet's 103 characters,
    // and one beyond UCS-2.
    const std::string unicode = root + "/unicode";
    fs::create_directories(unicode + "/" + discfixtures::UnicodeFolderName);
    // The three files hold 777, 3 and 4 bytes, the sizes expected back for the Unicode image, so a
    // mix-up of entries shows in the size as well as in the name.
    discfixtures::WriteText(unicode + "/" + discfixtures::UnicodeFileName, std::string(777, 'u'));
    discfixtures::WriteText(unicode + "/" + discfixtures::LongUnicodeName(), "103");
    discfixtures::WriteText(unicode + "/" + discfixtures::AstralName, "clef");
    f.unicodeIso = root + "/unicode.iso";
    ASSERT_TRUE(discfixtures::MakeUnicodeJolietIso(unicode, f.unicodeIso, "UNICODE_VOL"));

    f.junk = root + "/junk.bin";
    discfixtures::WriteText(f.junk, std::string(10000, 'j'));
    // Never created, so that opening this drive fails although it is listed.
    f.missing = root + "/gone.cue";
}

class DiscImagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixtures = new Fixtures;
        WriteFixtures(*fixtures);
        const Fixtures& f = *fixtures;
        // The order here is the drive order that the first test expects. The MP3 folder is passed
        // with a trailing slash, yet its drive is looked up by the path without one, so the slash
        // has to be dropped on the way.
        const std::string list = f.audioCue + ":" + f.plainCue + ":" + f.toc + ":" + f.jolietIso +
                                 ":" + f.plainIso + ":" + f.rockRidgeIso + ":" + f.videoIso + ":" +
                                 f.mixedCue + ":" + f.mp3Folder + "/:" + f.mixedFolder + ":" +
                                 f.junk + ":" + f.missing + ":" + f.unicodeIso;
        setenv("VELLUMOR_DISC_IMAGES", list.c_str(), 1);
    }
    static void TearDownTestSuite() {
        // Cleared before the fixtures go, so that later tests in this process do not inherit paths
        // of this suite.
        unsetenv("VELLUMOR_DISC_IMAGES");
        delete fixtures;
        fixtures = nullptr;
    }

    void SetUp() override {
        // Each test gets a fresh wrapper and its own enumeration, so a last error or an opened
        // disc does not carry over. A failed assertion here keeps the test body from running.
        ferrok = CFerrok::NewInstance(trux::SystemFunctions());
        ASSERT_NE(ferrok->GetLibraryHandle(), 0u);
        ASSERT_TRUE(ferrok->EnumerateDrives());
    }

    // The image drive with that path; the machine's own drives come first.
    tolv::P<CFerrokDrive> DriveOf(const std::string& path) {
        for (int i = 0; i < ferrok->GetDriveCount(); ++i) {
            tolv::P<CFerrokDrive> drive = ferrok->GetDrive(i);
            if (drive->GetPath() == wxString::FromUTF8(path)) return drive;
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and a null drive returned; callers have to check for it.
        ADD_FAILURE() << "no drive for " << path;
        return tolv::P<CFerrokDrive>();
    }

    // Null both when no drive has the path and when its disc cannot be opened; only the first case
    // records a failure by itself.
    tolv::P<CFerrokDisc> DiscOf(const std::string& path) {
        tolv::P<CFerrokDrive> drive = DriveOf(path);
        return drive ? drive->OpenDisc() : tolv::P<CFerrokDisc>();
    }

    tolv::P<CFerrok> ferrok;
};

TEST_F(DiscImagesTest, ImageDrivesFollowTheSystemsDrivesInListOrder) {
    const Fixtures& f = *fixtures;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {f.audioCue, "audio.cue"},     {f.plainCue, "plain.cue"}, {f.toc, "table.toc"},
        {f.jolietIso, "joliet.iso"},   {f.plainIso, "plain.iso"}, {f.rockRidgeIso, "rockridge.iso"},
        {f.videoIso, "video.iso"},     {f.mixedCue, "mixed.cue"}, {f.mp3Folder, "mp3s"},
        {f.mixedFolder, "mixedfiles"}, {f.junk, "junk.bin"},      {f.missing, "gone.cue"},
        {f.unicodeIso, "unicode.iso"},
    };
    const int count = ferrok->GetDriveCount();
    ASSERT_GE(count, static_cast<int>(expected.size()));
    // Counted from the end because the machine's drives come first: with one such drive and the 13
    // images, count is 14 and first is 1. The junk and missing entries are expected too, so
    // listing must not depend on an image being readable.
    const int first = count - static_cast<int>(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        tolv::P<CFerrokDrive> drive = ferrok->GetDrive(first + static_cast<int>(i));
        EXPECT_EQ(drive->GetIndex(), first + static_cast<int>(i));
        EXPECT_EQ(drive->GetPath(), wxString::FromUTF8(expected[i].first));
        EXPECT_EQ(drive->GetName(), wxString::FromUTF8(expected[i].second));
        EXPECT_EQ(drive->GetDisplayName(), "Drive " + drive->GetPath() + " [" +
                                               wxString::FromUTF8(expected[i].second) + "]");
    }
}

// One disc and its expected values. titles and lengths run in parallel, one entry per audio item;
// the test compares only the size of titles with the item count before indexing both, so they must
// be equally long.
struct AudioCase {
    const char* label;
    std::string Fixtures::*image;
    bool data;
    const char* discTitle;
    bool hasTitles;
    std::vector<const char*> titles;
    std::vector<double> lengths;
};

// Lengths are sectors divided by 75, so 300 sectors give 4.0 seconds. An item without a usable
// title is named after its zero-based place among the items, not its track number on the disc: on
// the mixed disc the third track is the second audio item and becomes "Track 1". One real title is
// enough for HasTitles.
TEST_F(DiscImagesTest, AudioDiscsGiveOneItemPerSegment) {
    const std::vector<AudioCase> cases = {
        {"cue with CD-TEXT",
         &Fixtures::audioCue,
         false,
         "Fixture Disc",
         true,
         {"Opening", "Track 1", "Finale", "Tail"},
         {2.0, 4.0, 1.0, 1 / 75.0}},
        {"cue without CD-TEXT",
         &Fixtures::plainCue,
         false,
         "",
         false,
         {"Track 0", "Track 1"},
         {2.0, 3.0}},
        {"cdrdao toc",
         &Fixtures::toc,
         false,
         "",
         false,
         {"Track 0", "Track 1", "Track 2"},
         {1.0, 2.0, 4.0}},
        // The data title wins over the audio texts; only the audio segments become items.
        {"mixed disc",
         &Fixtures::mixedCue,
         true,
         "JOLIET_VOL",
         true,
         {"Bonus One", "Track 1"},
         {2.0, 5.0}},
    };
    for (const AudioCase& c : cases) {
        SCOPED_TRACE(c.label);
        tolv::P<CFerrokDisc> disc = DiscOf(fixtures->*c.image);
        ASSERT_TRUE(disc);
        EXPECT_TRUE(disc->HasAudio());
        EXPECT_EQ(disc->HasData(), c.data);
        EXPECT_FALSE(disc->HasVideo());
        EXPECT_EQ(disc->GetTitle(), wxString::FromUTF8(c.discTitle));
        // The disc title is there before the contents are read; the first GetItem call triggers
        // that reading. HasTitles is therefore checked only afterwards.
        EXPECT_FALSE(disc->IsContentsRead());
        ASSERT_TRUE(disc->GetItem(0));
        EXPECT_TRUE(disc->IsContentsRead());
        EXPECT_EQ(disc->HasTitles(), c.hasTitles);
        ASSERT_EQ(disc->GetItemCount(), static_cast<int>(c.titles.size()));
        for (int i = 0; i < disc->GetItemCount(); ++i) {
            tolv::P<CFerrokDiscItem> item = disc->GetItem(i);
            EXPECT_EQ(item->GetTitle(), wxString::FromUTF8(c.titles[i])) << i;
            EXPECT_DOUBLE_EQ(item->GetLength(), c.lengths[i]) << i;
            // Audio items have no byte size and no file behind them, which -1 and an invalid file
            // name express.
            EXPECT_EQ(item->GetSize(), -1) << i;
            EXPECT_FALSE(item->IsFolder());
            EXPECT_FALSE(item->GetFileName().IsOk());
        }
        EXPECT_FALSE(disc->GetItem(disc->GetItemCount()));
    }
}

// Index 1 is the performer, for the disc as for its items. The second item keeps "Ben" although
// its blank title is replaced, and the third stays empty instead of taking over the disc's "The
// Band".
TEST_F(DiscImagesTest, CdTextBeyondTheTitleIsKept) {
    tolv::P<CFerrokDisc> disc = DiscOf(fixtures->audioCue);
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->GetMetaData(1), wxS("The Band"));
    EXPECT_EQ(disc->GetItem(0)->GetMetaData(1), wxS("Ana"));
    EXPECT_EQ(disc->GetItem(1)->GetMetaData(1), wxS("Ben"));
    EXPECT_EQ(disc->GetItem(2)->GetMetaData(1), wxString());
}

// One data disc and its expected root. Each entry is name, size in bytes and whether it is a
// folder, listed in the order in which the items must come.
struct DataCase {
    const char* label;
    std::string Fixtures::*image;
    const char* title;
    bool video;
    std::vector<std::tuple<const char*, std::int64_t, bool>> entries;
};

// Sorting goes by character value with folders and files mixed: "Read Me.txt" comes before "docs"
// because upper case precedes lower case. On the plain image the names are upper case and the
// folder name is cut to eight characters, so DOCS moves to the front.
TEST_F(DiscImagesTest, DataDiscsGiveTheirRootSortedByName) {
    const std::vector<DataCase> cases = {
        {"ISO with Joliet",
         &Fixtures::jolietIso,
         "JOLIET_VOL",
         false,
         {{"Music Folder", 0, true},
          {"Read Me.txt", 1234, false},
          {"docs", 0, true},
          {"zz.dat", 5000, false}}},
        // Plain ISO 9660 names lose their version.
        {"plain ISO",
         &Fixtures::plainIso,
         "PLAIN_VOL",
         false,
         {{"DOCS", 0, true},
          {"MUSIC_FO", 0, true},
          {"READ_ME.TXT", 1234, false},
          {"ZZ.DAT", 5000, false}}},
        // Each name whole, though its UTF-8 form is longer than its UCS-2 one.
        {"ISO with Joliet names beyond ASCII",
         &Fixtures::unicodeIso,
         "UNICODE_VOL",
         false,
         {{discfixtures::UnicodeFileName, 777, false},
          {discfixtures::LongUnicodeName().c_str(), 3, false},
          {discfixtures::UnicodeFolderName, 0, true},
          {discfixtures::AstralName, 4, false}}},
        {"video ISO",
         &Fixtures::videoIso,
         "MOVIE",
         true,
         {{"AUDIO_TS", 0, true}, {"VIDEO_TS", 0, true}}},
        {"folder",
         &Fixtures::mixedFolder,
         "mixedfiles",
         false,
         {{"a.mp3", 3, false}, {"notes.txt", 4, false}}},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string& path = fixtures->*c.image;
        tolv::P<CFerrokDisc> disc = DiscOf(path);
        ASSERT_TRUE(disc);
        EXPECT_FALSE(disc->HasAudio());
        EXPECT_TRUE(disc->HasData());
        EXPECT_EQ(disc->HasVideo(), c.video);
        EXPECT_EQ(disc->GetTitle(), wxString::FromUTF8(c.title));
        EXPECT_FALSE(disc->GetTrackList());
        disc->ReadContents();
        EXPECT_FALSE(disc->HasTitles());
        ASSERT_EQ(disc->GetItemCount(), static_cast<int>(c.entries.size()));
        for (int i = 0; i < disc->GetItemCount(); ++i) {
            const auto& [name, size, folder] = c.entries[static_cast<std::size_t>(i)];
            tolv::P<CFerrokDiscItem> item = disc->GetItem(i);
            EXPECT_EQ(item->GetTitle(), wxString::FromUTF8(name));
            EXPECT_EQ(item->GetSize(), size) << name;
            EXPECT_EQ(item->IsFolder(), folder) << name;
            EXPECT_DOUBLE_EQ(item->GetLength(), -1.0);
            // The item's path is the image's path with the entry name appended, even where the
            // image is a single file; for the folder case it is the real path on disk.
            EXPECT_EQ(item->GetFileName().GetFullPath(), wxString::FromUTF8(path + "/" + name));
        }
    }
}

TEST_F(DiscImagesTest, AFolderOfMp3FilesAndAPlaylistIsAllMp3) {
    struct Case {
        std::string Fixtures::*folder;
        bool allMp3;
    };
    for (const Case& c : {Case{&Fixtures::mp3Folder, true}, Case{&Fixtures::mixedFolder, false}}) {
        tolv::P<CFerrokDisc> disc = DiscOf(fixtures->*c.folder);
        ASSERT_TRUE(disc);
        disc->ReadContents();
        EXPECT_EQ(disc->IsAllMP3(), c.allMp3) << fixtures->*c.folder;
    }
    // A file of the folder opens under its item's file name.
    tolv::P<CFerrokDisc> disc = DiscOf(fixtures->mp3Folder);
    // Sorted by name the items are a.mp3, b.MP3 and list.m3u, so index 2 is the playlist and index
    // 1 also covers the upper-case extension.
    EXPECT_TRUE(disc->GetItem(2)->IsPlaylist());
    EXPECT_TRUE(disc->GetItem(1)->IsMP3());
    EXPECT_TRUE(disc->GetItem(0)->GetFileName().FileExists());
}

TEST_F(DiscImagesTest, ImagesThatCannotBeReadGiveNoDiscAndTheLayersReason) {
    struct Case {
        std::string Fixtures::*image;
        const char* text;
    };
    for (const Case& c : {Case{&Fixtures::missing, "The specified object was not found."},
                          Case{&Fixtures::junk, "Unsupported file or stream format."}}) {
        // The drive itself must exist in both cases; only opening its disc fails. The error text
        // is read from the wrapper that owns the drive list, right after the failed call.
        tolv::P<CFerrokDrive> drive = DriveOf(fixtures->*c.image);
        ASSERT_TRUE(drive);
        EXPECT_FALSE(drive->OpenDisc());
        EXPECT_EQ(ferrok->GetLastErrorText(), wxString::FromUTF8(c.text));
        // Asked again, the layer is tried again.
        EXPECT_FALSE(drive->OpenDisc());
    }
}

// The disc id of the track table, as libcddb and libdiscid compute it from the same table.
TEST_F(DiscImagesTest, TheTrackTableGivesTheDiscIdOfOtherClients) {
    for (const std::string* image : {&fixtures->audioCue, &fixtures->toc, &fixtures->mixedCue}) {
        SCOPED_TRACE(*image);
        tolv::P<CFerrokDisc> disc = DiscOf(*image);
        ASSERT_TRUE(disc);
        tolv::P<freedb::CFreeDBDiscInfo> table = disc->GetTrackList();
        ASSERT_TRUE(table);
        const int count = table->getTrackCount();
        ASSERT_GT(count, 0);
        // Lead-out is the end of the last track. For the audio cue the starts are 0, 150, 450 and
        // 525, and the last track has one block, which gives 526.
        const int leadOut =
            table->getStartBlocks()[count - 1] + table->getLengthBlocks()[count - 1];

        // libdiscid wants the lead-out at index 0 and track n at index n, hence one element more
        // than there are tracks. The table counts from block 0, while both libraries expect the
        // 150 lead-in frames included.
        std::vector<int> offsets(static_cast<std::size_t>(count) + 1);
        offsets[0] = leadOut + 150;
        cddb_disc_t* peer = cddb_disc_new();
        for (int i = 0; i < count; ++i) {
            offsets[static_cast<std::size_t>(i) + 1] = table->getStartBlocks()[i] + 150;
            cddb_track_t* track = cddb_track_new();
            cddb_track_set_frame_offset(track, table->getStartBlocks()[i] + 150);
            // The disc takes over the track, so destroying the disc later frees it and no separate
            // call is needed.
            cddb_disc_add_track(peer, track);
        }
        // Whole seconds, rounded down: for the audio cue (526 + 150) / 75 is 9.
        cddb_disc_set_length(peer, static_cast<unsigned>((leadOut + 150) / 75));
        ASSERT_NE(cddb_disc_calc_discid(peer), 0);
        // The id must be calculated before it can be fetched. For the audio cue the tracks start
        // at seconds 2, 4, 8 and 9, whose digits add up to 23 (hex 17); 9 - 2 leaves 7 seconds and
        // there are 4 tracks, so the id is 17000704.
        EXPECT_EQ(static_cast<unsigned>(table->getDiscId()), cddb_disc_get_discid(peer));
        cddb_disc_destroy(peer);

        std::unique_ptr<DiscId, void (*)(DiscId*)> id(discid_new(), discid_free);
        ASSERT_TRUE(discid_put(id.get(), 1, count, offsets.data()));
        char hex[16];
        // Padded to eight digits because libdiscid's string keeps leading zeros; the unsigned cast
        // keeps ids with the top bit set from being treated as negative.
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(table->getDiscId()));
        EXPECT_STREQ(discid_get_freedb_id(id.get()), hex);
    }
}

TEST_F(DiscImagesTest, TheTrackTableStartsWithoutTheLeadInAndEndsAtTheLeadOut) {
    tolv::P<CFerrokDisc> disc = DiscOf(fixtures->mixedCue);
    ASSERT_TRUE(disc);
    tolv::P<freedb::CFreeDBDiscInfo> table = disc->GetTrackList();
    ASSERT_TRUE(table);
    // The data track, then the two audio tracks of 150 and 375 blocks.
    ASSERT_EQ(table->getTrackCount(), 3);
    const int data = table->getLengthBlocks()[0];
    EXPECT_EQ(table->getStartBlocks()[0], 0);
    EXPECT_EQ(table->getStartBlocks()[1], data);
    EXPECT_EQ(table->getStartBlocks()[2], data + 150);
    EXPECT_EQ(table->getLengthBlocks()[2], 375);
    // Offsets include the 150 lead-in frames, start blocks do not. This equals the start of the
    // third track only because the first audio track is also 150 blocks long.
    EXPECT_EQ(table->getOffsets()[1], data + 150);
}

// Clears the variable itself, so it does not depend on whether the image suite ran before it.
TEST(DiscDrivesTest, WithoutImagesOnlyTheSystemsDrivesAreListed) {
    unsetenv("VELLUMOR_DISC_IMAGES");
    tolv::P<CFerrok> ferrok = CFerrok::NewInstance(trux::SystemFunctions());
    EXPECT_TRUE(ferrok->EnumerateDrives());
    // libcdio returns null when it finds no device, and only then is the count known to be 0. A
    // list it does return was allocated for the caller and has to be freed.
    if (char** devices = cdio_get_devices(DRIVER_DEVICE)) {
        cdio_free_device_list(devices);
    } else {
        // No drive on this machine (as in CI): an empty list.
        EXPECT_EQ(ferrok->GetDriveCount(), 0);
    }
    // Indexes just outside the range give a null drive; with an empty list the second call asks
    // for index 0.
    EXPECT_FALSE(ferrok->GetDrive(-1));
    EXPECT_FALSE(ferrok->GetDrive(ferrok->GetDriveCount()));
    ferrok->ReleaseDrives();
}

}  // namespace
}  // namespace jek
