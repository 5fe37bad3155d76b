/*
 * Runs a modal table editor whose working table is the one the table control holds. Edit builds
 * the controls, gives them the table, sizes the window to it, and copies the result back to the
 * caller's table only when the modal loop ends with the Ok code. Menu entries, tools and buttons
 * share ids, so one handler serves all the ways to a command; it finds the selected cells or
 * chosen rows and columns, changes them and has the table laid out and painted again. The update
 * handlers read the same selection to tick and grey the commands.
 */
#include "dialogs/EditTableDialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <climits>

#include "controls/ColorComboBox.h"
#include "controls/TableCtrl.h"
#include "dialogs/FontSettingsDialog.h"
#include "model/GraphicElement.h"
#include "wxutil/FramePlacement.h"
#include "wxutil/MenuLetters.h"
#include "wxutil/Prompts.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Edit compares the modal result with resultOk alone, so any other code counts as a cancel and
// leaves the caller's table as it was.
constexpr int resultOk = 5100;
constexpr int resultCancel = 5101;
// The limits Edit puts on the window's width: a table that asks for 450 still gets 600, and one
// that asks for 1300 gets 1024.
constexpr int minimumWidth = 600;
constexpr int maximumWidth = 1024;
// The window's height inside the manager's frame: 500 with a title bar and borders of 25. Given
// without the frame, it is the same at every screen scale: a manager draws its frame in the
// screen's pixels, which at scale 2 are half the toolkit's, so a window sized with its frame grew
// by half the frame.
constexpr int windowHeight = 475;
// Room beside the table at its printed size.
constexpr int tableSpare = 80;

wxString Text(const char* key, const char* text) {
    return TranslateToWx(tolv::String(key), tolv::String(text));
}

// One row of a menu as AppendEntries reads it. Id 0 means a separator, and a null accelerator or
// bitmap leaves that part out; the key and the text are used for every other id, so they must be
// set there.
struct CMenuEntry {
    int id;
    const char* key;
    const char* text;
    const char* accelerator;
    wxItemKind kind;
    const char* bitmap;
};

void AppendEntries(wxMenu* menu, std::initializer_list<CMenuEntry> entries) {
    for (const CMenuEntry& entry : entries) {
        if (entry.id == 0) {
            menu->AppendSeparator();
            continue;
        }
        wxString label = Text(entry.key, entry.text);
        // The toolkit reads what follows the tab as the shortcut, so the translated text stays
        // free of it: "Select A&ll" with "Ctrl+A" becomes the label, a tab and "Ctrl+A".
        if (entry.accelerator) label += wxS("\t") + wxString::FromUTF8(entry.accelerator);
        auto* item = new wxMenuItem(menu, entry.id, label, wxString(), entry.kind);
        if (entry.bitmap) item->SetBitmap(SkinToolBitmap(entry.bitmap));
        menu->Append(item);
    }
}

// AppendEntries looks at the zero id first and goes on to the next entry, so the null key and text
// here are not used.
const CMenuEntry separator{0, nullptr, nullptr, nullptr, wxITEM_SEPARATOR, nullptr};

}  // namespace

// No control is made yet: the mode given to Edit decides part of the menu and the column list's
// heading. The size is provisional too, as Edit works out another before it shows the window.
CEditTableDialog::CEditTableDialog(wxWindow* parent)
    : CModalFrame(parent, Text("jek.CEditTableDialog.Title", "Table Editor"), wxSize(600, 500),
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxS("dialog")) {}

// Only stores the two. Edit passes them to the table control for its background, so they have to
// be attached before Edit is called.
void CEditTableDialog::Attach(const tolv::P<CGraphicDocument>& document,
                              const tolv::P<CGraphicElement>& element) {
    m_document = document;
    m_element = element;
}

// One window serves one edit: each call binds the key and close handlers and builds a whole set of
// controls, so a second call on the same object would add them all again. Returns true only after
// the edited table was copied into the caller's.
bool CEditTableDialog::Edit(int mode, CGraphicTable& table) {
    // Esc, Ctrl+Enter and Alt+S are the frame's own keys, taken before any control sees them.
    Bind(wxEVT_CHAR_HOOK, &CEditTableDialog::OnCharHook, this);
    // The close box ends the edit like Cancel but leaves the frame to the opener, which destroys
    // it after Edit returns: a frame destroyed by its own close would be destroyed twice.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (IsModalRunning()) {
            Hide();
        } else {
            event.Skip();
        }
    });
    m_mode = mode;
    CreateControls();

    // The control exists only since CreateControls, so the values kept in the members until now
    // are handed over here. The table has to be set before FillColumnList, which reads the columns
    // back from the control.
    m_tableCtrl->SetShowContentIds(m_showContentIds);
    m_tableCtrl->SetBackgroundDocument(m_document, m_element);
    m_tableCtrl->SetBackgroundMask(m_mask);
    m_tableCtrl->SetTable(table);
    m_tableCtrl->SetEditingMode(mode);

    // The column list is filled and laid out first: long column names widen it, and the room
    // they take is the table's, whose last columns were then cut off.
    FillColumnList();
    Layout();
    // The table's printed size as the table control shows it, in the window's own pixels.
    const double wanted = GetSize().x + (m_tableCtrl->GetPixelsPerMmX() * table.GetSize().width +
                                         tableSpare - m_tableCtrl->GetSize().x);
    // The window changes by what the table control lacks or has too much, which is why the layout
    // ran first. With a window of 600, a control of 430 and a table of 200 mm at 3 pixels per mm,
    // the width is 600 + (600 + 80 - 430) = 850, inside the limits.
    const int width = int(std::clamp(wanted, double(minimumWidth), double(maximumWidth)));
    // The size is given with the frame the toolkit reckons with now, which it takes off again.
    SetSize(width, windowHeight + GetSize().y - NativeSize(*this).y);
    // Centred on the main window as it shows.
    CentreOnShow(*this);
    m_tableCtrl->UpdateLayout();
    // The update handlers run once by hand, so that ticks and greyed commands are right when the
    // window first shows instead of after the first idle moment.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    m_moveUpButton->UpdateWindowUI();
    m_colourBox->UpdateWindowUI();
    // Keys go to the table from the start: without this, typing and the arrows reached nothing
    // until the user clicked into it. The frame is shown first, which would otherwise pick a
    // focus of its own.
    Show();
    m_tableCtrl->SetFocus();

    const int code = ShowModal();
    if (code != resultOk) return false;
    // Only Confirm passes resultOk on, so its check has had the table before this copy. Up to here
    // the edits are in the control's table, and a cancel simply leaves them there.
    table.CopyFrom(*m_tableCtrl->GetTable());
    return true;
}

