// The theme editor: a window of its own in which a theme is made or changed, with a general page
// for the thumbnail and one design page per theme item. It keeps a changed mark in its title,
// asks before unsaved changes are lost, and checks on Save that every design stays inside its
// item's area. Commands of the shared menus and tools reach only the item page shown.
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include <set>
#include <vector>

#include "controls/EventRelay.h"
#include "editor/NotifyEvent.h"
#include "foundation/core/Object.h"
#include "wxutil/PendingEvents.h"

namespace jek {

class CEditorPanelThemeItem;
class CTheme;
class CView;

class CThemeFrame : public wxFrame {
public:
    enum FrameCommandId {
        NewThemeId = 20500,
        OpenThemeId = 20012,
        SaveThemeId = 20013,
        SaveThemeAsId = 20014,
        CloseId = 20001,
        ShowContentIdsId = 22124,
        // One entry per theme of the theme manager, at most 201.
        FirstDatabaseThemeId = 21647,
        LastDatabaseThemeId = 21847,
    };

    // Loads the resource "ThemeFrame" without parent, builds the tools and menus and starts a
    // new theme. Shown by the caller. Throws wxutil::CWXError when a resource is missing.
    CThemeFrame();
    ~CThemeFrame() override;

    // Loads the theme package after asking to save unsaved changes; true when it was opened. A
    // package that cannot be read is reported and changes nothing.
    bool Open(const wxString& fileName);

    // Starts a new empty theme after asking to save unsaved changes; false when the user
    // cancelled.
    bool NewTheme();
    // Asks for a theme file and opens it; false on Cancel or when it was not opened.
    bool OpenDialog();
    // Writes the theme to its own file after the exactness check; false when the check refused
    // or the file could not be written.
    bool Save();
    // Asks for a file and writes the theme there, without the exactness check; true when the
    // theme was written.
    bool SaveAs();
    // Writes the theme to the file; false, with an error box and the changed mark kept, when
    // it could not be written.
    bool SaveTo(const wxString& fileName);
    // True when nothing unsaved would be lost: no changes, the user answered No, or Yes and the
    // save succeeded.
    bool AskSaveChanges();
    // Asks every open theme editor to close, each with its unsaved-changes question; false when
    // one of them stayed open. The program calls it before it ends: its end closes no window
    // that could still ask.
    static bool CloseAll();

    tolv::P<CTheme> GetTheme() const { return m_theme; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxToolBar* GetFrameToolBar() const { return m_toolBar; }
    wxMenuItem* GetSaveAsItem() const { return m_saveAsItem; }
    CView* GetThumbnailView() const { return m_thumbnailView; }
    const std::vector<CEditorPanelThemeItem*>& GetItemPages() const { return m_pages; }
    // The item page shown, or null while the general page is shown.
    CEditorPanelThemeItem* GetActivePage() const;

protected:
    // Offers every event to the item page shown before the frame handles it.
    bool TryBefore(wxEvent& event) override;

    void UpdateTitle();
    void RebuildPages();
    void UpdateThumbnailView();
    void UpdateUI();

private:
    void CreateFrameToolBar();
    void CreateMenus();
    void OnNewTheme(wxCommandEvent& event);
    void OnOpenTheme(wxCommandEvent& event);
    void OnSaveMenu(wxCommandEvent& event);
    void OnSaveAsMenu(wxCommandEvent& event);
    void OnCloseMenu(wxCommandEvent& event);
    void OnOpenFromDatabase(wxCommandEvent& event);
    void OnShowContentIds(wxCommandEvent& event);
    void OnLoadThumbnail(wxCommandEvent& event);
    void OnClearThumbnail(wxCommandEvent& event);
    void OnPageModified(CNotifyEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnUpdateSaveAs(wxUpdateUIEvent& event);
    // The item pages' menu and tool commands answer only on an item page: while the general
    // page is shown they are disabled, as they would reach no page.
    void OnUpdatePageCommand(wxUpdateUIEvent& event);
    // Keeps the ids of the item pages' menus (from the given position of the menu bar on) and
    // tools (from the given position of the tool bar on).
    void RememberPageCommands(std::size_t firstMenu, std::size_t firstTool);
    // Marks the theme's thumbnail changed and shows it in the title; a design's edits are marked
    // by its history.
    void MarkChanged();

    tolv::P<CTheme> m_theme;
    wxToolBar* m_toolBar = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxMenuBar* m_menuBar = nullptr;
    wxMenuItem* m_saveAsItem = nullptr;
    CView* m_thumbnailView = nullptr;
    std::vector<CEditorPanelThemeItem*> m_pages;
    std::set<int> m_pageCommandIds;
    CCloseRequests m_closes;
    bool m_firstBuild = true;
    CEventRelay m_relay;
};

// True when every design of the theme stays within 0.5 mm of its item's area, or when the user,
// asked with the list of the designs that do not, chooses to save anyway.
bool CheckThemeExact(const CTheme& theme);

}  // namespace jek
