#include "pages/EditorPanel.h"

#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "controls/CustomButton.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/DialogResources.h"
#include "editor/Editor.h"
#include "formats/SheetItemFormat.h"
#include "model/Enumerations.h"
#include "model/GraphicControls.h"
#include "model/GraphicElement.h"
#include "model/GraphicText.h"
#include "project/Item.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/SkinServices.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

const wxColour CEditorPanel::ThemeElementColour(128, 128, 128);

namespace {

using PageMenu = EditorCommand::PageMenu;
using Popup = EditorCommand::Popup;

// The characters of an element's name the element list shows: a text's element is named by its
// whole text, and a list drew a text of megabytes as glyphs over glyphs, taking seconds each time.
constexpr std::size_t ListedNameLength = 120;

// The start of the name on one line, cut with an ellipsis.
wxString ListedName(const wxString& name) {
    wxString listed = name.Left(ListedNameLength);
    for (wxString::iterator c = listed.begin(); c != listed.end(); ++c) {
        if (*c < 32) *c = wxS(' ');
    }
    if (name.length() > ListedNameLength) listed += wxString(wxUniChar(0x2026));
    return listed;
}

// Whether the design shows a long text that its next paint lays out, which takes seconds.
bool HasLongTextToLayOut(const CGraphicDocument& design) {
    for (std::int32_t i = 0; i < design.GetCount(); ++i) {
        const auto* text = dynamic_cast<const CGraphicText*>(design.GetElement(i).get());
        const wxRichTextBuffer* buffer = text ? text->GetRichTextBuffer() : nullptr;
        if (buffer && text->NeedsLayout() &&
            buffer->GetOwnRange().GetLength() >= CRichTextCtrl::LongTextCharacters)
            return true;
    }
    return false;
}

// The key text the entries show after a tab; empty for none or a hidden key.
wxString ShownKey(const EditorCommand& command) {
    return command.hiddenShortcut ? wxString() : wxString::FromUTF8(command.shortcut);
}

// A column that keeps every item at least its smallest height: while a page is laid out at a
// passing size below what the column needs (a notebook sizes its new pages before the window
// around them has its own size), the last button would be given a few pixels, which the toolkit
// cannot draw; here the column runs past the panel's bottom instead, until the page has its size.
class CWholeItemsColumn : public wxBoxSizer {
public:
    CWholeItemsColumn() : wxBoxSizer(wxVERTICAL) {}

protected:
    void RepositionChildren(const wxSize& minSize) override {
        m_size.y = std::max(m_size.y, minSize.y);
        wxBoxSizer::RepositionChildren(minSize);
    }
};

// The entry with the label, its shown key and, unless the picture is the tool's only, its
// picture.
void AppendLabelledCommand(wxMenu* menu, const EditorCommand& command, const wxString& label) {
    const wxBitmap* picture = command.picture && command.menuPicture
                                  ? SkinBitmap(wxString::FromUTF8(command.picture))
                                  : nullptr;
    AppendMenuItem(menu, command.id, label, ShownKey(command), picture);
}

void AppendCommand(wxMenu* menu, const EditorCommand& command) {
    AppendLabelledCommand(menu, command, EditorCommandLabel(command));
}

}  // namespace

CEditorPanel::CEditorPanel(int targetIndex, wxWindow* parent) : m_targetIndex(targetIndex) {
    LoadResourcePanel(this, parent, wxS("EditorPanel"));
    m_elementList = FindControl<wxListCtrl>(this, "ElementsList");
    m_notebook = FindControl<wxNotebook>(this, "m_notebook3");
    m_notebook->SetSelection(0);
    m_modifiedHub = CNotifyEventHub::NewInstance();

    Bind(wxEVT_BUTTON, &CEditorPanel::OnTextButton, this, AddTextId);
    Bind(wxEVT_BUTTON, &CEditorPanel::OnObjectsButton, this, XRCID("ObjectsButton"));
    Bind(wxEVT_BUTTON, &CEditorPanel::OnThemesButton, this, XRCID("ThemesButton"));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RunCommand(AddImageId); }, AddImageId);
    Bind(wxEVT_BUTTON, &CEditorPanel::OnTableButton, this, AddTableId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RunCommand(LoadBackgroundId); }, LoadBackgroundId);
    const int listId = m_elementList->GetId();
    Bind(wxEVT_LIST_ITEM_SELECTED, &CEditorPanel::OnListSelection, this, listId);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CEditorPanel::OnListSelection, this, listId);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CEditorPanel::OnListRightClick, this, listId);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CEditorPanel::OnListActivated, this, listId);
    for (const EditorCommand& command : EditorCommands()) {
        if (!IsOnDesignPage(command)) continue;
        Bind(wxEVT_MENU, &CEditorPanel::OnCommand, this, command.id);
        if (command.enabled || command.text) {
            Bind(wxEVT_UPDATE_UI, &CEditorPanel::OnUpdateCommand, this, command.id);
        }
    }
    Bind(wxEVT_MENU, &CEditorPanel::OnZoomCommand, this, FirstZoomFactorId, LastZoomFactorId);
    Bind(wxEVT_UPDATE_UI, &CEditorPanel::OnUpdateCommand, this, XRCID("FrontMenu"));
}

