// The format editor's last page: a read-only summary of the format as entered, beside the
// preview of the whole format.
#pragma once

#include <wx/richtext/richtextctrl.h>

#include "controls/WizardPage.h"

namespace jek {

class CFormatEditorWizard;

class CFormatEditorFinishedPanel : public CWizardPage {
public:
    explicit CFormatEditorFinishedPanel(CFormatEditorWizard* wizard);

    void EnterWithData(CWizardDialog* dialog) override;
    void RefreshPage() override;
    wxString GetHelpTopic() override { return wxS("jek_format_editor_finished"); }

    // A line of label, tab (stop at 40 mm) and value in 10-point text.
    void AddLine(const wxString& label, const wxString& value);
    // The text underlined in 10 points.
    void AddHeading(const wxString& text);

    wxRichTextCtrl* GetTextCtrl() const { return m_text; }

private:
    CFormatEditorWizard* m_wizard;
    wxRichTextCtrl* m_text = nullptr;
};

}  // namespace jek
