// The disc wrappers over a disc layer of the tests' own: enumeration and its retries, drive
// names, opening and releasing discs, error texts, the reading of items with its progress, and
// that every handle the layer gave is given back.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "media/disc/Ferrok.h"
#include "tests/media/disc/FakeTrux.h"
#include "wxutil/StatusDisplay.h"

namespace jek {
namespace {

using faketrux::Count;

// Records what an operation shows instead of showing it.
class RecordingStatus : public IStatusDisplayProvider {
public:
    // Writes each call as one line of text into its provider's list, so a test can compare a whole
    // run, order included.
    struct Display : IStatusDisplay {
        explicit Display(RecordingStatus& owner) : owner(owner) {}
        // The end of the display is a step as well, which shows that it came after all the others.
        ~Display() override { owner.steps.push_back("end"); }
        void SetRange(int range) override {
            owner.steps.push_back("range " + std::to_string(range));
        }
        void SetValue(int value) override {
            owner.steps.push_back("value " + std::to_string(value));
        }
        void SetLabel(const wxString& label) override {
            owner.steps.push_back("label " + label.ToStdString());
        }
        void Show(bool show) override { owner.steps.push_back(show ? "shown" : "hidden"); }
        RecordingStatus& owner;
    };

    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName,
                                               bool showProgress) override {
        // Reading a disc passes no parent window.
        EXPECT_EQ(parent, nullptr);
        // Gives, for instance, "show Reading Disc 24x24_Open.png progress"; the last word is there
        // only when a progress bar was asked for.
        steps.push_back(
            ("show " + label + " " + bitmapName + (showProgress ? " progress" : "")).ToStdString());
        return std::make_unique<Display>(*this);
    }

    std::vector<std::string> steps;
};

// An audio disc whose four segments cover the cases of a title: blanks around it, nothing but
// blanks, none at all together with no stream, and a plain one.
faketrux::Drive AudioDrive() {
    faketrux::Drive drive{"Vendor Model", "/media/cdrom", true, {}};
    drive.disc.components = {trux::ComponentAudio};
    drive.disc.audioTitle = "Album";
    drive.disc.segments = {{"  Intro ", 2.0}, {" \t ", 4.5}, {"", -1.0}, {"Outro", 1.0}};
    // Each track starts where the one before it ends: 150 + 338 = 488, and 488 + 75 = 563.
    drive.disc.tracks = {{0, 150}, {150, 338}, {488, 75}, {563, 75}};
    return drive;
}

// A data disc with the given root entries and no segments or tracks.
faketrux::Drive DataDrive(std::vector<faketrux::Entry> entries) {
    faketrux::Drive drive{"Reader", "/media/data", true, {}};
    drive.disc.components = {trux::ComponentData, 8};
    drive.disc.dataTitle = "BACKUP";
    drive.disc.entries = std::move(entries);
    return drive;
}

class FerrokWrappersTest : public ::testing::Test {
protected:
    // Installed for each test, so that no reading opens a real window.
    void SetUp() override { SetStatusDisplayProvider(&status); }
    void TearDown() override {
        // The provider is a member of this fixture and goes with it, so it is taken out first. The
        // test's own pointers are already gone here, which is why no handle may be left.
        SetStatusDisplayProvider(nullptr);
        // Everything made over the layer is gone: every handle came back, none twice.
        EXPECT_TRUE(faketrux::state().live.empty());
        EXPECT_EQ(Count("BadRelease"), 0);
    }

    tolv::P<CFerrok> NewFerrok(std::vector<faketrux::Drive> drives) {
        // The state has to be fresh before the wrapper is made, because NewInstance already asks
        // the layer for a library.
        faketrux::Reset(std::move(drives));
        return CFerrok::NewInstance(faketrux::Functions());
    }

    RecordingStatus status;
};

TEST_F(FerrokWrappersTest, ErrorCodesGiveTheirTexts) {
    tolv::P<CFerrok> ferrok = NewFerrok({});
    // 40 still has a text of its own and 41 has none; negative codes and large ones fall back to
    // the number as well.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "No error occurred."},
        {2, "The requested API version is not supported by the TRUX component."},
        {18, "There is no disc in the drive."},
        {40, "The source disc is lost."},
        {41, "Unknown error 41."},
        {1234, "Unknown error 1234."},
        {-5, "Unknown error -5."},
    };
    for (const auto& [code, text] : cases) {
        // The text is made from the layer's error at the time of asking, so one wrapper serves for
        // all the codes.
        faketrux::state().lastError = code;
        EXPECT_EQ(ferrok->GetLastErrorText(), wxString(text)) << code;
    }
}

