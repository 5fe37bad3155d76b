/*
 * Builds and runs the page on which an item's design is edited: the editor window, its tool
 * buttons, menus and keys, and a list of the design's elements. A single command table gives the
 * labels, pictures and enabling rules; menus, tools, keys and buttons send command ids that end in
 * RunCommand, which calls the editor. Notices from the editor flow back through the subscribed
 * handlers and refresh the list and the menu states. List and editor mirror each other's
 * selection, with m_busy breaking the circle. Create must follow the constructor and come before
 * ShowItem, which needs the editor and its layers.
 */
#include "project/pages/EditorPanel.h"

#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <iterator>

#include "controls/CustomButton.h"
#include "editor/Editor.h"
#include "formats/SheetItemFormat.h"
#include "formats/dialogs/DialogResources.h"
#include "model/ContentIds.h"
#include "model/GraphicControls.h"
#include "model/GraphicElement.h"
#include "project/Item.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/Placeholders.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

// Entry k belongs to command id FirstAutomaticTextId + k: GetCommandLabel names the menu entry
// from it and RunCommand inserts it as the new text's content. So with k = 2 the entry is labelled
// for "$subtitle" and inserts "$subtitle"; reordering the array moves label and action together.
const char* const CEditorPanel::AutomaticTexts[AutomaticTextCount] = {
    "$title", "$type-string", "$subtitle", "$items", "$current-date"};

// Marks the rows of elements tagged "theme" in the element list, so that they stand apart from the
// elements the user added.
const wxColour CEditorPanel::ThemeElementColour(128, 128, 128);