// Builds the menus, the tool bar and the body, in that order, and binds the events last, because
// BindEvents needs the colour box and the column list to exist. A command keeps one id in the
// menu, the tool bar and the side buttons, which lets one handler and one update handler cover
// them together.
void CEditTableDialog::CreateControls() {
    auto* menuBar = new wxMenuBar();
    auto* edit = new wxMenu();
    AppendEntries(edit, {{IdSelectAll, "jek.CEditTableDialog.SelectAll", "Select A&ll", "Ctrl+A",
                          wxITEM_NORMAL, nullptr}});
    auto* format = new wxMenu();
    AppendEntries(
        format,
        {{IdBold, "jek.CEditTableDialog.Bold", "&Bold", "Ctrl+B", wxITEM_CHECK, nullptr},
         {IdItalic, "jek.CEditTableDialog.Italic", "&Italic", "Ctrl+I", wxITEM_CHECK, nullptr},
         {IdUnderline, "jek.CEditTableDialog.Underline", "&Underline", "Ctrl+U", wxITEM_CHECK,
          nullptr},
         separator,
         {IdAlignLeft, "jek.CEditTableDialog.LeftAlign", "L&eft Align", nullptr, wxITEM_CHECK,
          nullptr},
         {IdAlignRight, "jek.CEditTableDialog.RightAlign", "&Right Align", nullptr, wxITEM_CHECK,
          nullptr},
         {IdAlignCenter, "jek.CEditTableDialog.CenterAlign", "&Center", nullptr, wxITEM_CHECK,
          nullptr},
         separator,
         {IdFont, "jek.CEditTableDialog.Font", "&Font...", nullptr, wxITEM_NORMAL,
          "16x16_font.png"}});
    auto* tableMenu = new wxMenu();
    AppendEntries(
        tableMenu,
        {{IdInsertColumn, "jek.CEditTableDialog.InsertCol", "&Insert Columns", nullptr,
          wxITEM_NORMAL, "16x16_insert_col.png"},
         {IdInsertRow, "jek.CEditTableDialog.InsertRow", "&Insert Row", nullptr, wxITEM_NORMAL,
          "16x16_insert_row.png"},
         {IdAddRow, "jek.CEditTableDialog.AddRow", "&Add Row", "Insert", wxITEM_NORMAL,
          "16x16_add_row.png"},
         separator,
         {IdDeleteColumns, "jek.CEditTableDialog.DeleteCol", "&Delete Column(s)", "Ctrl+C",
          wxITEM_NORMAL, "16x16_delete_col.png"},
         {IdDeleteRows, "jek.CEditTableDialog.DeleteRow", "&Delete Row(s)", "Delete",
          wxITEM_NORMAL, "16x16_delete_row.png"},
         {IdClearCells, "jek.CEditTableDialog.DeleteCells", "&Clear Cell(s)", nullptr,
          wxITEM_NORMAL, "16x16_clear_content.png"},
         separator,
         {IdMoveRowUp, "jek.CEditTableDialog.MoveRowUp", "Move Row up", nullptr, wxITEM_NORMAL,
          "16x16_up.png"},
         {IdMoveRowDown, "jek.CEditTableDialog.MoveRowDown", "Move Row down", nullptr,
          wxITEM_NORMAL, "16x16_Down.png"}});
    // Only mode 1 offers the content ids. BindEvents binds their handlers in either mode, but
    // without these entries no control sends the ids.
    if (m_mode == 1) {
        AppendEntries(tableMenu,
                      {separator,
                       {IdCellContentIds, "jek.CEditTableDialog.EditCellContentId",
                        "Edit Cell(s) content Id(s)", nullptr, wxITEM_NORMAL, nullptr},
                       {IdColumnContentIds, "jek.CEditTableDialog.EditColContentId",
                        "Edit Columns(s) content Id(s)", nullptr, wxITEM_NORMAL, nullptr},
                       {IdRowContentIds, "jek.CEditTableDialog.EditRowContentId",
                        "Edit Row(s) content Id(s)", nullptr, wxITEM_NORMAL, nullptr}});
    }
    menuBar->Append(edit, Text("jek.CEditTableDialog.Edit", "&Edit"));
    menuBar->Append(format, Text("jek.CEditTableDialog.Format", "F&ormat"));
    menuBar->Append(tableMenu, Text("jek.CEditTableDialog.Table", "&Table"));
    SetMenuBar(menuBar);

    wxToolBar* tools = CreateToolBar(wxTB_DEFAULT_STYLE, wxID_ANY, wxS("toolbar"));
    // The label stays empty and the translated text becomes the short help shown over the tool. A
    // toggle tool is made as a check item, because OnUpdateStyle and OnUpdateAlignment press or
    // release it by calling Check.
    auto tool = [&](int id, const char* key, const char* help, bool toggle, const char* bitmap) {
        tools->AddTool(id, wxString(), SkinToolBitmap(bitmap), Text(key, help),
                       toggle ? wxITEM_CHECK : wxITEM_NORMAL);
    };
    tools->AddSeparator();
    tool(IdBold, "jek.CEditTableDialog.ToolBold", "Bold", true, "16x16_bold.png");
    tool(IdItalic, "jek.CEditTableDialog.ToolItalic", "Italic", true, "16x16_italic.png");
    tool(IdUnderline, "jek.CEditTableDialog.ToolUnderline", "Underline", true,
         "16x16_underline.png");
    tools->AddSeparator();
    tool(IdAlignLeft, "jek.CEditTableDialog.ToolAlignLeft", "Align Left", true,
         "16x16_align_left.png");
    tool(IdAlignCenter, "jek.CEditTableDialog.ToolAlignCenter", "Center", true,
         "16x16_align_center.png");
    tool(IdAlignRight, "jek.CEditTableDialog.ToolAlignRight", "Align Right", true,
         "16x16_align_right.png");
    tools->AddSeparator();
    tool(IdFont, "jek.CEditTableDialog.ToolFont", "Font", false, "16x16_font.png");
    // The tool bar is the parent, as AddControl requires. The box starts greyed, and
    // OnUpdateColour enables it once the selection has a text whose colour can be shown.
    m_colourBox = new CColorComboBox(tools, IdColour, wxDefaultPosition, wxSize(50, -1));
    m_colourBox->Disable();
    tools->AddControl(m_colourBox);
    tools->AddSeparator();
    tool(IdInsertColumn, "jek.CEditTableDialog.ToolInsertCol", "Insert columns", false,
         "16x16_insert_col.png");
    tool(IdInsertRow, "jek.CEditTableDialog.ToolInsertRow", "Insert rows", false,
         "16x16_insert_row.png");
    tool(IdAddRow, "jek.CEditTableDialog.ToolAddRow", "Add rows", false, "16x16_add_row.png");
    tools->AddSeparator();
    tool(IdDeleteColumns, "jek.CEditTableDialog.ToolDeleteCol", "Delete columns", false,
         "16x16_delete_col.png");
    tool(IdDeleteRows, "jek.CEditTableDialog.ToolDeleteRow", "Delete rows", false,
         "16x16_delete_row.png");
    tool(IdClearCells, "jek.CEditTableDialog.ToolClearCells", "Clear cells", false,
         "16x16_clear_content.png");
    // Has to follow the last tool: the tool bar lays out and shows what was added only when it is
    // realised.
    tools->Realize();

    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_tableCtrl = new CTableCtrl(this);
    body->Add(m_tableCtrl, 1, wxEXPAND | wxALL, 5);
    auto* side = new wxBoxSizer(wxVERTICAL);
    // The four side buttons carry the ids of the matching table menu entries, so they need no
    // handlers of their own and are greyed together with those entries.
    m_newRowButton = new wxButton(this, IdAddRow, Text("jek.CEditTableDialog.NewRow", "New Row"));
    m_removeButton = new wxButton(this, IdDeleteRows, Text("jek.CEditTableDialog.Remove", "Remove"));
    m_moveUpButton = new wxButton(this, IdMoveRowUp, Text("jek.CEditTableDialog.MoveUp", "Move Up"));
    m_moveDownButton =
        new wxButton(this, IdMoveRowDown, Text("jek.CEditTableDialog.MoveDown", "Move Down"));
    side->Add(m_newRowButton, 0, wxEXPAND | wxALL, 5);
    side->Add(m_removeButton, 0, wxEXPAND | wxALL, 5);
    side->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
              0, wxEXPAND | wxALL, 5);
    side->Add(m_moveUpButton, 0, wxEXPAND | wxALL, 5);
    side->Add(m_moveDownButton, 0, wxEXPAND | wxALL, 5);
    // The only item of the side with a proportion: it takes the spare height, at least 10 pixels,
    // and so pushes the heading and the column list to the bottom.
    side->Add(0, 10, 1, wxEXPAND, 5);
    // The heading tells what a tick means, and it turns round with the mode: in mode 1 a ticked
    // column is hidden, otherwise it is visible. ColumnTick and OnCheckboxToggle follow the same
    // rule, so the three have to change together.
    const wxString heading = m_mode == 1
                                 ? Text("jek.CEditTableDialog.HiddenColumns", "Hidden Columns:")
                                 : Text("jek.CEditTableDialog.VisibleColumns", "Visible Columns:");
    side->Add(new wxStaticText(this, wxID_ANY, heading), 0, wxALL, 5);
    m_columnList = new wxCheckListBox(this, IdColumnList);
    side->Add(m_columnList, 0, wxTOP | wxRIGHT | wxBOTTOM, 5);
    // The side has proportion 0 and the table 1, so the width that Edit adds to the window goes to
    // the table, as its sum expects.
    body->Add(side, 0, 0, 0);
    main->Add(body, 1, wxEXPAND | wxALL, 5);
    main->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
              wxEXPAND, 0);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, IdOk, Text("jek.CEditTableDialog.Ok", "&Ok")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, IdCancel, Text("jek.CEditTableDialog.Cancel", "&Cancel")), 0,
                 wxALL, 5);
    main->Add(buttons, 0, wxEXPAND, 5);
    SetSizer(main);
    Layout();
    BindEvents();
}

