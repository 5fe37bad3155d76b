/*
 * Holds the editing commands as one constant table and answers questions about it. Small state
 * rules, label functions and call wrappers come first, because the rows store their addresses; a
 * caller picks rows by test or id, asks a row's rule about a CEditor, and runs it through the
 * row's run pointer. The helpers below the table turn rows into labels, accelerator entries, menu
 * entries and pictures. Lookups hand out pointers into the table, which lives as long as the
 * program, so nobody frees them. Table order carries meaning: it is the order of menu entries, and
 * the first matching row wins a search.
 */
#include "editor/EditorCommands.h"

#include "editor/Editor.h"
#include "model/Clipboard.h"
#include "model/ContentIds.h"
#include "model/Enumerations.h"
#include "model/TypedFind.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

using Id = EditorCommand::Id;
using PageMenu = EditorCommand::PageMenu;
using Popup = EditorCommand::Popup;
using Section = EditorCommand::Section;

// Groups of the page's menus, numbered on through the table: the tool bar takes tools from
// several menus and sets their groups off too.
enum Group {
    // Numbering starts at 1, so the default group 0 of a row without a page menu never equals a
    // real group. Only equality of neighbouring rows is tested, in AppendEditorCommands, so the
    // values need to differ but need no particular size.
    UndoGroup = 1,
    ClipboardGroup,
    DeleteGroup,
    SelectGroup,
    ZoomGroup,
    InsertGroup,
    EditGroup,
    ClearGroup,
    OrderGroup,
    TurnGroup,
    BackgroundGroup,
};

// The tags are compared with those stored on the elements, so the spelling here must stay equal to
// what is set there.
const wxString backgroundTag = wxS("background");
const wxString transparentHitTag = wxS("transparent-hit");

// A missing document counts as zero elements, which makes HasElements and SomeNotAll false without
// a test of their own.
std::int32_t ElementCount(const CEditor& editor) {
    const tolv::P<CGraphicDocument> document = editor.GetDocument();
    return document ? document->GetCount() : 0;
}

// The count is checked before GetSelected(0), so an empty selection gives null; callers must test
// for it.
tolv::P<CGraphicElement> FirstSelected(const CEditor& editor) {
    return editor.GetSelectionCount() > 0 ? editor.GetSelected(0) : nullptr;
}

bool CanUndo(const CEditor& editor) {
    return bool(editor.GetUndoOperation());
}

bool CanRedo(const CEditor& editor) {
    return bool(editor.GetRedoOperation());
}

// Cut, Copy and Duplicate name this rule twice, as enabled for the design page and as
// contextEnabled for the context menu. The two fields do not stand in for each other: a row that
// fills only enabled, such as Delete, has no rule for being enabled in the context menu.
bool Selected(const CEditor& editor) {
    return editor.GetSelectionCount() > 0;
}

// Edit uses this both as enabled and as offered: with two elements selected the page greys the
// entry, while the context menu leaves it out.
bool ExactlyOne(const CEditor& editor) {
    return editor.GetSelectionCount() == 1;
}

// Changing the order needs at least one element that stays behind. Of three elements, one or two
// selected pass, while none or all three fail. Whether the selected ones are already in front is
// not looked at.
bool SomeNotAll(const CEditor& editor) {
    const std::int32_t selected = editor.GetSelectionCount();
    return selected > 0 && selected < ElementCount(editor);
}

bool HasElements(const CEditor& editor) {
    return ElementCount(editor) > 0;
}

bool CanPaste(const CEditor& editor) {
    return editor.CanPaste();
}

// The answer depends on the shared clipboard alone; the unused editor parameter is there so that
// the function fits the Rule type.
bool ClipboardHasDesign(const CEditor&) {
    return CClipboard::GetInstance().HasGraphicDocument();
}

// The test for a document comes first, as the rule may be asked while the editor has none. Clear
// Background uses it as enabled and as offered.
bool HasBackground(const CEditor& editor) {
    const tolv::P<CGraphicDocument> document = editor.GetDocument();
    return document && document->HasBackground();
}

bool Designer(const CEditor& editor) {
    return editor.IsDesignerMode();
}

