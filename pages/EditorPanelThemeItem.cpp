/*
 * Turns the general design page into one for a theme's item: the base class builds the page, and
 * the overrides swap in another editing view, add one menu entry and take controls away.
 */
#include "pages/EditorPanelThemeItem.h"

#include "dialogs/DialogResources.h"
#include "editor/Editor.h"
#include "pages/EditorTheme.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/WxString.h"

namespace jek {

CEditorPanelThemeItem::CEditorPanelThemeItem(int targetIndex, wxWindow* parent)
    : CEditorPanel(targetIndex, parent) {
    Bind(wxEVT_MENU, &CEditorPanelThemeItem::OnShowObjects, this, ShowObjectsId);
}

void CEditorPanelThemeItem::CreateMenus(wxMenuBar* menuBar) {
    CEditorPanel::CreateMenus(menuBar);
    wxMenu* view = GetViewMenu();
    view->AppendSeparator();
    AppendMenuItem(view, ShowObjectsId,
                   TranslateToWx("jek.CEditorPanelThemeItem.ShowObjects", "Show Objects"),
                   wxS("F11"), nullptr);
}

void CEditorPanelThemeItem::CreateExtraControls() {
    GetEditor()->SetModeWord(2);
    GetEditor()->Refresh(false);
    // Deleting a notebook page also destroys its window, and the pages behind it move down one
    // index.
    GetNotebook()->DeletePage(0);
    FindControl<wxWindow>(this, "ThemesButton")->Hide();
    FindControl<wxWindow>(this, "m_panel5")->Hide();
}

CEditor* CEditorPanelThemeItem::CreateEditor(wxWindow* parent) {
    return new CEditorTheme(parent);
}

void CEditorPanelThemeItem::OnShowObjects(wxCommandEvent&) {
    wxWindow* side = FindControl<wxWindow>(this, "m_panel5");
    // The window's own state decides, so no separate flag can drift from what is on screen.
    side->Show(!side->IsShown());
    Layout();
}

}  // namespace jek