// Menu and button events travel up from the control to the frame, so binding them here by id
// catches them wherever they start. The colour box and the column list are bound directly and must
// already exist.
void CEditTableDialog::BindEvents() {
    m_colourBox->Bind(wxEVT_COMBOBOX, &CEditTableDialog::OnColour, this);
    // Menu entries and tools send menu events, the buttons button events; both reach the same
    // handler.
    auto command = [this](int id, void (CEditTableDialog::*handler)(wxCommandEvent&)) {
        Bind(wxEVT_MENU, handler, this, id);
        Bind(wxEVT_BUTTON, handler, this, id);
    };
    for (int id : {IdBold, IdItalic, IdUnderline}) command(id, &CEditTableDialog::OnToggleStyle);
    command(IdFont, &CEditTableDialog::OnFont);
    for (int id : {IdAlignLeft, IdAlignCenter, IdAlignRight}) {
        command(id, &CEditTableDialog::OnAlignment);
    }
    command(IdSelectAll, &CEditTableDialog::OnSelectAll);
    command(IdInsertColumn, &CEditTableDialog::OnInsertColumn);
    command(IdInsertRow, &CEditTableDialog::OnInsertRow);
    command(IdAddRow, &CEditTableDialog::OnAddRow);
    command(IdDeleteColumns, &CEditTableDialog::OnDeleteCols);
    command(IdDeleteRows, &CEditTableDialog::OnDeleteRows);
    command(IdClearCells, &CEditTableDialog::OnClearCells);
    for (int id : {IdRowContentIds, IdColumnContentIds, IdCellContentIds}) {
        command(id, &CEditTableDialog::EditContentIds);
    }
    for (int id : {IdMoveRowUp, IdMoveRowDown}) command(id, &CEditTableDialog::SwapRowAndFollow);
    // Ok goes through Confirm and its check, while Cancel ends the loop at once, without a check
    // or a question.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Confirm(); }, IdOk);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(resultCancel); }, IdCancel);
    for (int id : {IdBold, IdItalic, IdUnderline}) {
        Bind(wxEVT_UPDATE_UI, &CEditTableDialog::OnUpdateStyle, this, id);
    }
    for (int id : {IdAlignLeft, IdAlignCenter, IdAlignRight}) {
        Bind(wxEVT_UPDATE_UI, &CEditTableDialog::OnUpdateAlignment, this, id);
    }
    Bind(wxEVT_UPDATE_UI, &CEditTableDialog::OnUpdateColour, this, IdColour);
    // These three are greyed without a current row. The insert and add commands have no update
    // handler; they stay enabled and test the selection themselves when they run.
    for (int id : {IdDeleteColumns, IdDeleteRows, IdClearCells}) {
        Bind(wxEVT_UPDATE_UI, &CEditTableDialog::OnUpdateCurrentRow, this, id);
    }
    Bind(wxEVT_UPDATE_UI, &CEditTableDialog::OnUpdateMoveUp, this, IdMoveRowUp);
    Bind(wxEVT_UPDATE_UI, &CEditTableDialog::OnUpdateMoveDown, this, IdMoveRowDown);
    m_columnList->Bind(wxEVT_CHECKLISTBOX, &CEditTableDialog::OnCheckboxToggle, this);
}

