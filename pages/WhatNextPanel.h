// The wizard's last page, "What next?": three large entries to save the project, start a new one
// or load one; each asks the wizard to do it. It keeps no data and adds no menus or tools.
#pragma once

#include "controls/PrettyMenu.h"
#include "controls/WizardPage.h"

namespace jek {

class CWhatNextPanel : public CWizardPage {
public:
    // The page from the resource "WhatNextPanel" with its menu in "PrettyMenuPanel". Throws
    // wxutil::CWXError when either is missing.
    explicit CWhatNextPanel(wxWindow* parent);

    // Fills the menu with its three entries, anew each time.
    void Enter(CProject* project) override;
    wxString GetHelpTopic() override;

    CPrettyMenu* GetMenu() const { return m_menu; }

    void OnSave(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

private:
    CPrettyMenu* m_menu = nullptr;
};

}  // namespace jek