namespace {

// When a command is enabled.
enum class Rule { Always, Selection, ExactlyOne, SomeNotAll, HasElements, CanPaste, Background };

// One row per command. The constructor binds the handlers from the rows, IsCommandEnabled reads
// the rule, and the menus and the tool bar take their texts and pictures from here. What a command
// does is decided apart from this, in RunCommand's switch, so a new row needs a case there as
// well.
struct Command {
    // Unique within the table, because FindCommand stops at the first match.
    int id;
    // The translation key, handed to TranslateToWx together with the label.
    const char* key;
    const char* label;
    // Shown after a tab in menu entries; empty for none.
    const char* shownKey;
    // A file name in the skin, or null for a command without a picture. Commands placed on the
    // tool bar by CreatePageMenu must have one.
    const char* picture;
    // The picture shows in the menu entry too, not only on the tool.
    bool menuPicture;
    // Any rule but Always makes the constructor bind an update handler; a command with Always gets
    // none and so is not disabled from here, Undo and Redo excepted.
    Rule rule;
};

using Id = CEditorPanel::CommandId;

// Undo and Redo have update handlers of their own that also change their texts.
const Command commands[] = {
    {Id::UndoId, "jek.CEditorPanel.Undo", "Undo", "Ctrl+Z", "16x16_Undo.png", true, Rule::Always},
    {Id::RedoId, "jek.CEditorPanel.Redo", "Redo", "Ctrl+Y", "16x16_Redo.png", true, Rule::Always},
    {Id::CutId, "jek.CEditorPanel.Cut", "Cut", "Ctrl+X", "16x16_Cut.png", true, Rule::Selection},
    {Id::CopyId, "jek.CEditorPanel.Copy", "Copy", "Ctrl+C", "16x16_Copy.png", true,
     Rule::Selection},
    {Id::PasteId, "jek.CEditorPanel.Paste", "Paste", "Ctrl+V", "16x16_Paste from Clipboard.png",
     true, Rule::CanPaste},
    {Id::DuplicateId, "jek.CEditorPanel.Duplicate", "Duplicate", "Ctrl+D", "16x16_duplicate.png",
     false, Rule::Selection},
    {Id::DeleteId, "jek.CEditorPanel.Delete", "Delete", "Delete", "16x16_Remove (Delete).png",
     true, Rule::Selection},
    {Id::SelectAllId, "jek.CEditorPanel.SelectAll", "Select all", "Ctrl+A", nullptr, false,
     Rule::HasElements},
    {Id::AddTextId, "jek.CEditorPanel.AddText", "Text", "Ctrl+T", "16x16_TextButton.png", true,
     Rule::Always},
    {Id::AddTextCircleId, "jek.CEditorPanel.AddTextCircle", "Circular Text", "",
     "16x16_TextButton.png", true, Rule::Always},
    {Id::AddTableId, "jek.GraphicElementType.Table", "Table", "", "16x16_Table.png", true,
     Rule::Always},
    {Id::AddTableOfContentsId, "jek.CEditorPanel.AddTable", "Table of Contents", "",
     "16x16_Table.png", true, Rule::Always},
    {Id::AddImageId, "jek.CEditorPanel.AddImage", "Image", "Ctrl+I", "16x16_imagebutton.png", true,
     Rule::Always},
    {Id::ZoomAllId, "jek.CEditorPanel.ZoomSelection", "Zoom all Objects", "F8",
     "16x16_Zoom_All.png", false, Rule::Always},
    {Id::ZoomInId, "jek.CEditorPanel.ZoomPlus", "Zoom In", "Ctrl+U", "16x16_Zoom_Plus.png", true,
     Rule::Always},
    {Id::ZoomOutId, "jek.CEditorPanel.ZoomMinus", "Zoom Out", "Ctrl+J", "16x16_Zoom_Minus.png",
     true, Rule::Always},
    {Id::ZoomSelectionId, "jek.CEditorPanel.ZoomElement", "Zoom selection", "F5",
     "16x16_Zoom_Selection.png", false, Rule::Selection},
    // Ctrl+E is bound but not shown.
    {Id::EditId, "jek.CEditorPanel.Edit", "Edit", "", nullptr, false, Rule::ExactlyOne},
    {Id::ClearId, "jek.CEditorPanel.Clear", "Clear", "", "16x16_clear_content.png", true,
     Rule::Selection},
    {Id::ToFrontId, "jek.CEditorPanel.ToFront", "Send to front", "Ctrl+F", "16_16_frontbutton.png",
     true, Rule::SomeNotAll},
    {Id::ToBackId, "jek.CEditorPanel.ToBack", "Send to back", "Ctrl+B", "16x16_backbutton.png",
     true, Rule::SomeNotAll},
    {Id::RotateLeftId, "jek.CEditorPanel.RotateLeft", "Rotate Left", "Ctrl+L",
     "16x16_RotateLeft.png", true, Rule::Selection},
    {Id::RotateRightId, "jek.CEditorPanel.RotateRight", "Rotate Right", "Ctrl+R",
     "16x16_RotateRight.png", true, Rule::Selection},
    {Id::MirrorXId, "jek.CEditorPanel.MirrorX", "Flip vertical", "Ctrl+Q", "16x16_mirror_x.png",
     true, Rule::Selection},
    {Id::MirrorYId, "jek.CEditorPanel.MirrorY", "Flip horizontal", "Ctrl+W", "16x16_mirror_y.png",
     true, Rule::Selection},
    {Id::LoadBackgroundId, "jek.CEditorPanel.EditBackground", "&Load Background", "",
     "16x16_background.png", true, Rule::Always},
    {Id::ClearBackgroundId, "jek.CEditorPanel.ClearBackground", "&Clear Background", "", nullptr,
     false, Rule::Background},
};

// Searches the table from the start. Ids that have no row, such as the automatic texts and the
// "FrontMenu" resource id, give null, so callers test the result unless their ids are fixed ones
// from the table. The pointer stays valid, as the table is static.
const Command* FindCommand(int id) {
    for (const Command& command : commands) {
        if (command.id == id) return &command;
    }
    return nullptr;
}

// The range is half open: with five texts it covers FirstAutomaticTextId up to
// FirstAutomaticTextId + 4, the same ids the constructor binds to OnCommand.
bool IsAutomaticTextId(int id) {
    return id >= Id::FirstAutomaticTextId &&
           id < Id::FirstAutomaticTextId + CEditorPanel::AutomaticTextCount;
}

// Appends the command's menu entry with its shown key and, unless it is a tool picture only, its
// picture.
void AppendCommand(wxMenu* menu, int id) {
    const Command* command = FindCommand(id);
    const wxString shownKey = command ? wxString::FromUTF8(command->shownKey) : wxString();
    const wxBitmap* picture = nullptr;
    if (command && command->picture && command->menuPicture) {
        picture = SkinBitmap(wxString::FromUTF8(command->picture));
    } else if (IsAutomaticTextId(id)) {
        // Automatic texts have no row in the table, so they share the picture of the text command.
        picture = SkinBitmap(wxS("16x16_TextButton.png"));
    }
    menu->Append(
        [&] {
            // The picture is set while the entry is not yet part of the menu, because not every
            // wxWidgets platform shows a bitmap given to an entry after it was appended. The menu
            // owns the entry from then on.
            auto* item = new wxMenuItem(menu, id, CEditorPanel::GetCommandLabel(id, shownKey));
            if (picture && picture->IsOk()) item->SetBitmap(*picture);
            return item;
        }());
}

// The menu's entries: command ids, 0 a separator.
void AppendCommands(wxMenu* menu, std::initializer_list<int> ids) {
    for (int id : ids) {
        if (id == 0) {
            menu->AppendSeparator();
        } else {
            AppendCommand(menu, id);
        }
    }
}

}  // namespace

