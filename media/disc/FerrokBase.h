// The common base of the disc wrappers: the disc layer they call and the library handle they
// pass on. The handle is a copy; only the one CFerrok owns and releases it.
#pragma once

#include "foundation/core/Object.h"
#include "media/disc/Trux.h"

namespace jek {

class CFerrokBase : public tolv::CObject {
public:
    trux::Handle GetLibraryHandle() const { return m_libraryHandle; }
    const trux::Functions& GetTrux() const { return *m_trux; }

protected:
    CFerrokBase(const trux::Functions& trux, trux::Handle libraryHandle)
        : m_trux(&trux), m_libraryHandle(libraryHandle) {}

    const trux::Functions* m_trux;
    trux::Handle m_libraryHandle;
};

}  // namespace jek
