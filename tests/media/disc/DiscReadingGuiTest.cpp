// Reading a disc behind the program's real status frame, and the message a failed start of the
// disc layer shows.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/xrc/xmlres.h>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StatusFrame.h"
#include "app/wizard/StatusFrameDisplay.h"
#include "media/disc/Ferrok.h"
#include "tests/TemporaryFolder.h"
#include "tests/media/disc/DiscFixtures.h"
#include "wxutil/StatusDisplay.h"

namespace jek {
namespace {

// Puts real status frames on the screen and looks at them from inside the calls that change them.
// WatchedStatusFrames hands each call on to the real frame first, then finds the visible window by
// walking the toolkit's top-level windows and notes what it shows, because the frame is gone once
// the reading returns. The search gives null when no status frame is visible, which the tests use
// to see that a frame was hidden or ended. The installed provider is shared by the whole program,
// so a test that sets its own local one takes it out again before it ends.
CStatusFrame* ShownStatusFrame() {
    CStatusFrame* shown = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* frame = dynamic_cast<CStatusFrame*>(window);
        if (frame && frame->IsShown()) shown = frame;
    }
    return shown;
}

// The real status frames, looked at while the disc is read.
class WatchedStatusFrames : public IStatusDisplayProvider {
public:
    // Stands between the reading code and the real frame. It refers to its provider, which
    // therefore has to outlive it.
    struct Display : IStatusDisplay {
        Display(WatchedStatusFrames& owner, std::unique_ptr<IStatusDisplay> frame)
            : owner(owner), frame(std::move(frame)) {}
        void SetRange(int range) override {
            // The real frame is changed first, so that what is read afterwards is the result of
            // this call.
            frame->SetRange(range);
            CStatusFrame* shown = ShownStatusFrame();
            ASSERT_NE(shown, nullptr);
            if (range > 0) {
                // A range set while the bar is hidden is kept as a negative number: 3 means a
                // visible bar, -3 a hidden one. Zero has no sign to carry this, so it is not
                // recorded.
                owner.rangesShown.push_back(shown->ProgressBar->IsShown() ? range : -range);
            }
        }
        void SetValue(int value) override {
            frame->SetValue(value);
            // Read back from the bar itself rather than copied from the argument, to prove that
            // the value reached the window.
            owner.lastValue = ShownStatusFrame()->ProgressBar->GetValue();
        }
        void SetLabel(const wxString& label) override { frame->SetLabel(label); }
        void Show(bool show) override { frame->Show(show); }
        WatchedStatusFrames& owner;
        // Owned here: when this object ends, the real display ends with it.
        std::unique_ptr<IStatusDisplay> frame;
    };

    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName,
                                               bool showProgress) override {
        std::unique_ptr<IStatusDisplay> frame =
            real.ShowStatus(parent, label, bitmapName, showProgress);
        CStatusFrame* shown = ShownStatusFrame();
        // ASSERT_NE would not compile in a function that returns a value, so a missing frame is
        // noted here and the next line leaves with the display unwatched.
        EXPECT_NE(shown, nullptr);
        if (!frame || !shown) return frame;
        // Label and picture are copied now, while the frame exists.
        shownLabel = shown->StatusLabel->GetLabel();
        pictureSize = shown->StatusBitmap->GetBitmap().GetSize();
        return std::make_unique<Display>(*this, std::move(frame));
    }

    CStatusFrameProvider real;
    wxString shownLabel;
    wxSize pictureSize;
    std::vector<int> rangesShown;
    // Stays -1 if no value is ever set, which differs from a real first value of 0.
    int lastValue = -1;
};

class DiscReadingTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The handlers have to be registered before a
    // frame can be built from the loaded resources.
    static void SetUpTestSuite() {
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(CZindarexApp::GetInstance()->LoadXrc());
    }
};

