// The main wizard's first page: for each of the six cover targets a picture, a check box that
// decides whether the target is designed, a list of the paper formats that can carry it and a
// button to the formats dialog. The choices live in the page while it is current and go into the
// project's documents when the page is left; entering reads them back.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clntdata.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include <array>

#include "controls/WizardPage.h"
#include "editor/EventHub.h"
#include "formats/DocumentFormat.h"
#include "foundation/core/Object.h"

namespace jek {

class CFormatsManager;

class CTargetPanel : public CWizardPage {
public:
    static constexpr int TargetCount = 6;
    // The "Paper formats" menu's entries, one per target.
    static constexpr int FirstFormatsMenuId = 20502;
    static constexpr int LastFormatsMenuId = 20602;

    // The controls of one target and the format chosen for it.
    struct TargetControls {
        wxCheckBox* checkBox = nullptr;
        wxButton* formatButton = nullptr;
        wxStaticText* text = nullptr;
        wxComboBox* formatsCombo = nullptr;
        wxWindow* panel = nullptr;
        tolv::P<CButtonEventHub> buttonHub;
        tolv::P<CCheckboxEventHub> checkboxHub;
        // Never null; a format without id stands for none chosen yet.
        tolv::P<CDocumentFormat> chosenFormat;
    };

    // The format a combo entry stands for; the entry holds it as long as it exists.
    class CDocumentFormatClientData : public wxClientData {
    public:
        explicit CDocumentFormatClientData(const tolv::P<CDocumentFormat>& format)
            : m_format(format) {}
        const tolv::P<CDocumentFormat>& GetFormat() const { return m_format; }

    private:
        tolv::P<CDocumentFormat> m_format;
    };

    // Loads the resource panel "TargetPanel" under the parent; the formats are the process-wide
    // manager's unless another is given. Throws wxutil::CWXError when a control is missing.
    explicit CTargetPanel(wxWindow* parent, CFormatsManager* manager = nullptr);
    ~CTargetPanel() override;

    bool CanLeave(CProject* project, int from, int to) override;
    void Leave(CProject* project) override;
    void Enter(CProject* project) override;
    // Each formats list is enabled exactly while its target is checked.
    void UpdateUI() override;
    // The "&Paper formats" menu with one entry per target.
    void CreateMenus(wxMenuBar* menuBar) override;
    wxWindow* GetHintLabel() override;
    wxString GetHelpTopic() override;
    // With each formats list as wide as its longest format's name.
    wxSize GetWholeSize() override;

    // Refills the list with the formats that support the target, selecting the current one (the
    // same object); a single unselected "<Please select>" entry when none does.
    void FillFormatsCombo(int target, wxComboBox* combo, const tolv::P<CDocumentFormat>& current);
    // Runs the formats dialog for the target, with its chosen format preselected or none; on OK
    // every list is refilled. The dialog's answer.
    bool OpenFormatsDialog(int target, bool preselect);

    const TargetControls& GetTargetControls(int target) const { return m_targets.at(target); }
    // The format the entry holds, or null for no selection.
    static tolv::P<CDocumentFormat> SelectedFormat(const wxComboBox* combo);

    void OnTargetCheckbox(wxCommandEvent& event);
    void OnFormatButton(wxCommandEvent& event);
    void OnFormatsMenu(int index);
    void OnFormatSelected(wxCommandEvent& event);

protected:
    // Shows the formats dialog for the target and runs it from the format (or none); whether
    // it ended with OK. Tests stand in for the dialog here.
    virtual bool RunFormatsDialog(int target, const CDocumentFormat* current);

private:
    void OnMenu(wxCommandEvent& event);
    CFormatsManager& Manager() const;
    // An OK notice captioned "Information".
    void ShowInformation(const wxString& text);

    CFormatsManager* m_manager;
    std::array<TargetControls, TargetCount> m_targets;
};

}  // namespace jek
