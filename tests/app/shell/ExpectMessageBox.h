// Answers the next modal message box with OK and keeps its texts, for wxTEST_DIALOG.
#pragma once

#include <wx/msgdlg.h>
#include <wx/testing.h>

namespace jek::testing {

class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMessageBox(wxString& message, wxString& caption)
        : m_message(message), m_caption(caption) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        m_message = dialog->GetMessage();
        m_caption = dialog->GetTitle();
        return wxID_OK;
    }

private:
    wxString& m_message;
    wxString& m_caption;
};

}  // namespace jek::testing
