// One drive of the disc layer: named for the user, opened when a disc is first asked of it, and
// holding the disc opened in it until the drives are released.
#pragma once

#include <wx/string.h>

#include "media/disc/FerrokBase.h"
#include "media/disc/FerrokDisc.h"

namespace jek {

class CFerrok;

class CFerrokDrive : public CFerrokBase {
public:
    // Closed (no drive handle), without name, path or disc.
    CFerrokDrive(const trux::Functions& trux, trux::Handle libraryHandle, int index);
    ~CFerrokDrive() override;

    // "Drive <path> [<name>]" in the user's language.
    wxString GetDisplayName() const;
    wxString GetPath() const { return m_path; }
    wxString GetName() const { return m_name; }
    int GetIndex() const { return m_index; }

    // The disc in the drive: the one opened before, else a new one when the layer opens one;
    // empty when the drive or the disc cannot be opened (the next call tries again).
    tolv::P<CFerrokDisc> OpenDisc();
    // Closes the drive handle and drops the disc.
    void Close();
    // Whether the drive holds a disc it opened, until it is closed.
    bool IsDiscOpen() const { return m_disc != nullptr; }

private:
    friend class CFerrok;

    trux::Handle m_driveHandle = 0;
    wxString m_name;
    wxString m_path;
    int m_index;
    tolv::P<CFerrokDisc> m_disc;
};

}  // namespace jek