// The resource panel has to be loaded first, since FindControl looks up children that exist only
// afterwards. The editor is not made here: until Create has run m_editor is null, which
// RunCommand, IsCommandEnabled and RefreshElementList check for.
CEditorPanel::CEditorPanel(int targetIndex, wxWindow* parent) : m_targetIndex(targetIndex) {
    LoadResourcePanel(this, parent, wxS("EditorPanel"));
    m_elementList = FindControl<wxListCtrl>(this, "ElementsList");
    m_notebook = FindControl<wxNotebook>(this, "m_notebook3");
    // Page 0 is the one OnThemesButton shows, page 1 the one OnObjectsButton shows.
    m_notebook->SetSelection(0);
    m_modifiedHub = CNotifyEventHub::NewInstance();

    Bind(wxEVT_BUTTON, &CEditorPanel::OnTextButton, this, AddTextId);
    Bind(wxEVT_BUTTON, &CEditorPanel::OnObjectsButton, this, XRCID("ObjectsButton"));
    Bind(wxEVT_BUTTON, &CEditorPanel::OnThemesButton, this, XRCID("ThemesButton"));
    // The image and background buttons carry the ids of their commands and run them directly,
    // while the text and table buttons open a menu of variants first.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunCommand(AddImageId); }, AddImageId);
    Bind(wxEVT_BUTTON, &CEditorPanel::OnTableButton, this, AddTableId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunCommand(LoadBackgroundId); },
         LoadBackgroundId);
    const int listId = m_elementList->GetId();
    Bind(wxEVT_LIST_ITEM_SELECTED, &CEditorPanel::OnListSelection, this, listId);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CEditorPanel::OnListSelection, this, listId);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CEditorPanel::OnListRightClick, this, listId);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CEditorPanel::OnListActivated, this, listId);
    // Every row gets the same command handler. Undo and Redo are tested before the rule, because
    // their rows say Always although their state and text depend on the history.
    for (const Command& command : commands) {
        Bind(wxEVT_MENU, &CEditorPanel::OnCommand, this, command.id);
        if (command.id == UndoId || command.id == RedoId) {
            Bind(wxEVT_UPDATE_UI, &CEditorPanel::OnUpdateUndoRedo, this, command.id);
        } else if (command.rule != Rule::Always) {
            Bind(wxEVT_UPDATE_UI, &CEditorPanel::OnUpdateCommand, this, command.id);
        }
    }
    // Bind takes the last id as part of the range, hence the minus one.
    Bind(wxEVT_MENU, &CEditorPanel::OnCommand, this, FirstAutomaticTextId,
         FirstAutomaticTextId + AutomaticTextCount - 1);
    Bind(wxEVT_MENU, &CEditorPanel::OnZoomCommand, this, FirstZoomFactorId, LastZoomFactorId);
    // This id has no row in the table; IsCommandEnabled gives it the Selection rule itself.
    Bind(wxEVT_UPDATE_UI, &CEditorPanel::OnUpdateCommand, this, XRCID("FrontMenu"));
}

CEditorPanel::~CEditorPanel() = default;

// The order matters: the editor comes first because the sizer, the subscriptions and the layers
// use it, and the list's column and pictures must exist before rows are put in. Call it once,
// before the first ShowItem.
void CEditorPanel::Create() {
    m_editor = CreateEditor(FindControl<wxPanel>(this, "EditorPanel2"));
    CreateButtons();
    auto* editorSizer = new wxBoxSizer(wxVERTICAL);
    editorSizer->Add(m_editor, 1, wxEXPAND, 0);
    m_editor->GetParent()->SetSizer(editorSizer);

    m_editor->SetRulers(true);
    m_editor->Refresh(false);
    m_editor->SetReadOnly(false);
    if (m_editor->GetScrollBarMode() != 3) m_editor->SetScrollBarMode(3);
    m_editor->LayoutScrollBars();
    m_editor->UpdateScrollBars();

    SubscribeToEditor();
    CreateExtraControls();

    // The layers and the mask are made once and stay with the editor; ShowItem draws the format of
    // the item into them. They are documents of their own, so the preview and the outline do not
    // become elements of the design or rows of the list.
    m_backLayer = CGraphicDocument::NewInstance();
    m_layerMask = CGraphicDocumentMask::NewInstance();
    m_frontLayer = CGraphicDocument::NewInstance();
    m_editor->AddDocumentLayer(m_backLayer, m_layerMask, -1, false);
    m_editor->AddDocumentLayer(m_frontLayer, nullptr, 100, false);

    CreateElementList();
    UpdateUI();
    Layout();
}

void CEditorPanel::CreateButtons() {
    wxWindow* panel = FindControl<wxPanel>(this, "ButtonPanel");
    // A picture the skin does not have leaves the button with its text alone.
    auto make = [panel](int id, const char* key, const char* label, const char* picture) {
        const wxBitmap* bitmap = SkinBitmap(wxString::FromUTF8(picture));
        auto* button = new CCustomButton(
            panel, id, TranslateToWx(key, label), bitmap ? *bitmap : wxNullBitmap,
            wxDefaultPosition, wxDefaultSize, CCustomButton::PictureAbove | 0x200,
            wxDefaultValidator, wxS("wxCustomButton"));
        button->SetMargins(wxSize(4, 4));
        return button;
    };
    // The key of the table button holds a tab: language files translate it under that key.
    m_tableButton = make(AddTableId, "jek.CE\tditorPanel.ButtonTable", "New Table",
                         "TableButton.png");
    CCustomButton* image =
        make(AddImageId, "jek.CEditorPanel.ButtonImage", "New Image", "imagebutton.png");
    // The text and table buttons are kept as members because their handlers place a menu under
    // them; the other two are needed only for the sizer and belong to the panel.
    m_textButton = make(AddTextId, "jek.CEditorPanel.ButtonText", "New Text", "TextButton.png");
    CCustomButton* background = make(LoadBackgroundId, "jek.CEditorPanel.ButtonBackground",
                                     "Background", "BackgroundButton.png");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(image, 0, wxEXPAND, 0);
    sizer->Add(background, 0, wxEXPAND, 0);
    sizer->Add(m_textButton, 0, wxEXPAND, 0);
    sizer->Add(m_tableButton, 0, wxEXPAND, 0);
    panel->SetSizer(sizer);
}

