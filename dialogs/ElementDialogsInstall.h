// The program's text and table editors as the editing view's element dialogs, and its text
// editor as the table control's editor of a cell.
#pragma once

namespace jek {

// Installs the real dialogs (the text editor and the table editor) for the editing views and the
// text editor for the table controls' cells; the program calls it once at start-up.
void InstallElementDialogs();

}  // namespace jek
