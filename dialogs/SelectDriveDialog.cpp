#include "dialogs/SelectDriveDialog.h"

#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "controls/ResourceControls.h"
#include "wxutil/DialogKeys.h"
#include "wxutil/FramePlacement.h"
#include "wxutil/SkinServices.h"
#include "wxutil/TextFit.h"
#include "wxutil/WXError.h"

namespace jek {

CSelectDriveDialog::CSelectDriveDialog(tolv::P<CFerrok> drives, wxWindow* parent)
    : m_ferrok(std::move(drives)) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, wxS("SelectDriveDialog"))) {
        throw wxutil::CWXError(wxS("The resource dialog \"SelectDriveDialog\" is missing."));
    }
    m_drives = FindControl<wxComboBox>(this, "DrivesComboBox");
    m_discImage = FindControl<wxBitmapButton>(this, "DiscImageButton");
    if (const wxBitmap* picture = SkinBitmap(wxS("16x16_Disc.png"))) {
        m_discImage->SetBitmapLabel(*picture);
    }
    FillDrives();
    if (m_drives->GetCount() > 0) m_drives->SetSelection(0);
    // The layout is made before the drives are listed: the list grows to show its longest name
    // (a drive's vendor and model make a long one).
    WidenToEntries(*m_drives);
    if (wxSizer* sizer = GetSizer()) sizer->SetSizeHints(this);
    // Return in the list opened it instead of choosing the drive.
    PressDefaultOnReturn(*this);
}

CSelectDriveDialog::~CSelectDriveDialog() = default;

void CSelectDriveDialog::FillDrives() {
    m_drives->Clear();
    if (!m_ferrok) return;
    // The count is asked before every drive: listing may end early on the layer's error.
    for (int i = 0; i < m_ferrok->GetDriveCount(); ++i) {
        const tolv::P<CFerrokDrive> drive = m_ferrok->GetDrive(i);
        m_drives->Append(drive ? drive->GetDisplayName() : wxString());
    }
}

bool CSelectDriveDialog::SelectDrive(int& index) {
    index = -1;
    CentreOnShow(*this);
    // The toolkit would give the first control the focus, the disc picture beside the list: a
    // button, which takes Return itself, so Return did nothing until Tab reached the list.
    m_drives->SetFocus();
    if (ShowModal() != wxID_OK) return false;
    index = m_drives->GetSelection();
    return true;
}

}  // namespace jek
