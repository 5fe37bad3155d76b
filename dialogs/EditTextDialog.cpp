#include "dialogs/EditTextDialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <utility>

#include "controls/ColorComboBox.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/FontSettingsDialog.h"
#include "model/ContentIds.h"
#include "wxutil/FramePlacement.h"
#include "wxutil/Prompts.h"
#include "wxutil/SkinServices.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WorkArea.h"
#include "wxutil/WxString.h"

namespace jek {
namespace {

wxString Text(const char* key, const char* defaultText) {
    return TranslateToWx(tolv::String("jek.CEditTextDialog.") + tolv::String(key),
                         tolv::String(defaultText));
}

struct SMenuEntry {
    int id;  // 0 for a separator
    const char* key;
    const char* label;
    const char* shortcut;
    wxItemKind kind;
    const char* picture;
};

wxMenu* NewMenu(std::initializer_list<SMenuEntry> entries) {
    auto* menu = new wxMenu;
    for (const SMenuEntry& entry : entries) {
        if (entry.id == 0) {
            menu->AppendSeparator();
            continue;
        }
        wxString label = Text(entry.key, entry.label);
        if (*entry.shortcut) label += wxS("\t") + wxString::FromUTF8(entry.shortcut);
        auto* item = new wxMenuItem(menu, entry.id, label, wxString(), entry.kind);
        if (entry.picture) item->SetBitmap(SkinToolBitmap(entry.picture));
        menu->Append(item);
    }
    return menu;
}

// The standard edit commands and their menu and tool states, which the text control answers.
bool IsTextEditCommand(const wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_MENU && type != wxEVT_UPDATE_UI) return false;
    switch (event.GetId()) {
        case wxID_UNDO:
        case wxID_REDO:
        case wxID_CUT:
        case wxID_COPY:
        case wxID_PASTE:
        case wxID_SELECTALL:
            return true;
        default:
            return false;
    }
}

}  // namespace

CEditTextDialog::CEditTextDialog(wxWindow* parent, long style, bool withMenuBar)
    : CModalFrame(parent, Text("Title", "Text Editor"), wxSize(600, 400), style, wxS("dialog")) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    if (withMenuBar) BuildMenuBar();
    BuildToolBar();
    BuildLayout();
    BindCommands();
    // A narrower frame hid the last tools (the font and the colour among them) behind the bar's
    // overflow arrow: also when the frame's border became known only after it showed.
    KeepToolBarWhole(*this, *GetToolBar());
}

CEditTextDialog::~CEditTextDialog() = default;

void CEditTextDialog::BuildMenuBar() {
    constexpr wxItemKind normal = wxITEM_NORMAL;
    constexpr wxItemKind check = wxITEM_CHECK;
    auto* bar = new wxMenuBar;
    bar->Append(
        NewMenu(
            {{wxID_UNDO, "Undo", "&Undo", "Ctrl+Z", normal, "16x16_Undo.png"},
             {wxID_REDO, "Redo", "&Redo", "Ctrl+Y", normal, "16x16_Redo.png"},
             {0, "", "", "", normal, nullptr},
             {wxID_CUT, "Cut", "Cu&t", "Ctrl+X", normal, "16x16_Cut.png"},
             {wxID_COPY, "Copy", "&Copy", "Ctrl+C", normal, "16x16_Copy.png"},
             {wxID_PASTE, "Paste", "&Paste", "Ctrl+V", normal, "16x16_Paste from Clipboard.png"},
             {0, "", "", "", normal, nullptr},
             {wxID_SELECTALL, "SetAllSelected", "Select A&ll", "Ctrl+A", normal, nullptr}}),
        Text("Edit", "&Edit"));
    bar->Append(
        NewMenu(
            {{ID_BOLD, "Bold", "&Bold", "Ctrl+B", check, nullptr},
             {ID_ITALIC, "Italic", "&Italic", "Ctrl+I", check, nullptr},
             {ID_UNDERLINE, "Underline", "&Underline", "Ctrl+U", check, nullptr},
             {0, "", "", "", normal, nullptr},
             {ID_ALIGN_LEFT, "LeftAlign", "L&eft Align", "", check, nullptr},
             {ID_ALIGN_RIGHT, "RightAlign", "&Right Align", "", check, nullptr},
             {ID_ALIGN_CENTRE, "CenterAlign", "&Center", "", check, nullptr},
             {0, "", "", "", normal, nullptr},
             {ID_INDENT_MORE, "IndentMore", "Indent &More", "", normal, "16x16_indent_more.png"},
             {ID_INDENT_LESS, "IndentLess", "Indent &Less", "", normal, "16x16_indent_less.png"},
             {0, "", "", "", normal, nullptr},
             {ID_SPACING_MORE, "IncreaseParagraph", "Increase Paragraph &Spacing", "", normal,
              nullptr},
             {ID_SPACING_LESS, "DecreaseParagraph", "Decrease &Paragraph Spacing", "", normal,
              nullptr},
             {0, "", "", "", normal, nullptr},
             {ID_LINE_SPACING_NORMAL, "NormalLineSpacing", "Normal Line Spacing", "", normal,
              nullptr},
             {ID_LINE_SPACING_HALF, "1.5LineSpacing", "1.5x Line Spacing", "", normal, nullptr},
             {ID_LINE_SPACING_DOUBLE, "DoubleLineSpacing", "Double Line Spacing", "", normal,
              nullptr},
             {0, "", "", "", normal, nullptr},
             {ID_FONT, "Font", "&Font...", "", normal, "16x16_font.png"}}),
        Text("Format", "F&ormat"));
    // The symbol entry has no shortcut: Ctrl+I is Italic's.
    bar->Append(NewMenu({{ID_SYMBOL, "Symbol", "&Symbol...", "", normal, "16x16_Symbol.png"},
                         {ID_URL, "UrlMenu", "&URL...", "", normal, "16x16_url.png"}}),
                Text("Insert", "&Insert"));
    SetMenuBar(bar);
}