// Needs m_editor, so Create calls it after making the editor. Content and element changes rebuild
// the element list, a selection change only marks its rows anew, and the modified notice is passed
// on to the page's own hub and its owner.
void CEditorPanel::SubscribeToEditor() {
    m_editor->GetContentChangedHub()->AddHandler(HubHandler(&CEditorPanel::OnContentChanged),
                                                 this);
    m_editor->GetDocumentChangedHub()->AddHandler(HubHandler(&CEditorPanel::OnDocumentChanged),
                                                  this);
    m_editor->GetSelectionChangedHub()->AddHandler(HubHandler(&CEditorPanel::OnSelectionChanged),
                                                   this);
    m_editor->GetElementsChangedHub()->AddHandler(HubHandler(&CEditorPanel::OnElementsChanged),
                                                  this);
    m_editor->GetModifiedHub()->AddHandler(HubHandler(&CEditorPanel::OnModified), this);
    m_editor->GetElementAddedHub()->AddHandler(HubHandler(&CEditorPanel::OnElementAdded), this);
}

void CEditorPanel::CreateElementList() {
    // Left as the page's other lists: a right-aligned column shows a name too long for it from
    // its left end, so the rows' names stood on either side.
    m_elementList->InsertColumn(0, TranslateToWx("jek.CEditorPanel.Objects", "Objects"),
                                wxLIST_FORMAT_LEFT, 170);
    // Skip lets the list do its own work for the new size as well; without it this handler would
    // replace that.
    m_elementList->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitElementColumn();
    });
    m_images = std::make_unique<wxImageList>(16, 16, true, 1);
    // The position of a picture is the number of the element type, since RefreshElementList passes
    // the type as the row's image index. Each number from 0 to 12 therefore needs a picture, the
    // plain one included: type 5 finds the table picture only because five pictures were added
    // before it.
    for (int type = 0; type <= 12; ++type) {
        const char* picture = "16x16_Fit.png";
        if (type == 2) {
            picture = "16x16_imagebutton.png";
        } else if (type == 3 || type == 4) {
            picture = "16x16_TextButton.png";
        } else if (type == 5 || type == 6) {
            picture = "16x16_Table.png";
        }
        m_images->Add(SkinToolBitmap(picture));
    }
    // SetImageList, unlike AssignImageList, leaves the ownership with the caller, so m_images has
    // to keep the pictures for as long as the list shows them.
    m_elementList->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
}

void CEditorPanel::FitElementColumn() {
    // The one column fills the list: a name is cut only where the list itself is too narrow.
    const int width = m_elementList->GetClientSize().x;
    // A width that already fits is not set again, which spares the list needless work on every
    // size event and refresh.
    if (width > 0 && m_elementList->GetColumnWidth(0) != width) {
        m_elementList->SetColumnWidth(0, width);
    }
}

// Turns the page to another item: its design goes into the editor, and the format's preview and
// outline go into the layers. Item and format must not be null. The document is set before the
// list is refreshed, because RefreshElementList reads its elements from the editor.
void CEditorPanel::ShowItem(const tolv::P<CItemBase>& item) {
    m_item = item;
    m_editor->SetDocument(item->GetGraphicDocument());
    const tolv::P<CSheetItemFormat> format = item->GetFormat();
    const tolv::P<CGraphicControls> controls = CGraphicControls::NewInstance();
    if (format->AddHotspots(*controls)) m_editor->SetArrangeControls(controls);
    m_backLayer->Clear();
    format->AddPreview(*m_backLayer, 1);
    format->AddOutline(*m_frontLayer, 1);
    if (format->AddBackgroundFill(*m_layerMask, 1)) {
        const tolv::P<CGraphicDocumentMask> mask = CGraphicDocumentMask::NewInstance();
        format->AddBackgroundFill(*mask, 4);
        m_editor->SetDocumentMask(mask);
    }
    // The visible area is the format's rectangle grown by the overlap on all four sides. With a
    // width of 130, a height of 184 and an overlap of 3 it starts at -3, -3 and measures 136 by
    // 190.
    const double overlap = format->m_backgroundOverlap;
    m_editor->SetVisibleArea(-overlap, -overlap, format->m_width + 2 * overlap,
                             format->m_height + 2 * overlap);
    RefreshElementList(false);
    Refresh(false);
}