// Both conditions are needed by the rows that use it, Edit Content-Id and the hit test switch, as
// each of them acts on a single element in designer mode.
bool OneInDesigner(const CEditor& editor) {
    return ExactlyOne(editor) && editor.IsDesignerMode();
}

// An image with a picture that is not the background yet.
bool PictureForBackground(const CEditor& editor) {
    // Looks at the first selected element only, so the entry is offered for a larger selection
    // too, as long as its first element qualifies. That is the same element UseAsBackground takes,
    // and the type test here is what makes its cast to CGraphicImage fit.
    const tolv::P<CGraphicElement> first = FirstSelected(editor);
    return first && first->GetType() == GraphicTypeImage && !first->HasTag(backgroundTag) &&
           !first->IsEmpty();
}

bool OneFilledImage(const CEditor& editor) {
    // Stricter than PictureForBackground about the count: a second selected element turns the
    // entry off.
    if (!ExactlyOne(editor)) return false;
    const tolv::P<CGraphicElement> first = FirstSelected(editor);
    // The query gives null for an element that is no image, hence the test below. The plain
    // pointer is used only while first still holds the element.
    const CGraphicImage* image = queryObject<CGraphicImage>(first.get(), true);
    return image && !image->IsEmpty();
}

// The table's "Undo" label is fixed, so this function supplies the live one. With an operation
// named Move the English text becomes "Undo: Move"; with nothing to undo the plain word is left,
// without a dangling colon.
wxString UndoText(const CEditor& editor) {
    const tolv::P<COperation> operation = editor.GetUndoOperation();
    if (!operation) return TranslateToWx("jek.CEditorPanel.UndoMenu", "Undo");
    return SubstKey(TranslateToWx("jek.CEditorPanel.UndoName", "Undo: %UNDONAME%"), wxS("UNDONAME"),
                    operation->GetName());
}

// Works as UndoText does, but with its own placeholder: RedoName must hold %REDONAME%, and a
// translation copied from the undo text would keep its placeholder unfilled.
wxString RedoText(const CEditor& editor) {
    const tolv::P<COperation> operation = editor.GetRedoOperation();
    if (!operation) return TranslateToWx("jek.CEditorPanel.RedoMenu", "Redo");
    return SubstKey(TranslateToWx("jek.CEditorPanel.RedoName", "Redo: %REDONAME%"), wxS("REDONAME"),
                    operation->GetName());
}

// The label tells what a click will do, not the present state: an element that has the tag gets
// "Deactivate". With nothing selected it falls through to "Activate". The row is offered for
// exactly one element, so reading the first is enough.
wxString HitTestText(const CEditor& editor) {
    const tolv::P<CGraphicElement> first = FirstSelected(editor);
    if (first && first->HasTag(transparentHitTag)) {
        return TranslateToWx("jek.CEditor.DeActiveTransparentHitTest",
                             "Deactivate Transparent Hittest");
    }
    return TranslateToWx("jek.CEditor.ActiveTransparentHitTest", "Activate Transparent Hittest");
}

// The calls. The insert commands place the element at the point, or themselves at (-1, -1).
template <void (CEditor::*Call)()>
void Plain(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    (editor.*Call)();
}

