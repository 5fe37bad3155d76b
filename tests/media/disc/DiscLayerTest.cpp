// The disc layer's own rules: handles and the last error of each thread, the image list, how
// track lengths and ISO names are read, and the mount point of a device.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <thread>

#include "media/disc/DiscContents.h"
#include "media/disc/DriveList.h"
#include "media/disc/Trux.h"
#include "tests/TemporaryFolder.h"
#include "tests/media/disc/DiscFixtures.h"

namespace jek::trux {
namespace {

const Functions& layer = SystemFunctions();

TEST(DiscLayerTest, HandlesOfAnotherKindOrReleasedOnesAreInvalid) {
    unsetenv(DiscImagesVariable);
    const Handle library = layer.CreateLibrary();
    ASSERT_NE(library, 0u);
    ASSERT_EQ(layer.EnumerateDrives(library), 1);

    // A library is no disc, and an unknown handle is nothing.
    EXPECT_EQ(layer.DiscGetTrackCount(library), 0);
    EXPECT_EQ(layer.GetLastError(), ErrorInvalidParam);
    EXPECT_EQ(layer.DriveOpenDisc(0), 0u);
    EXPECT_EQ(layer.GetLastError(), ErrorInvalidParam);
    EXPECT_EQ(layer.OpenDrive(library, layer.GetDriveCount(library)), 0u);
    EXPECT_EQ(layer.GetLastError(), ErrorNotFound);

    layer.Release(library);
    EXPECT_EQ(layer.GetDriveCount(library), 0);
    EXPECT_EQ(layer.GetLastError(), ErrorInvalidParam);
    layer.Release(library);
    EXPECT_EQ(layer.GetLastError(), ErrorInvalidParam);

    // Each thread has its own last error.
    int other = -1;
    std::thread([&] { other = layer.GetLastError(); }).join();
    EXPECT_EQ(other, ErrorNone);
}

TEST(DiscLayerTest, ADiscOutlivesItsDriveAndLibraryAndItsCursorWalksTheRootOnce) {
    testsupport::TemporaryFolder folder;
    discfixtures::WriteText(folder.path("b.txt"), "bb");
    ::mkdir(folder.path("a").c_str(), 0700);
    setenv(DiscImagesVariable, folder.path().c_str(), 1);

    const Handle library = layer.CreateLibrary();
    ASSERT_EQ(layer.EnumerateDrives(library), 1);
    const Handle drive = layer.OpenDrive(library, layer.GetDriveCount(library) - 1);
    EXPECT_EQ(layer.DriveGetPath(drive), folder.path());
    const Handle disc = layer.DriveOpenDisc(drive);
    ASSERT_NE(disc, 0u);
    layer.Release(drive);
    layer.Release(library);

    ASSERT_EQ(layer.DiscGetComponentCount(disc), 1);
    EXPECT_EQ(layer.DiscGetComponentType(disc, 0), ComponentData);
    EXPECT_EQ(layer.DiscAudioGetSegmentCount(disc), 0);
    EXPECT_EQ(layer.DiscAudioCreatePCMAudioStreamFromSegment(disc, 0, 0), 0u);
    EXPECT_EQ(layer.GetLastError(), ErrorInvalidParam);

    const Handle cursor = layer.DiscDataCreateCursor(disc, nullptr);
    ASSERT_NE(cursor, 0u);
    // Before the first step the cursor is on no entry.
    EXPECT_EQ(layer.DataCursorGetName(cursor), "");
    EXPECT_EQ(layer.GetLastError(), ErrorNotFound);
    ASSERT_EQ(layer.DataCursorNext(cursor), 1);
    EXPECT_EQ(layer.DataCursorGetName(cursor), "a");
    EXPECT_EQ(layer.DataCursorIsFolder(cursor), 1);
    EXPECT_EQ(layer.DataCursorGetSize(cursor), 0);
    ASSERT_EQ(layer.DataCursorNext(cursor), 1);
    EXPECT_EQ(layer.DataCursorGetName(cursor), "b.txt");
    EXPECT_EQ(layer.DataCursorGetSize(cursor), 2);
    EXPECT_EQ(layer.DataCursorNext(cursor), 0);
    EXPECT_EQ(layer.DataCursorNext(cursor), 0);
    layer.Release(cursor);
    layer.Release(disc);
    unsetenv(DiscImagesVariable);
}

TEST(DiscLayerTest, TheImageListSkipsEmptyEntriesAndTellsFoldersFromFiles) {
    testsupport::TemporaryFolder folder;
    const std::string list = "::" + folder.path() + "//:/no/such/disc.cue:" + folder.path();
    const std::vector<DriveSource> drives = ListImageDrives(list);
    ASSERT_EQ(drives.size(), 3u);
    const std::string name = folder.path().substr(folder.path().rfind('/') + 1);
    EXPECT_EQ(drives[0].kind, DriveKind::Folder);
    EXPECT_EQ(drives[0].location, folder.path());
    EXPECT_EQ(drives[0].name, name);
    EXPECT_EQ(drives[1].kind, DriveKind::Image);
    EXPECT_EQ(drives[1].location, "/no/such/disc.cue");
    EXPECT_EQ(drives[1].name, "disc.cue");
    EXPECT_EQ(drives[2].name, name);
    EXPECT_TRUE(ListImageDrives("").empty());
    EXPECT_TRUE(ListImageDrives(":::").empty());
}

TEST(DiscLayerTest, TheLastAudioTrackBeforeADataSessionLeavesOutTheGap) {
    auto track = [](bool audio, std::int32_t start, std::int32_t length) {
        DiscTrack t;
        t.audio = audio;
        t.start = start;
        t.length = length;
        return t;
    };
    DiscContents extra;
    extra.tracks = {track(true, 0, 150), track(true, 150, 11400 + 300), track(false, 11850, 900)};
    EXPECT_DOUBLE_EQ(extra.TrackSeconds(0), 2.0);
    EXPECT_DOUBLE_EQ(extra.TrackSeconds(1), 4.0);
    EXPECT_EQ(extra.AudioTracks(), (std::vector<int>{0, 1}));

    // Data first (mixed mode), or audio alone: the table's lengths as they are.
    DiscContents mixed;
    mixed.tracks = {track(false, 0, 900), track(true, 900, 11400 + 300)};
    EXPECT_DOUBLE_EQ(mixed.TrackSeconds(1), (11400 + 300) / 75.0);
    // A track too short to hold the gap keeps its length.
    DiscContents shortTrack;
    shortTrack.tracks = {track(true, 0, 600), track(false, 600, 900)};
    EXPECT_DOUBLE_EQ(shortTrack.TrackSeconds(0), 8.0);
}

TEST(DiscLayerTest, ComponentsFollowTheTracksAndTheRoot) {
    DiscContents contents;
    EXPECT_TRUE(contents.Components().empty());
    contents.tracks.push_back(DiscTrack{true, 0, 75, {}});
    EXPECT_EQ(contents.Components(), (std::vector<int>{ComponentAudio}));
    contents.hasDataRoot = true;
    contents.root = {{"bdmv", 0, true}};
    EXPECT_EQ(contents.Components(),
              (std::vector<int>{ComponentAudio, ComponentData, ComponentVideo}));
    // A file of that name is no video folder.
    contents.root = {{"VIDEO_TS", 10, false}};
    EXPECT_EQ(contents.Components(), (std::vector<int>{ComponentAudio, ComponentData}));
}

TEST(DiscLayerTest, IsoNamesShowWithoutTheirVersion) {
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

TEST(DiscLayerTest, ADeviceIsMountedWhereItsFileSystemIs) {
    testsupport::TemporaryFolder folder;
    struct stat info {};
    ASSERT_EQ(::stat(folder.path().c_str(), &info), 0);
    EXPECT_EQ(MountPointOfDevice(info.st_dev, {"/no/such/folder", folder.path()}), folder.path());
    EXPECT_EQ(MountPointOfDevice(info.st_dev, {}), "");
    EXPECT_EQ(MountPointOfDevice(makedev(4095, 4095), {folder.path()}), "");
}

}  // namespace
}  // namespace jek::trux
