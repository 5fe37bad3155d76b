// One item of a disc: an audio segment with its playing time, or an entry of the data root with
// its size and the file name it is reached under.
#pragma once

#include <wx/filename.h>

#include <cstdint>

#include "media/disc/FerrokDiscBase.h"

namespace jek {

class CFerrokDiscItem : public CFerrokDiscBase {
public:
    // Empty texts, no size (-1), no length (-1.0), not a folder, no file name.
    CFerrokDiscItem(const trux::Functions& trux, trux::Handle libraryHandle);

    wxFileName GetFileName() const { return m_fileName; }
    std::int64_t GetSize() const { return m_size; }
    double GetLength() const { return m_length; }
    bool IsFolder() const { return m_folder; }
    // The file name is set and its extension is "mp3", in any case.
    bool IsMP3() const;
    // The file name is set and its extension is "pls", "m3u" or "wpl", in any case.
    bool IsPlaylist() const;

private:
    friend class CFerrokDisc;

    std::int64_t m_size = -1;
    double m_length = -1.0;
    bool m_folder = false;
    wxFileName m_fileName;
};

}  // namespace jek