void Undo(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    editor.Undo();
}
void Redo(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    editor.Redo();
}
void ZoomIn(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    editor.ZoomIn();
}
void ZoomOut(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    editor.ZoomOut();
}
// Plain fits only void members of CEditor without parameters. Calls that need an argument get a
// wrapper such as this one; true goes with the "to front" row, false with "to back".
void ToFront(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    editor.ChangeZOrderSelection(true);
}
void ToBack(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    editor.ChangeZOrderSelection(false);
}
// The angle is in degrees, and its sign gives the direction: -90 belongs to Rotate Left, 90 to
// Rotate Right.
void RotateLeft(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    editor.Rotate(-90);
}
void RotateRight(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    editor.Rotate(90);
}
// The names and labels cross over here: MirrorX passes 0 and is shown as "Flip vertical", MirrorY
// passes 1 and is shown as "Flip horizontal". Swapping the numbers to suit the names would make
// the entries do the opposite of what they say.
void MirrorX(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    editor.Mirror(0);
}
void MirrorY(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    editor.Mirror(1);
}
// Serves the plain Text row and the automatic texts alike. The plain row has no content id, and
// its null pointer becomes an empty string here; the "$title" row passes "$title" on. This is why
// a run function receives its command.
void AddText(CEditor& editor, const EditorCommand& command, const CDoublePoint& at) {
    const wxString contentId =
        command.contentId ? wxString::FromUTF8(command.contentId) : wxString();
    editor.AddNewText(contentId, at.x, at.y);
}
void AddTextCircle(CEditor& editor, const EditorCommand&, const CDoublePoint& at) {
    editor.AddNewTextCircle(wxString(), at.x, at.y);
}
// The empty string means no content id. AddTableOfContents makes the same call with "$items", so
// the two entries differ only in that argument.
void AddTable(CEditor& editor, const EditorCommand&, const CDoublePoint& at) {
    editor.AddNewTable(wxString(), true, at.x, at.y);
}
void AddTableOfContents(CEditor& editor, const EditorCommand&, const CDoublePoint& at) {
    // The automatic text "$items" in the table uses the same content id, but runs AddText and so
    // inserts a text element, not a table.
    editor.AddNewTable(wxS("$items"), true, at.x, at.y);
}
void AddImage(CEditor& editor, const EditorCommand&, const CDoublePoint& at) {
    editor.AddNewImage(at.x, at.y);
}
void UseAsBackground(CEditor& editor, const EditorCommand&, const CDoublePoint&) {
    // GetSelected(0) needs a selection, and this call does not rely on the menu rule having been
    // asked just before.
    if (editor.GetSelectionCount() == 0) return;
    const tolv::P<CGraphicElement> first = editor.GetSelected(0);
    editor.UseAsBackground(tolv::P<CGraphicImage>(objectCast<CGraphicImage>(first.get())));
}

// An automatic text: a text element bound to the content id.
constexpr EditorCommand Automatic(int id, const char* contentId) {
    // Key and label stay null, so the name has to come from the content id, as EditorCommandLabel
    // does. The kind stays -1, which keeps these rows out of ElementKindPicture. Pop-up group 2
    // sets them off from Text and Circular Text, which are in group 1. A further automatic text
    // takes the next id in the reserved range, with its row beside the others so that they stay
    // together.
    return {.id = id,
            .picture = "16x16_TextButton.png",
            .menu = PageMenu::Insert,
            .group = InsertGroup,
            .popup = Popup::Text,
            .popupGroup = 2,
            .section = Section::Insert,
            .run = AddText,
            .contentId = contentId};
}

