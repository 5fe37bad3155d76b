/*
 * Looks up a stored text, checking the index before the array is touched.
 */
#include "media/disc/FerrokDiscBase.h"

namespace jek {

wxString CFerrokDiscBase::GetMetaData(int index) const {
    if (index < 0 || index >= trux::MetaDataTextCount) return wxString();
    return m_metaData[static_cast<std::size_t>(index)];
}

}  // namespace jek
