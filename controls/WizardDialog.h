// A wizard in a modal dialog: a header picture with the title, a row with an optional side window
// and the page area, and Back, Next (Finish on the last enabled page), Quit and Help buttons. A
// subclass builds the controls, creates its pages as hidden children and fills the page list; Run
// shows page 0. The dialog hosts its pages itself: it has no project, ignores their changed mark
// and hands the help to the main wizard.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <vector>

#include "controls/WizardHost.h"
#include "controls/WizardPage.h"
#include "editor/EventHub.h"
#include "foundation/core/Object.h"

namespace jek {

class CWizardDialog : public wxDialog, public IWizardHost {
public:
    // mainWizard (may be null) only shows the help. The parent (may be null) is the window the
    // dialog opens over and stays above.
    CWizardDialog(const wxString& title, const wxSize& size, IWizardHost* mainWizard,
                  const wxString& name, wxWindow* parent = nullptr);
    ~CWizardDialog() override;

    // Shows page 0 and the dialog modally; true when it ended with Finish.
    bool Run();
    // Changes the current page; false when the index lies outside the page list or a page refused.
    bool SetPage(int index);
    // Finish when no enabled page follows in a list of two or more, else the next enabled page.
    void Next();
    // Commits the current page and ends with OK; the page is not asked.
    void Finish();

    int GetCurrentIndex() const { return m_current; }
    std::vector<CWizardPage*>& GetPages() { return m_pages; }
    wxButton* GetNextButton() const { return m_nextButton; }
    wxButton* GetPrevButton() const { return m_prevButton; }
    wxButton* GetQuitButton() const { return m_quitButton; }
    wxButton* GetHelpButton() const { return m_helpButton; }

    CProject* GetProject() override { return nullptr; }
    void SetChanged(bool) override {}
    void ShowHelp(const wxString& topic) override;

protected:
    virtual void OnPageEntered(int index);
    virtual void OnPageLeft(int index);
    virtual void UpdateButtons();
    // Builds the layout; a subclass calls this first from its own.
    virtual void CreateControls();
    virtual bool IsPageEnabled(int index);
    virtual int FindNextPage();
    virtual int FindPrevPage();
    virtual bool CanChangePage(int from, int to);
    virtual void UpdateBackButton();
    // A window added to the row stands left of the pages.
    virtual void AddSideWindow(wxSizer* row);
    virtual void OnPageChanged(int index);

    void OnNextButton(wxCommandEvent& event);
    void OnPrevButton(wxCommandEvent& event);
    void OnQuitButton(wxCommandEvent& event);
    void OnHelpButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    std::vector<CWizardPage*> m_pages;
    int m_current = -1;

private:
    CWizardPage* CurrentPage() const;
    wxButton* FindButton(wxWindow* panel, const char* name);
    // Writes the title on the header picture for the dialog's present width.
    void TitleHeader();
    // The smallest size holds every page and the buttons whole; the size at least that, within
    // the screen's work area.
    void FitToPages();

    IWizardHost* m_mainWizard;
    wxButton* m_nextButton = nullptr;
    wxButton* m_prevButton = nullptr;
    wxButton* m_quitButton = nullptr;
    wxButton* m_helpButton = nullptr;
    wxBoxSizer* m_pageArea = nullptr;
    wxStaticBitmap* m_headerImage = nullptr;
    int m_titledWidth = -1;
    tolv::P<CButtonEventHub> m_nextHub;
    tolv::P<CButtonEventHub> m_prevHub;
    tolv::P<CButtonEventHub> m_quitHub;
    tolv::P<CButtonEventHub> m_helpHub;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace jek