// Says whether the list should show a tick for that column, read from the table and not from the
// list. OnCheckboxToggle relies on this to put the ticks back after it refuses a change.
bool CEditTableDialog::ColumnTick(int column) const {
    const tolv::P<CGraphicTable::CCol> col = m_tableCtrl->GetTable()->GetCol(column);
    return m_mode == 1 ? col->IsHiddenByTheme() : col->IsVisible();
}

// Builds the list anew with one entry per column, hidden ones included, so that an entry's
// position is the column's index. OnCheckboxToggle counts on that, and so each command that
// inserts or deletes columns must call this afterwards.
void CEditTableDialog::FillColumnList() {
    // While this is set, OnCheckboxToggle and OnColour return at once, so that a change made by
    // the code is not taken for the user's.
    m_programChange = true;
    m_columnList->Clear();
    const tolv::P<CGraphicTable>& table = m_tableCtrl->GetTable();
    for (int c = 0; c < table->GetColCount(); ++c) {
        m_columnList->Append(table->GetCol(c)->GetDisplayName());
        m_columnList->Check(unsigned(c), ColumnTick(c));
    }
    m_programChange = false;
}

// Sees each key before the focused control does, and the order of the tests decides who gets it:
// Esc, the confirming keys, an open popup, a menu's letter, a button's letter, and last the
// control itself. A key handled in one branch goes no further.
void CEditTableDialog::OnCharHook(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (code == WXK_ESCAPE && modifiers == wxMOD_NONE) {
        // An open popup may take Esc for itself; only when none does is the edit cancelled, so the
        // first Esc can close a list without losing the work.
        if (!m_openPopups.LeaveKeyToOpen(event)) EndModal(resultCancel);
    } else if (((code == WXK_RETURN || code == WXK_NUMPAD_ENTER) && modifiers == wxMOD_CONTROL) ||
               ((code == 'S' || code == 's') && modifiers == wxMOD_ALT)) {
        // Return without Ctrl does not come here. With no popup open it falls through to the last
        // branch and reaches the focused control, so it stays usable in the table.
        Confirm();
    } else if (m_openPopups.AnyOpen()) {
        // While a popup is open, letters belong to it, so the menu and button letters below are
        // not tried, whatever the popup does with the key.
        m_openPopups.LeaveKeyToOpen(event);
    } else if (OpenMenuOfLetter(*this, event)) {
        // Alt with a menu's letter opens that menu, wherever the keyboard is: the grid would
        // otherwise take the letter for a cell, and Ok shares its letter with Format.
    } else if (!PressButtonOfLetter(event)) {
        // Without Skip the key would end here and the focused control would never receive it, so
        // typing in the table depends on this line.
        event.Skip();
    }
}

