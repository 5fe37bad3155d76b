// The row a user sees chosen is the row the row commands act on: on the content page's grid, rows
// chosen by their numbers (one or several) are the rows Remove, Move Up and Move Down (and their
// keys) act on, and the highlight moves with them; in the table editor, a row chosen by its
// number becomes the current row, so its frame, its highlight and the row commands agree, and
// rows chosen apart (Ctrl) or as a range (Shift) are the rows Remove and the moves take. Each
// step of a case is a click on a row number or a cell, a key or a command, after which the
// highlighted rows, the cursor's row, the rows' contents and the enabled moves are checked.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/grid.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/TableCtrl.h"
#include "tests/controls/TableFixture.h"
#include "tests/pages/TableEditorOverPageFixture.h"

namespace jek {
namespace {

using Rows = std::vector<int>;
using Texts = std::vector<std::string>;

// What a user sees after a step.
struct Seen {
    // Row indexes from 0, ascending and each listed once, however many of the row's cells are
    // selected.
    Rows highlighted;
    // Kept apart from the highlight because the two can differ: on the page, a row unchosen with
    // Ctrl keeps the cursor while only another row stays highlighted.
    int cursor = -1;
    // The text of column 0 of each row from top to bottom, which is enough to tell the order of
    // the rows and which of them are gone.
    Texts rows;
    // Whether the Move Up button is enabled after the step; down is the same for Move Down.
    bool up = false;
    bool down = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Seen.
// It turns a failed comparison into readable text.
void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "highlighted " << ::testing::PrintToString(seen.highlighted) << ", cursor row "
         << seen.cursor << ", rows " << ::testing::PrintToString(seen.rows) << ", Move Up "
         << (seen.up ? "on" : "off") << ", Move Down " << (seen.down ? "on" : "off");
}

// EXPECT_EQ needs this. All five fields take part, so a step has to state the whole state it
// expects, including what it leaves unchanged.
bool operator==(const Seen& a, const Seen& b) {
    return a.highlighted == b.highlighted && a.cursor == b.cursor && a.rows == b.rows &&
           a.up == b.up && a.down == b.down;
}

// The helpers come in two sets, one for the page's grid and one, static, for a table editor dialog
// handed in. Each set has clicks that act and a function that takes the state as a Seen, so the
// tests below are mostly tables of steps.
class ChosenRowFollowsRowCommandsGuiTest : public testing::CTableEditorOverPageTest {
protected:
    // The content page with rows of these titles.
    void EnterRows(const Texts& titles) {
        CContent& content = *host.project->GetContent();
        // The cases of a test share one project, so the rows left by the case before have to go
        // first.
        content.Clear();
        for (const std::string& title : titles) {
            tolv::P<CContentItem> item = CContentItem::NewInstance();
            item->SetTitle(wxString::FromUTF8(title));
            item->SetPresent(DataTitle, true);
            content.AddItem(item);
        }
        // The page is entered after the content is filled, so that the grid shows these titles.
        page->Enter(host.project.get());
    }

