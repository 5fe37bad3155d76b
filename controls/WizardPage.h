// The contract of every wizard page, in the main wizard as in a dialog wizard: whether the page
// may be left or entered, storing and loading its data, and what it adds to the menus, the tool
// bar, the accelerators, the hint and the help. The defaults do nothing and refuse nothing.
#pragma once

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/toolbar.h>

#include <vector>

#include "controls/WizardHost.h"

namespace jek {

class CProject;
class CWizardDialog;

class CWizardPage : public wxPanel {
public:
    // 1-4: the main wizard's page change; a dialog wizard passes no project.
    virtual bool CanLeave(CProject* project, int from, int to);
    virtual bool CanEnter(CProject* project, int from, int to);
    virtual void Leave(CProject* project);
    virtual void Enter(CProject* project);
    // 5-6: the dialog wizard's page change.
    virtual void EnterWithData(CWizardDialog* dialog);
    virtual void LeaveWithData(CWizardDialog* dialog);
    virtual void UpdateUI();
    virtual void RefreshPage();
    virtual void OnPageShown();
    virtual void OnPageHiding();
    virtual void CreateMenus(wxMenuBar* menuBar);
    virtual void CreatePageMenu(wxToolBar* toolBar);
    // Appends the page's entries to the list.
    virtual void AddAccelerators(std::vector<wxAcceleratorEntry>& entries);
    virtual void OnFirstShow();
    // The owner's changed mark is set (the flag is not passed on); nothing without an owner.
    virtual void SetChanged(bool changed);
    // The window that shows the page's hint, or null.
    virtual wxWindow* GetHintLabel();
    // The size at which the page shows every text whole, which the window that hosts it opens
    // at where the screen has room: its best size, unless a control takes less than its text
    // needs at the page's smallest size.
    virtual wxSize GetWholeSize();
    virtual wxString GetHelpTopic() = 0;

    // The owner's project, or null without an owner.
    CProject* GetProject();

    // A dialog wizard skips a page whose flag is false.
    bool IsPageEnabled() const { return m_pageEnabled; }
    IWizardHost* GetOwner() const { return m_owner; }
    // The host that adopts the page stores itself here.
    void SetOwner(IWizardHost* owner) { m_owner = owner; }

protected:
    // Pages create their window themselves (often from a resource), so the base only starts
    // enabled and without owner.
    CWizardPage() = default;

    bool m_pageEnabled = true;
    IWizardHost* m_owner = nullptr;
};

}  // namespace jek
