// The program's one hold on the disc layer: its library handle, the drives (listed once per run,
// in the layer's order, the position being the drive's index) and the texts of the layer's
// error codes.
#pragma once

#include <wx/string.h>

#include <vector>

#include "media/disc/FerrokBase.h"
#include "media/disc/FerrokDrive.h"

namespace jek {

class CFerrok : public CFerrokBase {
public:
    // The process's wrapper over the system's drives, made with its library handle on the first
    // call; when the handle cannot be made, the layer's error is shown (while show-errors is set)
    // and the wrapper stays without drives.
    static tolv::P<CFerrok>& GetInstance();
    // A wrapper with a library handle of the layer; the same showing of a failure.
    static tolv::P<CFerrok> NewInstance(const trux::Functions& trux);

    // Without a library handle, showing errors, not enumerated, no drives.
    explicit CFerrok(const trux::Functions& trux);
    ~CFerrok() override;

    // Lists the drives when the layer can; true once they are listed. Listing runs only until it
    // has succeeded once: drives attached later are not seen during the run.
    bool EnumerateDrives();
    bool IsEnumerated() const { return m_enumerated; }
    // The number of drives, listing them first when they are not listed yet.
    int GetDriveCount();
    // The drive at that index, listing the drives first when they are not listed yet; empty for
    // an index outside the list (-1 stands for "no drive").
    tolv::P<CFerrokDrive> GetDrive(int index);
    // Closes every drive and drops its disc, so that the next OpenDisc asks the layer again.
    // The list and its indexes stay.
    void ReleaseDrives();

    // The translated text of the layer's last error code.
    wxString GetLastErrorText() const;
    static wxString GetErrorText(int code);
    // A message box with that text.
    void ShowLastError() const;

    bool GetShowErrors() const { return m_showErrors; }
    void SetShowErrors(bool show) { m_showErrors = show; }

private:
    bool m_showErrors = true;
    bool m_enumerated = false;
    std::vector<tolv::P<CFerrokDrive>> m_drives;
};

}  // namespace jek