// One row a command, so that a row reads as a whole.
// clang-format off
const EditorCommand commands[] = {
    {.id = Id::UndoId, .key = "jek.CEditorPanel.Undo", .label = "Undo", .shortcut = "Ctrl+Z",
     .picture = "16x16_Undo.png", .menu = PageMenu::Edit, .group = UndoGroup, .tool = true,
     .enabled = CanUndo, .text = UndoText, .run = Undo},
    {.id = Id::RedoId, .key = "jek.CEditorPanel.Redo", .label = "Redo", .shortcut = "Ctrl+Y",
     .picture = "16x16_Redo.png", .menu = PageMenu::Edit, .group = UndoGroup, .tool = true,
     .enabled = CanRedo, .text = RedoText, .run = Redo},
    {.id = Id::CutId, .key = "jek.CEditorPanel.Cut", .label = "Cut",
     .contextKey = "jek.CEditor.CutMenu", .contextLabel = "Cut", .shortcut = "Ctrl+X",
     .picture = "16x16_Cut.png", .menu = PageMenu::Edit, .group = ClipboardGroup, .tool = true,
     .section = Section::Clipboard, .enabled = Selected, .contextEnabled = Selected,
     .run = Plain<&CEditor::CutElement>},
    {.id = Id::CopyId, .key = "jek.CEditorPanel.Copy", .label = "Copy",
     .contextKey = "jek.CEditor.CopyMenu", .contextLabel = "Copy", .shortcut = "Ctrl+C",
     .picture = "16x16_Copy.png", .menu = PageMenu::Edit, .group = ClipboardGroup, .tool = true,
     .section = Section::Clipboard, .enabled = Selected, .contextEnabled = Selected,
     .run = Plain<&CEditor::Copy>},
    {.id = Id::PasteId, .key = "jek.CEditorPanel.Paste", .label = "Paste",
     .contextKey = "jek.CEditor.PasteMenu", .contextLabel = "Paste", .shortcut = "Ctrl+V",
     .picture = "16x16_Paste from Clipboard.png", .menu = PageMenu::Edit,
     .group = ClipboardGroup, .tool = true, .section = Section::Clipboard, .enabled = CanPaste,
     .contextEnabled = CanPaste, .run = Plain<&CEditor::Paste>},
    {.id = Id::PasteAndResizeId, .key = "jek.CEditor.PasteAndResizeMenu",
     .label = "Paste and Resize", .picture = "16x16_Paste from Clipboard.png",
     .section = Section::Clipboard, .offered = Designer, .contextEnabled = ClipboardHasDesign,
     .run = Plain<&CEditor::PasteAndResize>},
    {.id = Id::DuplicateId, .key = "jek.CEditorPanel.Duplicate", .label = "Duplicate",
     .contextKey = "jek.CEditor.DuplicateMenu", .contextLabel = "Duplicate",
     .shortcut = "Ctrl+D", .picture = "16x16_duplicate.png", .menuPicture = false,
     .menu = PageMenu::Edit, .group = ClipboardGroup, .tool = true,
     .section = Section::Clipboard, .enabled = Selected, .contextEnabled = Selected,
     .run = Plain<&CEditor::Duplicate>},
    {.id = Id::DeleteId, .key = "jek.CEditorPanel.Delete", .label = "Delete",
     .contextKey = "jek.CEditor.DeleteMenu", .contextLabel = "&Delete", .shortcut = "Delete",
     .picture = "16x16_Remove (Delete).png", .menu = PageMenu::Edit, .group = DeleteGroup,
     .tool = true, .section = Section::Clipboard, .enabled = Selected,
     .run = Plain<&CEditor::DeleteElement>},
    {.id = Id::SelectAllId, .key = "jek.CEditorPanel.SelectAll", .label = "Select all",
     .shortcut = "Ctrl+A", .menu = PageMenu::Edit, .group = SelectGroup,
     .enabled = HasElements, .run = Plain<&CEditor::SelectAll>},
    {.id = Id::ZoomAllId, .key = "jek.CEditorPanel.ZoomSelection", .label = "Zoom all Objects",
     .shortcut = "F8", .picture = "16x16_Zoom_All.png", .menuPicture = false,
     .menu = PageMenu::View, .group = ZoomGroup, .tool = true, .run = Plain<&CEditor::ZoomAll>},
    {.id = Id::ZoomInId, .key = "jek.CEditorPanel.ZoomPlus", .label = "Zoom In",
     .shortcut = "Ctrl+U", .picture = "16x16_Zoom_Plus.png", .menu = PageMenu::View,
     .group = ZoomGroup, .tool = true, .run = ZoomIn},
    {.id = Id::ZoomOutId, .key = "jek.CEditorPanel.ZoomMinus", .label = "Zoom Out",
     .shortcut = "Ctrl+J", .picture = "16x16_Zoom_Minus.png", .menu = PageMenu::View,
     .group = ZoomGroup, .tool = true, .run = ZoomOut},
    {.id = Id::ZoomSelectionId, .key = "jek.CEditorPanel.ZoomElement", .label = "Zoom selection",
     .shortcut = "F5", .picture = "16x16_Zoom_Selection.png", .menuPicture = false,
     .menu = PageMenu::View, .group = ZoomGroup, .tool = true, .enabled = Selected,
     .run = Plain<&CEditor::ZoomSelection>},
    {.id = Id::AddTextId, .key = "jek.CEditorPanel.AddText", .label = "Text",
     .contextKey = "jek.CEditor.AddTextMenu", .contextLabel = "Text", .shortcut = "Ctrl+T",
     .picture = "16x16_TextButton.png", .menu = PageMenu::Insert, .group = InsertGroup,
     .popup = Popup::Text, .popupGroup = 1, .section = Section::Insert, .run = AddText,
     .kind = GraphicTypeText},
    {.id = Id::AddTextCircleId, .key = "jek.CEditorPanel.AddTextCircle", .label = "Circular Text",
     .contextKey = "jek.CEditor.AddTextCircleMenu", .contextLabel = "Circular Text",
     .picture = "16x16_TextButton.png", .menu = PageMenu::Insert, .group = InsertGroup,
     .popup = Popup::Text, .popupGroup = 1, .section = Section::Insert, .run = AddTextCircle,
     .kind = GraphicTypeTextCircle},
    Automatic(Id::FirstAutomaticTextId, "$title"),
    Automatic(Id::FirstAutomaticTextId + 1, "$type-string"),
    Automatic(Id::FirstAutomaticTextId + 2, "$subtitle"),
    Automatic(Id::FirstAutomaticTextId + 3, "$items"),
    Automatic(Id::FirstAutomaticTextId + 4, "$current-date"),
    // The context menu lists the plain table after the table of contents.
    {.id = Id::AddTableId, .key = "jek.GraphicElementType.Table", .label = "Table",
     .picture = "16x16_Table.png", .menu = PageMenu::Insert, .group = InsertGroup,
     .popup = Popup::Table, .popupGroup = 1, .section = Section::Insert, .rank = 1,
     .run = AddTable, .kind = GraphicTypeTable},
    {.id = Id::AddTableOfContentsId, .key = "jek.CEditorPanel.AddTable",
     .label = "Table of Contents", .contextKey = "jek.CEditor.AddTableMenu",
     .contextLabel = "Table of Contents", .picture = "16x16_Table.png", .menu = PageMenu::Insert,
     .group = InsertGroup, .popup = Popup::Table, .popupGroup = 2, .section = Section::Insert,
     .run = AddTableOfContents, .kind = GraphicTypeTableContent},
    {.id = Id::AddImageId, .key = "jek.CEditorPanel.AddImage", .label = "Image",
     .contextKey = "jek.CEditor.AddImageMenu", .contextLabel = "Image", .shortcut = "Ctrl+I",
     .picture = "16x16_imagebutton.png", .menu = PageMenu::Insert, .group = InsertGroup,
     .section = Section::Insert, .rank = 1, .run = AddImage, .kind = GraphicTypeImage},
    {.id = Id::UseAsBackgroundId, .key = "jek.CEditor.UseAsBackgroundMenu",
     .label = "Use as background", .picture = "16x16_background.png", .section = Section::Element,
     .offered = PictureForBackground, .run = UseAsBackground},
    {.id = Id::EditId, .key = "jek.CEditorPanel.Edit", .label = "Edit",
     .contextKey = "jek.CEditor.EditMenu", .contextLabel = "&Edit", .shortcut = "Ctrl+E",
     .hiddenShortcut = true, .menu = PageMenu::Element, .group = EditGroup,
     .section = Section::Element, .enabled = ExactlyOne, .offered = ExactlyOne,
     .run = Plain<&CEditor::EditSelected>},
    {.id = Id::FitToBitmapId, .key = "jek.CEditor.FitToBitmapMenu",
     .label = "Fit placeholder to image", .section = Section::Element, .offered = OneFilledImage,
     .run = Plain<&CEditor::FitToBitmap>},
    {.id = Id::EditContentIdId, .key = "jek.CEditor.EditContentIdMenu", .label = "Edit Content-Id",
     .section = Section::Element, .offered = OneInDesigner,
     .run = Plain<&CEditor::EditContentId>},
    {.id = Id::TransparentHitTestId, .key = "jek.CEditor.ActiveTransparentHitTest",
     .label = "Activate Transparent Hittest", .section = Section::ElementTags,
     .offered = OneInDesigner, .text = HitTestText,
     .run = Plain<&CEditor::ToggleTransparentHitTest>},
    {.id = Id::ClearId, .key = "jek.CEditorPanel.Clear", .label = "Clear",
     .contextKey = "jek.CEditor.ClearMenu", .contextLabel = "&Clear",
     .picture = "16x16_clear_content.png", .menu = PageMenu::Element, .group = ClearGroup,
     .section = Section::Clear, .enabled = Selected, .run = Plain<&CEditor::Clear>},
    {.id = Id::ToFrontId, .key = "jek.CEditorPanel.ToFront", .label = "Send to front",
     .contextKey = "jek.CEditor.ToFrontMenu", .contextLabel = "&Send to front",
     .shortcut = "Ctrl+F", .picture = "16_16_frontbutton.png", .menu = PageMenu::Element,
     .group = OrderGroup, .tool = true, .section = Section::Order, .enabled = SomeNotAll,
     .run = ToFront},
    {.id = Id::ToBackId, .key = "jek.CEditorPanel.ToBack", .label = "Send to back",
     .contextKey = "jek.CEditor.ToBackMenu", .contextLabel = "&Send to back",
     .shortcut = "Ctrl+B", .picture = "16x16_backbutton.png", .menu = PageMenu::Element,
     .group = OrderGroup, .tool = true, .section = Section::Order, .enabled = SomeNotAll,
     .run = ToBack},
    {.id = Id::RotateLeftId, .key = "jek.CEditorPanel.RotateLeft", .label = "Rotate Left",
     .contextKey = "jek.CEditor.RotateLeftMenu", .contextLabel = "Rotate Left",
     .shortcut = "Ctrl+L", .picture = "16x16_RotateLeft.png", .menu = PageMenu::Element,
     .group = TurnGroup, .tool = true, .section = Section::Turn, .enabled = Selected,
     .run = RotateLeft},
    {.id = Id::RotateRightId, .key = "jek.CEditorPanel.RotateRight", .label = "Rotate Right",
     .contextKey = "jek.CEditor.RotateRightMenu", .contextLabel = "Rotate Right",
     .shortcut = "Ctrl+R", .picture = "16x16_RotateRight.png", .menu = PageMenu::Element,
     .group = TurnGroup, .tool = true, .section = Section::Turn, .enabled = Selected,
     .run = RotateRight},
    {.id = Id::MirrorXId, .key = "jek.CEditorPanel.MirrorX", .label = "Flip vertical",
     .contextKey = "jek.CEditor.MirrorXMenu", .contextLabel = "Flip vertical",
     .shortcut = "Ctrl+Q", .picture = "16x16_mirror_x.png", .menu = PageMenu::Element,
     .group = TurnGroup, .tool = true, .section = Section::Turn, .enabled = Selected,
     .run = MirrorX},
    {.id = Id::MirrorYId, .key = "jek.CEditorPanel.MirrorY", .label = "Flip horizontal",
     .contextKey = "jek.CEditor.MirrorYMenu", .contextLabel = "Flip horizontal",
     .shortcut = "Ctrl+W", .picture = "16x16_mirror_y.png", .menu = PageMenu::Element,
     .group = TurnGroup, .tool = true, .section = Section::Turn, .enabled = Selected,
     .run = MirrorY},
    {.id = Id::LoadBackgroundId, .key = "jek.CEditorPanel.EditBackground",
     .label = "&Load Background", .contextKey = "jek.CEditor.EditBackgroundMenu",
     .contextLabel = "&Load Background", .picture = "16x16_background.png",
     .menu = PageMenu::Element, .group = BackgroundGroup, .section = Section::Background,
     .run = Plain<&CEditor::ChangeBackground>},
    {.id = Id::ClearBackgroundId, .key = "jek.CEditorPanel.ClearBackground",
     .label = "&Clear Background", .contextKey = "jek.CEditor.ClearBackgroundMenu",
     .contextLabel = "&Clear Background", .menu = PageMenu::Element, .group = BackgroundGroup,
     .section = Section::Background, .enabled = HasBackground, .offered = HasBackground,
     .run = Plain<&CEditor::ClearBackground>},
};
// clang-format on

}  // namespace