CEditorPanel::~CEditorPanel() = default;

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

    m_backLayer = CGraphicDocument::NewInstance();
    m_layerMask = CGraphicDocumentMask::NewInstance();
    m_frontLayer = CGraphicDocument::NewInstance();
    m_editor->AddDocumentLayer(m_backLayer, m_layerMask, -1, false);
    m_editor->AddDocumentLayer(m_frontLayer, nullptr, 100, false);

    CreateElementList();
    UpdateUI();
    Layout();
    // The page is no Tab stop of its own: one that shows no focus, after which the toolkit left
    // the page without reaching the buttons beside the canvas or the themes.
    SetCanFocus(false);
}

void CEditorPanel::SetFocus() {
    if (m_editor && m_editor->IsShownOnScreen()) {
        m_editor->SetFocus();
        return;
    }
    CWizardPage::SetFocus();
}

void CEditorPanel::CreateButtons() {
    wxWindow* panel = FindControl<wxPanel>(this, "ButtonPanel");
    auto make = [panel](int id, const char* key, const char* label, const char* picture) {
        const wxBitmap* bitmap = SkinBitmap(wxString::FromUTF8(picture));
        auto* button =
            new CCustomButton(panel, id, TranslateToWx(key, label), bitmap ? *bitmap : wxNullBitmap,
                              wxDefaultPosition, wxDefaultSize, CCustomButton::PictureAbove | 0x200,
                              wxDefaultValidator, wxS("wxCustomButton"));
        // Little room above and below: the four buttons stand in one column beside the design,
        // which a screen 600 pixels high leaves little more than their pictures and labels.
        button->SetMargins(wxSize(4, 2));
        return button;
    };
    // The key of the table button holds a tab: language files translate it under that key.
    m_tableButton =
        make(AddTableId, "jek.CE\tditorPanel.ButtonTable", "New Table", "TableButton.png");
    CCustomButton* image =
        make(AddImageId, "jek.CEditorPanel.ButtonImage", "New Image", "imagebutton.png");
    m_textButton = make(AddTextId, "jek.CEditorPanel.ButtonText", "New Text", "TextButton.png");
    CCustomButton* background = make(LoadBackgroundId, "jek.CEditorPanel.ButtonBackground",
                                     "Background", "BackgroundButton.png");
    // Tab goes through them top to bottom, as they stand.
    background->MoveAfterInTabOrder(image);
    m_tableButton->MoveAfterInTabOrder(m_textButton);
    auto* sizer = new CWholeItemsColumn();
    sizer->Add(image, 0, wxEXPAND, 0);
    sizer->Add(background, 0, wxEXPAND, 0);
    sizer->Add(m_textButton, 0, wxEXPAND, 0);
    sizer->Add(m_tableButton, 0, wxEXPAND, 0);
    panel->SetSizer(sizer);
}

void CEditorPanel::SubscribeToEditor() {
    m_editor->GetContentChangedHub()->AddHandler(HubHandler(&CEditorPanel::OnContentChanged), this);
    m_editor->GetDocumentChangedHub()->AddHandler(HubHandler(&CEditorPanel::OnDocumentChanged),
                                                  this);
    m_editor->GetSelectionChangedHub()->AddHandler(HubHandler(&CEditorPanel::OnSelectionChanged),
                                                   this);
    m_editor->GetElementsChangedHub()->AddHandler(HubHandler(&CEditorPanel::OnElementsChanged),
                                                  this);
    m_editor->GetModifiedHub()->AddHandler(HubHandler(&CEditorPanel::OnModified), this);
    m_editor->GetElementAddedHub()->AddHandler(HubHandler(&CEditorPanel::OnElementAdded), this);
    for (const tolv::P<CNotifyEventHub>& hub :
         {m_editor->GetDocumentChangedHub(), m_editor->GetSelectionChangedHub(),
          m_editor->GetElementsChangedHub()}) {
        hub->AddHandler(HubHandler(&CEditorPanel::OnEditorStateChanged), this);
    }
}

