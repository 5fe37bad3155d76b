// The choice among the CD database's matches for a disc: title and category per row, in reply
// order; OK takes the selected row, Cancel none.
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <vector>

#include "controls/WizardHost.h"
#include "foundation/core/Enum.h"
#include "media/freedb/FreeDBDiscDesc.h"

namespace jek {

class CFreeDBSelectDiscDialog : public wxDialog {
public:
    // The help topic of the dialog.
    static constexpr const char* HelpTopic = "jek_freedb_select_disc";

    // Loads "FreeDBSelectDiscDialog" over the parent; the wizard shows the help.
    CFreeDBSelectDiscDialog(IWizardHost* wizard, wxWindow* parent);
    ~CFreeDBSelectDiscDialog() override;

    // Lists the matches (CFreeDBDiscDesc elements) and shows the dialog modally; the match of the
    // selected row on OK, else none. `exact` chooses the explanation.
    tolv::P<freedb::CFreeDBDiscDesc> SelectDisc(tolv::P<tolv::IConstEnum> matches, bool exact);
    // One row per match, its index as the row's data.
    void FillList();

    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxListCtrl* GetList() const { return m_list; }
    wxStaticText* GetTextLabel() const { return m_textLabel; }

private:
    IWizardHost* m_wizard;
    wxStaticText* m_textLabel = nullptr;
    wxListCtrl* m_list = nullptr;
    std::vector<tolv::P<freedb::CFreeDBDiscDesc>> m_matches;
};

}  // namespace jek
