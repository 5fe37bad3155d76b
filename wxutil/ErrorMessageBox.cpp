#include "wxutil/ErrorMessageBox.h"

#include <wx/msgdlg.h>

#include "wxutil/WxString.h"

namespace jek {

void ShowErrorMessageBox(const wxString& text) {
    wxMessageBox(text, TranslateToWx("jek.Error.Title", "Error"), wxOK | wxCENTRE, nullptr);
}

}  // namespace jek