void CEditTextDialog::BuildToolBar() {
    wxToolBar* tools = CreateToolBar(wxTB_HORIZONTAL | wxNO_BORDER, wxID_ANY, wxS("toolbar"));
    struct STool {
        int id;  // 0 for a separator, -1 for the colour chooser
        const char* key;
        const char* tip;
        wxItemKind kind;
        const char* picture;
    };
    constexpr wxItemKind normal = wxITEM_NORMAL;
    constexpr wxItemKind toggle = wxITEM_CHECK;
    const STool entries[] = {
        {wxID_CUT, "ToolCut", "Cut", normal, "16x16_Cut.png"},
        {wxID_COPY, "ToolCopy", "Copy", normal, "16x16_Copy.png"},
        {wxID_PASTE, "ToolPaste", "Paste", normal, "16x16_Paste from Clipboard.png"},
        {0, nullptr, nullptr, normal, nullptr},
        {wxID_UNDO, "ToolUndo", "Undo", normal, "16x16_Undo.png"},
        {wxID_REDO, "ToolRedo", "Redo", normal, "16x16_Redo.png"},
        {0, nullptr, nullptr, normal, nullptr},
        {ID_BOLD, "ToolBold", "Bold", toggle, "16x16_bold.png"},
        {ID_ITALIC, "ToolItalic", "Italic", toggle, "16x16_italic.png"},
        {ID_UNDERLINE, "ToolUnderline", "Underline", toggle, "16x16_underline.png"},
        {0, nullptr, nullptr, normal, nullptr},
        {ID_ALIGN_LEFT, "ToolAlignLeft", "Align Left", toggle, "16x16_align_left.png"},
        {ID_ALIGN_CENTRE, "ToolAlignCentre", "Centre", toggle, "16x16_align_center.png"},
        {ID_ALIGN_RIGHT, "ToolAlignRight", "Align Right", toggle, "16x16_align_right.png"},
        {0, nullptr, nullptr, normal, nullptr},
        {ID_INDENT_LESS, "ToolIndentLess", "Indent Less", normal, "16x16_indent_less.png"},
        {ID_INDENT_MORE, "ToolIndentMore", "Indent More", normal, "16x16_indent_more.png"},
        {0, nullptr, nullptr, normal, nullptr},
        {ID_FONT, "ToolFont", "Font", normal, "16x16_font.png"},
        {-1, nullptr, nullptr, normal, nullptr},
        {0, nullptr, nullptr, normal, nullptr},
        {ID_SYMBOL, "ToolInsertSymbol", "Insert symbol", normal, "16x16_Symbol.png"},
        {ID_URL, "ToolInsertUrl", "Insert URL", normal, "16x16_url.png"},
    };
    for (const STool& entry : entries) {
        if (entry.id == 0) {
            tools->AddSeparator();
        } else if (entry.id == -1) {
            m_colours = new CColorComboBox(tools, ID_COLOUR, wxDefaultPosition, wxSize(50, -1));
            tools->AddControl(m_colours);
        } else {
            // The tool bar shows only the pictures; the label names the tool in the menu of the
            // tools that a narrow frame cannot show (without it that menu's entries were blank).
            const wxString tip = Text(entry.key, entry.tip);
            tools->AddTool(entry.id, tip, SkinToolBitmap(entry.picture), wxNullBitmap, entry.kind,
                           tip);
        }
    }
    tools->Realize();
}