// Puts the key behind a tab, which is how wxWidgets menu texts separate the two. CopyId with
// "Ctrl+C" gives the translated "Copy", a tab and "Ctrl+C"; the tool bar passes an empty key and
// gets the bare name. An unknown id yields an empty name.
wxString CEditorPanel::GetCommandLabel(int id, const wxString& accelerator) {
    wxString label;
    if (const Command* command = FindCommand(id)) {
        label = TranslateToWx(command->key, command->label);
    } else if (IsAutomaticTextId(id)) {
        label = ContentIdDisplayName(
            wxString::FromUTF8(AutomaticTexts[id - FirstAutomaticTextId]));
    }
    if (!accelerator.empty()) label << wxS('\t') << accelerator;
    return label;
}

// Either rebuilds the rows from the document or, with remarkOnly, keeps them and only copies the
// editor's selection onto them. Each row carries its element's index as item data, which
// SelectFromList uses for the way back. Before Create, or without a document, nothing happens.
void CEditorPanel::RefreshElementList(bool remarkOnly) {
    const tolv::P<CGraphicDocument> document = m_editor ? m_editor->GetDocument() : nullptr;
    if (!document) return;
    // Changing a row's state makes the list send selection events. While this is set
    // OnListSelection ignores them; otherwise marking the first row would clear the editor's
    // selection in the middle of the loop.
    m_busy = true;
    const std::int32_t count = document->GetCount();
    const auto mark = [this](long row, const CGraphicElement& element) {
        const long states = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
        // The mask names both states, so a row whose element is not selected loses selection and
        // focus rather than keeping old ones.
        m_elementList->SetItemState(row, (element.GetFlags() & GraphicSelected) ? states : 0,
                                    states);
    };
    if (remarkOnly) {
        for (long row = 0; row < m_elementList->GetItemCount(); ++row) {
            // The rows may still show the elements before a change that has not been listed
            // yet; a row past the document's elements is left as it is.
            const long index = static_cast<long>(m_elementList->GetItemData(row));
            if (index < 0 || index >= count) continue;
            mark(row, *document->GetElement(static_cast<std::int32_t>(index)));
        }
    } else {
        m_elementList->DeleteAllItems();
        for (std::int32_t index = 0; index < count; ++index) {
            const tolv::P<CGraphicElement> element = document->GetElement(index);
            const int type = static_cast<int>(element->GetType());
            // The type number doubles as the image index, see CreateElementList.
            const long row = m_elementList->InsertItem(index, element->GetName(), type);
            m_elementList->SetItemData(row, index);
            if (element->HasTag(wxS("theme"))) {
                m_elementList->SetItemTextColour(row, ThemeElementColour);
            }
            mark(row, *element);
        }
        // The rows may have brought or taken away the list's scroll bar.
        FitElementColumn();
    }
    m_busy = false;
}

// Carries the list's marked rows over to the editor, replacing its selection: clearing comes
// first, so that elements no longer marked drop out. The selection is cleared even when there is
// no document.
void CEditorPanel::SelectFromList() {
    const tolv::P<CGraphicDocument> document = m_editor->GetDocument();
    m_editor->ClearSelection(true);
    if (!document) return;
    const std::int32_t count = document->GetCount();
    for (long row = 0; row < m_elementList->GetItemCount(); ++row) {
        if (!m_elementList->GetItemState(row, wxLIST_STATE_SELECTED)) continue;
        const long index = static_cast<long>(m_elementList->GetItemData(row));
        // Rows can be older than the document, so an index beyond its elements is passed over.
        if (index < 0 || index >= count) continue;
        m_editor->AddToSelection(document->GetElement(static_cast<std::int32_t>(index)), true);
    }
}

// The factor goes in first, as the transform and the scroll bars are brought up to date after it.
void CEditorPanel::ApplyZoom(double factor) {
    m_editor->SetZoomFactor(factor);
    m_editor->Refresh(false);
    m_editor->UpdateTransform();
    m_editor->UpdateScrollBars();
}

void CEditorPanel::ZoomAll() {
    ApplyZoom(1.0);
    m_editor->SetVisibleArea(0, 0, 0, 0);
}

// Takes whole factors from 1 to 4 and ignores others, so an id outside the offered steps changes
// nothing.
void CEditorPanel::SetZoom(int factor) {
    if (factor < 1 || factor >= 5) return;
    ApplyZoom(factor);
    m_editor->SetVisibleArea(0, 0, 0, 0);
}

// Without a selection there are no bounds to show, and the view stays as it is. The factor returns
// to 1 before the area is set, so an earlier zoom step does not carry over.
void CEditorPanel::ZoomSelection() {
    if (m_editor->GetSelectionCount() == 0) return;
    ApplyZoom(1.0);
    const CDoubleRect bounds = m_editor->GetSelectionBounds();
    m_editor->SetVisibleArea(bounds.x, bounds.y, bounds.width, bounds.height);
}