TEST_F(DiscReadingTest, AnAudioImageIsReadBehindTheStatusFrame) {
    testsupport::TemporaryFolder folder;
    // Track lengths are in CD frames: the third track has 300, which at 75 a second gives the 4.0
    // seconds checked below. The second has no title on purpose.
    const std::string cue = discfixtures::WriteAudioCue(
        folder.path(), "album", {{150, "First", ""}, {75, "", ""}, {300, "Third", ""}}, "Album");
    setenv("VELLUMOR_DISC_IMAGES", cue.c_str(), 1);
    WatchedStatusFrames frames;
    SetStatusDisplayProvider(&frames);
    {
        // The wrappers live in a block of their own, so they are gone before the provider is taken
        // out and the variable cleared.
        tolv::P<CFerrok> ferrok = CFerrok::NewInstance(trux::SystemFunctions());
        // The image is expected behind any drives the machine has.
        tolv::P<CFerrokDrive> drive = ferrok->GetDrive(ferrok->GetDriveCount() - 1);
        ASSERT_TRUE(drive);
        tolv::P<CFerrokDisc> disc = drive->OpenDisc();
        ASSERT_TRUE(disc);
        disc->ReadContents();
        ASSERT_EQ(disc->GetItemCount(), 3);
        // A track without a title is numbered from zero, so the second one is "Track 1".
        EXPECT_EQ(disc->GetItem(1)->GetTitle(), wxS("Track 1"));
        EXPECT_DOUBLE_EQ(disc->GetItem(2)->GetLength(), 4.0);
    }
    SetStatusDisplayProvider(nullptr);
    unsetenv("VELLUMOR_DISC_IMAGES");

    EXPECT_EQ(frames.shownLabel, wxS("Reading Disc"));
    EXPECT_EQ(frames.pictureSize, wxSize(24, 24));
    // One range for the three tracks, set while the bar was visible.
    EXPECT_EQ(frames.rangesShown, std::vector<int>{3});
    // Progress counts from 0, so three items end at 2.
    EXPECT_EQ(frames.lastValue, 2);
    // Done: the frame is hidden and on its way out.
    EXPECT_EQ(ShownStatusFrame(), nullptr);
}

// The CD-database lookup relabels the frame as it goes and hides it while the user chooses.
TEST_F(DiscReadingTest, TheStatusFrameTakesANewLabelAndHidesAndShowsAgain) {
    CStatusFrameProvider frames;
    SetStatusDisplayProvider(&frames);
    {
        // The last argument asks for a frame without a progress bar. The display ends with this
        // block.
        CStatusDisplay status(nullptr, wxS("Accessing FreeDB"), wxS("24x24_FreeDB.png"), false);
        CStatusFrame* shown = ShownStatusFrame();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->StatusLabel->GetLabel(), wxS("Accessing FreeDB"));
        status.SetLabel(wxS("Retrieving data"));
        EXPECT_EQ(shown->StatusLabel->GetLabel(), wxS("Retrieving data"));
        status.Show(false);
        EXPECT_EQ(ShownStatusFrame(), nullptr);
        status.Show(true);
        // The same window has to come back, not a new one made for the occasion.
        EXPECT_EQ(ShownStatusFrame(), shown);
    }
    SetStatusDisplayProvider(nullptr);
    // The ended display destroyed its frame, which goes when the loop is next idle; until then a
    // show the toolkit deferred (the frame's first size comes from the display) can still arrive
    // on a loaded machine.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(ShownStatusFrame(), nullptr);
}

// Expects the error box of the disc layer, and checks its texts.
class ExpectErrorBox : public wxExpectModal<wxMessageDialog> {
public:
    // The base class answers the dialog with OK.
    ExpectErrorBox() : wxExpectModal<wxMessageDialog>(wxID_OK) {}

protected:
    // Called in place of the modal loop, so the texts are checked without anybody pressing a
    // button.
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), wxS("Not enough memory."));
        EXPECT_EQ(dialog->GetCaption(), wxS("Error"));
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }
};

TEST_F(DiscReadingTest, ALayerThatCannotStartShowsItsError) {
    // A copy of the real table with two entries replaced. The error has to be replaced as well,
    // since the real layer knows nothing of this failure.
    trux::Functions failing = trux::SystemFunctions();
    failing.CreateLibrary = [] { return trux::Handle(0); };
    failing.GetLastError = [] { return static_cast<int>(trux::ErrorOutOfMemory); };
    tolv::P<CFerrok> ferrok;
    // The assignment runs inside the macro, which fails the test if the box does not come up; the
    // variable is declared outside to be used afterwards.
    wxTEST_DIALOG(ferrok = CFerrok::NewInstance(failing), ExpectErrorBox());
    // A failed start still gives an object, which holds the null handle.
    ASSERT_TRUE(ferrok);
    EXPECT_EQ(ferrok->GetLibraryHandle(), 0u);
}

}  // namespace
}  // namespace jek
