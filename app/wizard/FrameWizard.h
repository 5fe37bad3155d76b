// The frame share of the main window: the frame with its header band, tool bar, page area and
// Back, Next, Quit and Help buttons; the buttons' states and the hint after each page change; the
// title; the menu bar with the program's commands; and the accelerator table. The commands' work
// is the next class's; this one is never made by itself.
#pragma once

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <span>
#include <vector>

#include "app/wizard/WindowWizard.h"
#include "editor/EventHub.h"

namespace jek {

class CFrameWizard : public CWindowWizard {
public:
    // The command ids of the menus and tools.
    enum CommandId : int {
        ExitId = ProjectExitId,
        AboutId = 20002,
        OpenId = ProjectOpenId,
        SaveId = ProjectSaveId,
        SaveAsId = 20014,
        HelpId = 20020,
        NewId = ProjectNewId,
        ThemeEditorId = 21646,
        LanguageId = 22111,
        ServiceChannelId = 22112,
        TellAFriendId = 22114,
        MyQuoravelId = 22115,
        TodaysOffersId = 22116,
        NewsletterId = 22117,
        HomepageId = 22118,
        ProductsId = 22119,
        SupportId = 22120,
        OnlineUpdateId = 22121,
        ProblemReportId = 22122,
    };

    // The menu a command stands in.
    enum class Menu { None, File, Settings, Internet, Help };

    // One row of the command table.
    struct Command {
        int id;
        Menu menu;
        const char* key;
        const char* text;
        // Shown after a tab; empty for none.
        const char* accelerator;
        // A skin picture's file name, or null.
        const char* bitmap;
        // The internet-services link the command opens, or null.
        const char* link;
    };
    // Every command, in the table's order.
    static std::span<const Command> Commands();
    // The row of the id, or null.
    static const Command* FindCommand(int id);

    // After each page change: Next and Back shown when there is an entry to go to, their
    // tooltips that entry's title, Next labelled "&Finish" on the last entry, the hint of the
    // current entry in the page's hint label, and the entry's texts in the header band.
    void UpdateButtons() override;
    // The application name and the project's file part, unnamed without a path, marked when
    // changed.
    void UpdateTitle() override;
    // "Save project as" enabled exactly when the project has a path; the page updates too.
    void UpdateSaveMenu() override;
    // A new menu bar: File, the current page's menus, Settings, Internet and "&?".
    void CreateMenus() override;
    // F1 for help.
    void AddAccelerators(std::vector<wxAcceleratorEntry>& entries) override;
    // The frame's accelerator table: the window's entries, then the current page's.
    void UpdateAccelerators() override;

    wxButton* GetNextButton() const { return m_nextButton; }
    wxButton* GetPrevButton() const { return m_prevButton; }
    wxButton* GetQuitButton() const { return m_quitButton; }
    wxButton* GetHelpButton() const { return m_helpButton; }
    wxPanel* GetWizardPanel() const { return m_wizardPanel; }
    // The "Save project as" item of the present menu bar, or null before the first.
    wxMenuItem* GetSaveAsItem() const { return m_saveAsItem; }
    // The table set by the last UpdateAccelerators.
    const std::vector<wxAcceleratorEntry>& GetAccelerators() const { return m_accelerators; }

    // The most entries an accelerator table takes.
    static constexpr std::size_t MaxAccelerators = 100;

protected:
    // Builds the frame and its windows and the four buttons' connections; nothing is shown.
    // Throws wxutil::CWXError naming a resource the skin's resources lack.
    explicit CFrameWizard(int style);
    ~CFrameWizard() override;
    // Once the fixed pages exist: the title, the first entry and the frame's layout.
    void FinishFrame();

    void OnNextButton(wxCommandEvent& event);
    void OnPrevButton(wxCommandEvent& event);
    void OnQuitButton(wxCommandEvent& event);
    void OnHelpButton(wxCommandEvent& event);
    // Breaks the current page's hint into lines for the page's width.
    void WrapHint();
    void OnFrameSize(wxSizeEvent& event);
    void PageAreaLaidOut() override { WrapHint(); }

private:
    // The frame's windows, rows and button connections.
    void BuildWindows();

    wxPanel* m_wizardPanel = nullptr;
    wxButton* m_nextButton = nullptr;
    wxButton* m_prevButton = nullptr;
    wxButton* m_quitButton = nullptr;
    wxButton* m_helpButton = nullptr;
    std::vector<tolv::P<CButtonEventHub>> m_buttonHubs;
    wxMenuItem* m_saveAsItem = nullptr;
    std::vector<wxAcceleratorEntry> m_accelerators;
    // The frame may be closed and gone before the wizard ends.
    wxWeakRef<wxFrame> m_liveFrame;
    // The hint text and width the hint label was last wrapped for.
    wxString m_wrappedHint;
    int m_wrappedWidth = -1;
};

}  // namespace jek