TEST_F(FerrokWrappersTest, DrivesAreNamedByPathAndName) {
    // The structure has the name first and the path second; the display name shows them the other
    // way round.
    tolv::P<CFerrok> ferrok =
        NewFerrok({{"", "", true, {}}, {"Vendor Model", "/media/cdrom", true, {}}});
    ASSERT_EQ(ferrok->GetDriveCount(), 2);
    // The word, two blanks and empty brackets remain.
    EXPECT_EQ(ferrok->GetDrive(0)->GetDisplayName(), wxS("Drive  []"));
    EXPECT_EQ(ferrok->GetDrive(1)->GetDisplayName(), wxS("Drive /media/cdrom [Vendor Model]"));
    EXPECT_EQ(ferrok->GetDrive(1)->GetPath(), wxS("/media/cdrom"));
    EXPECT_EQ(ferrok->GetDrive(1)->GetIndex(), 1);
    // The drive handles of the enumeration are given back at once.
    EXPECT_EQ(Count("OpenDrive"), 2);
    // The library is still held, so these two are the drives' handles.
    EXPECT_EQ(Count("Release"), 2);
}

TEST_F(FerrokWrappersTest, AFailedEnumerationIsTriedAgainAndASuccessfulOneNever) {
    tolv::P<CFerrok> ferrok = NewFerrok({AudioDrive()});
    // Set after the wrapper is made, since NewFerrok resets the state. That the next line fails
    // shows that making the wrapper does not enumerate yet.
    faketrux::state().failingEnumerations = 1;
    EXPECT_FALSE(ferrok->GetDrive(0));
    EXPECT_FALSE(ferrok->IsEnumerated());
    EXPECT_EQ(ferrok->GetLastErrorText(), wxS("Error accessing the device."));

    tolv::P<CFerrokDrive> drive = ferrok->GetDrive(0);
    ASSERT_TRUE(drive);
    EXPECT_TRUE(ferrok->IsEnumerated());
    // One failed and one successful call, and none from anywhere else.
    EXPECT_EQ(Count("EnumerateDrives"), 2);

    // A drive attached now is not seen during the run, and the list is listed once.
    faketrux::state().drives.push_back(DataDrive({}));
    EXPECT_EQ(ferrok->GetDriveCount(), 1);
    EXPECT_FALSE(ferrok->GetDrive(1));
    // This gives back handles and discs but keeps the list: the same drive object is found
    // afterwards and nothing is enumerated again.
    ferrok->ReleaseDrives();
    EXPECT_EQ(ferrok->GetDriveCount(), 1);
    EXPECT_EQ(ferrok->GetDrive(0), drive);
    EXPECT_EQ(Count("EnumerateDrives"), 2);
}

TEST_F(FerrokWrappersTest, IndexesOutsideTheListGiveNoDrive) {
    // For each list one index below it, the first one past its end and one far outside; with no
    // drives, 0 is already past the end.
    for (int drives : {0, 2}) {
        // The wrapper ends with each round, so its handles are back before the next round resets
        // the layer.
        tolv::P<CFerrok> ferrok = NewFerrok(std::vector<faketrux::Drive>(
            static_cast<std::size_t>(drives), faketrux::Drive{"d", "/d", true, {}}));
        for (int index : {-1, drives, 1000}) EXPECT_FALSE(ferrok->GetDrive(index)) << index;
        EXPECT_EQ(ferrok->GetDriveCount(), drives);
    }
}

