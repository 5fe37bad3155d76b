/*
 * The dialog's char hook sees Return before the focused control does and turns it into a button
 * event for the default item. Any key not used this way is skipped, so it goes on to the focus as
 * usual.
 */
#include "wxutil/DialogKeys.h"

#include <wx/anybutton.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

namespace jek {

bool TakesReturn(const wxWindow* focus) {
    if (!focus) return false;
    if (dynamic_cast<const wxAnyButton*>(focus)) return true;
    if (auto* text = dynamic_cast<const wxTextCtrl*>(focus)) {
        return text->IsMultiLine() || text->HasFlag(wxTE_PROCESS_ENTER);
    }
    return false;
}

void PressDefaultOnReturn(wxDialog& dialog) {
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.GetModifiers() != wxMOD_NONE ||
            TakesReturn(wxWindow::FindFocus())) {
            event.Skip();
            return;
        }
        auto* button = dynamic_cast<wxButton*>(dialog.GetDefaultItem());
        if (!button || !button->IsEnabled() || !button->IsShown()) {
            event.Skip();
            return;
        }
        // The event carries the button's id and object, so a handler on the button or on the
        // dialog gets it as from a click.
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    });
}

}  // namespace jek
