// The toolkit locale of the program: the toolkit asks it for the texts it shows, and the
// active language file answers before the toolkit's own catalogs.
#pragma once

#include <wx/intl.h>

#include "foundation/core/Object.h"

namespace wxutil {

class CLocale : public wxLocale, public tolv::CObject {
public:
    CLocale() = default;

    // The toolkit's lookup is not virtual: code holding a CLocale gets the language file's
    // text through this one, and every other caller through the catalog the locale manager
    // puts before the toolkit's own.
    const wxString& GetString(const wxString& source, const wxString& domain = wxEmptyString) const;
    using wxLocale::GetString;

protected:
    ~CLocale() override = default;
};

}  // namespace wxutil
