// The keyboard that a window manager gives to a window the program keeps disabled under a dialog
// goes on to that dialog: the platform's convention for a modal window over its parent, which
// most managers keep by themselves. xfwm4, when an editor over another editor closed, gave the
// keyboard to the main window under both, which the remaining editor keeps disabled, and keys
// went nowhere until the user clicked into the editor.
#pragma once

namespace jek {

// From now on, a window that gets the keyboard while it is disabled hands it on to the topmost
// dialog shown over it (transient for it, or for a window that is) that is not disabled. Once per
// process; later calls do nothing.
void PassKeyboardFromDisabledWindows();

}  // namespace jek
