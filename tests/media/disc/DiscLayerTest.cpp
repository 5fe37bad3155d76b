// The disc layer's own rules: handles and the last error of each thread, the image list, how
// track lengths and ISO names are read, and the mount point of a device.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <initializer_list>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "media/disc/DiscContents.h"
#include "media/disc/DriveList.h"
#include "media/disc/JolietDirectory.h"
#include "media/disc/Trux.h"
#include "tests/TemporaryFolder.h"
#include "tests/media/disc/DiscFixtures.h"

namespace jek::trux {
namespace {

// Runs the real function table and the plain helpers behind it against temporary folders, image
// files and hand-built bytes. Tests that go through the table walk a chain of handles: library,
// enumeration, drive, disc, cursor; the others call parsing and listing functions directly with
// literal input. Two things are shared between tests: the environment variable that lists disc
// images, which belongs to the whole process, and the last error, which belongs to the thread. So
// a test sets the variable before it enumerates and clears it when done, and reads an error right
// after the call that caused it.
const Functions& layer = SystemFunctions();

TEST(DiscLayerTest, HandlesOfAnotherKindOrReleasedOnesAreInvalid) {
    // A list left in the environment would add image drives to the enumeration below.
    unsetenv(DiscImagesVariable);
    const Handle library = layer.CreateLibrary();
    ASSERT_NE(library, 0u);
    // The 1 says that the enumeration worked; it is no number of drives, and the list may well be
    // empty.
    ASSERT_EQ(layer.EnumerateDrives(library), 1);

    // A library is no disc, and an unknown handle is nothing.
    EXPECT_EQ(layer.DiscGetTrackCount(library), 0);
    // Functions that count or open report failure as 0, which can also be a true count, so the
    // error code is what tells the two apart.
    EXPECT_EQ(layer.GetLastError(), ErrorInvalidParam);
    EXPECT_EQ(layer.DriveOpenDisc(0), 0u);
    EXPECT_EQ(layer.GetLastError(), ErrorInvalidParam);
    // The count itself is the first index past the end, even when there are no drives (index 0 of
    // 0). A bad index gives ErrorNotFound, where a bad handle gives ErrorInvalidParam.
    EXPECT_EQ(layer.OpenDrive(library, layer.GetDriveCount(library)), 0u);
    EXPECT_EQ(layer.GetLastError(), ErrorNotFound);

    layer.Release(library);
    EXPECT_EQ(layer.GetDriveCount(library), 0);
    EXPECT_EQ(layer.GetLastError(), ErrorInvalidParam);
    // A second release of the same handle must be refused with an error and not touch anything
    // else.
    layer.Release(library);
    EXPECT_EQ(layer.GetLastError(), ErrorInvalidParam);

    // Each thread has its own last error.
    int other = -1;
    // The calling thread's last error is ErrorInvalidParam at this point, so a shared error would
    // show up in the new thread. The join comes before the check, as the lambda writes to a local
    // variable by reference.
    std::thread([&] { other = layer.GetLastError(); }).join();
    EXPECT_EQ(other, ErrorNone);
}

TEST(DiscLayerTest, ADiscOutlivesItsDriveAndLibraryAndItsCursorWalksTheRootOnce) {
    testsupport::TemporaryFolder folder;
    // The file is made before the folder, so the order expected from the cursor, "a" and then
    // "b.txt", is not the order of creation.
    discfixtures::WriteText(folder.path("b.txt"), "bb");
    ::mkdir(folder.path("a").c_str(), 0700);
    // This has to be in place before the enumeration, which turns the listed folder into a drive.
    setenv(DiscImagesVariable, folder.path().c_str(), 1);

    const Handle library = layer.CreateLibrary();
    ASSERT_EQ(layer.EnumerateDrives(library), 1);
    // The listed folder is expected as the last drive, so drives the machine has itself do not
    // disturb the test.
    const Handle drive = layer.OpenDrive(library, layer.GetDriveCount(library) - 1);
    EXPECT_EQ(layer.DriveGetPath(drive), folder.path());
    const Handle disc = layer.DriveOpenDisc(drive);
    ASSERT_NE(disc, 0u);
    // Both parents go while the disc is open. All that follows works on the disc handle alone, so
    // the disc must hold what it needs itself.
    layer.Release(drive);
    layer.Release(library);

    ASSERT_EQ(layer.DiscGetComponentCount(disc), 1);
    EXPECT_EQ(layer.DiscGetComponentType(disc, 0), ComponentData);
    EXPECT_EQ(layer.DiscAudioGetSegmentCount(disc), 0);
    // Segment 0 is already out of range on a disc without audio: no stream comes back, and the
    // error names the parameter.
    EXPECT_EQ(layer.DiscAudioCreatePCMAudioStreamFromSegment(disc, 0, 0), 0u);
    EXPECT_EQ(layer.GetLastError(), ErrorInvalidParam);

    // A null folder stands for the root here. The cursor starts in front of the first entry, so
    // DataCursorNext has to come before any question about an entry.
    const Handle cursor = layer.DiscDataCreateCursor(disc, nullptr);
    ASSERT_NE(cursor, 0u);
    // Before the first step the cursor is on no entry.
    EXPECT_EQ(layer.DataCursorGetName(cursor), "");
    EXPECT_EQ(layer.GetLastError(), ErrorNotFound);
    ASSERT_EQ(layer.DataCursorNext(cursor), 1);
    EXPECT_EQ(layer.DataCursorGetName(cursor), "a");
    EXPECT_EQ(layer.DataCursorIsFolder(cursor), 1);
    // A folder reports size 0, whatever the file system says about it.
    EXPECT_EQ(layer.DataCursorGetSize(cursor), 0);
    ASSERT_EQ(layer.DataCursorNext(cursor), 1);
    EXPECT_EQ(layer.DataCursorGetName(cursor), "b.txt");
    EXPECT_EQ(layer.DataCursorGetSize(cursor), 2);
    EXPECT_EQ(layer.DataCursorNext(cursor), 0);
    // Stepping on after the end gives 0 again: the cursor neither wraps round nor starts anew.
    EXPECT_EQ(layer.DataCursorNext(cursor), 0);
    layer.Release(cursor);
    layer.Release(disc);
    unsetenv(DiscImagesVariable);
}

TEST(DiscLayerTest, TheImageListSkipsEmptyEntriesAndTellsFoldersFromFiles) {
    testsupport::TemporaryFolder folder;
    // Split at the colons this gives five pieces: two empty ones, the folder with two slashes
    // behind it, a path that does not exist, and the folder again. Without the empty ones three
    // drives remain.
    const std::string list = "::" + folder.path() + "//:/no/such/disc.cue:" + folder.path();
    const std::vector<DriveSource> drives = ListImageDrives(list);
    ASSERT_EQ(drives.size(), 3u);
    const std::string name = folder.path().substr(folder.path().rfind('/') + 1);
    EXPECT_EQ(drives[0].kind, DriveKind::Folder);
    // The slashes at the end are cut off, otherwise the name after the last slash would be empty.
    EXPECT_EQ(drives[0].location, folder.path());
    EXPECT_EQ(drives[0].name, name);
    // Whatever is not an existing folder counts as an image, so a missing file is still listed.
    EXPECT_EQ(drives[1].kind, DriveKind::Image);
    EXPECT_EQ(drives[1].location, "/no/such/disc.cue");
    EXPECT_EQ(drives[1].name, "disc.cue");
    // The same folder listed twice gives two drives; duplicates are kept.
    EXPECT_EQ(drives[2].name, name);
    EXPECT_TRUE(ListImageDrives("").empty());
    EXPECT_TRUE(ListImageDrives(":::").empty());
}

TEST(DiscLayerTest, TheLastAudioTrackBeforeADataSessionLeavesOutTheGap) {
    // Start and length are in CD frames, 75 to the second.
    auto track = [](bool audio, std::int32_t start, std::int32_t length) {
        DiscTrack t;
        t.audio = audio;
        t.start = start;
        t.length = length;
        return t;
    };
    DiscContents extra;
    // The second track runs from 150 to 150 + 11700 = 11850, where the data track starts. The
    // table's length includes the 11400 frames of the gap between the sessions, which leaves 300
    // frames of sound, or 4 seconds.
    extra.tracks = {track(true, 0, 150), track(true, 150, 11400 + 300), track(false, 11850, 900)};
    // This track is followed by another audio track, so nothing is taken off: 150 / 75 = 2.
    EXPECT_DOUBLE_EQ(extra.TrackSeconds(0), 2.0);
    EXPECT_DOUBLE_EQ(extra.TrackSeconds(1), 4.0);
    EXPECT_EQ(extra.AudioTracks(), (std::vector<int>{0, 1}));

    // Data first (mixed mode), or audio alone: the table's lengths as they are.
    DiscContents mixed;
    // The same 11700 frames as above, but no data track follows, so all 156 seconds count.
    mixed.tracks = {track(false, 0, 900), track(true, 900, 11400 + 300)};
    EXPECT_DOUBLE_EQ(mixed.TrackSeconds(1), (11400 + 300) / 75.0);
    // A track too short to hold the gap keeps its length.
    DiscContents shortTrack;
    // Taking 11400 from 600 would give a negative length; instead all 600 frames count, 600 / 75 =
    // 8 seconds.
    shortTrack.tracks = {track(true, 0, 600), track(false, 600, 900)};
    EXPECT_DOUBLE_EQ(shortTrack.TrackSeconds(0), 8.0);
}

TEST(DiscLayerTest, ComponentsFollowTheTracksAndTheRoot) {
    DiscContents contents;
    EXPECT_TRUE(contents.Components().empty());
    contents.tracks.push_back(DiscTrack{true, 0, 75, {}});
    EXPECT_EQ(contents.Components(), (std::vector<int>{ComponentAudio}));
    contents.hasDataRoot = true;
    // The folder name is matched without regard to case, and a video folder adds its component
    // behind the data one rather than replacing it.
    contents.root = {{"bdmv", 0, true}};
    EXPECT_EQ(contents.Components(),
              (std::vector<int>{ComponentAudio, ComponentData, ComponentVideo}));
    // A file of that name is no video folder.
    contents.root = {{"VIDEO_TS", 10, false}};
    EXPECT_EQ(contents.Components(), (std::vector<int>{ComponentAudio, ComponentData}));
}

TEST(DiscLayerTest, IsoNamesShowWithoutTheirVersion) {
    // Only a semicolon followed by nothing but digits up to the end is a version. A dot left at
    // the end goes with it, except where the name would become empty, as with ".;1".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"README.TXT;1", "README.TXT"},
        {"README.;1", "README"},
        {"DOCS", "DOCS"},
        {"A;12", "A"},
        {"B;", "B;"},
        {"C;x1", "C;x1"},
        {"Song; Live.mp3", "Song; Live.mp3"},
        {".;1", "."},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(WithoutIsoVersion(name), shown) << name;
}

// One directory record: the fixed part (extent 0, the size, the flags) and the name's bytes.
std::string Record(const std::string& name, std::uint32_t size, unsigned char flags = 0) {
    // Fields not set below stay zero, such as the big-endian copy of the size at offset 14, so a
    // reader has to take the little-endian one.
    std::string record(33, '\0');
    record += name;
    // Records have an even length: a name of two bytes gives 33 + 2 = 35, padded to 36, while a
    // name of one byte needs no padding at 34.
    if (record.size() % 2) record += '\0';
    // The length byte counts the padding too, so it is set after it.
    record[0] = static_cast<char>(record.size());
    for (int i = 0; i < 4; ++i) record[10 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    record[25] = static_cast<char>(flags);
    // The name's own length, without the padding byte.
    record[32] = static_cast<char>(name.size());
    return record;
}

// UCS-2 big-endian of the UTF-16 code units.
std::string Ucs2(std::initializer_list<char16_t> units) {
    std::string bytes;
    // Units are taken one by one and not checked, so that tests can pass a NUL or half a surrogate
    // pair, which a string literal would not carry well.
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

TEST(DiscLayerTest, JolietRecordsGiveWholeNames) {
    struct Case {
        const char* label;
        std::string extent;
        std::vector<std::tuple<std::string, std::int64_t, bool>> entries;
    };
    // The first two records of a directory, for itself and its parent, have the one-byte names 0
    // and 1. The zero is built as a string of length 1, as a literal "\0" would arrive as an empty
    // name.
    const std::string dots = Record(std::string(1, '\0'), 2048, 2) + Record("\x01", 2048, 2);
    // The records take 34 + 34 + 36 = 104 bytes and zeros fill the sector to 2048. A length byte
    // of zero means that the sector holds no more records, and reading goes on at the next one.
    const std::string padded =
        dots + Record(Ucs2({u'a'}), 1) + std::string(2048 - 34 - 34 - 36, '\0');
    // Broken input ends the reading and keeps the entries found so far. The file in three extents
    // adds up to 4096 + 4096 + 10 = 8202 bytes under one entry, and the associated file (flag
    // 0x04) is left out. Cut at 2040, the sector has 8 bytes left, too few for the 36 of the next
    // record.
    const Case cases[] = {
        {"BMP, surrogate pair, version kept",
         dots + Record(Ucs2({0x65E5, 0x672C, u';', u'1'}), 5) +
             Record(Ucs2({0xD834, 0xDD1E, u'x'}), 6) + Record(Ucs2({0x97F3}), 0, 2),
         {{"日本;1", 5, false}, {"\U0001D11Ex", 6, false}, {"音", 0, true}}},
        {"unpaired surrogates, NUL and an odd byte",
         dots + Record(Ucs2({0xDD1E, u'a', 0, 0xD834}) + "z", 1),
         {{"\uFFFDa\uFFFD\uFFFD", 1, false}}},
        {"a file in three extents, an associated file",
         dots + Record(Ucs2({u'b'}), 4096, 0x80) + Record(Ucs2({u'b'}), 4096, 0x80) +
             Record(Ucs2({u'b'}), 10) + Record(Ucs2({u'c'}), 3, 0x04),
         {{"b", 8202, false}}},
        {"records go on in the next sector",
         padded + Record(Ucs2({u'z'}), 2),
         {{"a", 1, false}, {"z", 2, false}}},
        {"a record across the sector's end stops the reading",
         padded.substr(0, 2040) + Record(Ucs2({u'q'}), 1),
         {{"a", 1, false}}},
        {"a record longer than the extent", dots + Record(Ucs2({u'q'}), 1).substr(0, 30), {}},
        {"a name longer than its record",
         dots +
             [] {
                 std::string record = Record(Ucs2({u'q'}), 1);
                 // 33 + 60 is far beyond the record's 36 bytes, so the name's length has to be
                 // checked against the record before it is read.
                 record[32] = 60;
                 return record;
             }(),
         {}},
        {"a record shorter than its fixed part", dots + std::string(1, '\x05') + "abcd", {}},
        {"\".\" and \"..\" spelled in UCS-2 are no children",
         dots + Record(Ucs2({u'.'}), 1, 2) + Record(Ucs2({u'.', u'.'}), 1, 2) +
             Record(Ucs2({u'd'}), 1),
         {{"d", 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::tuple<std::string, std::int64_t, bool>> entries;
        for (const DataEntry& entry : ParseJolietDirectory(c.extent)) {
            entries.emplace_back(entry.name, entry.size, entry.folder);
        }
        EXPECT_EQ(entries, c.entries);
    }
}

// A mixed-mode disc's data track is read through libcdio rather than as an ISO file: its Joliet
// names come back whole as well.
TEST(DiscLayerTest, JolietNamesOfADataTrackComeBackWhole) {
    testsupport::TemporaryFolder folder;
    const std::string tree = folder.path("tree");
    ::mkdir(tree.c_str(), 0700);
    discfixtures::WriteText(tree + "/" + discfixtures::UnicodeFileName, "abc");
    discfixtures::WriteText(tree + "/" + discfixtures::LongUnicodeName(), "");
    discfixtures::WriteText(tree + "/" + discfixtures::AstralName, "a");
    const std::string iso = folder.path("unicode.iso");
    ASSERT_TRUE(discfixtures::MakeUnicodeJolietIso(tree, iso, "UNI"));
    // The same ISO becomes the data track of a mixed disc, so one list of expected names serves
    // both ways of reading.
    const std::string cue =
        discfixtures::WriteMixedCue(folder.path(), "mixed", iso, {{150, "", ""}});
    for (const std::string& image : {iso, cue}) {
        SCOPED_TRACE(image);
        DiscContents contents;
        ASSERT_EQ(ReadImageDisc(image, contents), ErrorNone);
        ASSERT_TRUE(contents.hasDataRoot);
        std::vector<std::pair<std::string, std::int64_t>> root;
        for (const DataEntry& entry : contents.root) root.emplace_back(entry.name, entry.size);
        const std::vector<std::pair<std::string, std::int64_t>> expected = {
            {discfixtures::UnicodeFileName, 3},
            {discfixtures::LongUnicodeName(), 0},
            {discfixtures::AstralName, 1}};
        EXPECT_EQ(root, expected);
    }
}

TEST(DiscLayerTest, ADeviceIsMountedWhereItsFileSystemIs) {
    testsupport::TemporaryFolder folder;
    struct stat info {};
    // The device number of the folder's own file system is one that surely exists on the machine
    // running the test.
    ASSERT_EQ(::stat(folder.path().c_str(), &info), 0);
    // A candidate that does not exist is passed over and the search goes on. Matching goes by
    // device number, so the folder need not be a mount point itself.
    EXPECT_EQ(MountPointOfDevice(info.st_dev, {"/no/such/folder", folder.path()}), folder.path());
    EXPECT_EQ(MountPointOfDevice(info.st_dev, {}), "");
    // The folder exists but lies on another device, so it must not be given as the answer.
    EXPECT_EQ(MountPointOfDevice(makedev(4095, 4095), {folder.path()}), "");
}

}  // namespace
}  // namespace jek::trux