TEST_F(FerrokWrappersTest, ADriveKeepsItsDiscUntilTheDrivesAreReleased) {
    tolv::P<CFerrok> ferrok = NewFerrok({AudioDrive()});
    tolv::P<CFerrokDrive> drive = ferrok->GetDrive(0);
    tolv::P<CFerrokDisc> first = drive->OpenDisc();
    ASSERT_TRUE(first);
    // The second call gives the disc already open, without asking the layer again.
    EXPECT_EQ(drive->OpenDisc(), first);
    EXPECT_EQ(Count("DriveOpenDisc"), 1);
    EXPECT_EQ(first->GetDrivePath(), wxS("/media/cdrom"));

    ferrok->ReleaseDrives();
    tolv::P<CFerrokDisc> second = drive->OpenDisc();
    ASSERT_TRUE(second);
    // The first disc is still held here, so the new one cannot have got its address and the
    // comparison means something.
    EXPECT_NE(second, first);
    EXPECT_EQ(Count("DriveOpenDisc"), 2);
    // Enumeration opened the drive once, each OpenDisc after a release once more.
    EXPECT_EQ(Count("OpenDrive"), 3);
}

TEST_F(FerrokWrappersTest, NoDiscInTheDriveGivesNothingAndIsAskedAgain) {
    faketrux::Drive empty = AudioDrive();
    empty.hasDisc = false;
    tolv::P<CFerrok> ferrok = NewFerrok({empty});
    tolv::P<CFerrokDrive> drive = ferrok->GetDrive(0);
    EXPECT_FALSE(drive->OpenDisc());
    // The text has to be read before another call to the layer fails and replaces the error.
    EXPECT_EQ(ferrok->GetLastErrorText(), wxS("There is no disc in the drive."));
    // Puts a disc in by changing the state in place; a reset would lose the handles that are out.
    faketrux::state().drives[0].hasDisc = true;
    EXPECT_TRUE(drive->OpenDisc());
    // The failure was not remembered: each attempt without a disc asks the layer anew.
    EXPECT_EQ(Count("DriveOpenDisc"), 2);
}

TEST_F(FerrokWrappersTest, AudioSegmentsAreTitledFromTheDiscElseNumberedFromZero) {
    tolv::P<CFerrok> ferrok = NewFerrok({AudioDrive()});
    tolv::P<CFerrokDisc> disc = ferrok->GetDrive(0)->OpenDisc();
    ASSERT_TRUE(disc);
    EXPECT_TRUE(disc->HasAudio());
    EXPECT_FALSE(disc->HasData());
    EXPECT_EQ(disc->GetTitle(), wxS("Album"));
    EXPECT_EQ(disc->GetMetaData(5), wxS("audio text 5"));

    // Asking for the count reads nothing; the first GetItem does the reading.
    ASSERT_EQ(disc->GetItemCount(), 0);
    ASSERT_TRUE(disc->GetItem(0));
    // Blanks around a title are cut, and a title with nothing left becomes "Track" and the index
    // from zero. The third segment gives no stream, so its length of -1 comes from the wrapper and
    // marks an unknown length.
    const std::vector<std::pair<wxString, double>> expected = {
        {wxS("Intro"), 2.0}, {wxS("Track 1"), 4.5}, {wxS("Track 2"), -1.0}, {wxS("Outro"), 1.0}};
    ASSERT_EQ(disc->GetItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        tolv::P<CFerrokDiscItem> item = disc->GetItem(i);
        EXPECT_EQ(item->GetTitle(), expected[static_cast<std::size_t>(i)].first);
        EXPECT_DOUBLE_EQ(item->GetLength(), expected[static_cast<std::size_t>(i)].second);
        EXPECT_EQ(item->GetMetaData(3), wxS("segment text 3"));
    }
    // Two real titles among the four are enough.
    EXPECT_TRUE(disc->HasTitles());
    EXPECT_FALSE(disc->IsAllMP3());
    // Each item's index is shown as it is read, and the range goes back to 0 before the display
    // ends.
    EXPECT_EQ(status.steps, (std::vector<std::string>{"show Reading Disc 24x24_Open.png progress",
                                                      "range 4", "value 0", "value 1", "value 2",
                                                      "value 3", "range 0", "end"}));
    // Read once for the disc's life.
    disc->GetItem(3);
    // One show, two ranges, four values and one end make eight; a second reading would have added
    // more.
    EXPECT_EQ(status.steps.size(), 8u);
}