    // A left click on the window at the point, as the toolkit hands it to the window.
    static void ClickAt(wxWindow* window, const wxPoint& point, int modifiers) {
        // A click is a press followed by a release. Both carry the same position and modifiers,
        // but only the press reports the left button as down.
        for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(point);
            event.SetLeftDown(type == wxEVT_LEFT_DOWN);
            event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
            event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
            event.SetEventObject(window);
            // The event is processed at once within this call and needs no real pointer. Settle
            // then runs before the caller looks at the result.
            window->GetEventHandler()->ProcessEvent(event);
        }
        testing::Settle();
    }
    // A click on the row's number at the grid's left.
    void ClickRowNumber(int row, int modifiers = wxMOD_NONE) {
        // wxGrid draws the row numbers in a window of their own, so the click has to go there and
        // not to the window of the cells.
        wxWindow* labels = Grid()->GetGridRowLabelWindow();
        const wxRect cell = Grid()->CellToRect(row, 0);
        // CellToRect gives unscrolled grid coordinates, and CalcScrolledPosition turns them into a
        // position in the window. Only the y is used below, as the x comes from the label window
        // itself. Half the height keeps the click off the row's border, where a press could start
        // resizing the row.
        const wxPoint middle =
            Grid()->CalcScrolledPosition(cell.GetPosition() + wxPoint(0, cell.height / 2));
        ClickAt(labels, wxPoint(labels->GetClientSize().x / 2, middle.y), modifiers);
    }
    void ClickCell(int row, int col) {
        const wxRect cell = Grid()->CellToRect(row, col);
        // The point is the middle of the cell, away from the borders, and no modifier is held, so
        // this is a plain click.
        ClickAt(Grid()->GetGridWindow(),
                Grid()->CalcScrolledPosition(cell.GetPosition() +
                                             wxPoint(cell.width / 2, cell.height / 2)),
                wxMOD_NONE);
    }
    // The button clicked, as the toolkit sends its click.
    void Click(const char* name) {
        auto* button = FindControl<wxButton>(page, name);
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        // Sending the event straight to the handler does not depend on the button being enabled.
        // That is how the steps at the top or bottom row reach the command while its button is
        // off, and show that nothing moves.
        button->GetEventHandler()->ProcessEvent(event);
        testing::Settle();
    }
    Seen SeenOnThePage() {
        Seen seen;
        for (int row = 0; row < Grid()->GetNumberRows(); ++row) {
            for (int col = 0; col < Grid()->GetNumberCols(); ++col) {
                // The grid is asked cell by cell, so a row counts as highlighted if at least one
                // of its cells is selected. The break below keeps it from being listed twice.
                if (!Grid()->IsInSelection(row, col)) continue;
                seen.highlighted.push_back(row);
                break;
            }
            seen.rows.push_back(Grid()->GetCellValue(row, 0).utf8_string());
        }
        seen.cursor = Grid()->GetGridCursorRow();
        // The buttons' own state is read, so the check covers what the user can press, not just
        // what the command would do.
        seen.up = Enabled("MoveUpButton");
        seen.down = Enabled("MoveDownButton");
        return seen;
    }