// The span looks straight at the table, so it can be kept for as long as the program runs and
// iterating it copies no rows.
std::span<const EditorCommand> EditorCommands() {
    return commands;
}

// The result keeps table order and does not apply rank; a caller building the context menu must
// sort by it. In the Insert part, the rows of rank 0 are the texts and Table of Contents, followed
// by Table and Image with rank 1. A stable sort is needed to keep table order among equal ranks.
std::vector<const EditorCommand*> EditorCommandsWhere(
    const std::function<bool(const EditorCommand&)>& keep) {
    std::vector<const EditorCommand*> found;
    for (const EditorCommand& command : commands) {
        // The pointer refers to the table row itself, not to a copy, so it outlives the vector. An
        // empty keep function would throw std::bad_function_call here.
        if (keep(command)) found.push_back(&command);
    }
    return found;
}

// Not every id in the enum has a row. The zoom factors from 21631 to 21641 have none, nor do the
// automatic text ids from 21864 on, since the table fills only 21859 to 21863. Those give null, so
// a caller handling a range of ids must test the result.
const EditorCommand* FindEditorCommand(int id) {
    for (const EditorCommand& command : commands) {
        if (command.id == id) return &command;
    }
    return nullptr;
}

// The content id is tested first because an automatic text has a null key and label. The row's
// text function is not asked, as there is no editor here: for Undo this gives the plain "Undo",
// and a caller that wants the live label must call text itself.
wxString EditorCommandLabel(const EditorCommand& command) {
    if (command.contentId) return ContentIdDisplayName(wxString::FromUTF8(command.contentId));
    return TranslateToWx(command.key, command.label);
}

