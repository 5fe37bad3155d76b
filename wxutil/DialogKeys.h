// Return and Enter press a dialog's default button wherever the focus is, as users expect of a
// dialog with OK and Cancel. The toolkit leaves the key to the focused control first: a list took
// it as the activation of its row and a drop-down list opened, and OK stayed unpressed.
#pragma once

class wxDialog;
class wxWindow;

namespace jek {

// Binds the keys on the dialog. A button that has the focus still presses itself, a text of
// several lines or one that asks for Enter keeps the key, and a disabled or hidden default button
// is not pressed.
void PressDefaultOnReturn(wxDialog& dialog);

// Whether the focused window uses Return itself.
bool TakesReturn(const wxWindow* focus);

}  // namespace jek
