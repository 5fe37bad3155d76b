// The design page: one item's graphic document in a large editing view, a column of four big
// buttons that insert elements, and a side notebook with the list of the design's elements (and,
// on project pages, the installed themes). The page keeps the element list in step with the
// editor both ways, gives its host the editing menus, tools and keys, and turns each of their
// commands into a call on the editor; every change of the design is an operation the editor
// builds. The two kinds of page, a project item's and a theme item's, derive from it.
#pragma once

#include <wx/accel.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include <memory>
#include <vector>

#include "controls/WizardPage.h"
#include "editor/EditorCommands.h"
#include "editor/EventHub.h"
#include "editor/NotifyEvent.h"
#include "foundation/core/Object.h"
#include "model/GraphicDocument.h"
#include "model/GraphicDocumentMask.h"
#include "project/Item.h"

class wxImageList;

namespace jek {

class CCustomButton;
class CEditor;
class CThemeList;

class CEditorPanel : public CWizardPage {
public:
    // The command ids of the page's menus, tools, buttons and keys: the editing commands'.
    using CommandId = EditorCommand::Id;
    using enum EditorCommand::Id;
    // The element list's grey for elements a theme placed.
    static const wxColour ThemeElementColour;

    // Loads the resource panel "EditorPanel" as a child of the parent and shows the themes page
    // of the side notebook. The target index is kept for the host; the page does not read it.
    // Throws wxutil::CWXError when the resource or one of its named windows is missing.
    CEditorPanel(int targetIndex, wxWindow* parent);
    ~CEditorPanel() override;

    // The second step, once, right after the constructor: the editor, the buttons, the
    // subscriptions to the editor, the subclass's controls, the three layers and the list.
    void Create();
    // The keyboard given to the page goes to its canvas: the page itself takes none.
    void SetFocus() override;
    // Shows the item's design with its preview, outline and background mask around it; once per
    // page, right after Create.
    void ShowItem(const tolv::P<CItemBase>& item);
    // Fired (id 0) whenever the design is about to change.
    tolv::P<CNotifyEventHub> GetModifiedHub() const { return m_modifiedHub; }
    // The translated label of an editor command, with a tab and the key text when one is given;
    // only the key text part for an id the page does not know.
    static wxString GetCommandLabel(int id, const wxString& accelerator);

    // Rebuilds the element list from the document (bottom-most first), or only marks the rows
    // of the selected elements. Nothing without a document.
    void RefreshElementList(bool remarkOnly);
    // Selects exactly the elements of the selected rows; fires nothing.
    void SelectFromList();

    // The layers around the design and its hot spots, made from the item's sheet item.
    void ShowItemFormat();
    // The whole document at factor 1; factor n (1 to 4) of the whole document; the selection's
    // bounds (nothing without a selection).
    void ZoomAll();
    void SetZoom(int factor);
    void ZoomSelection();

    // The page contract.
    void CreateMenus(wxMenuBar* menuBar) override;
    void CreatePageMenu(wxToolBar* toolBar) override;
    // The editing commands' tools, as every design page puts them on the tool bar: a window
    // measures with them how wide its bar gets before a design page shows.
    static void AddEditingTools(wxToolBar* toolBar);
    void AddAccelerators(std::vector<wxAcceleratorEntry>& entries) override;
    wxString GetHelpTopic() override;
    // The other pages may have changed the elements meanwhile (the data page fills the texts
    // bound to the disc's content when it is left): the element list shows them as they are.
    // An edit of the paper format may have given the item another sheet item (another size):
    // its preview, outline, mask and hot spots are shown anew, the design and its undo steps
    // kept.
    void RefreshPage() override;

    int GetTargetIndex() const { return m_targetIndex; }
    CEditor* GetEditor() const { return m_editor; }
    tolv::P<CItemBase> GetCurrentItem() const { return m_item; }
    wxListCtrl* GetElementList() const { return m_elementList; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    CThemeList* GetThemeList() const { return m_themeList; }
    CCustomButton* GetTextButton() const { return m_textButton; }
    CCustomButton* GetTableButton() const { return m_tableButton; }
    // The "&View" menu of the last CreateMenus, or null.
    wxMenu* GetViewMenu() const { return m_viewMenu; }
    bool IsBusy() const { return m_busy; }
    tolv::P<CGraphicDocument> GetBackLayer() const { return m_backLayer; }
    tolv::P<CGraphicDocumentMask> GetLayerMask() const { return m_layerMask; }
    tolv::P<CGraphicDocument> GetFrontLayer() const { return m_frontLayer; }

    // Whether the page's update rule enables the command now; true for ids without a rule.
    bool IsCommandEnabled(int id) const;

protected:
    // Adds a subclass's own controls; called once by Create.
    virtual void CreateExtraControls();
    // Makes the editing view on the parent.
    virtual CEditor* CreateEditor(wxWindow* parent);
    // The editor's notifications.
    virtual void OnContentChanged(CNotifyEvent& event);
    virtual void OnDocumentChanged(CNotifyEvent& event);
    virtual void OnSelectionChanged(CNotifyEvent& event);
    virtual void OnElementsChanged(CNotifyEvent& event);
    virtual void OnModified(CNotifyEvent& event);
    virtual void OnElementAdded(CNotifyEvent& event);
    // Pops up a menu of the page (the text and table buttons', the element list's, the theme
    // list's) on the window at the window point; tests look at the menu instead.
    virtual void PopupPageMenu(wxWindow* window, wxMenu& menu, const wxPoint& position);

    void SetThemeList(CThemeList* list) { m_themeList = list; }
    void SetCurrentItem(const tolv::P<CItemBase>& item) { m_item = item; }

private:
    void OnTextButton(wxCommandEvent& event);
    void OnTableButton(wxCommandEvent& event);
    void OnObjectsButton(wxCommandEvent& event);
    void OnThemesButton(wxCommandEvent& event);
    void OnListSelection(wxListEvent& event);
    void OnListActivated(wxListEvent& event);
    void OnListRightClick(wxListEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnZoomCommand(wxCommandEvent& event);
    // Enables the command by its rule and gives a label that follows the editor its text.
    void OnUpdateCommand(wxUpdateUIEvent& event);
    // Runs the editor command of the id; false for an id without one.
    bool RunCommand(int id);
    // The four element buttons in the button panel.
    void CreateButtons();
    void SubscribeToEditor();
    // Any change of the document, the selection or the elements: the window's menus and tools
    // are brought up to date once the command that made it is done.
    void OnEditorStateChanged(CNotifyEvent& event);
    void CreateElementList();
    void FitElementColumn();
    // The pop-up menu of an element button.
    std::unique_ptr<wxMenu> MakeButtonMenu(EditorCommand::Popup popup) const;

    int m_targetIndex;
    CEditor* m_editor = nullptr;
    CCustomButton* m_textButton = nullptr;
    CCustomButton* m_tableButton = nullptr;
    CThemeList* m_themeList = nullptr;
    wxListCtrl* m_elementList = nullptr;
    wxNotebook* m_notebook = nullptr;
    tolv::P<CItemBase> m_item;
    // The sheet item the layers around the design were made from.
    tolv::P<CSheetItemFormat> m_shownFormat;
    std::unique_ptr<wxImageList> m_images;
    tolv::P<CGraphicDocument> m_backLayer;
    tolv::P<CGraphicDocumentMask> m_layerMask;
    tolv::P<CGraphicDocument> m_frontLayer;
    tolv::P<CNotifyEventHub> m_modifiedHub;
    wxMenu* m_viewMenu = nullptr;
    bool m_busy = false;
    bool m_windowUpdateQueued = false;
};

}  // namespace jek
