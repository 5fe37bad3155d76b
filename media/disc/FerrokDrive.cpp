/*
 * Opens a drive of the disc layer on demand and keeps the one disc opened in it. OpenDisc takes
 * the drive handle, then the disc, and hands out the same disc object until Close drops both.
 */
#include "media/disc/FerrokDrive.h"

#include "wxutil/Placeholders.h"
#include "wxutil/WxString.h"

namespace jek {

CFerrokDrive::CFerrokDrive(const trux::Functions& trux, trux::Handle libraryHandle, int index)
    : CFerrokBase(trux, libraryHandle), m_index(index) {}

CFerrokDrive::~CFerrokDrive() {
    if (m_driveHandle != 0) m_trux->Release(m_driveHandle);
}

wxString CFerrokDrive::GetDisplayName() const {
    wxString text =
        TranslateToWx("jek.CFerrokDrive.DisplayName", "Drive %DRIVEPATH% [%DRIVENAME%]");
    ReplaceKey(text, wxS("DRIVEPATH"), m_path);
    ReplaceKey(text, wxS("DRIVENAME"), m_name);
    return text;
}

tolv::P<CFerrokDisc> CFerrokDrive::OpenDisc() {
    if (m_driveHandle == 0) {
        m_driveHandle = m_trux->OpenDrive(m_libraryHandle, m_index);
        if (m_driveHandle == 0) return tolv::P<CFerrokDisc>();
    }
    // The drive handle is kept when no disc opens, so the next call retries the disc alone.
    if (!m_disc) {
        const trux::Handle disc = m_trux->DriveOpenDisc(m_driveHandle);
        if (disc != 0) {
            m_disc = tolv::newObject<CFerrokDisc>(*m_trux, m_libraryHandle, disc, m_path);
        }
    }
    return m_disc;
}

void CFerrokDrive::Close() {
    if (m_driveHandle != 0) {
        m_trux->Release(m_driveHandle);
        m_driveHandle = 0;
    }
    // The disc has a handle of its own, so it does not need the drive's.
    m_disc = tolv::P<CFerrokDisc>();
}

}  // namespace jek