// The menu bar takes ownership of the menus, and the insert menu that of its submenu; m_viewMenu
// only borrows its pointer. Entries appear in the order of the calls, which is why the insert menu
// is filled in two parts around the automatic texts.
void CEditorPanel::CreateMenus(wxMenuBar* menuBar) {
    auto* edit = new wxMenu;
    AppendCommands(edit, {UndoId, RedoId, 0, CutId, CopyId, PasteId, DuplicateId, 0, DeleteId, 0,
                          SelectAllId});
    auto* view = new wxMenu;
    AppendCommands(view, {ZoomAllId, ZoomInId, ZoomOutId, ZoomSelectionId});
    auto* insert = new wxMenu;
    AppendCommands(insert, {AddTextId, AddTextCircleId});
    auto* automatic = new wxMenu;
    for (int k = 0; k < AutomaticTextCount; ++k) AppendCommand(automatic, FirstAutomaticTextId + k);
    insert->Append(wxID_ANY,
                   TranslateToWx("jek.CEditorPanel.AddTextFieldMenu", "Automatic Text"),
                   automatic);
    AppendCommands(insert, {AddTableId, AddTableOfContentsId, AddImageId});
    auto* element = new wxMenu;
    AppendCommands(element, {EditId, 0, ClearId, 0, ToFrontId, ToBackId, 0, RotateLeftId,
                             RotateRightId, MirrorXId, MirrorYId, 0, LoadBackgroundId,
                             ClearBackgroundId});
    menuBar->Append(edit, TranslateToWx("jek.CEditorPanel.EditMenu", "&Edit"));
    menuBar->Append(view, TranslateToWx("jek.CEditorPanel.ViewMenu", "&View"));
    menuBar->Append(insert, TranslateToWx("jek.CEditorPanel.InsertMenu", "&Insert"));
    menuBar->Append(element, TranslateToWx("jek.CEditorPanel.ElementMenu", "Element"));
    m_viewMenu = view;
}

void CEditorPanel::CreatePageMenu(wxToolBar* toolBar) {
    for (int id : std::initializer_list<int>{UndoId, RedoId, 0, CutId, CopyId, PasteId, DuplicateId, 0, DeleteId, 0,
                   ZoomAllId, ZoomInId, ZoomOutId, ZoomSelectionId, 0, ToFrontId, ToBackId, 0,
                   RotateLeftId, RotateRightId, MirrorXId, MirrorYId}) {
        if (id == 0) {
            toolBar->AddSeparator();
            continue;
        }
        // FindCommand's result and its picture are used unchecked, so each id in the list above
        // must have a table row with a picture. SelectAllId, EditId and ClearBackgroundId have
        // none and cannot be added as they are.
        AddTool(toolBar, id, GetCommandLabel(id, wxEmptyString),
                SkinToolBitmap(FindCommand(id)->picture));
    }
}

// Appends to the entries the caller already has. The keys are listed here apart from the shown
// keys of the command table, so a changed key has to be changed in both places, and for Undo, Redo
// and the text command also where their menu texts are made.
void CEditorPanel::AddAccelerators(std::vector<wxAcceleratorEntry>& entries) {
    entries.emplace_back(wxACCEL_NORMAL, WXK_F5, ZoomSelectionId);
    entries.emplace_back(wxACCEL_NORMAL, WXK_F8, ZoomAllId);
    entries.emplace_back(wxACCEL_NORMAL, WXK_DELETE, DeleteId);
    const std::pair<int, int> ctrlKeys[] = {
        {'Z', UndoId},      {'Y', RedoId},          {'X', CutId},        {'C', CopyId},
        {'V', PasteId},     {'D', DuplicateId},     {'A', SelectAllId},  {'U', ZoomInId},
        {'J', ZoomOutId},   {'E', EditId},          {'F', ToFrontId},    {'B', ToBackId},
        {'L', RotateLeftId}, {'R', RotateRightId},  {'Q', MirrorXId},    {'W', MirrorYId},
        {'T', AddTextId},   {'I', AddImageId}};
    for (const auto& [key, id] : ctrlKeys) entries.emplace_back(wxACCEL_CTRL, key, id);
}

wxString CEditorPanel::GetHelpTopic() {
    return wxS("jek_editor");
}

// Adds nothing here. Create calls it when the editor exists and is subscribed to, but before the
// layers and the list's column are made.
void CEditorPanel::CreateExtraControls() {}

// The parent window destroys the editor along with its other children, so the page does not delete
// it.
CEditor* CEditorPanel::CreateEditor(wxWindow* parent) {
    return new CEditor(parent);
}

void CEditorPanel::RefreshPage() {
    RefreshElementList(false);
}

void CEditorPanel::OnContentChanged(CNotifyEvent&) {
    RefreshElementList(false);
}

void CEditorPanel::OnDocumentChanged(CNotifyEvent&) {
    UpdateUI();
    // The menus ask for their states only as they open, after the toolkit has sized them: the
    // Undo and Redo entries took a longer operation name too late, and it came out cut off.
    // The window's menus are brought up to date as soon as the history changes.
    if (wxWindow* top = wxGetTopLevelParent(this)) top->UpdateWindowUI();
}

