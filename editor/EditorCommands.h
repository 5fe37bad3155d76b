// The editing commands, each made once: its id, label, key, picture, enable rule, the call that
// runs it and where it shows. The design page's menus, tool bar, keys and button pop-ups, the
// editing view's context menu and with them the theme editor are all built from this table, so
// a new command, or a new element kind's insert command, is one row here.
#pragma once

#include <wx/accel.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/Geometry.h"

class wxMenu;

namespace jek {

class CEditor;

struct EditorCommand {
    // The command ids; their numbers are those the menus, keys and language files know.
    enum Id : int {
        EditId = 20006,
        DeleteId = 20007,
        CopyId = 20008,
        PasteId = 20009,
        CutId = 20010,
        DuplicateId = 20011,
        ToFrontId = 20016,
        ToBackId = 20017,
        AddTextId = 20018,
        AddImageId = 20019,
        RotateLeftId = 21627,
        RotateRightId = 21628,
        ZoomInId = 21629,
        ZoomOutId = 21630,
        // 21631 to 21641: zoom factor (id - 21630); only 1 to 4 act.
        FirstZoomFactorId = 21631,
        LastZoomFactorId = 21641,
        ZoomAllId = 21642,
        MirrorXId = 21643,
        MirrorYId = 21644,
        FitToBitmapId = 21645,
        SelectAllId = 21850,
        AddTableOfContentsId = 21851,
        ZoomSelectionId = 21852,
        EditContentIdId = 21855,
        UndoId = 21857,
        RedoId = 21858,
        // 21859 to 22000 are kept for automatic texts; the table names the first few, the rest
        // do nothing.
        FirstAutomaticTextId = 21859,
        LastAutomaticTextId = 22000,
        ClearId = 22001,
        LoadBackgroundId = 22002,
        ClearBackgroundId = 22003,
        AddTextCircleId = 22006,
        UseAsBackgroundId = 22007,
        PasteAndResizeId = 22008,
        TransparentHitTestId = 22125,
        AddTableId = 22141,
    };

    // The design page's menus.
    enum class PageMenu { None, Edit, View, Insert, Element };
    // The design page's element buttons that pop up a menu.
    enum class Popup { None, Text, Table };
    // The parts of the context menu, which shows them in its own order and under its own
    // conditions.
    enum class Section {
        None,
        Insert,
        Background,
        Element,
        // After the "Assign to" submenu.
        ElementTags,
        Clear,
        Order,
        Turn,
        Clipboard,
    };

    // A state of the editor: whether a command is enabled, or offered in the context menu.
    using Rule = bool (*)(const CEditor& editor);
    // The label of a command whose label follows the editor's state, without the key text.
    using Text = wxString (*)(const CEditor& editor);
    // Runs the command; the context menu passes where it was opened, the page (-1, -1).
    using Run = void (*)(CEditor& editor, const EditorCommand& command, const CDoublePoint& at);

    int id = 0;
    // The label on the design page (menus, tools, pop-ups): translation key and English text.
    // An automatic text has neither and shows its content id's display name.
    const char* key = nullptr;
    const char* label = nullptr;
    // The context menu's own label; without one the page's.
    const char* contextKey = nullptr;
    const char* contextLabel = nullptr;
    // The key that runs the command on the design page, as the menus show it ("Ctrl+Z", "F5",
    // "Delete"); empty for none. A hidden key is bound but not shown.
    const char* shortcut = "";
    bool hiddenShortcut = false;
    // The skin picture of the tool and the menu entries; the tool's only when not menuPicture.
    const char* picture = nullptr;
    bool menuPicture = true;
    // The page menu, and the group that separators set off in it and on the tool bar; groups
    // number on through the table.
    PageMenu menu = PageMenu::None;
    int group = 0;
    bool tool = false;
    // The element button's pop-up and the group a separator sets off in it.
    Popup popup = Popup::None;
    int popupGroup = 0;
    // The context menu's part; within it the entries go by rank, then by table order.
    Section section = Section::None;
    int rank = 0;
    // The design page's update rule; none keeps the entry enabled.
    Rule enabled = nullptr;
    // When the context menu offers the entry (none: whenever it shows its part), and whether it
    // is enabled there (none: always).
    Rule offered = nullptr;
    Rule contextEnabled = nullptr;
    Text text = nullptr;
    Run run = nullptr;
    // The automatic text's content id.
    const char* contentId = nullptr;
    // The element kind the command inserts: its picture marks that kind in the element list.
    std::int32_t kind = -1;
};

// Every editing command, in the order of the page's menus.
std::span<const EditorCommand> EditorCommands();
// The commands the test keeps, in table order.
std::vector<const EditorCommand*> EditorCommandsWhere(
    const std::function<bool(const EditorCommand&)>& keep);
// The command of the id, or null.
const EditorCommand* FindEditorCommand(int id);
// The translated label on the design page, or in the context menu.
wxString EditorCommandLabel(const EditorCommand& command);
wxString EditorCommandContextLabel(const EditorCommand& command);
// Whether the design page offers the command: in a menu, on the tool bar, under a key or in a
// button's pop-up.
bool IsOnDesignPage(const EditorCommand& command);
// The command's key as an accelerator entry; false for a command without a key.
bool EditorCommandAccelerator(const EditorCommand& command, wxAcceleratorEntry& entry);
// Appends each command's entry with the function, in order, with a separator where the group
// changes (no group: none); the automatic texts gather in a submenu with the title where the
// first of them stands, or stay in line without a title.
void AppendEditorCommands(wxMenu* menu, const std::vector<const EditorCommand*>& commands,
                          int EditorCommand::*group, const wxString& automaticTitle,
                          const std::function<void(wxMenu*, const EditorCommand&)>& append);
// The kind's picture in the element list: the picture of the command that inserts it, else the
// fit picture.
const char* ElementKindPicture(std::int32_t kind);

}  // namespace jek
