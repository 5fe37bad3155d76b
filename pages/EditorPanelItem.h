// The design page of one item of the user's project: beside the element list it lists the
// installed themes, applies a chosen theme to the item as one undoable step, opens themes in the
// theme editor, and fills newly inserted elements from the project's content at once.
#pragma once

#include <memory>

#include "pages/EditorPanel.h"
#include "wxutil/StatusDisplay.h"

namespace jek {

class CItem;
class CTheme;

class CEditorPanelItem : public CEditorPanel {
public:
    enum ItemCommandId {
        // Opens the theme of the selected theme row in the theme editor.
        EditThemeId = 21848,
        // Applies the theme of the selected theme row.
        ChangeThemeId = 21854,
        // Opens the theme editor on a new theme.
        NewThemeId = 21646,
        // Switches the editor between the normal and the theme draw mode.
        ToggleDrawModeId = 21856,
    };

    // The page of the document of that target, on the parent (the wizard's notebook).
    CEditorPanelItem(int targetIndex, wxWindow* parent);

    // Shows the item and selects the row of its theme.
    void SetItem(const tolv::P<CItem>& item);
    // The current item; none before SetItem.
    tolv::P<CItem> GetItem() const;
    // Applies the theme's design to the item as one undoable operation named after the theme.
    void ChangeTheme(const tolv::P<CTheme>& theme);

protected:
    // Puts the theme list on the themes page and gives the page's buttons their commands.
    void CreateExtraControls() override;
    // Fills and translates a new element from the project's content before the editor records
    // it; a CPackageLimitError naming the element, the design, the content and the limit when a
    // save could not write its texts, and the element is not inserted. A table of contents is
    // counted before it is filled, and on a long content a status window shows from before the
    // count until the design has painted the table, or until the refusal.
    void Prepare(CGraphicElement& element);
    // Translates the design's markers and shows the new table's columns for the content.
    void OnElementAdded(CNotifyEvent& event) override;
    // Makes and shows a theme editor window, on the file when one is given.
    virtual void OpenThemeEditor(const wxString& fileName);

private:
    void OnThemeActivated(wxListEvent& event);
    void OnThemeRightClick(wxListEvent& event);
    void OnEditTheme(wxCommandEvent& event);
    void OnNewTheme(wxCommandEvent& event);
    void OnChangeThemeCommand(wxCommandEvent& event);
    void OnToggleDrawMode(wxCommandEvent& event);
    // The theme of the first selected theme row, or none.
    tolv::P<CTheme> GetSelectedTheme() const;

    // Shown while a new table of contents is filled from a long content.
    std::unique_ptr<CStatusDisplay> m_filling;
};

}  // namespace jek
