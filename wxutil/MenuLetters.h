// The letters of a frame's menu bar, taken by the frame before any of its controls. The toolkit
// gives a key to the control with the keyboard first and to the menu bar's letters only after it:
// a control that takes letters (the table editor's grid starts a cell's editor on one) kept Alt
// with a menu's letter for itself, and the menu opened as well once that was done. A button of
// the same letter shared it with the menu: the toolkit gave the key to each in turn, so that one
// press opened the menu and the next only moved the keyboard to the button.
#pragma once

#include <wx/string.h>

class wxFrame;
class wxKeyEvent;

namespace jek {

// For the frame's key hook: when the key is Alt with the underlined letter of one of the frame's
// menus, opens that menu as a click on its title does and answers true; the key then goes
// nowhere else. Any other key, or a menu that cannot open now (disabled), answers false.
bool OpenMenuOfLetter(wxFrame& frame, const wxKeyEvent& event);

// The underlined letter of a label, lower case ("F&ormat" gives 'o'); 0 without one ("&&" is an
// ampersand, not a mark).
wxUniChar LabelLetter(const wxString& label);

}  // namespace jek