// Table has no context key and so shows its page label in both places, while Delete switches from
// "Delete" to "&Delete", with a mnemonic. Automatic texts also take the first way and end at their
// content id's name.
wxString EditorCommandContextLabel(const EditorCommand& command) {
    if (!command.contextKey) return EditorCommandLabel(command);
    return TranslateToWx(command.contextKey, command.contextLabel);
}

// One of the four places is enough. Use as background and Paste and Resize have none of them and
// so belong to the context menu alone. The shortcut is read through its pointer, which works
// because its default is an empty string; a row must never set it to null.
bool IsOnDesignPage(const EditorCommand& command) {
    return command.menu != EditorCommand::PageMenu::None || command.tool ||
           command.popup != EditorCommand::Popup::None || *command.shortcut;
}

// For Undo, "Ctrl+Z" gives the Ctrl flag, the key code of Z and the id 21857. A hidden shortcut is
// not treated differently, so Edit gets its Ctrl+E entry too. On false the caller's entry keeps
// its old content.
bool EditorCommandAccelerator(const EditorCommand& command, wxAcceleratorEntry& entry) {
    wxAcceleratorEntry parsed;
    // The empty text is sorted out before parsing. A shortcut wxWidgets cannot parse ends the same
    // way, so a misspelt one in the table shows up only as a key that does nothing.
    if (!*command.shortcut || !parsed.FromString(wxString::FromUTF8(command.shortcut))) {
        return false;
    }
    // Parsing yields only the flags and the key; the command's id has to be added for the key to
    // trigger it.
    entry.Set(parsed.GetFlags(), parsed.GetKeyCode(), command.id);
    return true;
}

