// The design page of one item of a theme in the theme editor window: the theme editing view,
// drawn in the theme mode, and a side panel with the element list that stays hidden until the
// user asks for it.
#pragma once

#include "pages/EditorPanel.h"

namespace jek {

class CEditorPanelThemeItem : public CEditorPanel {
public:
    // Shows or hides the side panel.
    static constexpr int ShowObjectsId = 22123;

    CEditorPanelThemeItem(int targetIndex, wxWindow* parent);

    // The base's menus and "Show Objects" (F11) at the end of the view menu.
    void CreateMenus(wxMenuBar* menuBar) override;

    void OnShowObjects(wxCommandEvent& event);

protected:
    // The theme draw mode; no themes page; the side panel hidden.
    void CreateExtraControls() override;
    // A CEditorTheme.
    CEditor* CreateEditor(wxWindow* parent) override;
};

}  // namespace jek
