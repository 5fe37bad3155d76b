// The program's text and table editors as the editing view's element dialogs.
#pragma once

namespace jek {

// Installs the real dialogs (the text editor and the table editor) for the editing views; the
// program calls it once at start-up.
void InstallElementDialogs();

}  // namespace jek