// The elements are the same as before, so the rows stay and only their marks are renewed.
void CEditorPanel::OnSelectionChanged(CNotifyEvent&) {
    UpdateUI();
    RefreshElementList(true);
}

void CEditorPanel::OnElementsChanged(CNotifyEvent&) {
    RefreshElementList(false);
    UpdateUI();
}

// Tells the page's own listeners first, then the owner, which may be missing.
void CEditorPanel::OnModified(CNotifyEvent&) {
    CNotifyEvent event(0);
    m_modifiedHub->Dispatch(event);
    // The editor tells when its history reaches or leaves the saved state, both ways: a sticky
    // changed mark would outlive an undo back to what was saved.
    if (IWizardHost* owner = GetOwner()) owner->DesignSavedStateChanged();
}

void CEditorPanel::OnElementAdded(CNotifyEvent&) {}

// PopupMenu returns only when the menu has closed, so callers can keep the menu in a local
// variable.
void CEditorPanel::PopupPageMenu(wxWindow* window, wxMenu& menu, const wxPoint& position) {
    window->PopupMenu(&menu, position);
}

// Builds a menu in which every entry shows the same picture, whatever the command table says. Zero
// stands for a separator, and the caller owns the result.
std::unique_ptr<wxMenu> CEditorPanel::MakeButtonMenu(const std::vector<int>& ids,
                                                     const char* picture) const {
    auto menu = std::make_unique<wxMenu>();
    const wxBitmap* bitmap = SkinBitmap(wxString::FromUTF8(picture));
    for (int id : ids) {
        if (id == 0) {
            menu->AppendSeparator();
            continue;
        }
        const wxString key = id == AddTextId ? wxS("Ctrl+T") : wxString();
        auto* item = new wxMenuItem(menu.get(), id, GetCommandLabel(id, key));
        if (bitmap && bitmap->IsOk()) item->SetBitmap(*bitmap);
        menu->Append(item);
    }
    return menu;
}

void CEditorPanel::OnTextButton(wxCommandEvent&) {
    std::vector<int> ids = {AddTextId, AddTextCircleId, 0};
    for (int k = 0; k < AutomaticTextCount; ++k) ids.push_back(FirstAutomaticTextId + k);
    const std::unique_ptr<wxMenu> menu = MakeButtonMenu(ids, "16x16_TextButton.png");
    const wxRect rect = m_textButton->GetRect();
    // GetRect is relative to the button's parent, so the menu opens on the parent, flush with the
    // button's lower left corner: a button at 4, 60 that is 50 high puts it at 4, 110. The chosen
    // command travels up from that window to this page's handlers.
    PopupPageMenu(m_textButton->GetParent(), *menu, wxPoint(rect.x, rect.y + rect.height));
}

void CEditorPanel::OnTableButton(wxCommandEvent&) {
    const std::unique_ptr<wxMenu> menu =
        MakeButtonMenu({AddTableId, 0, AddTableOfContentsId}, "16x16_Table.png");
    const wxRect rect = m_tableButton->GetRect();
    PopupPageMenu(m_tableButton->GetParent(), *menu, wxPoint(rect.x, rect.y + rect.height));
}

void CEditorPanel::OnObjectsButton(wxCommandEvent&) {
    m_notebook->SetSelection(1);
}

void CEditorPanel::OnThemesButton(wxCommandEvent&) {
    m_notebook->SetSelection(0);
}

void CEditorPanel::OnListSelection(wxListEvent&) {
    // Changes made by RefreshElementList itself are not the user's and must not go back to the
    // editor.
    if (!m_busy) SelectFromList();
}

void CEditorPanel::OnListActivated(wxListEvent&) {
    if (!m_busy) m_editor->EditSelected();
}

// The editor's selection is first matched to the list, so that the menu's commands act on the
// marked rows. The menu opens on the editor, not on the list, so the click point is converted by
// way of screen coordinates to keep it under the mouse.
void CEditorPanel::OnListRightClick(wxListEvent& event) {
    SelectFromList();
    const wxPoint screen = m_elementList->ClientToScreen(event.GetPoint());
    const wxPoint point = m_editor->ScreenToClient(screen);
    wxMenu menu;
    m_editor->ShowContextMenu(&menu, wxPoint(-1, -1), false);
    PopupPageMenu(m_editor, menu, point);
}

void CEditorPanel::OnCommand(wxCommandEvent& event) {
    // Skipping an unhandled id lets handlers further up the window chain have it.
    if (!RunCommand(event.GetId())) event.Skip();
}

void CEditorPanel::OnZoomCommand(wxCommandEvent& event) {
    // Turns the ids into factors starting at 1: FirstZoomFactorId gives 1 and FirstZoomFactorId +
    // 3 gives 4.
    SetZoom(event.GetId() - (FirstZoomFactorId - 1));
}

