// The choice of the drive to read a disc from: the drives' display names in the disc layer's
// order, the first chosen to start with.
#pragma once

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dialog.h>

#include "media/disc/Ferrok.h"

namespace jek {

class CSelectDriveDialog : public wxDialog {
public:
    // Loads "SelectDriveDialog" over the parent and lists the drives.
    CSelectDriveDialog(tolv::P<CFerrok> drives, wxWindow* parent);
    ~CSelectDriveDialog() override;

    // Lists the display name of every drive; entry i is drive i.
    void FillDrives();
    // Shows the dialog modally. OK gives true and the chosen entry (-1 when there is none);
    // any other end gives false and -1.
    bool SelectDrive(int& index);

    wxComboBox* GetDrivesComboBox() const { return m_drives; }

private:
    tolv::P<CFerrok> m_ferrok;
    wxComboBox* m_drives = nullptr;
    wxBitmapButton* m_discImage = nullptr;
};

}  // namespace jek
