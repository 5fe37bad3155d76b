// The editing view's context menu: the editing commands of the command table, in the parts and
// under the conditions the menu offers them, and the entries it makes from the item's named
// areas.
#include <wx/dcclient.h>

#include <algorithm>

#include "editor/Editor.h"
#include "editor/EditorCommands.h"
#include "editor/ModifierKeys.h"
#include "model/Enumerations.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The entries the menu makes from the item's named areas.
enum MenuId {
    // Both ends are bound, so the range holds 1012 ids. An id minus IdArrangeFirst is the entry's
    // index in m_arrangeEntries: 20617 means index 2.
    IdArrangeFirst = 20615,
    IdArrangeLast = 21626,
    // An id minus IdAssignFirst is the index of a named area in m_arrangeControls, with room for
    // 101 areas.
    IdAssignFirst = 22010,
    IdAssignLast = 22110,
};

using Section = EditorCommand::Section;

wxString Text(const char* key, const char* text) {
    return TranslateToWx(key, text);
}

// The commands of the part, by rank and then in table order.
std::vector<const EditorCommand*> SectionCommands(Section section) {
    std::vector<const EditorCommand*> found = EditorCommandsWhere(
        [section](const EditorCommand& command) { return command.section == section; });
    // The sort has to be stable: commands of equal rank keep the order in which they were found,
    // which a plain sort could shuffle.
    std::stable_sort(
        found.begin(), found.end(),
        [](const EditorCommand* a, const EditorCommand* b) { return a->rank < b->rank; });
    return found;
}

// The clipboard entries show their keys, which belong to the hosting page.
wxMenuItem* AppendCommand(wxMenu* menu, const EditorCommand& command, const wxString& text,
                          bool withKey) {
    const wxString key = withKey ? wxString::FromUTF8(command.shortcut) : wxString();
    // The picture is shown only when the command names one and also allows it in menus; otherwise
    // the entry is text alone.
    if (!command.picture || !command.menuPicture) {
        return AppendMenuItem(menu, command.id, text, key, nullptr);
    }
    const wxBitmap bitmap = SkinToolBitmap(command.picture);
    return AppendMenuItem(menu, command.id, text, key, &bitmap);
}

// The left and top edges belong to the box, the right and bottom ones do not: with x 10 and width
// 20, 10 is inside and 30 is outside. A point on the border of two adjoining areas thus counts for
// one of them.
bool Contains(const CDoubleRect& box, const CDoublePoint& point) {
    return point.x >= box.x && point.x < box.x + box.width && point.y >= box.y &&
           point.y < box.y + box.height;
}

}  // namespace

void CEditor::BindMenuCommands() {
    for (const EditorCommand& command : EditorCommands()) {
        const bool automatic = command.id >= EditorCommand::FirstAutomaticTextId &&
                               command.id <= EditorCommand::LastAutomaticTextId;
        // Commands without a section get no handler here. Automatic texts are left out because the
        // range bound after the loop covers them, and they would otherwise be bound twice.
        if (command.section != Section::None && !automatic) {
            Bind(wxEVT_MENU, &CEditor::OnMenuCommand, this, command.id);
        }
    }
    // The whole range of the automatic texts: the ids the table does not name do nothing.
    Bind(wxEVT_MENU, &CEditor::OnMenuCommand, this, EditorCommand::FirstAutomaticTextId,
         EditorCommand::LastAutomaticTextId);
    Bind(wxEVT_MENU, &CEditor::OnArrangeCommand, this, IdArrangeFirst, IdArrangeLast);
    Bind(wxEVT_MENU, &CEditor::OnAssignTo, this, IdAssignFirst, IdAssignLast);
    Bind(wxEVT_MENU, &CEditor::OnMenuCommand, this, ContextControlEntryId, ContextControlEntryId);
}