// Lets a bare letter press Ok or Cancel while any button has the focus, even another one such as
// Move Up. The letter is taken from the present label, so it follows the translation. Returns
// false when the key is not used, and OnCharHook then passes it on.
bool CEditTableDialog::PressButtonOfLetter(const wxKeyEvent& event) {
    // Only where the keyboard is on a button: the grid and the column list take letters.
    if (event.GetModifiers() != wxMOD_NONE || !dynamic_cast<wxButton*>(FindFocus())) return false;
    const int code = event.GetKeyCode();
    // Arrows and function keys have codes above 0x7f that stand for no character, so they are
    // turned away before the letter test.
    if (code <= 0 || code > 0x7f || !wxIsalpha(code)) return false;
    for (const int id : {IdOk, IdCancel}) {
        auto* button = dynamic_cast<wxButton*>(FindWindow(id));
        if (!button || !button->IsEnabled() || LabelLetter(button->GetLabel()) != wxTolower(code))
            continue;
        // The made event takes the way of a real click, from the button up to the frame's
        // handlers, so a letter that presses Ok runs the same check as the mouse.
        wxCommandEvent press(wxEVT_BUTTON, id);
        press.SetEventObject(button);
        button->HandleWindowEvent(press);
        return true;
    }
    return false;
}

// The Ok button, Ctrl+Return and Alt+S all end here, so the check cannot be passed by. It is
// optional and gets the table as it stands in the control, before anything is copied to the
// caller; a value it returned would be dropped.
void CEditTableDialog::Confirm() {
    EndModalIfAccepted(resultOk, [this] {
        if (m_okCheck) m_okCheck(*m_tableCtrl->GetTable());
    });
}

// ---- the selection

CEditTableDialog::CSelectionRect CEditTableDialog::GetSelectionRect() const {
    const tolv::P<CGraphicTable>& table = m_tableCtrl->GetTable();
    // Start values that the first selected cell replaces on all four sides; right still being -1
    // afterwards means that no cell was selected.
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        for (int c = 0; c < table->GetColCount(); ++c) {
            if (!table->GetCell(r, c)->IsSelected()) continue;
            left = std::min(left, c);
            top = std::min(top, r);
            right = std::max(right, c);
            bottom = std::max(bottom, r);
        }
    }
    // The smallest block around the selection, with unselected cells inside it counted in. Cells
    // at row 1, column 2 and row 3, column 0 give left 0, top 1, right 2 and bottom 3, so column
    // 0, row 1, 3 columns and 3 rows.
    if (right >= 0) return {left, top, right - left + 1, bottom - top + 1};
    // With nothing selected the current cell stands in as a block of one. With no current cell
    // either, the block is empty, which the insert and add commands recognise by its counts.
    if (!m_tableCtrl->GetCurrentCell()) return {};
    return {m_tableCtrl->GetCurrentColumn(), m_tableCtrl->GetCurrentRow(), 1, 1};
}

// Gives exactly the selected cells, row by row from the top left, and not the block around them as
// GetSelectionRect does. Without a selection it gives the current cell, and without that an empty
// list, on which the callers' loops do nothing.
std::vector<tolv::P<CGraphicTable::CCell>> CEditTableDialog::GetSelectedCells() const {
    const tolv::P<CGraphicTable>& table = m_tableCtrl->GetTable();
    std::vector<tolv::P<CGraphicTable::CCell>> cells;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        for (int c = 0; c < table->GetColCount(); ++c) {
            if (table->GetCell(r, c)->IsSelected()) cells.push_back(table->GetCell(r, c));
        }
    }
    if (cells.empty()) {
        if (tolv::P<CGraphicTable::CCell> current = m_tableCtrl->GetCurrentCell()) {
            cells.push_back(current);
        }
    }
    return cells;
}

// Meant for changing the texts: it uses GetText, where GetSelectionStyle, which only looks, uses
// ReadText. Cells without a text are left out, so ApplyStyle needs no null test.
std::vector<wxRichTextBuffer*> CEditTableDialog::GetSelectedBuffers() const {
    std::vector<wxRichTextBuffer*> buffers;
    for (const tolv::P<CGraphicTable::CCell>& cell : GetSelectedCells()) {
        if (cell->GetText()) buffers.push_back(cell->GetText());
    }
    return buffers;
}

// The first selected cell whose text yields a style at its first character speaks for the whole
// selection. If that cell is bold and the next is not, the selection counts as bold. False means
// that no cell had a style to give.
bool CEditTableDialog::GetSelectionStyle(wxRichTextAttr& style) const {
    // Read where the cells share it: asked on every update of the menus and tools, a text of the
    // cell's own would be made for each cell the selection touches.
    for (const tolv::P<CGraphicTable::CCell>& cell : GetSelectedCells()) {
        const wxRichTextBuffer* text = cell->ReadText();
        // The toolkit asks for a buffer it may change; asking for a style changes nothing.
        if (text && const_cast<wxRichTextBuffer*>(text)->GetStyle(0, style)) return true;
    }
    return false;
}

// ---- styles