// The parameter named commands hides the table of that name, so the loop sees only what the caller
// passes. The group is a pointer to a member, which lets the same code separate a page menu by
// group and a button's pop-up by popupGroup. For the text pop-up, Text and Circular Text are in
// group 1 and the automatic texts in group 2, so one separator falls between them.
void AppendEditorCommands(wxMenu* menu, const std::vector<const EditorCommand*>& commands,
                          int EditorCommand::*group, const wxString& automaticTitle,
                          const std::function<void(wxMenu*, const EditorCommand&)>& append) {
    wxMenu* automatic = nullptr;
    const EditorCommand* previous = nullptr;
    for (const EditorCommand* command : commands) {
        // With previous still null there is no separator above the first entry. The comparison is
        // with the row just before, so a group that is split up in the list gets a separator each
        // time it begins again.
        if (group && previous && previous->*group != command->*group) menu->AppendSeparator();
        // Set before the branches below, so that automatic texts count for the next comparison as
        // well, although their entries land in the submenu.
        previous = command;
        if (!command->contentId || automaticTitle.empty()) {
            append(menu, *command);
            continue;
        }
        // The submenu is made only when the first automatic text turns up, so a list without one
        // gets no empty submenu. Later automatic texts join the same submenu even if other
        // commands stand between them.
        if (!automatic) {
            automatic = new wxMenu;
            AppendSubMenu(menu, automatic, automaticTitle, nullptr);
        }
        append(automatic, *command);
    }
}

const char* ElementKindPicture(std::int32_t kind) {
    for (const EditorCommand& command : commands) {
        // Rows that insert nothing hold kind -1. Without the first test, asking for -1 would match
        // the Undo row, the first in the table, and return its picture instead of the fallback.
        if (command.kind >= 0 && command.kind == kind) return command.picture;
    }
    return "16x16_Fit.png";
}

}  // namespace jek
