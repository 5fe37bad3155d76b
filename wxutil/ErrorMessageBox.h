// The toolkit's modal message box for an error the user is told of at once, for the layers below
// the windows (the disc layer) that must not name a window themselves.
#pragma once

#include <wx/string.h>

namespace jek {

// Shows the text under the title "Error" with an OK button, centred, without a parent; returns
// when the user has closed it.
void ShowErrorMessageBox(const wxString& text);

}  // namespace jek
