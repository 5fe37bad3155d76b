/*
 * Classifies an item by its file name's extension alone, so audio segments, which have no file
 * name, are neither MP3 nor playlist.
 */
#include "media/disc/FerrokDiscItem.h"

namespace jek {

namespace {

// A default wxFileName has no folder, name or extension and is relative, which counts as not set.
bool IsSet(const wxFileName& name) {
    return name.GetDirCount() > 0 || name.HasName() || name.HasExt() || name.IsAbsolute();
}

}  // namespace

CFerrokDiscItem::CFerrokDiscItem(const trux::Functions& trux, trux::Handle libraryHandle)
    : CFerrokDiscBase(trux, libraryHandle) {}

bool CFerrokDiscItem::IsMP3() const {
    return IsSet(m_fileName) && m_fileName.GetExt().IsSameAs(wxS("mp3"), false);
}

bool CFerrokDiscItem::IsPlaylist() const {
    if (!IsSet(m_fileName)) return false;
    const wxString extension = m_fileName.GetExt();
    return extension.IsSameAs(wxS("pls"), false) || extension.IsSameAs(wxS("m3u"), false) ||
           extension.IsSameAs(wxS("wpl"), false);
}

}  // namespace jek
