// The six texts that a disc and each of its items carry, in the disc layer's order; text 0 is the
// title.
#pragma once

#include <wx/string.h>

#include <array>

#include "media/disc/FerrokBase.h"

namespace jek {

class CFerrokDiscBase : public CFerrokBase {
public:
    wxString GetTitle() const { return m_metaData[0]; }
    void SetTitle(const wxString& title) { m_metaData[0] = title; }
    // Text 0 to 5; empty for other indexes.
    wxString GetMetaData(int index) const;

protected:
    CFerrokDiscBase(const trux::Functions& trux, trux::Handle libraryHandle)
        : CFerrokBase(trux, libraryHandle) {}

    std::array<wxString, trux::MetaDataTextCount> m_metaData;
};

}  // namespace jek
