// The drive choice over disc images listed as drives.
#include "media/dialogs/SelectDriveDialog.h"
#include "tests/media/dialogs/MediaDialogsFixture.h"

namespace jek {
namespace {

using testing::CWhenModal;

// Opens the drive selection dialog over drives made from audio images, and over an empty drive
// list, and checks which index comes back. A CWhenModal is set up before each SelectDrive call and
// acts on the open dialog, because the modal call does not return until the dialog is closed.
class SelectDriveDialogGuiTest : public testing::CMediaDialogTest {};

TEST_F(SelectDriveDialogGuiTest, DrivesAreListedInOrderAndTheFirstIsChosen) {
    testsupport::TemporaryFolder folder;
    testing::CImageDrives drives({testing::AudioImage(folder, "one", 2),
                                  testing::AudioImage(folder, "two", 3),
                                  testing::AudioImage(folder, "three", 4)});
    const int count = drives.ferrok->GetDriveCount();
    // The machine's own drives may precede the images, so only a lower bound can be required.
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
    // With two machine drives count is 5, so the images sit at indexes 2, 3 and 4.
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
    // Neither a valid index nor -1, so a match below shows that the call wrote it.
    int index = -7;
    EXPECT_TRUE(dialog.SelectDrive(index));
    EXPECT_TRUE(choose.ran);
    EXPECT_EQ(index, count - 1);

    CWhenModal<CSelectDriveDialog> cancel(
        [](CSelectDriveDialog& open) { open.EndModal(wxID_CANCEL); });
    // index still holds count - 1 here, so the -1 below shows that cancelling overwrites it.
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
    // Sends the OK button's event instead of calling EndModal, so the dialog's own handling runs.
    // The result is still true; only the index of -1 tells that nothing was selected.
    CWhenModal<CSelectDriveDialog> confirm([](CSelectDriveDialog& open) {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        open.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    int index = 5;
    EXPECT_TRUE(dialog.SelectDrive(index));
    EXPECT_TRUE(confirm.ran);
    EXPECT_EQ(index, -1);
}

}  // namespace
}  // namespace jek
