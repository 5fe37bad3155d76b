// The page-area share of the main window: which pages the wizard has, in which order and with
// which texts; building that list again when the project's targets change; showing the current
// page in the page area (a design page as a tab of the one notebook); following the user's clicks
// on the notebook's tabs; and the tool bar's project tools. The frame, its buttons and menus are
// the next class's; this one is never made by itself.
#pragma once

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <functional>

#include "app/wizard/Wizard.h"
#include "wxutil/FramePlacement.h"

namespace jek {

class CEditorFrame;
class CHeaderWindow;
class CItem;

class CWindowWizard : public CWizard {
public:
    // The notebook's window id; its tab changes come with it.
    static constexpr int NotebookId = 20003;

    // The main window's page change: leaves and enters through the controller, then swaps the
    // page area's window, builds the menus, tools and accelerators and updates the buttons.
    bool SetPage(int index, bool force) override;
    // The page list from the project: target, data, one design page per designed item of each
    // used target in target order (tabs of the notebook), print, what next.
    void RebuildPages() override;
    // The project tools (New, Open and, but with style 2, Save), a separator and the current
    // page's tools.
    virtual void CreateToolbar();
    // The frame's accelerator table after a page change.
    virtual void UpdateAccelerators() = 0;

    wxNotebook* GetNotebook() const { return m_notebook; }
    wxToolBar* GetToolBar() const { return m_toolBar; }
    wxBoxSizer* GetPageArea() const { return m_pageArea; }
    CHeaderWindow* GetHeader() const { return m_header; }
    // True while the wizard itself changes the page area or the list.
    bool IsBusy() const { return m_busy; }

    // The four pages that outlive every rebuild; null when the window has none of that kind.
    CWizardPage* GetTargetPage() const { return m_targetPage; }
    CWizardPage* GetContentPage() const { return m_contentPage; }
    CWizardPage* GetPrintPage() const { return m_printPage; }
    CWizardPage* GetWhatNextPage() const { return m_whatNextPage; }

protected:
    explicit CWindowWizard(int style);
    ~CWindowWizard() override;

    // The first entry, made before the first rebuild.
    void AddTargetEntry();

    // A tab about to be selected by the user: the wizard moves to its entry, or the change is
    // vetoed and the notebook stays on the current entry's tab.
    void OnNotebookPageChanging(wxBookCtrlEvent& event);

    CEditorFrame* m_frame = nullptr;
    CHeaderWindow* m_header = nullptr;
    wxBoxSizer* m_pageArea = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxToolBar* m_toolBar = nullptr;
    CWizardPage* m_targetPage = nullptr;
    CWizardPage* m_contentPage = nullptr;
    CWizardPage* m_printPage = nullptr;
    CWizardPage* m_whatNextPage = nullptr;
    bool m_busy = false;

    // The tool bar's smallest height, which its 16-pixel pictures need.
    static constexpr int ToolBarMinHeight = 26;

    // Grows the frame to the height its rows need (never past the screen's work area), and the
    // tool bar to the height a page's control on it needs.
    void KeepPageWhole();
    // Sizes the frame for its pages before it first shows: as large as every page of the list
    // and the design pages' tool bar need to show whole, within the work area and never below
    // the frame's smallest size, centred on the work area as it shows, and again once the window
    // manager has framed it.
    void SizeFrameToPages();
    // Called when the page area has been laid out anew: the page has its final size.
    virtual void PageAreaLaidOut() {}
    // Runs the work now, or once the operation under way (a pump, a modal loop, the toolkit's
    // wait for the clipboard inside a tool bar's update) has ended; not after the wizard went.
    void WhenNoCommandRuns(std::function<void()> work);

private:
    // Raises the tool bar's smallest height so that no control on it is squeezed.
    void KeepToolControlsWhole();
    // The project tools (New, Open and, but with style 2, Save) and a separator.
    void AddProjectTools(wxToolBar* toolBar) const;
    // How wide the tool bar is with a design page's tools.
    int DesignToolBarWidth() const;
    // The frame's client size at which every page and the design pages' tool bar show whole.
    wxSize PagesClientSize();
    // That size within the work area, never below the frame's smallest size: the window with
    // its bars and that frame around it, where given (else with the frame the toolkit supposes).
    wxSize FrameClientSize(const FrameExtents* frame = nullptr);
    // Appends one design page for the item of that target as a tab and its entry.
    void AddDesignEntry(int target, const tolv::P<CItem>& item);
    // Lays the page area out again with the rows around it.
    void LayOutPageArea();

    // Takes the shown window out of the page area, telling the old entry's page first.
    void HideShownWindow(CWizardPageInfo* old);
    // Puts the entry's window into the page area and shows it.
    void ShowEntry(CWizardPageInfo& entry);
    void KeepKeyboardFocus(CWizardPageInfo& entry);
    // The shown window's first paint: its windows are realised and measure themselves by the
    // screen's settings only by then.
    void OnShownWindowPaint(wxPaintEvent& event);

    // The window the page area holds, or null.
    wxWindow* m_shownWindow = nullptr;
    // Counts the rebuilds of the list.
    unsigned m_rebuilds = 0;

    // Set while the user's tab change runs the page change: the notebook is already moving to
    // that tab.
    bool m_tabChanging = false;
    // Set while a page change runs: a change asked meanwhile (from a handler inside one of its
    // pumps) is refused rather than run over it.
    bool m_changing = false;
    // Carries the second layout of a shown page; what it still holds goes with the wizard.
    wxEvtHandler m_later;
};

}  // namespace jek