void CEditTableDialog::ApplyStyle(const wxRichTextAttr& style, int flags) {
    // Cells are selected here and not characters, so the style covers the whole of each text.
    for (wxRichTextBuffer* buffer : GetSelectedBuffers()) {
        buffer->SetStyle(buffer->GetOwnRange(), style, flags);
    }
    // A new font or weight can change how much room a text needs, so the stored layout is dropped
    // before the repaint that would otherwise use it.
    m_tableCtrl->GetTable()->InvalidateLayout();
    m_tableCtrl->Refresh(false);
}

// Turns one property round for the whole selection, going by the style GetSelectionStyle finds.
// With one bold and one plain cell, the bold one first, both become plain, and a second click
// makes both bold. Only the property set in the new style is applied, so size, colour and the rest
// stay as they are.
void CEditTableDialog::OnToggleStyle(wxCommandEvent& event) {
    wxRichTextAttr current;
    const bool has = GetSelectionStyle(current);
    wxRichTextAttr style;
    switch (event.GetId()) {
        case IdBold:
            style.SetFontWeight(has && current.GetFontWeight() == wxFONTWEIGHT_BOLD
                                    ? wxFONTWEIGHT_NORMAL
                                    : wxFONTWEIGHT_BOLD);
            break;
        case IdItalic:
            style.SetFontStyle(has && current.GetFontStyle() == wxFONTSTYLE_ITALIC
                                   ? wxFONTSTYLE_NORMAL
                                   : wxFONTSTYLE_ITALIC);
            break;
        default:
            // Without a style to read, the property counts as off and is switched on, as in the
            // two cases above.
            style.SetFontUnderlined(!(has && current.GetFontUnderlined()));
            break;
    }
    ApplyStyle(style, wxRICHTEXT_SETSTYLE_OPTIMIZE | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

void CEditTableDialog::SetAlignment(wxTextAttrAlignment alignment) {
    wxRichTextAttr style;
    style.SetAlignment(alignment);
    // Alignment belongs to paragraphs, so the flag that limits a style to characters, used for
    // fonts and colours, must not be given here.
    ApplyStyle(style, wxRICHTEXT_SETSTYLE_WITH_UNDO);
}

void CEditTableDialog::OnAlignment(wxCommandEvent& event) {
    switch (event.GetId()) {
        case IdAlignLeft:
            SetAlignment(wxTEXT_ALIGNMENT_LEFT);
            break;
        case IdAlignCenter:
            SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
            break;
        default:
            SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
            m_tableCtrl->SetFocus();
            break;
    }
}

void CEditTableDialog::OnColour(wxCommandEvent&) {
    // OnUpdateColour sets the box to the colour of the cell it reads. Taken for a choice of the
    // user's, that would paint the colour over all the selected cells.
    if (m_programChange) return;
    const int selection = m_colourBox->GetSelection();
    if (selection < 0) return;
    wxRichTextAttr style;
    style.SetTextColour(m_colourBox->GetItemColour(selection));
    ApplyStyle(style, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

// The style is both the dialog's start and its answer; it is replaced only when the dialog ends
// with OK, so a cancel leaves it as it came.
bool CEditTableDialog::RunFormattingDialog(wxRichTextAttr& style) {
    CFontSettingsDialog dialog(this);
    dialog.SetStyle(style);
    if (dialog.ShowModal() != wxID_OK) return false;
    style = wxRichTextAttr(dialog.GetAttributes());
    return true;
}

void CEditTableDialog::OnFont(wxCommandEvent&) {
    wxRichTextAttr style;
    // The result is not needed: with no style to read, the dialog starts from an empty one. What
    // is accepted then goes to every selected cell, not just to the one it was read from.
    GetSelectionStyle(style);
    if (RunFormattingDialog(style)) {
        ApplyStyle(style, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE |
                              wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    }
    m_tableCtrl->SetFocus();
}

// ---- rows and columns

// The notice belongs to this frame: the toolkit brings a message box's parent to the front, and
// the design's window brought there covered the editor, which stayed modal out of sight.
void CEditTableDialog::ShowInformation(const wxString& text) {
    GetPrompts()->ShowMessage(this, text, Text("jek.CStandAloneWizard.Information", "Information"),
                              wxOK | wxCENTRE);
}

void CEditTableDialog::OnSelectAll(wxCommandEvent&) {
    m_tableCtrl->SelectAll(true);
    m_tableCtrl->SetFocus();
}

// Makes one insertion at the left edge of the selected block, however wide that is: with columns 2
// to 4 selected it happens at index 2. The list is refilled, since its entries must match the
// column indices.
void CEditTableDialog::OnInsertColumn(wxCommandEvent&) {
    const CSelectionRect block = GetSelectionRect();
    if (block.columns > 0) {
        m_tableCtrl->InsertColumn(block.column);
        FillColumnList();
    }
    m_tableCtrl->SetFocus();
}

void CEditTableDialog::OnInsertRow(wxCommandEvent&) {
    const CSelectionRect block = GetSelectionRect();
    if (block.rows > 0) {
        // The row goes straight into the table, past the control, so the control has to be told to
        // paint and lay out again. It is placed at the top row of the selected block.
        m_tableCtrl->GetTable()->InsertRow(block.row);
        m_tableCtrl->Refresh(false);
        m_tableCtrl->UpdateLayout();
    }
    m_tableCtrl->SetFocus();
}

void CEditTableDialog::OnAddRow(wxCommandEvent&) {
    const CSelectionRect block = GetSelectionRect();
    // The block only shows that there is a selection or a current cell; its position is not used,
    // as the new row always goes to the end.
    if (block.rows > 0) {
        const tolv::P<CGraphicTable>& table = m_tableCtrl->GetTable();
        table->InsertRow(table->GetRowCount());
        // The new row is the one the user works on: a highlight left on other rows would make
        // the row commands act there instead.
        m_tableCtrl->SelectAll(false);
        m_tableCtrl->Refresh(false);
        m_tableCtrl->UpdateLayout();
        // The count already includes the new row: a table of 5 rows has 6 by now, and the cursor
        // goes to row 5, in the first column.
        m_tableCtrl->SetCurrentCell(0, table->GetRowCount() - 1);
    }
    m_tableCtrl->SetFocus();
}

// The column and row commands take exactly the columns and rows shown chosen, as the data page
// does: the block between chosen rows would take rows the user never chose.
void CEditTableDialog::OnDeleteCols(wxCommandEvent&) {
    const std::vector<int> columns = m_tableCtrl->GetChosenColumns();
    if (columns.empty()) return;
    // One column has to remain, and the command is refused as a whole instead of deleting part of
    // the choice: 3 chosen of 3 are refused, 2 of 3 are deleted.
    if (m_tableCtrl->GetTable()->GetColCount() <= int(columns.size())) {
        ShowInformation(Text("jek.CEditTableDialog.OnDeleteCols", "You need to have minimum 1 column."));
        return;
    }
    m_tableCtrl->DeleteColumns(columns);
    FillColumnList();
    m_tableCtrl->SetFocus();
}

void CEditTableDialog::OnDeleteRows(wxCommandEvent&) {
    const std::vector<int> rows = m_tableCtrl->GetChosenRows();
    if (rows.empty()) return;
    // The same rule as for columns: choosing 4 of 4 rows deletes none, choosing 3 leaves one. The
    // column list does not depend on rows, so it needs no refill afterwards.
    if (m_tableCtrl->GetTable()->GetRowCount() <= int(rows.size())) {
        ShowInformation(Text("jek.CEditTableDialog::OnDeleteRows", "You need to have at least one row."));
        return;
    }
    m_tableCtrl->DeleteRows(rows);
    m_tableCtrl->SetFocus();
}

void CEditTableDialog::OnClearCells(wxCommandEvent&) {
    for (const tolv::P<CGraphicTable::CCell>& cell : GetSelectedCells()) cell->ClearText();
    m_tableCtrl->GetTable()->InvalidateLayout();
    m_tableCtrl->Refresh(false);
    m_tableCtrl->SetFocus();
}

void CEditTableDialog::SwapRowAndFollow(wxCommandEvent& event) {
    const tolv::P<CGraphicTable>& table = m_tableCtrl->GetTable();
    // The rows shown chosen move, else the current row: each one row, so that chosen rows next
    // to each other move as a block and the rows between chosen ones stay in their order.
    const std::vector<int> rows = m_tableCtrl->GetChosenRows();
    const int step = event.GetId() == IdMoveRowUp ? -1 : 1;
    // Uses the first and last chosen rows as the limits, so the rows must come in ascending order.
    // Either all move or none: in 5 rows, 1 and 3 can move up to 0 and 2, but 0 and 3 stay where
    // they are, although row 3 alone would have room.
    if (rows.empty() || rows.front() + step < 0 || rows.back() + step >= table->GetRowCount()) {
        return;
    }
    // The selected flags belong to the cells, so the highlight moves with its rows.
    table->MoveRows(rows, step);
    m_tableCtrl->Refresh(false);
    m_tableCtrl->UpdateLayout();
    // The current cell stays on its row when that row moved, else it goes to the first moved
    // row, as the data page's cursor does.
    const int current = m_tableCtrl->GetCurrentRow();
    // The search also needs the ascending order. With rows 1 and 3 moved down, a cursor on row 3
    // follows to 4, while one on row 0 goes to row 2, where the first moved row now is.
    const bool moved = std::binary_search(rows.begin(), rows.end(), current);
    m_tableCtrl->SetCurrentCell(m_tableCtrl->GetCurrentColumn(),
                                (moved ? current : rows.front()) + step);
    m_tableCtrl->SetFocus();
}

void CEditTableDialog::EditContentIds(wxCommandEvent& event) {
    // The rows, columns or cells shown chosen take the id, and none between them.
    const std::vector<int> rows = m_tableCtrl->GetChosenRows();
    const std::vector<int> columns = m_tableCtrl->GetChosenColumns();
    // Without a choice the prompt would have nothing to apply to, so it is not opened.
    if (rows.empty() && columns.empty()) return;
    // Starts empty, whatever ids the chosen parts already have, so one answer replaces them all.
    wxString id;
    // A cancelled prompt changes nothing; confirming an empty text removes the ids.
    if (!GetPrompts()->AskText(this, Text("jek.CEditTableDialog.ContentId", "Content Id:"),
                               Text("jek.CEditTableDialog.InsertContentId", "Insert Content Id"),
                               id)) {
        return;
    }
    const tolv::P<CGraphicTable>& table = m_tableCtrl->GetTable();
    // The command's id decides who keeps the text: the row, the column, or each selected cell. A
    // row's or column's id is stored on the row or column and not in its cells.
    if (event.GetId() == IdRowContentIds) {
        for (const int r : rows) table->GetRow(r)->SetContentId(id);
    } else if (event.GetId() == IdColumnContentIds) {
        for (const int c : columns) table->GetCol(c)->SetContentId(id);
    } else {
        for (const tolv::P<CGraphicTable::CCell>& cell : GetSelectedCells()) cell->SetContentId(id);
    }
    table->InvalidateLayout();
    m_tableCtrl->Refresh(false);
}

// The list already shows the new tick when this runs, while the table still has the old state.
// That lets the change be judged first and then either carried into the table or taken back in the
// list.
void CEditTableDialog::OnCheckboxToggle(wxCommandEvent& event) {
    if (m_programChange) return;
    const int count = int(m_columnList->GetCount());
    int staying = 0;
    for (int i = 0; i < count; ++i) {
        // Counts the columns that would stay visible: the ticked ones in mode 0, the unticked ones
        // in mode 1. Three ticked columns out of three make 3 in mode 0, but 0 in mode 1, which is
        // refused.
        if (m_columnList->IsChecked(unsigned(i)) == (m_mode == 0)) ++staying;
    }
    const tolv::P<CGraphicTable>& table = m_tableCtrl->GetTable();
    if (staying == 0) {
        ShowInformation(Text("jek.CEditTableDialog.OnCheckboxToggle",
                             "You need to have minimum 1 column visible."));
        // The table was not touched yet, so ColumnTick still gives the ticks from before the
        // click.
        m_programChange = true;
        for (int i = 0; i < count && i < table->GetColCount(); ++i) {
            m_columnList->Check(unsigned(i), ColumnTick(i));
        }
        m_programChange = false;
    } else {
        // The entry that was clicked, which is also the column's index, because FillColumnList
        // adds the columns in their order.
        const int i = event.GetInt();
        if (i >= 0 && i < table->GetColCount()) {
            const bool ticked = m_columnList->IsChecked(unsigned(i));
            // In mode 1 a tick hides: the mark is stored on the column and the control is told the
            // opposite, so ticking entry 2 sets its theme mark and makes column 2 invisible.
            // Otherwise the tick is the visibility itself.
            if (m_mode == 1) {
                table->GetCol(i)->SetHiddenByTheme(ticked);
                m_tableCtrl->SetColumnVisible(i, !ticked);
            } else {
                m_tableCtrl->SetColumnVisible(i, ticked);
            }
            // The cursor must not stay in a column that has just gone. It moves to the first
            // visible column from the left, in the same row: hiding column 0 under the cursor
            // takes it to column 1 if that one shows. A negative column means there is no cursor
            // to move.
            const int column = m_tableCtrl->GetCurrentColumn();
            if (column >= 0 && column < table->GetColCount() && !table->GetCol(column)->IsVisible()) {
                for (int c = 0; c < table->GetColCount(); ++c) {
                    if (!table->GetCol(c)->IsVisible()) continue;
                    m_tableCtrl->SetCurrentCell(c, m_tableCtrl->GetCurrentRow());
                    break;
                }
            }
        }
    }
    table->InvalidateLayout();
    m_tableCtrl->Refresh(false);
}

// ---- update handlers

void CEditTableDialog::OnUpdateStyle(wxUpdateUIEvent& event) {
    // Reads the style the same way as OnToggleStyle, so a ticked command is one that the next
    // click switches off. Without a style nothing is ticked.
    wxRichTextAttr style;
    const bool has = GetSelectionStyle(style);
    switch (event.GetId()) {
        case IdBold:
            event.Check(has && style.GetFontWeight() == wxFONTWEIGHT_BOLD);
            break;
        case IdItalic:
            event.Check(has && style.GetFontStyle() == wxFONTSTYLE_ITALIC);
            break;
        default:
            event.Check(has && style.GetFontUnderlined());
            break;
    }
}

void CEditTableDialog::OnUpdateAlignment(wxUpdateUIEvent& event) {
    wxRichTextAttr style;
    // A text with no alignment set ticks none of the three, not even the left one, and neither
    // does a justified text.
    const bool has = GetSelectionStyle(style) && style.HasAlignment();
    const wxTextAttrAlignment wanted = event.GetId() == IdAlignLeft     ? wxTEXT_ALIGNMENT_LEFT
                                       : event.GetId() == IdAlignCenter ? wxTEXT_ALIGNMENT_CENTRE
                                                                        : wxTEXT_ALIGNMENT_RIGHT;
    event.Check(has && style.GetAlignment() == wanted);
}

void CEditTableDialog::OnUpdateColour(wxUpdateUIEvent& event) {
    wxRichTextAttr style;
    const bool has = GetSelectionStyle(style);
    // Without a style the box keeps the colour it showed last and is only greyed.
    if (has) {
        m_programChange = true;
        m_colourBox->SelectColour(style.GetTextColour());
        m_programChange = false;
    }
    event.Enable(has);
}

void CEditTableDialog::OnUpdateCurrentRow(wxUpdateUIEvent& event) {
    // A negative row means there is no current cell, so the deleting and clearing commands are
    // greyed.
    event.Enable(m_tableCtrl->GetCurrentRow() >= 0);
}

void CEditTableDialog::OnUpdateMoveUp(wxUpdateUIEvent& event) {
    const std::vector<int> rows = m_tableCtrl->GetChosenRows();
    // The same limit that SwapRowAndFollow applies for a step up: as soon as the first chosen row
    // is row 0, the command is greyed for the whole choice.
    event.Enable(!rows.empty() && rows.front() > 0);
}

void CEditTableDialog::OnUpdateMoveDown(wxUpdateUIEvent& event) {
    const std::vector<int> rows = m_tableCtrl->GetChosenRows();
    // The counterpart for a step down: in a table of 5 rows the last chosen row may be 3 at most,
    // as row 4 has nowhere to go.
    event.Enable(!rows.empty() && rows.back() < m_tableCtrl->GetTable()->GetRowCount() - 1);
}

}  // namespace jek
