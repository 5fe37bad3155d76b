// The program's main window: the wizard with its frame, pages, menus and tool bar, and the work
// of every command of its menus, tools and buttons. The application makes exactly one during
// start-up, shows it with ShowWizard and keeps it until the program ends.
#pragma once

#include "app/wizard/FrameWizard.h"

namespace jek {

class CStandAloneWizard : public CFrameWizard {
public:
    // The frame with its windows, the four fixed pages and the first entry; nothing is shown.
    // Throws wxutil::CWXError when the skin's resources lack a window it needs.
    CStandAloneWizard();
    ~CStandAloneWizard() override;

    // The first page, then the frame.
    virtual void ShowWizard();
    wxFrame* GetFrame() override;
    CEditorFrame* GetEditorFrame() const { return m_frame; }
    // The page the frame relays its events to, or null.
    void SetActivePanel(CWizardPage* page) override;
    // The topic's page of the application's help.
    void ShowHelp(const wxString& topic) override;
    // Asks for one of the drives and, until a disc can be opened in it, for a disc; none when
    // the user gives up or no drive was chosen.
    tolv::P<CFerrokDisc> PromptInsertDisc(CFerrok& drives) override;

    // The commands of the menus and tools.
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnServiceChannel(wxCommandEvent& event);
    void OnLink(wxCommandEvent& event);
    void OnOnlineUpdate(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnProblemReport(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnThemeEditor(wxCommandEvent& event);

private:
    tolv::P<CMenuEventHub> m_menuHub;
};

}  // namespace jek
