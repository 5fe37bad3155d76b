// The format editor's first page: the paper (a known size or a custom one), the media type, the
// orientation, one or two sheets and the format's name. All sheets share the paper chosen here.
#pragma once

#include <wx/clntdata.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "controls/WizardPage.h"
#include "model/Enumerations.h"

namespace jek {

class CFormatEditorWizard;

class CFormatEditorSheetPanel : public CWizardPage {
public:
    // What an entry of the paper list stands for.
    class CPaperClientData : public wxClientData {
    public:
        CPaperClientData(int paperId, const wxString& name, int width, int height)
            : paperId(paperId), name(name), width(width), height(height) {}
        // 0 for the custom entry, else the toolkit's paper id.
        int paperId;
        wxString name;
        // Whole millimetres.
        int width;
        int height;
    };

    CFormatEditorSheetPanel(CFormatEditorWizard* wizard, TargetType target);

    bool CanLeave(CProject* project, int from, int to) override;
    void EnterWithData(CWizardDialog* dialog) override;
    void LeaveWithData(CWizardDialog* dialog) override;
    void UpdateUI() override;
    void RefreshPage() override;
    wxString GetHelpTopic() override { return wxS("jek_format_editor_sheet"); }

    // Whether the edited format is new (or a copy).
    void SetNew(bool isNew) { m_new = isNew; }
    bool IsNew() const { return m_new; }

    // The selected entry's data; the custom entry when nothing is selected.
    const CPaperClientData* GetSelectedPaper() const;

    wxComboBox* m_paperCombo = nullptr;
    wxComboBox* m_mediaCombo = nullptr;
    wxTextCtrl* m_widthCtrl = nullptr;
    wxTextCtrl* m_heightCtrl = nullptr;
    wxStaticText* m_widthUnit = nullptr;
    wxStaticText* m_heightUnit = nullptr;
    wxRadioButton* m_portrait = nullptr;
    wxRadioButton* m_landscape = nullptr;
    wxRadioButton* m_onePage = nullptr;
    wxRadioButton* m_twoPages = nullptr;
    wxTextCtrl* m_nameCtrl = nullptr;

private:
    void FillPaperCombo();
    void AddPaperEntry(CPaperClientData* data);
    void OnPaperSelected(wxCommandEvent& event);
    void OnMediaSelected(wxCommandEvent& event);
    void OnSheetControlChanged(wxCommandEvent& event);
    void UpdateSheetPreview();
    Orientation SelectedOrientation() const;

    CFormatEditorWizard* m_wizard;
    TargetType m_target;
    bool m_new = false;
    bool m_filling = false;
};

}  // namespace jek