void CEditorPanel::OnEditorStateChanged(CNotifyEvent&) {
    // The toolkit asks the window's menus and tools for their states in its idle time after
    // input. A command that changed the selection or the history after its own dialog had run the
    // toolkit's loop (an insert, with the picture chooser or the text editor), or without input
    // from the user at all, came to its end with that idle time already spent: the tool bar
    // showed the states from before the command until the pointer next moved. So they are asked
    // once more when the command is done, with the selection and the history as it left them,
    // all through the window: the tool bar need not be the frame's own.
    // Not inside an operation's pump or dialog either: the window may be half rebuilt there.
    if (m_windowUpdateQueued) return;
    m_windowUpdateQueued = true;
    CallAfter([this] {
        CallBetweenCommands(*this, [this] {
            m_windowUpdateQueued = false;
            if (wxWindow* top = wxGetTopLevelParent(this)) top->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        });
    });
}

void CEditorPanel::CreateElementList() {
    // Left as the page's other lists: a right-aligned column shows a name too long for it from
    // its left end, so the rows' names stood on either side.
    m_elementList->InsertColumn(0, TranslateToWx("jek.CEditorPanel.Objects", "Objects"),
                                wxLIST_FORMAT_LEFT, 170);
    m_elementList->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitElementColumn();
    });
    m_images = std::make_unique<wxImageList>(16, 16, true, 1);
    // A row's image is its element's kind number.
    for (std::int32_t kind = 0; kind < GraphicTypeCount; ++kind) {
        m_images->Add(SkinToolBitmap(ElementKindPicture(kind)));
    }
    m_elementList->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
}

void CEditorPanel::FitElementColumn() {
    // The one column fills the list: a name is cut only where the list itself is too narrow.
    const int width = m_elementList->GetClientSize().x;
    if (width > 0 && m_elementList->GetColumnWidth(0) != width) {
        m_elementList->SetColumnWidth(0, width);
    }
}

void CEditorPanel::ShowItem(const tolv::P<CItemBase>& item) {
    m_item = item;
    m_editor->SetDocument(item->GetGraphicDocument());
    ShowItemFormat();
    RefreshElementList(false);
    Refresh(false);
}

void CEditorPanel::ShowItemFormat() {
    const tolv::P<CSheetItemFormat> format = m_item->GetFormat();
    m_shownFormat = format;
    const tolv::P<CGraphicControls> controls = CGraphicControls::NewInstance();
    if (format->AddHotspots(*controls)) m_editor->SetArrangeControls(controls);
    m_backLayer->Clear();
    format->AddPreview(*m_backLayer, 1);
    m_frontLayer->Clear();
    format->AddOutline(*m_frontLayer, 1);
    m_layerMask->Clear();
    if (format->AddBackgroundFill(*m_layerMask, 1)) {
        const tolv::P<CGraphicDocumentMask> mask = CGraphicDocumentMask::NewInstance();
        format->AddBackgroundFill(*mask, 4);
        m_editor->SetDocumentMask(mask);
    } else {
        m_editor->SetDocumentMask(nullptr);
    }
    const double overlap = format->m_backgroundOverlap;
    m_editor->SetVisibleArea(-overlap, -overlap, format->m_width + 2 * overlap,
                             format->m_height + 2 * overlap);
}

wxString CEditorPanel::GetCommandLabel(int id, const wxString& accelerator) {
    wxString label;
    const EditorCommand* command = FindEditorCommand(id);
    if (command && IsOnDesignPage(*command)) label = EditorCommandLabel(*command);
    if (!accelerator.empty()) label << wxS('\t') << accelerator;
    return label;
}