void CEditTextDialog::BuildLayout() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_text =
        new CRichTextCtrl(this, ID_TEXT, wxString(), wxDefaultPosition, wxSize(200, 200),
                          wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, wxDefaultValidator, wxS("text"));
    column->Add(m_text, 1, wxEXPAND | wxALL, 5);
    m_text->SetFont(wxFont(12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(0, 0, 1);
    m_ok = new wxButton(this, ID_OK, Text("Ok", "&Ok"), wxDefaultPosition, wxDefaultSize, 0,
                        wxDefaultValidator, wxS("button"));
    row->Add(m_ok, 0, wxALL, 5);
    m_cancel = new wxButton(this, ID_CANCEL, Text("Cancel", "&Cancel"), wxDefaultPosition,
                            wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    row->Add(m_cancel, 0, wxALL, 5);
    column->Add(row, 0, wxEXPAND);
    SetSizer(column);
    Layout();
}

void CEditTextDialog::BindCommands() {
    Bind(wxEVT_COMBOBOX, &CEditTextDialog::OnColourPicked, this, ID_COLOUR);

    using Operation = bool (wxRichTextCtrl::*)();
    const struct {
        int id;
        Operation apply;
        Operation has;
    } toggles[] = {
        {ID_BOLD, &wxRichTextCtrl::ApplyBoldToSelection, &wxRichTextCtrl::IsSelectionBold},
        {ID_ITALIC, &wxRichTextCtrl::ApplyItalicToSelection, &wxRichTextCtrl::IsSelectionItalics},
        {ID_UNDERLINE, &wxRichTextCtrl::ApplyUnderlineToSelection,
         &wxRichTextCtrl::IsSelectionUnderlined},
    };
    for (const auto& toggle : toggles) {
        Bind(
            wxEVT_MENU, [this, apply = toggle.apply](wxCommandEvent&) { (m_text->*apply)(); },
            toggle.id);
        Bind(
            wxEVT_UPDATE_UI,
            [this, has = toggle.has](wxUpdateUIEvent& e) { e.Check((m_text->*has)()); }, toggle.id);
    }

    const std::pair<int, wxTextAttrAlignment> alignments[] = {
        {ID_ALIGN_LEFT, wxTEXT_ALIGNMENT_LEFT},
        {ID_ALIGN_CENTRE, wxTEXT_ALIGNMENT_CENTRE},
        {ID_ALIGN_RIGHT, wxTEXT_ALIGNMENT_RIGHT}};
    for (const auto& [id, alignment] : alignments) {
        Bind(
            wxEVT_MENU,
            [this, alignment = alignment](wxCommandEvent&) {
                m_text->ApplyAlignmentToSelection(alignment);
            },
            id);
        Bind(
            wxEVT_UPDATE_UI,
            [this, alignment = alignment](wxUpdateUIEvent& e) {
                e.Check(m_text->IsSelectionAligned(alignment));
            },
            id);
    }

    Bind(wxEVT_MENU, &CEditTextDialog::OnFont, this, ID_FONT);
    Bind(wxEVT_UPDATE_UI, &CEditTextDialog::OnFontUpdate, this, ID_FONT);
    Bind(wxEVT_MENU, &CEditTextDialog::OnParagraphCommand, this, ID_INDENT_MORE,
         ID_LINE_SPACING_NORMAL);
    Bind(wxEVT_MENU, &CEditTextDialog::OnSymbol, this, ID_SYMBOL);
    Bind(wxEVT_MENU, &CEditTextDialog::OnUrl, this, ID_URL);
    // A link in the text opens nothing while it is edited.
    Bind(wxEVT_TEXT_URL, [](wxTextUrlEvent&) {});
    Bind(wxEVT_BUTTON, &CEditTextDialog::OnOk, this, ID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(5101); }, ID_CANCEL);
}

bool CEditTextDialog::TryBefore(wxEvent& event) {
    if (event.IsCommandEvent() && event.GetEventType() != wxEVT_CHILD_FOCUS) {
        wxWindow* focus = FindFocus();
        // The frame itself answers in the ordinary way below, and an event that comes up from
        // the focused control has been through it already.
        if (focus && focus != this && IsDescendant(focus) && event.GetEventObject() != focus &&
            m_relay.Relay(focus, true, event)) {
            return true;
        }
        // The edit commands have only the text to work on: with the colour chooser, a button
        // or nothing focused they did nothing, and their tools stayed enabled all the same.
        if (focus != m_text && IsTextEditCommand(event) && event.GetEventObject() != m_text &&
            m_relay.Relay(m_text, true, event)) {
            return true;
        }
    }
    return CModalFrame::TryBefore(event);
}

void CEditTextDialog::OnColourPicked(wxCommandEvent&) {
    if (m_colourSync || !m_text->HasSelection()) return;
    const wxColour colour = m_colours->GetItemColour(m_colours->GetSelection());
    if (!colour.IsOk()) return;
    wxRichTextAttr style;
    style.SetTextColour(colour);
    m_text->SetStyleEx(m_text->GetSelectionRange(), style,
                       wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

void CEditTextDialog::OnFontUpdate(wxUpdateUIEvent& event) {
    event.Enable(true);
    if (!m_text->HasSelection()) return;
    wxRichTextAttr style;
    if (!m_text->GetStyle(m_text->GetSelectionRange().GetStart(), style)) return;
    if (!style.GetTextColour().IsOk()) return;
    m_colourSync = true;
    m_colours->SelectColour(style.GetTextColour());
    m_colourSync = false;
}

bool CEditTextDialog::AskFontStyle(wxRichTextAttr& style) {
    CFontSettingsDialog dialog(this, Text("FontDialog", "Font Settings"));
    dialog.SetAttributes(style);
    dialog.UpdateDisplay();
    if (dialog.ShowModal() != wxID_OK) return false;
    style = dialog.GetAttributes();
    return true;
}

void CEditTextDialog::OnFont(wxCommandEvent&) {
    wxRichTextRange range = m_text->GetSelectionRange();
    if (!m_text->HasSelection()) range = wxRichTextRange(0, m_text->GetLastPosition());
    wxRichTextAttr style;
    m_text->GetStyleForRange(range, style);
    if (!AskFontStyle(style)) return;
    m_text->SetStyleEx(range, style,
                       wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE |
                           wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

void CEditTextDialog::OnParagraphCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    long flag = wxTEXT_ATTR_LINE_SPACING;
    if (id == ID_INDENT_MORE || id == ID_INDENT_LESS) flag = wxTEXT_ATTR_LEFT_INDENT;
    if (id == ID_SPACING_MORE || id == ID_SPACING_LESS) flag = wxTEXT_ATTR_PARA_SPACING_AFTER;

    const long at = m_text->GetInsertionPoint();
    wxRichTextAttr style;
    style.SetFlags(flag);
    if (!m_text->GetStyle(at, style)) return;
    // Without a selection the paragraph at the insertion point: the one position from there, as
    // an empty range at a paragraph's start would reach no paragraph yet leave an undo step.
    const wxRichTextRange range =
        m_text->HasSelection() ? m_text->GetSelectionRange() : wxRichTextRange(at, at + 1);
    switch (id) {
        case ID_INDENT_MORE:
            style.SetLeftIndent(style.GetLeftIndent() + 100, 0);
            break;
        case ID_INDENT_LESS:
            if (style.GetLeftIndent() <= 0) return;
            style.SetLeftIndent(std::max(0L, style.GetLeftIndent() - 100), 0);
            break;
        case ID_SPACING_MORE:
            style.SetParagraphSpacingAfter(style.GetParagraphSpacingAfter() + 20);
            break;
        case ID_SPACING_LESS:
            if (style.GetParagraphSpacingAfter() < 20) return;
            style.SetParagraphSpacingAfter(style.GetParagraphSpacingAfter() - 20);
            break;
        case ID_LINE_SPACING_HALF:
            style.SetLineSpacing(15);
            break;
        case ID_LINE_SPACING_DOUBLE:
            style.SetLineSpacing(20);
            break;
        default:
            // Normal spacing is stored as 0, which the layout takes as single spacing.
            style.SetLineSpacing(0);
            break;
    }
    style.SetFlags(flag);
    m_text->SetStyle(range, style);
}

bool CEditTextDialog::AskSymbol(const wxString& normalFont, wxString& symbol, wxString& fontName) {
    wxSymbolPickerDialog picker(wxS("*"), wxString(), normalFont, this, wxID_ANY,
                                TranslateToWx(tolv::String("id:Symbols"), tolv::String("Symbols")),
                                wxDefaultPosition, wxSize(400, 300),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    if (picker.ShowModal() != wxID_OK || !picker.HasSelection()) return false;
    symbol = picker.GetSymbol();
    fontName = picker.UseNormalFont() ? wxString() : picker.GetFontName();
    return true;
}

void CEditTextDialog::OnSymbol(wxCommandEvent&) {
    const long at = m_text->GetInsertionPoint();
    wxRichTextAttr style;
    style.SetFlags(wxTEXT_ATTR_FONT);
    m_text->GetStyle(at, style);
    wxString normalFont;
    if (style.HasFont() && style.GetFont().IsOk()) normalFont = style.GetFont().GetFaceName();

    wxString symbol;
    wxString fontName;
    if (!AskSymbol(normalFont, symbol, fontName) || symbol.empty()) return;
    m_text->WriteText(symbol);
    if (fontName.empty()) return;
    wxFont font = style.GetFont().IsOk() ? style.GetFont() : m_text->GetFont();
    font.SetFaceName(fontName);
    style.SetFont(font);
    m_text->SetStyle(at, at + 1, style);
}

bool CEditTextDialog::AskUrl(wxString& url) {
    return GetPrompts()->AskText(this, Text("Url", "URL:"), Text("InsertUrl", "Insert URL"), url);
}

void CEditTextDialog::OnUrl(wxCommandEvent&) {
    wxString url;
    if (!AskUrl(url) || url.empty()) return;
    wxRichTextAttr style;
    style.SetTextColour(wxColour(0, 0, 255));
    style.SetFontUnderlined(true);
    m_text->BeginStyle(style);
    m_text->BeginURL(url);
    m_text->WriteText(url);
    m_text->EndURL();
    m_text->EndStyle();
}

void CEditTextDialog::SendButton(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// The frame's own keys come before the focused control's: on GTK the control sees keys before
// any accelerator table, and Ctrl+Enter would start a new line.
void CEditTextDialog::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (key == WXK_ESCAPE && modifiers == wxMOD_NONE) {
        if (!m_openPopups.LeaveKeyToOpen(event)) SendButton(m_cancel);
    } else if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && modifiers == wxMOD_CONTROL) {
        SendButton(m_ok);
    } else if (key == 'S' && modifiers == wxMOD_ALT) {
        SendButton(m_ok);
    } else if (key == 'A' && modifiers == wxMOD_CONTROL) {
        wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
        selectAll.SetEventObject(this);
        GetEventHandler()->ProcessEvent(selectAll);
    } else {
        event.Skip();
    }
}

void CEditTextDialog::WidenForTools() {
    if (const wxToolBar* tools = GetToolBar()) WidenForToolBar(*this, *tools);
}

void CEditTextDialog::SizeOver(const wxRect& screenRect) {
    // The text control at least 450 x 50; the frame adds its bars and borders around it.
    const wxSize size(std::max(screenRect.width, 450), std::max(screenRect.height, 50));
    SetSize(GetSize() - m_text->GetSize() + size);
    WidenForTools();
    Layout();
}

wxPoint CEditTextDialog::PlaceOver(const wxRect& screenRect, const wxSize& framed) {
    // Where the text control lies in the framed window: inside the manager's frame, below the
    // bars above the client area (the native window's height less the client's).
    const FrameExtents frame = ExpectedFrame(*this);
    const wxPoint inside(
        frame[0] + m_text->GetPosition().x,
        frame[2] + NativeSize(*this).y - GetClientSize().y + m_text->GetPosition().y);
    wxPoint at = screenRect.GetTopLeft() - wxPoint(4, 4) - inside;
    // Over a cell near the screen's right or bottom edge the frame stood partly off the screen,
    // its buttons out of reach: it moves back, leaving the cell. Near the top and left edges only
    // the tool bar's edge or the border goes, and the text stays over the cell.
    const int display = wxDisplay::GetFromPoint(screenRect.GetTopLeft());
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0U : unsigned(display)).GetClientArea();
    at.x = std::min(at.x, area.GetRight() + 1 - framed.x);
    at.y = std::min(at.y, area.GetBottom() + 1 - framed.y);
    return at;
}

bool CEditTextDialog::Edit(int mode, wxRichTextBuffer& buffer, const wxRect& screenRect,
                           wxEvent* initialEvent) {
    // Sized before it shows, and placed as it shows.
    if (screenRect.width != 0) {
        SizeOver(screenRect);
        PlaceOnShow(*this, [this, screenRect](const wxSize& framed) {
            return PlaceOver(screenRect, framed);
        });
    } else {
        WidenForTools();
        CentreOnShow(*this);
    }
    {
        // Copying and laying out a long text takes seconds: a status window says so until the
        // editor holds it, before the editor shows (it stays no longer: it would give the windows
        // under the editor back their input while the editor runs).
        std::unique_ptr<CStatusDisplay> opening;
        if (buffer.GetOwnRange().GetEnd() >= CRichTextCtrl::LongTextCharacters) {
            opening = std::make_unique<CStatusDisplay>(
                nullptr, Text("OpeningText", "Opening the text"), wxS("24x24_Open.png"), false);
        }
        m_text->SetBuffer(buffer);
        if (buffer.GetOwnRange().GetLength() > 0) {
            m_text->SelectAll();
            m_text->MoveEnd();
        }
    }
    if (initialEvent) m_text->GetEventHandler()->ProcessEvent(*initialEvent);
    m_text->SetFocus();
    UpdateWindowUI();
    if (!m_ownKeys) {
        Bind(wxEVT_CHAR_HOOK, &CEditTextDialog::OnCharHook, this);
        m_ownKeys = true;
    }
    m_edited = &buffer;
    m_mode = mode;
    const int code = ShowModal();
    m_edited = nullptr;
    if (code != 5100) {
        m_storing.reset();
        return false;
    }
    // A long text goes at once: the editor stood greyed while the text was stored and its
    // element changed and drawn anew.
    if (m_storing) Hide();
    StoreText(mode, buffer);
    buffer.Invalidate(wxRICHTEXT_ALL);
    // The element takes the text and the design shows it once this returns: the status stays
    // until that is done.
    KeepStatusUntilIdle(std::move(m_storing));
    return true;
}

void CEditTextDialog::OnOk(wxCommandEvent&) {
    // Storing, checking and showing a text of this many characters may take more than a second
    // (tens of thousands of control characters, each a piece of the stored document of its
    // own): a status window says so from the OK until the design shows the text. It belongs to
    // no window: the editor goes before it.
    if (!m_storing && m_text->GetLastPosition() >= CRichTextCtrl::LongTextCharacters) {
        m_storing = std::make_unique<CStatusDisplay>(
            nullptr, Text("StoringText", "Storing the text"), wxS("24x24_Save.png"), false);
    }
    bool accepted = false;
    EndModalIfAccepted(5100, [this, &accepted] {
        if (m_okCheck && m_edited) {
            // Stored as Edit stores it, into a copy: the edited buffer changes only once OK is
            // accepted.
            wxRichTextBuffer stored(*m_edited);
            StoreText(m_mode, stored);
            m_okCheck(stored);
        }
        accepted = true;
    });
    // A refused OK leaves the editor open with its text, and nothing to wait for.
    if (!accepted) m_storing.reset();
}

void CEditTextDialog::StoreText(int mode, wxRichTextBuffer& buffer) {
    // The plain text only where it may be stored: a text of megabytes is not copied out for
    // nothing.
    wxString text;
    if (mode == SingleStyleMode) text = m_text->GetValue();
    if (mode != SingleStyleMode || text.empty()) {
        m_text->CopyBuffer(buffer);
        return;
    }
    wxRichTextAttr style;
    m_text->GetStyle(0, style);
    if (!m_contentId.empty()) {
        const wxString sample = SampleContentText(m_contentId);
        if (!sample.empty()) text = sample;
    }
    buffer.BeginSuppressUndo();
    buffer.Clear();
    buffer.AddParagraphs(text);
    buffer.SetStyle(buffer.GetOwnRange(), style, wxRICHTEXT_SETSTYLE_NONE);
    buffer.EndSuppressUndo();
}

}  // namespace jek
