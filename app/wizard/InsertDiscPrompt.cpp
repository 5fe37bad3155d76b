// The main window's question for a drive and a disc in it.
#include <wx/utils.h>

#include "app/wizard/StandAloneWizard.h"
#include "dialogs/SelectDriveDialog.h"
#include "media/disc/Ferrok.h"
#include "media/disc/FerrokDrive.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Opening a disc reads its table of contents and the listing of its files, seconds for a disc
// in a drive or one of hundreds of thousands of files: the user is shown why first.
tolv::P<CFerrokDisc> OpenDiscShowingStatus(CFerrokDrive& drive) {
    const CStatusDisplay status(nullptr,
                                TranslateToWx("jek.CContentPanel.ReadingDisc", "Reading Disc"),
                                wxS("24x24_Open.png"), false);
    const wxBusyCursor busy;
    return drive.OpenDisc();
}

}  // namespace

tolv::P<CFerrokDisc> CStandAloneWizard::PromptInsertDisc(CFerrok& drives) {
    jek::ProcessPendingEvents();
    if (!drives.IsEnumerated()) {
        wxBusyCursor busy;
        drives.EnumerateDrives();
    }
    int index = -1;
    bool chosen = false;
    {
        auto* dialog = new CSelectDriveDialog(tolv::P<CFerrok>(&drives), DialogParent());
        chosen = dialog->SelectDrive(index);
        dialog->Destroy();
    }
    if (!chosen) return {};
    jek::ProcessPendingEvents();
    // Confirming an empty list chooses no drive: there is nothing to open then.
    const tolv::P<CFerrokDrive> drive = drives.GetDrive(index);
    if (!drive) return {};
    tolv::P<CFerrokDisc> disc = OpenDiscShowingStatus(*drive);
    while (!disc) {
        wxString text = TranslateToWx("jek.CStandAloneWizard.InsertDiscInDrive",
                                      "Please insert a disc into drive %PATH% and press OK.");
        ReplaceKey(text, wxS("PATH"), drive->GetPath());
        const int answer = GetPrompts()->ShowMessage(
            DialogParent(), text, TranslateToWx("jek.CStandAloneWizard.Information", "Information"),
            wxOK | wxCANCEL | wxICON_INFORMATION);
        jek::ProcessPendingEvents();
        if (answer != wxID_OK) break;
        disc = OpenDiscShowingStatus(*drive);
    }
    return disc;
}

}  // namespace jek