void CEditorPanel::RefreshElementList(bool remarkOnly) {
    const tolv::P<CGraphicDocument> document = m_editor ? m_editor->GetDocument() : nullptr;
    if (!document) return;
    m_busy = true;
    const std::int32_t count = document->GetCount();
    const auto mark = [this](long row, const CGraphicElement& element) {
        const long states = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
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
            const long row = m_elementList->InsertItem(index, ListedName(element->GetName()), type);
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

void CEditorPanel::SelectFromList() {
    const tolv::P<CGraphicDocument> document = m_editor->GetDocument();
    m_editor->ClearSelection(true);
    if (!document) return;
    const std::int32_t count = document->GetCount();
    for (long row = 0; row < m_elementList->GetItemCount(); ++row) {
        if (!m_elementList->GetItemState(row, wxLIST_STATE_SELECTED)) continue;
        const long index = static_cast<long>(m_elementList->GetItemData(row));
        if (index < 0 || index >= count) continue;
        m_editor->AddToSelection(document->GetElement(static_cast<std::int32_t>(index)), true);
    }
}

void CEditorPanel::ZoomAll() {
    m_editor->ZoomAll();
}

void CEditorPanel::SetZoom(int factor) {
    if (factor < 1 || factor >= 5) return;
    m_editor->ShowAtZoom(factor, {0, 0, 0, 0});
}

void CEditorPanel::ZoomSelection() {
    m_editor->ZoomSelection();
}

void CEditorPanel::CreateMenus(wxMenuBar* menuBar) {
    const struct {
        PageMenu menu;
        const char* key;
        const char* title;
    } menus[] = {{PageMenu::Edit, "jek.CEditorPanel.EditMenu", "&Edit"},
                 {PageMenu::View, "jek.CEditorPanel.ViewMenu", "&View"},
                 {PageMenu::Insert, "jek.CEditorPanel.InsertMenu", "&Insert"},
                 {PageMenu::Element, "jek.CEditorPanel.ElementMenu", "Element"}};
    // An entry whose label follows the editor (Undo and Redo name their operation) starts with
    // the label of now: the toolkit sizes a menu before it asks the entries for their labels as
    // it opens, and a label that grew then came out cut, without its key. The menus are made
    // anew each time the page shows, while its history stays.
    const auto append = [this](wxMenu* menu, const EditorCommand& command) {
        AppendLabelledCommand(
            menu, command,
            command.text && m_editor ? command.text(*m_editor) : EditorCommandLabel(command));
    };
    for (const auto& entry : menus) {
        auto* menu = new wxMenu;
        AppendEditorCommands(
            menu, EditorCommandsWhere([&](const EditorCommand& c) { return c.menu == entry.menu; }),
            &EditorCommand::group,
            TranslateToWx("jek.CEditorPanel.AddTextFieldMenu", "Automatic Text"), append);
        menuBar->Append(menu, TranslateToWx(entry.key, entry.title));
        if (entry.menu == PageMenu::View) m_viewMenu = menu;
    }
}

void CEditorPanel::CreatePageMenu(wxToolBar* toolBar) {
    AddEditingTools(toolBar);
}

void CEditorPanel::AddEditingTools(wxToolBar* toolBar) {
    const EditorCommand* previous = nullptr;
    for (const EditorCommand* command :
         EditorCommandsWhere([](const EditorCommand& c) { return c.tool; })) {
        if (previous && previous->group != command->group) toolBar->AddSeparator();
        previous = command;
        AddTool(toolBar, command->id, EditorCommandLabel(*command),
                SkinToolBitmap(command->picture));
    }
}

void CEditorPanel::AddAccelerators(std::vector<wxAcceleratorEntry>& entries) {
    for (const EditorCommand& command : EditorCommands()) {
        wxAcceleratorEntry entry;
        if (EditorCommandAccelerator(command, entry)) entries.push_back(entry);
    }
}

wxString CEditorPanel::GetHelpTopic() {
    return wxS("jek_editor");
}

void CEditorPanel::CreateExtraControls() {}

CEditor* CEditorPanel::CreateEditor(wxWindow* parent) {
    return new CEditor(parent);
}

void CEditorPanel::RefreshPage() {
    if (m_shownFormat && m_item && m_item->GetFormat() &&
        m_item->GetFormat() != m_shownFormat) {
        ShowItemFormat();
        Refresh(false);
    }
    // A long text read from a file, or changed on another page, is laid out as the design first
    // paints it: the status shows until then.
    std::unique_ptr<CStatusDisplay> status;
    if (m_editor && m_editor->GetDocument() && HasLongTextToLayOut(*m_editor->GetDocument())) {
        status = std::make_unique<CStatusDisplay>(
            nullptr, TranslateToWx("jek.CEditorPanel.PreparingDesign", "Preparing the design"),
            wxS("24x24_Open.png"), false);
    }
    RefreshElementList(false);
    KeepStatusUntilIdle(std::move(status));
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

void CEditorPanel::OnSelectionChanged(CNotifyEvent&) {
    UpdateUI();
    RefreshElementList(true);
}

void CEditorPanel::OnElementsChanged(CNotifyEvent&) {
    RefreshElementList(false);
    UpdateUI();
}

void CEditorPanel::OnModified(CNotifyEvent&) {
    CNotifyEvent event(0);
    m_modifiedHub->Dispatch(event);
    // The editor tells when its history reaches or leaves the saved state, both ways: a sticky
    // changed mark would outlive an undo back to what was saved.
    if (IWizardHost* owner = GetOwner()) owner->DesignSavedStateChanged();
}

void CEditorPanel::OnElementAdded(CNotifyEvent&) {}

void CEditorPanel::PopupPageMenu(wxWindow* window, wxMenu& menu, const wxPoint& position) {
    window->PopupMenu(&menu, position);
}

std::unique_ptr<wxMenu> CEditorPanel::MakeButtonMenu(Popup popup) const {
    auto menu = std::make_unique<wxMenu>();
    std::vector<const EditorCommand*> commands =
        EditorCommandsWhere([popup](const EditorCommand& c) { return c.popup == popup; });
    std::stable_sort(commands.begin(), commands.end(),
                     [](const EditorCommand* a, const EditorCommand* b) {
                         return a->popupGroup < b->popupGroup;
                     });
    AppendEditorCommands(menu.get(), commands, &EditorCommand::popupGroup, wxString(),
                         AppendCommand);
    return menu;
}

void CEditorPanel::OnTextButton(wxCommandEvent&) {
    const std::unique_ptr<wxMenu> menu = MakeButtonMenu(Popup::Text);
    const wxRect rect = m_textButton->GetRect();
    PopupPageMenu(m_textButton->GetParent(), *menu, wxPoint(rect.x, rect.y + rect.height));
}

void CEditorPanel::OnTableButton(wxCommandEvent&) {
    const std::unique_ptr<wxMenu> menu = MakeButtonMenu(Popup::Table);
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
    if (!m_busy) SelectFromList();
}

void CEditorPanel::OnListActivated(wxListEvent&) {
    if (!m_busy) m_editor->EditSelected();
}

void CEditorPanel::OnListRightClick(wxListEvent& event) {
    SelectFromList();
    const wxPoint screen = m_elementList->ClientToScreen(event.GetPoint());
    const wxPoint point = m_editor->ScreenToClient(screen);
    wxMenu menu;
    m_editor->ShowContextMenu(&menu, wxPoint(-1, -1), false);
    PopupPageMenu(m_editor, menu, point);
}

void CEditorPanel::OnCommand(wxCommandEvent& event) {
    if (!RunCommand(event.GetId())) event.Skip();
}

void CEditorPanel::OnZoomCommand(wxCommandEvent& event) {
    SetZoom(event.GetId() - (FirstZoomFactorId - 1));
}

bool CEditorPanel::RunCommand(int id) {
    if (!m_editor) return false;
    const EditorCommand* command = FindEditorCommand(id);
    if (!command || !IsOnDesignPage(*command)) return false;
    command->run(*m_editor, *command, {-1.0, -1.0});
    return true;
}

bool CEditorPanel::IsCommandEnabled(int id) const {
    if (!m_editor) return false;
    if (id == XRCID("FrontMenu")) return m_editor->GetSelectionCount() > 0;
    const EditorCommand* command = FindEditorCommand(id);
    return !command || !command->enabled || command->enabled(*m_editor);
}

void CEditorPanel::OnUpdateCommand(wxUpdateUIEvent& event) {
    event.Enable(IsCommandEnabled(event.GetId()));
    const EditorCommand* command = FindEditorCommand(event.GetId());
    if (m_editor && command && command->text) {
        event.SetText(command->text(*m_editor) + wxS("\t") + ShownKey(*command));
    }
}

}  // namespace jek