TEST_F(FerrokWrappersTest, TheTrackTableIsTheLayersAndEmptyWithoutTracksOrAudio) {
    // The segments stay, so only the missing track table can be the reason for an empty result.
    faketrux::Drive noTracks = AudioDrive();
    noTracks.disc.tracks.clear();
    tolv::P<CFerrok> ferrok = NewFerrok({AudioDrive(), noTracks, DataDrive({})});
    tolv::P<freedb::CFreeDBDiscInfo> table = ferrok->GetDrive(0)->OpenDisc()->GetTrackList();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->getTrackCount(), 4);
    // Offsets count the two seconds in front of the first track, 150 frames: start 150 becomes
    // 300. Lengths are passed on unchanged.
    EXPECT_EQ(table->getOffsets()[1], 300);
    EXPECT_EQ(table->getLengthBlocks()[1], 338);
    EXPECT_NE(table->getDiscId(), -1);
    EXPECT_FALSE(ferrok->GetDrive(1)->OpenDisc()->GetTrackList());
    EXPECT_FALSE(ferrok->GetDrive(2)->OpenDisc()->GetTrackList());
}

TEST_F(FerrokWrappersTest, DataRootsGiveItemsAndDecideWhetherAllAreMp3) {
    struct Case {
        std::vector<faketrux::Entry> entries;
        bool allMp3;
    };
    // One MP3 file or more and otherwise only playlists make the flag true. Any other file or a
    // folder makes it false, whether it comes before or after the MP3 files, and endings are
    // compared without regard to case.
    const std::vector<Case> cases = {
        {{{"list.m3u", 10, false}, {"a.mp3", 100, false}, {"b.Mp3", 200, false}}, true},
        {{{"a.mp3", 100, false}, {"notes.txt", 5, false}}, false},
        {{{"notes.txt", 5, false}, {"a.mp3", 100, false}}, false},
        // Playlists alone leave the flag as it was.
        {{{"one.pls", 1, false}, {"two.WPL", 2, false}}, false},
        {{{"a.mp3", 100, false}, {"mix.pls", 1, false}}, true},
        {{{"Folder", 0, true}, {"a.mp3", 1, false}}, false},
    };
    for (const Case& c : cases) {
        tolv::P<CFerrok> ferrok = NewFerrok({DataDrive(c.entries)});
        tolv::P<CFerrokDisc> disc = ferrok->GetDrive(0)->OpenDisc();
        ASSERT_TRUE(disc);
        EXPECT_TRUE(disc->HasData());
        EXPECT_FALSE(disc->HasAudio());
        EXPECT_EQ(disc->GetTitle(), wxS("BACKUP"));
        disc->ReadContents();
        ASSERT_EQ(disc->GetItemCount(), static_cast<int>(c.entries.size()));
        for (int i = 0; i < disc->GetItemCount(); ++i) {
            const faketrux::Entry& entry = c.entries[static_cast<std::size_t>(i)];
            tolv::P<CFerrokDiscItem> item = disc->GetItem(i);
            EXPECT_EQ(item->GetTitle(), wxString(entry.name));
            EXPECT_EQ(item->GetSize(), entry.size);
            EXPECT_EQ(item->IsFolder(), entry.folder);
            // The layer gives bare names; the wrapper puts the drive's path in front of them.
            EXPECT_EQ(item->GetFileName().GetFullPath(), wxS("/media/data/") + entry.name);
        }
        // The first entry's name tells which case failed.
        EXPECT_EQ(disc->IsAllMP3(), c.allMp3) << c.entries[0].name;
        EXPECT_FALSE(disc->HasTitles());
    }
}

TEST_F(FerrokWrappersTest, ADiscWithoutComponentsHasNoItemsAndNoTitle) {
    faketrux::Drive drive = AudioDrive();
    // The segments, tracks and title are still described, so this shows that the component list
    // alone decides what is read.
    drive.disc.components = {};
    tolv::P<CFerrok> ferrok = NewFerrok({drive});
    tolv::P<CFerrokDisc> disc = ferrok->GetDrive(0)->OpenDisc();
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->GetTitle(), wxString());
    disc->ReadContents();
    // Reading an empty disc counts as read.
    EXPECT_TRUE(disc->IsContentsRead());
    EXPECT_EQ(disc->GetItemCount(), 0);
    EXPECT_FALSE(disc->GetItem(0));
    EXPECT_EQ(Count("DiscDataCreateCursor"), 0);
    // The display opens and ends, but with nothing to count no range or value is set.
    EXPECT_EQ(status.steps,
              (std::vector<std::string>{"show Reading Disc 24x24_Open.png progress", "end"}));
}

}  // namespace
}  // namespace jek