    // A click on the row's number in the table control's header column.
    static void ClickRowNumber(CTableCtrl& ctrl, int row, int modifiers = wxMOD_NONE) {
        // The cell's rectangle is in the table's coordinates; the view matrix brings it into the
        // control's window. Only its vertical middle is used, since the x below is a fixed one
        // within the header column.
        const CDoubleRect cell = ttm::CMatrix::TransformRect(
            ctrl.GetViewMatrix(), ctrl.GetCellRect(*ctrl.GetTable()->GetCell(row, 0)));
        ClickAt(&ctrl, wxPoint(20, int(cell.y + cell.height / 2)), modifiers);
    }
    static void Click(CEditTableDialog& d, int id) {
        wxWindow* button = d.FindWindow(id);
        // On failure this leaves only this function, not the test: the step's comparison still
        // runs afterwards and reports the unchanged state too.
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        testing::Settle();
    }
    static Seen SeenInTheEditor(CEditTableDialog& d) {
        Seen seen;
        const CTableCtrl& ctrl = *d.GetTableCtrl();
        const CGraphicTable& table = *ctrl.GetTable();
        for (int row = 0; row < table.GetRowCount(); ++row) {
            for (int col = 0; col < table.GetColCount(); ++col) {
                // Selection is a flag on each cell here, so the row is taken at its first selected
                // cell and the rest are passed over.
                if (!table.GetCell(row, col)->IsSelected()) continue;
                seen.highlighted.push_back(row);
                break;
            }
            const wxRichTextBuffer* text = table.GetCell(row, 0)->GetText();
            // A cell without a text buffer counts as an empty string, so a row without text still
            // has its place in the list and the row indexes stay true.
            seen.rows.push_back(text ? text->GetText().utf8_string() : std::string());
        }
        seen.cursor = ctrl.GetCurrentRow();
        // Brings the buttons' enabled state up to date now, without waiting for idle time. It has
        // to come before the two IsEnabled calls, which could otherwise read the state from before
        // the step. The flag carries the update on to the child windows.
        d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        seen.up = d.FindWindow(CEditTableDialog::IdMoveRowUp)->IsEnabled();
        seen.down = d.FindWindow(CEditTableDialog::IdMoveRowDown)->IsEnabled();
        return seen;
    }
};

// Steps build on each other: the expected state is the one after this step and those before it in
// the same case, not after the step alone.
struct Step {
    const char* what;
    std::function<void()> act;
    Seen expected;
};

TEST_F(ChosenRowFollowsRowCommandsGuiTest, TheDataPagesCommandsActOnTheRowsShownChosen) {
    // Each title is one letter, so a moved or removed row can be read straight from the list.
    const Texts start = {"A", "B", "C", "D", "E"};
    // Rows count from 0 here, while the names of the steps count from 1 as the user sees them:
    // "number 3" is number(2). The returned closure copies row and modifiers, since it runs long
    // after this call has returned.
    const auto number = [this](int row, int modifiers = wxMOD_NONE) {
        return [=, this] { ClickRowNumber(row, modifiers); };
    };
    // Sends the key with Ctrl held to the window of the cells, so the same moves are tried through
    // the keyboard as well as the buttons.
    const auto key = [this](int code) {
        return [=, this] { PressKey(Grid()->GetGridWindow(), code, wxMOD_CONTROL); };
    };
    const auto click = [this](const char* name) { return [=, this] { Click(name); }; };
    // Expected states read: highlighted rows, cursor row, titles, Move Up on, Move Down on. With
    // rows 1 and 3 chosen, Move Down takes B past C and D past E, giving A C B E D with rows 2 and
    // 4 highlighted. Remove of rows 1 and 3 from A B C D E leaves A C E, with row 1, the place of
    // the first one removed, highlighted. After removing the last row, the row before it is taken
    // instead. With nothing highlighted, the commands act on the cursor's row.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"the number of row 3, Ctrl+Down, Remove",
         {{"number 3", number(2), {{2}, 2, start, true, true}},
          // The highlight moves with the row, and Remove takes that row, not its neighbour.
          {"Ctrl+Down", key(WXK_DOWN), {{3}, 3, {"A", "B", "D", "C", "E"}, true, true}},
          {"Remove", click("RemoveButton"), {{3}, 3, {"A", "B", "D", "E"}, true, false}}}},
        {"the number of row 3, the Move buttons",
         {{"number 3", number(2), {{2}, 2, start, true, true}},
          {"Move Up", click("MoveUpButton"), {{1}, 1, {"A", "C", "B", "D", "E"}, true, true}},
          {"Move Up", click("MoveUpButton"), {{0}, 0, {"C", "A", "B", "D", "E"}, false, true}},
          {"Move Up at the top",
           click("MoveUpButton"),
           {{0}, 0, {"C", "A", "B", "D", "E"}, false, true}},
          {"Move Down", click("MoveDownButton"), {{1}, 1, {"A", "C", "B", "D", "E"}, true, true}}}},
        {"the last row's number, Ctrl+Up, then Remove of the last row",
         {{"number 5", number(4), {{4}, 4, start, true, false}},
          {"Ctrl+Up", key(WXK_UP), {{3}, 3, {"A", "B", "C", "E", "D"}, true, true}},
          {"number 5", number(4), {{4}, 4, {"A", "B", "C", "E", "D"}, true, false}},
          {"Remove", click("RemoveButton"), {{3}, 3, {"A", "B", "C", "E"}, true, false}}}},
        {"rows 2 and 4 chosen by their numbers with Ctrl",
         {{"number 2", number(1), {{1}, 1, start, true, true}},
          {"Ctrl+number 4", number(3, wxMOD_CONTROL), {{1, 3}, 3, start, true, true}},
          // Each chosen row moves one down; the last row then cannot move further.
          {"Move Down",
           click("MoveDownButton"),
           {{2, 4}, 4, {"A", "C", "B", "E", "D"}, true, false}},
          {"Ctrl+Down at the bottom",
           key(WXK_DOWN),
           {{2, 4}, 4, {"A", "C", "B", "E", "D"}, true, false}},
          {"Ctrl+Up", key(WXK_UP), {{1, 3}, 3, start, true, true}},
          {"Remove", click("RemoveButton"), {{1}, 1, {"A", "C", "E"}, true, true}}}},
        {"rows 2 to 4 chosen by their numbers with Shift",
         {{"number 2", number(1), {{1}, 1, start, true, true}},
          {"Shift+number 4", number(3, wxMOD_SHIFT), {{1, 2, 3}, 1, start, true, true}},
          {"Ctrl+Up", key(WXK_UP), {{0, 1, 2}, 0, {"B", "C", "D", "A", "E"}, false, true}},
          {"Remove", click("RemoveButton"), {{0}, 0, {"A", "E"}, false, true}}}},
        {"a row unchosen again by Ctrl: what stays chosen is acted on",
         {{"number 2", number(1), {{1}, 1, start, true, true}},
          {"Ctrl+number 4", number(3, wxMOD_CONTROL), {{1, 3}, 3, start, true, true}},
          {"Ctrl+number 4 again", number(3, wxMOD_CONTROL), {{1}, 3, start, true, true}},
          {"Remove", click("RemoveButton"), {{1}, 1, {"A", "C", "D", "E"}, true, true}}}},
        {"a row number, then a click on a cell: the cursor's row alone",
         {{"number 2", number(1), {{1}, 1, start, true, true}},
          {"a cell of row 4", [this] { ClickCell(3, 1); }, {{}, 3, start, true, true}},
          {"Ctrl+Down", key(WXK_DOWN), {{}, 4, {"A", "B", "C", "E", "D"}, true, false}},
          {"Remove", click("RemoveButton"), {{}, 3, {"A", "B", "C", "E"}, true, false}}}},
        {"a row number, then a new row: the new row alone",
         {{"number 2", number(1), {{1}, 1, start, true, true}},
          {"New Row",
           [this] {
               Click("NewButton");
               // Ends an edit that may be open in a cell and stores its value, so that the state
               // is read, and the following Remove runs, without an open editor.
               Grid()->DisableCellEditControl();
           },
           {{}, 5, {"A", "B", "C", "D", "E", "Title 6"}, true, false}},
          {"Remove", click("RemoveButton"), {{}, 4, start, true, false}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases move and remove rows, so every case enters the page afresh with the same
        // five.
        EnterRows(start);
        // No case clicks row 0 first, so the cursor can reach the expected row only through the
        // click itself.
        Grid()->SetGridCursor(0, 1);
        for (const Step& step : c.steps) {
            step.act();
            // A failed expectation does not stop the case, so the later steps still run. Their
            // failures may merely follow from the first one.
            EXPECT_EQ(SeenOnThePage(), step.expected) << step.what;
        }
    }
}

// Two results differ from the data page. Unchoosing the current row with Ctrl moves the current
// row to the one still chosen, where the grid's cursor stays put. After Remove no row is
// highlighted, and only the current row marks the place.
TEST_F(ChosenRowFollowsRowCommandsGuiTest, TheTableEditorsCommandsActOnTheRowShownChosen) {
    using Dialog = CEditTableDialog;
    // Each text names the row and column where its cell began, so "2,0" found at index 1 means
    // that row 2 has moved up by one.
    const Texts start = {"0,0", "1,0", "2,0", "3,0", "4,0", "5,0"};
    // The dialog exists only while RunTableEditor runs, so the action takes it as an argument
    // instead of capturing it.
    const auto number = [](int row, int modifiers = wxMOD_NONE) {
        return [=](Dialog& d) { ClickRowNumber(*d.GetTableCtrl(), row, modifiers); };
    };
    const auto click = [](int id) { return [=](Dialog& d) { Click(d, id); }; };
    struct EditorStep {
        const char* what;
        std::function<void(Dialog&)> act;
        Seen expected;
        // Clicks on row numbers, moves and Remove leave the column as it was. A new row sets it to
        // 0: the last case goes from column 2 to column 0.
        int column;  // the current cell's column afterwards
    };
    // Every case starts with the current cell on another row than the one first clicked. For
    // example, the first starts on row 3, and the click on number 1 has to bring the current row
    // to 1 while the column stays 2. Without that the frame and the highlight would point at
    // different rows.
    const struct {
        const char* name;
        int row, column;  // the current cell before the first step
        std::vector<EditorStep> steps;
    } cases[] = {
        {"the number of row 1 with the current cell on row 3",
         3,
         2,
         {{"number 1", number(1), {{1}, 1, start, true, true}, 2},
          {"Move Down",
           click(Dialog::IdMoveRowDown),
           {{2}, 2, {"0,0", "2,0", "1,0", "3,0", "4,0", "5,0"}, true, true},
           2},
          {"Move Up", click(Dialog::IdMoveRowUp), {{1}, 1, start, true, true}, 2},
          {"Remove",
           click(Dialog::IdDeleteRows),
           {{}, 1, {"0,0", "2,0", "3,0", "4,0", "5,0"}, true, true},
           2}}},
        {"the number of the first row with the current cell on the last",
         5,
         1,
         {{"number 0", number(0), {{0}, 0, start, false, true}, 1},
          {"Move Up at the top", click(Dialog::IdMoveRowUp), {{0}, 0, start, false, true}, 1},
          {"Move Down",
           click(Dialog::IdMoveRowDown),
           {{1}, 1, {"1,0", "0,0", "2,0", "3,0", "4,0", "5,0"}, true, true},
           1}}},
        {"the number of the last row with the current cell on the first",
         0,
         3,
         {{"number 5", number(5), {{5}, 5, start, true, false}, 3},
          {"Move Down at the bottom",
           click(Dialog::IdMoveRowDown),
           {{5}, 5, start, true, false},
           3},
          {"Move Up",
           click(Dialog::IdMoveRowUp),
           {{4}, 4, {"0,0", "1,0", "2,0", "3,0", "5,0", "4,0"}, true, true},
           3}}},
        {"rows 1 and 2 chosen by their numbers with Ctrl",
         4,
         0,
         {{"number 1", number(1), {{1}, 1, start, true, true}, 0},
          {"Ctrl+number 2", number(2, wxMOD_CONTROL), {{1, 2}, 2, start, true, true}, 0},
          {"Move Up",
           click(Dialog::IdMoveRowUp),
           {{0, 1}, 1, {"1,0", "2,0", "0,0", "3,0", "4,0", "5,0"}, false, true},
           0},
          {"Move Down", click(Dialog::IdMoveRowDown), {{1, 2}, 2, start, true, true}, 0},
          // The frame goes to the row that took the place of the first row removed.
          {"Remove",
           click(Dialog::IdDeleteRows),
           {{}, 1, {"0,0", "3,0", "4,0", "5,0"}, true, true},
           0}}},
        {"a row unchosen again by Ctrl: the frame goes to the row still chosen",
         4,
         1,
         {{"number 1", number(1), {{1}, 1, start, true, true}, 1},
          {"Ctrl+number 3", number(3, wxMOD_CONTROL), {{1, 3}, 3, start, true, true}, 1},
          {"Ctrl+number 3 again", number(3, wxMOD_CONTROL), {{1}, 1, start, true, true}, 1},
          {"Move Down",
           click(Dialog::IdMoveRowDown),
           {{2}, 2, {"0,0", "2,0", "1,0", "3,0", "4,0", "5,0"}, true, true},
           1}}},
        {"a row number, then a new row: the new row alone",
         2,
         2,
         {{"number 4", number(4), {{4}, 4, start, true, true}, 2},
          {"New Row",
           click(Dialog::IdAddRow),
           {{}, 6, {"0,0", "1,0", "2,0", "3,0", "4,0", "5,0", ""}, true, false},
           0},
          {"Remove", click(Dialog::IdDeleteRows), {{}, 5, start, true, false}, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps change the table, so each case gets one of its own, with six rows whose first
        // column matches start.
        tolv::P<CGraphicTable> table = testing::MakeNamedTable({10, 11, 12, 13}, 6);
        RunTableEditor(*table, [&](Dialog& d) {
            // SetCurrentCell takes the column first, while the cases list the row first.
            d.GetTableCtrl()->SetCurrentCell(c.column, c.row);
            for (const EditorStep& step : c.steps) {
                step.act(d);
                EXPECT_EQ(SeenInTheEditor(d), step.expected) << step.what;
                EXPECT_EQ(d.GetTableCtrl()->GetCurrentColumn(), step.column) << step.what;
            }
            // Ends the dialog's modal loop, which would otherwise go on waiting for input after
            // the last step.
            d.EndModal(5101);
        });
    }
}

// Rows chosen apart from each other (Ctrl) or as a range (Shift) in the table editor: the row
// commands take exactly those rows, as the data page does, and no row between them.
TEST_F(ChosenRowFollowsRowCommandsGuiTest, TheTableEditorsCommandsActOnExactlyTheRowsShownChosen) {
    using Dialog = CEditTableDialog;
    const Texts start = {"0,0", "1,0", "2,0", "3,0", "4,0", "5,0"};
    // Modifiers can be combined: the last case passes Ctrl and Shift together to add a range to
    // the rows already chosen.
    const auto number = [](int row, int modifiers = wxMOD_NONE) {
        return [=](Dialog& d) { ClickRowNumber(*d.GetTableCtrl(), row, modifiers); };
    };
    const auto click = [](int id) { return [=](Dialog& d) { Click(d, id); }; };
    // There is no column field as in the test before, because no step here adds a row and the
    // column is expected to stay 1 throughout.
    struct EditorStep {
        const char* what;
        std::function<void(Dialog&)> act;
        Seen expected;
    };
    // A move takes all chosen rows or none: with rows 0, 3 and 4 chosen, Move Up changes nothing,
    // although rows 3 and 4 have room above them. A Shift range leaves the current row where the
    // range began: 1 for rows 1 to 4, but 4 for a range taken upwards from 4 to 2. After Remove
    // the current row is the place of the first removed row, or the last row if that place is
    // gone: removing rows 2 to 5 of six leaves two rows, and the current one is 1.
    const struct {
        const char* name;
        std::vector<EditorStep> steps;
    } cases[] = {
        {"rows 1 and 4 chosen by their numbers with Ctrl",
         {{"number 1", number(1), {{1}, 1, start, true, true}},
          {"Ctrl+number 4", number(4, wxMOD_CONTROL), {{1, 4}, 4, start, true, true}},
          // Each chosen row moves one up past the row above it; rows 2 and 3 stay together.
          {"Move Up",
           click(Dialog::IdMoveRowUp),
           {{0, 3}, 3, {"1,0", "0,0", "2,0", "4,0", "3,0", "5,0"}, false, true}},
          {"Move Down", click(Dialog::IdMoveRowDown), {{1, 4}, 4, start, true, true}},
          {"Move Down",
           click(Dialog::IdMoveRowDown),
           {{2, 5}, 5, {"0,0", "2,0", "1,0", "3,0", "5,0", "4,0"}, true, false}},
          {"Move Down at the bottom",
           click(Dialog::IdMoveRowDown),
           {{2, 5}, 5, {"0,0", "2,0", "1,0", "3,0", "5,0", "4,0"}, true, false}},
          {"Move Up", click(Dialog::IdMoveRowUp), {{1, 4}, 4, start, true, true}},
          // The frame goes to the row that took the place of the first row removed.
          {"Remove",
           click(Dialog::IdDeleteRows),
           {{}, 1, {"0,0", "2,0", "3,0", "5,0"}, true, true}}}},
        {"rows 1 to 4 chosen by their numbers with Shift",
         {{"number 1", number(1), {{1}, 1, start, true, true}},
          {"Shift+number 4", number(4, wxMOD_SHIFT), {{1, 2, 3, 4}, 1, start, true, true}},
          {"Move Down",
           click(Dialog::IdMoveRowDown),
           {{2, 3, 4, 5}, 2, {"0,0", "5,0", "1,0", "2,0", "3,0", "4,0"}, true, false}},
          {"Remove", click(Dialog::IdDeleteRows), {{}, 1, {"0,0", "5,0"}, true, false}}}},
        {"a range chosen upwards with Shift, then one more row with Ctrl",
         {{"number 4", number(4), {{4}, 4, start, true, true}},
          {"Shift+number 2", number(2, wxMOD_SHIFT), {{2, 3, 4}, 4, start, true, true}},
          // A Shift+click again takes the range from the same row, not from the last range.
          {"Shift+number 3", number(3, wxMOD_SHIFT), {{3, 4}, 4, start, true, true}},
          {"Ctrl+number 0", number(0, wxMOD_CONTROL), {{0, 3, 4}, 0, start, false, true}},
          {"Move Up at the top", click(Dialog::IdMoveRowUp), {{0, 3, 4}, 0, start, false, true}},
          {"Move Down",
           click(Dialog::IdMoveRowDown),
           {{1, 4, 5}, 1, {"1,0", "0,0", "2,0", "5,0", "3,0", "4,0"}, true, false}},
          {"Remove", click(Dialog::IdDeleteRows), {{}, 1, {"1,0", "2,0", "5,0"}, true, true}}}},
        {"a row chosen with Ctrl, a range added to it with Ctrl+Shift",
         {{"number 0", number(0), {{0}, 0, start, false, true}},
          {"Ctrl+number 2", number(2, wxMOD_CONTROL), {{0, 2}, 2, start, false, true}},
          {"Ctrl+Shift+number 3",
           number(3, wxMOD_CONTROL | wxMOD_SHIFT),
           {{0, 2, 3}, 2, start, false, true}},
          {"Remove", click(Dialog::IdDeleteRows), {{}, 0, {"1,0", "4,0", "5,0"}, false, true}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tolv::P<CGraphicTable> table = testing::MakeNamedTable({10, 11, 12, 13}, 6);
        RunTableEditor(*table, [&](Dialog& d) {
            // Column 1, row 5. No case clicks row 5 first, so the current row has to change with
            // the first click while the column has to stay.
            d.GetTableCtrl()->SetCurrentCell(1, 5);
            for (const EditorStep& step : c.steps) {
                step.act(d);
                // Compared after every step, so a command that leaves the right rows but the wrong
                // highlight, current row or buttons fails at the step that caused it.
                EXPECT_EQ(SeenInTheEditor(d), step.expected) << step.what;
                // The column of the current cell stays where the user had it.
                EXPECT_EQ(d.GetTableCtrl()->GetCurrentColumn(), 1) << step.what;
            }
            d.EndModal(5101);
        });
    }
}

}  // namespace
}  // namespace jek
