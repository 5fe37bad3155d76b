// The controller of the main wizard: the ordered pages, the current one and the one project the
// user edits. It moves between pages under the pages' own leave and enter checks, stores a page's
// edits into the project when the page is left and loads them when one is entered, and carries
// out the project commands: new, new from cover graphics, open, save, save as, the question about
// unsaved changes, help and exit. It has no window: the main window derives from it and supplies
// the frame, buttons, menus and page area through the virtual operations, which do nothing here.
#pragma once

#include <wx/accel.h>
#include <wx/bookctrl.h>
#include <wx/event.h>
#include <wx/frame.h>

#include <vector>

#include "controls/WizardPage.h"
#include "foundation/core/Object.h"
#include "pages/ProjectHost.h"
#include "project/Project.h"

namespace jek {

class CWizard : public wxEvtHandler, public IProjectHost {
public:
    // One entry of the page list.
    class CWizardPageInfo : public tolv::CObject {
    public:
        // What the page area shows: the page itself, or the notebook that holds it as a tab.
        wxWindow* window = nullptr;
        // What receives the page calls.
        CWizardPage* page = nullptr;
        // The notebook holding the page as the tab of that index, or null and -1.
        wxBookCtrlBase* notebook = nullptr;
        int tabIndex = -1;
        // Already translated: the tooltip of the button leading here, the hint shown while the
        // entry is current, and a subtitle kept with it.
        wxString title;
        wxString hint;
        wxString subtitle;
        // The next and previous searches skip a disabled entry.
        bool enabled = true;
        // Set by the main window the first time the entry becomes current.
        bool created = false;
    };

    // Style 2 leaves the Save tool out of the tool bar; the main window passes 0.
    explicit CWizard(int style);
    ~CWizard() override;

    // 1: leaves the current page and enters the one at index (-1: none) when both pages agree;
    // false, with nothing changed, when one refuses. An index past the list after the leave
    // keeps the page that was current, entered again, and answers false.
    virtual bool SetPage(int index, bool force);
    // 2: the first page.
    virtual void Start();
    // 3: the project's changed mark; the title follows when the project's state changed.
    void SetChanged(bool changed) override;
    // The project asks its designs whether they need saving: the title follows what it answers.
    void DesignSavedStateChanged() override;
    // 4: commits the current page, asks about unsaved changes, remembers the settings and ends
    // the main loop; false when the user cancelled.
    bool Exit() override;
    // 5-11: the project commands; false when the user cancelled or a page refused, and a save
    // that the user chose not to let replace a project file changed on disk since it was opened
    // or saved here. A failure to read or write a file is an exception that leaves the command.
    bool NewProject() override;
    virtual bool NewProjectFromCoverFile(const wxString& fileName);
    bool OpenProjectDialog() override;
    virtual bool SaveProjectAsDialog();
    virtual bool OpenProject(const wxString& fileName);
    // Shows the status "Saving project" first.
    virtual bool SaveProjectTo(const wxString& fileName);
    bool SaveProject() override;
    // 12: the question about unsaved changes; false when the user cancelled or saving did not
    // happen.
    virtual bool AskSaveChanges();
    // 13: whether the current page may be left towards the next index; true without one.
    virtual bool CanLeaveCurrentPage();
    // 14: unused; false.
    virtual bool Reserved();
    // 15: the current page's help topic through ShowHelp; nothing without a current page.
    virtual void Help();
    // 16: a plain message box naming the topic; the main window shows its help page instead.
    void ShowHelp(const wxString& topic) override;
    // 17: the main window's frame.
    virtual wxFrame* GetFrame() = 0;
    // 18: the main window asks for a drive and a disc in it.
    tolv::P<CFerrokDisc> PromptInsertDisc(CFerrok& drives) override = 0;
    // 19-27: the window's share, nothing here; ClearPages empties the list but leaves the current
    // index.
    virtual void UpdateSaveMenu();
    virtual bool CanChangePage(int from, int to);
    virtual void UpdateButtons();
    virtual void RebuildPages();
    virtual void UpdateTitle();
    virtual void ClearPages();
    virtual void CreateMenus();
    virtual void AddAccelerators(std::vector<wxAcceleratorEntry>& entries);
    virtual void SetActivePanel(CWizardPage* page);

    CProject* GetProject() override { return m_project.get(); }
    int GetStyle() const { return m_style; }

    // Hides the window, makes this wizard the page's owner and appends an enabled entry.
    void AddPage(wxWindow* window, CWizardPage* page, wxBookCtrlBase* notebook, int tabIndex,
                 const wxString& title, const wxString& hint, const wxString& subtitle);
    // The next enabled entry after the current one, or -1; 1 while the list holds one entry, so
    // that leaving the first page can build the rest.
    int FindNextPage() const;
    // The nearest enabled entry before the current one, or -1.
    int FindPrevPage() const;
    // Stores the current page's edits into the project.
    void LeaveCurrentPage();

    int GetCurrentIndex() const { return m_current; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // The entry at that index, or null outside the list.
    CWizardPageInfo* GetPageInfo(int index) const;
    // The current entry's page, or null.
    CWizardPage* GetCurrentPage() const;

protected:
    // The top-level window over which questions and file dialogs show, or null.
    wxWindow* DialogParent();

    std::vector<tolv::P<CWizardPageInfo>> m_pages;
    int m_current = -1;
    const tolv::P<CProject> m_project;
    int m_style;

private:
    // Clears the changed mark and the designs' unsaved edits: what the user chose to drop, or
    // what a project read from its file has.
    void ClearChanged();
    // SaveProjectTo's work, its status shown by the caller.
    bool SaveUnderStatus(const wxString& fileName);
    // The project reset as a new one: "My disc", "My subtitle" and the remembered settings.
    void ResetProject();
    // Runs the work of a command that took the current page away; when it throws, the given page
    // (none for -1) is shown again before the exception leaves.
    template <class Work>
    void RestoringPage(int page, Work&& work);
    // Runs the rest of a command that asked about unsaved changes; it answers whether the project
    // was replaced. When the user chose not to save and the command then leaves the project as
    // it was (a page refused, the dialog was cancelled, the file did not open), the project is
    // marked changed again: its edits are still there and are asked about before they go.
    template <class Command>
    bool KeepingDroppedChanges(Command&& command);

    // Whether the last unsaved-changes question was answered not to save.
    bool m_changesDropped = false;
};

}  // namespace jek