// Serves the hit-test entry, the table's commands and the automatic texts. Commands run with the
// insertion point that ShowContextMenu last stored, so they act where the menu was opened.
void CEditor::OnMenuCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == ContextControlEntryId) {
        // Held while the page's handlers run, which may rebuild the view's layers.
        const tolv::P<CGraphicControl> control = m_contextControl;
        if (control) FireActivate(control->GetIndex(), control.get());
    } else if (const EditorCommand* command = FindEditorCommand(id)) {
        command->run(*this, *command, m_insertionPoint);
    } else if (id < EditorCommand::FirstAutomaticTextId ||
               id > EditorCommand::LastAutomaticTextId) {
        // Skipping lets wxWidgets go on looking for another handler. An unnamed id within the
        // automatic range is not skipped, so it ends here without effect.
        event.Skip();
    }
}

void CEditor::OnArrangeCommand(wxCommandEvent& event) {
    const std::size_t index = std::size_t(event.GetId() - IdArrangeFirst);
    // The bound range is wider than the list usually is, so an id past the entries of the latest
    // menu is ignored. The subtraction cannot go negative, as only ids from IdArrangeFirst on are
    // bound to this handler.
    if (index >= m_arrangeEntries.size()) return;
    // A copy, so the values hold even if the list changes while Arrange runs.
    const ArrangeEntry entry = m_arrangeEntries[index];
    Arrange(entry.type, entry.x, entry.y, entry.width, entry.height);
}

void CEditor::OnAssignTo(wxCommandEvent& event) {
    // AssignTo checks the index against the named areas itself, so an id beyond them changes
    // nothing.
    AssignTo(event.GetId() - IdAssignFirst);
}

// Fills the caller's menu but does not pop it up. The position is in device coordinates of this
// window. It also prepares the state the handlers use later: the insertion point and the list of
// arrange entries.
void CEditor::ShowContextMenu(wxMenu* menu, const wxPoint& position, bool insertSubmenu) {
    {
        wxClientDC dc(this);
        // Applies the scroll offset to the device context; without it the converted position would
        // be wrong in a scrolled view.
        PrepareDC(dc);
        const CDoublePoint logical{double(dc.DeviceToLogicalX(position.x)),
                                   double(dc.DeviceToLogicalY(position.y))};
        CDoublePoint point;
        // When the position has no place in the document, the earlier insertion point stays.
        if (TryViewToDocument(logical, point)) m_insertionPoint = point;
    }
    // Cleared before the read-only return, so no entry of an earlier menu survives, and the new
    // entries are numbered from index 0 again.
    m_arrangeEntries.clear();
    if (m_readOnly) return;
    const tolv::P<CGraphicDocument> document = GetDocument();
    const tolv::P<CGraphicElement> first = m_selection.empty() ? nullptr : m_selection.front();

    if (insertSubmenu) {
        AppendInsertMenu(menu);
        menu->AppendSeparator();
    }
    // The background commands appear when nothing is selected and the insert submenu was asked
    // for, or when the first selected element carries the background tag. Further selected
    // elements are not looked at.
    if ((!first && insertSubmenu) || (first && first->HasTag(wxS("background")))) {
        AppendSection(menu, int(Section::Background));
        menu->AppendSeparator();
    }
    if (first) {
        AppendSection(menu, int(Section::Element));
        if (m_selection.size() == 1 && IsDesignerMode()) {
            auto* assign = new wxMenu;
            const std::int32_t controls = m_arrangeControls ? m_arrangeControls->GetCount() : 0;
            // Further ids would run into the hit-test entry's.
            for (std::int32_t i = 0; i < controls && IdAssignFirst + i <= IdAssignLast; ++i) {
                AppendTextMenuItem(assign, IdAssignFirst + i,
                                   m_arrangeControls->GetControl(i)->GetLabelText());
            }
            AppendSubMenu(menu, assign, Text("jek.CEditor.AssignToMenu", "&Assign to"), nullptr);
        }
        AppendSection(menu, int(Section::ElementTags));
        menu->AppendSeparator();
        AppendSection(menu, int(Section::Clear));
        menu->AppendSeparator();
        // Changing the order needs at least two elements in the document.
        if (document && document->GetCount() > 1) {
            AppendSection(menu, int(Section::Order));
            menu->AppendSeparator();
        }
        AppendSection(menu, int(Section::Turn));
        menu->AppendSeparator();
        // Outside designer mode the arrange submenu appears only while Shift is held as the menu
        // is being built.
        if (m_arrangeControls && m_arrangeControls->GetCount() > 0 &&
            (IsModifierKeyDown(WXK_SHIFT) || IsDesignerMode())) {
            AppendArrangeMenu(menu);
            menu->AppendSeparator();
        }
    }
    // Added with or without a selection. Each block before it ends with its own separator, so none
    // is needed here.
    AppendSection(menu, int(Section::Clipboard));
}

