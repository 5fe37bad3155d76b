// The drive choice over disc images listed as drives.
#include <wx/display.h>

#include <algorithm>

#include "dialogs/SelectDriveDialog.h"
#include "tests/dialogs/MediaDialogsFixture.h"

namespace jek {
namespace {

using testing::CWhenModal;

class SelectDriveDialogGuiTest : public testing::CMediaDialogTest {};

TEST_F(SelectDriveDialogGuiTest, DrivesAreListedInOrderAndTheFirstIsChosen) {
    testsupport::TemporaryFolder folder;
    testing::CImageDrives drives({testing::AudioImage(folder, "one", 2),
                                  testing::AudioImage(folder, "two", 3),
                                  testing::AudioImage(folder, "three", 4)});
    const int count = drives.ferrok->GetDriveCount();
    // The machine may have drives of its own ahead of the three images, so tests count from the
    // end: with 5 drives the images are 2, 3 and 4.
    ASSERT_GE(count, 3);
    CSelectDriveDialog dialog(drives.ferrok, nullptr);
    wxComboBox* list = dialog.GetDrivesComboBox();
    ASSERT_EQ(static_cast<int>(list->GetCount()), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(list->GetString(static_cast<unsigned>(i)),
                  drives.ferrok->GetDrive(i)->GetDisplayName());
    }
    // The images come last, in the list's order.
    const char* names[] = {"one.cue", "two.cue", "three.cue"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(drives.ferrok->GetDrive(count - 3 + i)->GetPath().EndsWith(names[i]))
            << drives.ferrok->GetDrive(count - 3 + i)->GetPath();
    }
    EXPECT_EQ(list->GetSelection(), 0);

    // OK gives the chosen entry; Cancel gives nothing.
    CWhenModal<CSelectDriveDialog> choose([&](CSelectDriveDialog& open) {
        open.GetDrivesComboBox()->SetSelection(count - 1);
        open.EndModal(wxID_OK);
    });
    // A value that is neither an entry nor the -1 for none, so the result must have been written
    // by the call.
    int index = -7;
    EXPECT_TRUE(dialog.SelectDrive(index));
    EXPECT_TRUE(choose.ran);
    EXPECT_EQ(index, count - 1);

    CWhenModal<CSelectDriveDialog> cancel(
        [](CSelectDriveDialog& open) { open.EndModal(wxID_CANCEL); });
    // The index still holds the last entry from the call above; finding -1 afterwards shows that
    // Cancel overwrites it.
    EXPECT_FALSE(dialog.SelectDrive(index));
    EXPECT_TRUE(cancel.ran);
    EXPECT_EQ(index, -1);
}

TEST_F(SelectDriveDialogGuiTest, WithoutDrivesOkGivesNoIndex) {
    // A wrapper without a library handle lists nothing.
    const tolv::P<CFerrok> none = tolv::newObject<CFerrok>(trux::SystemFunctions());
    none->SetShowErrors(false);
    CSelectDriveDialog dialog(none, nullptr);
    EXPECT_EQ(dialog.GetDrivesComboBox()->GetCount(), 0u);
    EXPECT_EQ(dialog.GetDrivesComboBox()->GetSelection(), wxNOT_FOUND);
    CWhenModal<CSelectDriveDialog> confirm([](CSelectDriveDialog& open) {
        // Sent to the button itself and not replaced by EndModal, so that the dialog's own
        // handling of OK runs with an empty list.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        open.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    int index = 5;
    // OK is confirmed even though there is nothing to choose, so a caller has to check the index
    // as well as the answer.
    EXPECT_TRUE(dialog.SelectDrive(index));
    EXPECT_TRUE(confirm.ran);
    EXPECT_EQ(index, -1);
}

TEST_F(SelectDriveDialogGuiTest, TheListIsWideEnoughForTheLongestName) {
    testsupport::TemporaryFolder folder;
    testing::CImageDrives drives(
        {testing::AudioImage(folder, "short", 2),
         testing::AudioImage(folder, "live-at-the-town-hall-disc-one", 2)});
    CSelectDriveDialog dialog(drives.ferrok, nullptr);
    wxComboBox* list = dialog.GetDrivesComboBox();
    int widest = 0;
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        // Measured over the whole list with the list's own font, as a drive of the machine may
        // have a longer name than the images.
        widest = std::max(widest, list->GetTextExtent(list->GetString(i)).GetWidth());
    }
    ASSERT_GT(widest, 0);
    // The names hold the images' paths: on a small screen the list stops at three quarters of it.
    const int limit = wxDisplay(list).GetClientArea().GetWidth() * 3 / 4;
    // The smaller of the two is asked for: on a client area 1000 wide the limit is 750, so a name
    // that needs 900 is satisfied by a list of 750.
    EXPECT_GE(list->GetSize().GetWidth(),
              std::min(list->GetSizeFromTextSize(widest).GetWidth(), limit));
    EXPECT_GT(list->GetSize().GetWidth(), 280);
    // The dialog holds the wider list.
    EXPECT_GE(dialog.GetClientSize().GetWidth(), list->GetSize().GetWidth());
}

}  // namespace
}  // namespace jek
