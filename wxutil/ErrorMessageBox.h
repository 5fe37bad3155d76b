// The program's one message box for an error the user is told of at once: every window and the
// layers below the windows (the disc layer) that must not name a window themselves show their
// errors through it, so that all of them look alike and a test answers them through the prompts.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace jek {

// Shows the text under the title "Error" with an OK button and the error icon, centred on the
// parent (none for the layers below the windows), through the installed prompts; returns when
// the user has closed it.
void ShowErrorMessageBox(const wxString& text, wxWindow* parent = nullptr);

}  // namespace jek