// The result tells whether the id is one of the page's commands, not whether the editor changed
// anything. Automatic texts are dealt with before the switch because their ids form a range
// without constants of their own.
bool CEditorPanel::RunCommand(int id) {
    if (!m_editor) return false;
    CEditor& editor = *m_editor;
    if (IsAutomaticTextId(id)) {
        editor.AddNewText(wxString::FromUTF8(AutomaticTexts[id - FirstAutomaticTextId]), -1.0,
                          -1.0);
        return true;
    }
    switch (id) {
        case UndoId: editor.Undo(); break;
        case RedoId: editor.Redo(); break;
        case CutId: editor.CutElement(); break;
        case CopyId: editor.Copy(); break;
        case PasteId: editor.Paste(); break;
        case DuplicateId: editor.Duplicate(); break;
        case DeleteId: editor.DeleteElement(); break;
        case SelectAllId: editor.SelectAll(); break;
        case AddTextId: editor.AddNewText(wxEmptyString, -1.0, -1.0); break;
        case AddTextCircleId: editor.AddNewTextCircle(wxEmptyString, -1.0, -1.0); break;
        case AddTableId: editor.AddNewTable(wxEmptyString, true, -1.0, -1.0); break;
        // Differs from the plain table only in its content id, "$items".
        case AddTableOfContentsId: editor.AddNewTable(wxS("$items"), true, -1.0, -1.0); break;
        case AddImageId: editor.AddNewImage(-1.0, -1.0); break;
        case ZoomAllId: ZoomAll(); break;
        case ZoomInId: editor.ZoomIn(); break;
        case ZoomOutId: editor.ZoomOut(); break;
        case ZoomSelectionId: ZoomSelection(); break;
        case EditId: editor.EditSelected(); break;
        case ClearId: editor.Clear(); break;
        case ToFrontId: editor.ChangeZOrderSelection(true); break;
        case ToBackId: editor.ChangeZOrderSelection(false); break;
        case RotateLeftId: editor.Rotate(-90); break;
        case RotateRightId: editor.Rotate(90); break;
        case MirrorXId: editor.Mirror(0); break;
        case MirrorYId: editor.Mirror(1); break;
        case LoadBackgroundId: editor.ChangeBackground(); break;
        case ClearBackgroundId: editor.ClearBackground(); break;
        default: return false;
    }
    return true;
}

// Undo and Redo are answered from the history before the rules, as their table rows say Always. An
// id without a row counts as Always too, so it is enabled once the editor exists.
bool CEditorPanel::IsCommandEnabled(int id) const {
    if (!m_editor) return false;
    Rule rule = Rule::Always;
    if (id == XRCID("FrontMenu")) {
        rule = Rule::Selection;
    } else if (const Command* command = FindCommand(id)) {
        rule = command->rule;
    }
    if (id == UndoId) return bool(m_editor->GetUndoOperation());
    if (id == RedoId) return bool(m_editor->GetRedoOperation());
    const std::int32_t selected = m_editor->GetSelectionCount();
    const tolv::P<CGraphicDocument> document = m_editor->GetDocument();
    const std::int32_t elements = document ? document->GetCount() : 0;
    switch (rule) {
        case Rule::Always: return true;
        case Rule::Selection: return selected > 0;
        case Rule::ExactlyOne: return selected == 1;
        // With all elements selected there is nothing to move them in front of or behind: 2 of 5
        // enables the command, 5 of 5 does not.
        case Rule::SomeNotAll: return selected > 0 && selected < elements;
        case Rule::HasElements: return elements > 0;
        case Rule::CanPaste: return m_editor->CanPaste();
        case Rule::Background: return document && document->HasBackground();
    }
    return true;
}

void CEditorPanel::OnUpdateCommand(wxUpdateUIEvent& event) {
    event.Enable(IsCommandEnabled(event.GetId()));
}

// Names the step in the menu entry, for example "Undo: " followed by the operation's name, and
// falls back to the plain word, disabled, when the history has no step in that direction.
void CEditorPanel::OnUpdateUndoRedo(wxUpdateUIEvent& event) {
    const bool undo = event.GetId() == UndoId;
    const tolv::P<COperation> operation =
        undo ? m_editor->GetUndoOperation() : m_editor->GetRedoOperation();
    const wxString key = undo ? wxS("Ctrl+Z") : wxS("Ctrl+Y");
    wxString text;
    if (operation) {
        text = undo ? SubstKey(TranslateToWx("jek.CEditorPanel.UndoName", "Undo: %UNDONAME%"),
                               wxS("UNDONAME"), operation->GetName())
                    : SubstKey(TranslateToWx("jek.CEditorPanel.RedoName", "Redo: %REDONAME%"),
                               wxS("REDONAME"), operation->GetName());
    } else {
        text = undo ? TranslateToWx("jek.CEditorPanel.UndoMenu", "Undo")
                    : TranslateToWx("jek.CEditorPanel.RedoMenu", "Redo");
    }
    event.Enable(bool(operation));
    // SetText replaces the entry's whole text, so the key has to be added again or it would vanish
    // from the menu.
    event.SetText(text + wxS("\t") + key);
}

}  // namespace jek
