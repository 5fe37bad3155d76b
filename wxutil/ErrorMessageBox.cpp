/*
 * Hands the text to the installed prompts under a translated title, and opens no window itself.
 */
#include "wxutil/ErrorMessageBox.h"

#include <wx/defs.h>

#include "wxutil/Prompts.h"
#include "wxutil/WxString.h"

namespace jek {

void ShowErrorMessageBox(const wxString& text, wxWindow* parent) {
    GetPrompts()->ShowMessage(parent, text, TranslateToWx("jek.Error.Title", "Error"),
                              wxOK | wxICON_ERROR | wxCENTRE);
}

}  // namespace jek