void CEditor::AppendSection(wxMenu* menu, int section) {
    const bool withKeys = section == int(Section::Clipboard);
    for (const EditorCommand* command : SectionCommands(Section(section))) {
        // A command without an offered test is always listed. One that fails its test is left out
        // altogether, whereas contextEnabled below only greys the entry.
        if (command->offered && !command->offered(*this)) continue;
        const wxString text =
            command->text ? command->text(*this) : EditorCommandContextLabel(*command);
        wxMenuItem* item = AppendCommand(menu, *command, text, withKeys);
        if (command->contextEnabled) item->Enable(command->contextEnabled(*this));
    }
}

void CEditor::AppendInsertMenu(wxMenu* menu) {
    auto* insert = new wxMenu;
    AppendEditorCommands(insert, SectionCommands(Section::Insert), nullptr,
                         Text("jek.CEditor.AddTextFieldMenu", "Automatic Text"),
                         [](wxMenu* to, const EditorCommand& command) {
                             AppendCommand(to, command, EditorCommandContextLabel(command), false);
                         });
    const wxBitmap insertBitmap = SkinToolBitmap("16x16_TextButton.png");
    AppendSubMenu(menu, insert, Text("jek.CEditor.InsertMenu", "&Insert"), &insertBitmap);
}

// Makes one submenu for each way of arranging, each listing the named areas, with those under the
// insertion point first. The caller must have checked that m_arrangeControls is not null.
void CEditor::AppendArrangeMenu(wxMenu* menu) {
    auto* arrange = new wxMenu;
    const std::int32_t count = m_arrangeControls->GetCount();
    // Counts through the enumeration, so the types from ArrangeCenter to ArrangeFitToHorizontal
    // must keep consecutive values.
    for (int type = ArrangeCenter; type <= ArrangeFitToHorizontal; ++type) {
        auto* sub = new wxMenu;
        std::vector<std::int32_t> under;
        std::vector<std::int32_t> others;
        for (std::int32_t i = 0; i < count; ++i) {
            const CDoubleRect box = m_arrangeControls->GetControl(i)->GetBoundingRect();
            (Contains(box, m_insertionPoint) ? under : others).push_back(i);
        }
        const auto append = [&](std::int32_t i) {
            // Further ids would run into the rotate entries'.
            if (IdArrangeFirst + int(m_arrangeEntries.size()) > IdArrangeLast) return;
            const tolv::P<CGraphicControl> control = m_arrangeControls->GetControl(i);
            const CDoubleRect box = control->GetBoundingRect();
            // The box is stored as it is now, and OnArrangeCommand uses these numbers instead of
            // asking the area again. One list serves all submenus, so the ids run on from one type
            // to the next.
            m_arrangeEntries.push_back({type, box.x, box.y, box.width, box.height});
            // The entry is already in the list, hence the minus one: the first entry makes the
            // size 1 and gets 20615, the id that OnArrangeCommand turns back into index 0.
            AppendTextMenuItem(sub, IdArrangeFirst - 1 + int(m_arrangeEntries.size()),
                               control->GetLabelText());
        };
        for (std::int32_t i : under) append(i);
        if (!under.empty()) sub->AppendSeparator();
        for (std::int32_t i : others) append(i);
        AppendSubMenu(arrange, sub, ArrangeTypeToStr(type), nullptr);
    }
    AppendSubMenu(menu, arrange, Text("jek.CEditor.ArrangeMenu", "&Arrange"), nullptr);
}

}  // namespace jek
