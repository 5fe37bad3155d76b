/*
 * Checks the table editor's commands by their effect on the table. A case builds the sample table,
 * copies it, applies the expected change directly to the copy, and lets the editor do the same
 * through selection and command numbers inside its modal run. The two tables are then compared by
 * their descriptions. Copying must come after the case's own preparation, so that only the command
 * can make a difference. Prompts and notices come from the fixture's scripted prompts.
 */
#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/menu.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/TableCtrl.h"
#include "tests/dialogs/TableDialogFixture.h"

namespace jek {
namespace {

using testing::CTestEditTableDialog;
using testing::Describe;
using testing::MakeTable;
using testing::SetCellText;

// Four columns of different widths and six rows of different heights, every cell naming itself.
tolv::P<CGraphicTable> Sample() {
    return testing::MakeNamedTable({10, 11, 12, 13}, 6);
}

// Marks the cells in the table itself, without going through the control, and adds to what is
// already selected. The pairs are row first, then column.
void Select(CEditTableDialog& d, std::initializer_list<std::pair<int, int>> cells) {
    for (const auto& [row, column] : cells) {
        d.GetTableCtrl()->GetTable()->GetCell(row, column)->SetSelected(true);
    }
}

// Takes the row first, like the pairs of Select, while the control's own call wants the column
// first.
void Current(CEditTableDialog& d, int row, int column) {
    d.GetTableCtrl()->SetCurrentCell(column, row);
}

// The column shown or hidden with the table's top-left kept, as the editor does.
void Show(CGraphicTable& table, int column, bool visible) {
    // Read before the visibility changes and set again after it, since the order is what keeps the
    // place.
    const CDoublePoint topLeft = table.GetTopLeft();
    table.GetCol(column)->SetVisible(visible);
    table.SetTopLeft(topLeft);
}

// Compared word for word with what the editor shows; a change to a notice there needs the same
// change here.
const char* const noRowLeft = "You need to have at least one row.";
const char* const noColumnLeft = "You need to have minimum 1 column.";
const char* const noVisibleColumnLeft = "You need to have minimum 1 column visible.";

class TableCommandsTest : public testing::TableDialogTest {};

TEST_F(TableCommandsTest, ASelectionAndACommandGiveTheTable) {
    using Table = CGraphicTable;
    using Dialog = CTestEditTableDialog;
    // One entry is a complete run: the prepared table, what is done in the editor, the table that
    // should result, the notices in order, and the cell that is current just before the editor
    // closes. Refused commands leave the expected table as it is and name a notice.
    struct Case {
        const char* name;
        int mode;
        std::function<void(Table&)> input;  // the table handed in, from the sample
        std::function<void(Dialog&)> steps;
        std::function<void(Table&)> expected;  // from the input
        std::vector<std::string> messages;
        std::pair<int, int> current;  // row, column after the command
    };
    const auto none = [](Table&) {};
    const Case cases[] = {
        {"delete rows, nothing selected: the current row", 0, none,
         [](Dialog& d) {
             Current(d, 2, 1);
             Command(d, 116);
         },
         [](Table& t) { t.DeleteRows(1, 2); }, {}, {2, 1}},
        {"delete rows, cells of rows 1 and 4: those rows, none between", 0, none,
         [](Dialog& d) {
             Select(d, {{1, 0}, {4, 3}});
             Command(d, 116);
         },
         [](Table& t) {
             // The higher row goes first. Deleting row 1 before it would move row 4 up to 3, and
             // the second call would then take the wrong row.
             t.DeleteRows(1, 4);
             t.DeleteRows(1, 1);
         },
         {}, {0, 0}},
        {"delete rows, the current row among those chosen: it goes to the first one's place", 0,
         none,
         [](Dialog& d) {
             // Row 4 is current and is deleted together with row 2. The current cell lands in row
             // 2, the place of the first deleted row, and keeps its column 2.
             Current(d, 4, 2);
             Select(d, {{2, 0}, {4, 3}});
             Command(d, 116);
         },
         [](Table& t) {
             t.DeleteRows(1, 4);
             t.DeleteRows(1, 2);
         },
         {}, {2, 2}},
        {"delete rows, every row", 0, none,
         [](Dialog& d) {
             Select(d, {{0, 1}, {1, 2}, {2, 1}, {3, 0}, {4, 1}, {5, 1}});
             Command(d, 116);
         },
         none, {noRowLeft}, {0, 0}},
        {"delete the last row of the end: the current row follows", 0, none,
         [](Dialog& d) {
             // Row 5 is the last of six. No row moves up into its place, so the current cell steps
             // back to row 4.
             Current(d, 5, 3);
             Command(d, 116);
         },
         [](Table& t) { t.DeleteRows(1, 5); }, {}, {4, 3}},
        {"delete columns, cells of columns 0 and 2: those columns, none between", 0, none,
         [](Dialog& d) {
             Select(d, {{0, 0}, {3, 2}});
             Command(d, 115);
         },
         [](Table& t) {
             // Changing the columns may move the table's corner, and the editor is expected to
             // keep it, so the expected table is put back in the same way.
             const CDoublePoint topLeft = t.GetTopLeft();
             t.DeleteCols(1, 2);
             t.DeleteCols(1, 0);
             t.SetTopLeft(topLeft);
         },
         {}, {0, 0}},
        {"delete columns, every column", 0, none,
         [](Dialog& d) {
             Select(d, {{2, 0}, {0, 1}, {5, 2}, {2, 3}});
             Command(d, 115);
         },
         none, {noColumnLeft}, {0, 0}},
        {"insert a row above the first selected", 0, none,
         [](Dialog& d) {
             // Two rows are selected but only one new row is expected, at index 2, above the first
             // of them.
             Select(d, {{2, 1}, {3, 1}});
             Command(d, 114);
         },
         [](Table& t) { t.InsertRow(2); }, {}, {0, 0}},
        {"insert a column before the first selected", 0, none,
         [](Dialog& d) {
             // No cell is marked with Select here: the column comes from the current cell, which
             // is expected to stay at (1, 2) and so to lie in the new column.
             Current(d, 1, 2);
             Command(d, 113);
         },
         [](Table& t) {
             const CDoublePoint topLeft = t.GetTopLeft();
             t.InsertCol(2, -1.0);
             t.SetTopLeft(topLeft);
         },
         {}, {1, 2}},
        {"add a row: column 0 of the new row is current", 0, none,
         [](Dialog& d) {
             // The sample's rows are 0 to 5, so the new one is 6. The column goes back to 0 even
             // though the current cell was in column 3.
             Current(d, 2, 3);
             Command(d, 118);
         },
         [](Table& t) { t.InsertRow(6); }, {}, {6, 0}},
        {"move a row up: the cell follows", 0, none,
         [](Dialog& d) {
             Current(d, 3, 2);
             Command(d, 500);
         },
         [](Table& t) { t.SwapRows(3, 2); }, {}, {2, 2}},
        {"move a row down: the cell follows", 0, none,
         [](Dialog& d) {
             Current(d, 3, 2);
             Command(d, 501);
         },
         [](Table& t) { t.SwapRows(3, 4); }, {}, {4, 2}},
        {"clear cells", 0, none,
         [](Dialog& d) {
             Select(d, {{1, 1}, {2, 3}});
             Command(d, 117);
         },
         [](Table& t) {
             t.GetCell(1, 1)->ClearText();
             t.GetCell(2, 3)->ClearText();
         },
         {}, {0, 0}},
        {"bold by the first cell with text, which is bold: all normal", 0,
         [](Table& t) {
             // The first selected cell is emptied so that it cannot decide. The first one with
             // text is then (0, 1), which is bold, so all turn normal, although (0, 2) already
             // was.
             t.GetCell(0, 0)->ClearText();
             SetCellText(t, 0, 1, wxS("0,1"), true);
             SetCellText(t, 0, 3, wxS("0,3"), true);
         },
         [](Dialog& d) {
             Select(d, {{0, 0}, {0, 1}, {0, 2}, {0, 3}});
             Command(d, 100);
         },
         [](Table& t) {
             SetCellText(t, 0, 1, wxS("0,1"));
             SetCellText(t, 0, 3, wxS("0,3"));
         },
         {}, {0, 0}},
        {"bold by the first cell with text, which is normal: all bold", 0,
         [](Table& t) { SetCellText(t, 1, 2, wxS("1,2"), true); },
         [](Dialog& d) {
             // Here (1, 1) comes first and is normal, so both become bold, and (1, 2) stays as it
             // was.
             Select(d, {{1, 1}, {1, 2}});
             Command(d, 100);
         },
         [](Table& t) {
             SetCellText(t, 1, 1, wxS("1,1"), true);
             SetCellText(t, 1, 2, wxS("1,2"), true);
         },
         {}, {0, 0}},
        {"hiding the current column moves the current cell", 0, none,
         [](Dialog& d) {
             // Column 0 disappears under the current cell, which moves to the next visible column,
             // 1, in the same row.
             Current(d, 4, 0);
             Toggle(d, 0);
         },
         [](Table& t) { Show(t, 0, false); }, {}, {4, 1}},
        {"hiding the last visible column", 0,
         [](Table& t) {
             // Leaves column 2 as the only visible one, so the toggle has to be refused.
             for (int c : {0, 1, 3}) t.GetCol(c)->SetVisible(false);
         },
         [](Dialog& d) { Toggle(d, 2); }, none, {noVisibleColumnLeft}, {0, 0}},
        {"mode 1: ticking hides by theme", 1, none,
         [](Dialog& d) { Toggle(d, 1); },
         [](Table& t) {
             // In this mode a tick sets two things, the theme's mark and the visibility; the
             // expected table needs both.
             t.GetCol(1)->SetHiddenByTheme(true);
             Show(t, 1, false);
         },
         {}, {0, 0}},
        {"mode 1: ticking the last unticked entry", 1,
         [](Table& t) {
             for (int c : {0, 1, 2}) {
                 t.GetCol(c)->SetHiddenByTheme(true);
                 t.GetCol(c)->SetVisible(false);
             }
         },
         [](Dialog& d) { Toggle(d, 3); }, none, {noVisibleColumnLeft}, {0, 0}},
    };
    for (const Case& c : cases) {
        prompts.messages.clear();
        tolv::P<CGraphicTable> table = Sample();
        c.input(*table);
        tolv::P<CGraphicTable> expected = CGraphicTable::NewInstance();
        // Copied once the case's preparation is done, so both tables start alike and the expected
        // change is applied to the copy alone.
        expected->CopyFrom(*table);
        c.expected(*expected);
        std::pair<int, int> current;
        const bool confirmed = Run(c.mode, *table, [&](CTestEditTableDialog& d) {
            c.steps(d);
            // Read while the editor is still modal, before it is ended, because the cell belongs
            // to the control and not to the table.
            current = {d.GetTableCtrl()->GetCurrentRow(), d.GetTableCtrl()->GetCurrentColumn()};
            d.EndModal(5100);
        });
        ASSERT_TRUE(confirmed) << c.name;
        for (int r = 0; r < table->GetRowCount(); ++r) {
            // The marks set by Select may still be on the cells. They are cleared so that a
            // leftover selection cannot count as a difference between the tables.
            for (int col = 0; col < table->GetColCount(); ++col) table->GetCell(r, col)->SetSelected(false);
        }
        EXPECT_EQ(Describe(*table), Describe(*expected)) << c.name;
        std::vector<std::string> texts;
        for (const auto& message : prompts.messages) {
            texts.push_back(message.text);
            EXPECT_EQ(message.caption, "Information") << c.name;
            // A notice without the editor as its parent belonged to the design's window, which
            // the toolkit then raised over the editor: the still modal editor was hidden.
            EXPECT_EQ(message.parent, dialog) << c.name;
        }
        EXPECT_EQ(texts, c.messages) << c.name;
        EXPECT_EQ(current, c.current) << c.name;
        // The column list shows the columns as they are.
        wxCheckListBox* list = dialog->GetColumnList();
        ASSERT_EQ(int(list->GetCount()), table->GetColCount()) << c.name;
        for (int col = 0; col < table->GetColCount(); ++col) {
            // A tick means opposite things in the two modes: hidden by the theme in mode 1,
            // visible in mode 0. After a refused toggle this also shows that the entry went back
            // to the column's real state.
            const bool tick = c.mode == 1 ? table->GetCol(col)->IsHiddenByTheme()
                                          : table->GetCol(col)->IsVisible();
            EXPECT_EQ(list->IsChecked(unsigned(col)), tick) << c.name << " entry " << col;
        }
    }
}

TEST_F(TableCommandsTest, MoveUpAndDownAreDisabledAtTheEnds) {
    tolv::P<CGraphicTable> table = Sample();
    Run(0, *table, [](CTestEditTableDialog& d) {
        wxMenuBar* menus = d.GetMenuBar();
        struct Case {
            int row;
            bool up;
            bool down;
        };
        // The first row, one in the middle and the last of the six: up is off only at row 0, and
        // down only at row 5.
        for (const Case c : {Case{0, false, true}, Case{3, true, true}, Case{5, true, false}}) {
            Current(d, c.row, 1);
            // The states are set by update events, which otherwise come when the program is idle.
            // Asking for them here makes the checks below see the state for the row just chosen.
            d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_EQ(menus->IsEnabled(500), c.up) << c.row;
            EXPECT_EQ(menus->IsEnabled(501), c.down) << c.row;
            // The button carries the same number as the menu entry, and both have to agree.
            EXPECT_EQ(d.FindWindow(500)->IsEnabled(), c.up) << c.row << " button";
            EXPECT_EQ(d.FindWindow(501)->IsEnabled(), c.down) << c.row << " button";
        }
        d.EndModal(5101);
    });
}

TEST_F(TableCommandsTest, ContentIdsGoToWhatIsChosenAndACancelledPromptKeepsThem) {
    struct Case {
        const char* name;
        int command;
        // No value stands for a cancelled prompt, while an empty string is an answer that clears
        // the id; the last two cases depend on that difference.
        std::optional<wxString> answer;
        std::function<void(CGraphicTable&)> expected;
    };
    // Cells (1, 1) and (3, 3) chosen: those cells, rows 1 and 3, columns 1 and 3, and nothing
    // between them.
    const Case cases[] = {
        {"cells", 121, wxString(wxS("$title")),
         [](CGraphicTable& t) {
             // One index serves for both row and column, as the chosen cells lie on the diagonal:
             // (1, 1) and (3, 3).
             for (int i : {1, 3}) t.GetCell(i, i)->SetContentId(wxS("$title"));
         }},
        {"columns", 120, wxString(wxS("$size")),
         [](CGraphicTable& t) {
             for (int c : {1, 3}) t.GetCol(c)->SetContentId(wxS("$size"));
         }},
        {"rows", 119, wxString(wxS("$items")),
         [](CGraphicTable& t) {
             for (int r : {1, 3}) t.GetRow(r)->SetContentId(wxS("$items"));
         }},
        {"rows, an empty answer clears", 119, wxString(),
         [](CGraphicTable& t) { t.GetRow(1)->SetContentId(wxString()); }},
        {"cells, cancelled", 121, std::nullopt, [](CGraphicTable&) {}},
    };
    for (const Case& c : cases) {
        tolv::P<CGraphicTable> table = Sample();
        // Gives row 1 and cell (1, 1) an id to lose. Without them, clearing and cancelling would
        // look the same as doing nothing. Row 3 has none, so the clearing case has to expect a
        // change in row 1 only.
        table->GetRow(1)->SetContentId(wxS("$old"));
        table->GetCell(1, 1)->SetContentId(wxS("$old"));
        tolv::P<CGraphicTable> expected = CGraphicTable::NewInstance();
        expected->CopyFrom(*table);
        c.expected(*expected);
        // Exactly one answer is put in for each case, and the list must be empty afterwards; a
        // command that never asked would leave it there.
        prompts.values = {c.answer};
        ASSERT_TRUE(Run(1, *table, [&](CTestEditTableDialog& d) {
            Select(d, {{1, 1}, {3, 3}});
            Command(d, c.command);
            // Takes the selection off all six rows before the editor closes, so that it plays no
            // part in the comparison.
            for (int r = 0; r < 6; ++r) d.GetTableCtrl()->SelectRow(r, false);
            d.EndModal(5100);
        })) << c.name;
        EXPECT_TRUE(prompts.values.empty()) << c.name << ": asked once";
        EXPECT_EQ(Describe(*table), Describe(*expected)) << c.name;
    }
}

TEST_F(TableCommandsTest, TheFontComesFromTheFormattingDialogAndCancelChangesNothing) {
    tolv::P<CGraphicTable> table = Sample();
    tolv::P<CGraphicTable> expected = CGraphicTable::NewInstance();
    expected->CopyFrom(*table);
    // Same text, now bold: only the weight is expected to change, and only in the current cell.
    SetCellText(*expected, 3, 3, wxS("3,3"), true);
    ASSERT_TRUE(Run(0, *table, [](CTestEditTableDialog& d) {
        Current(d, 3, 3);
        // The command is given twice. The first time no formatting has been set, which is the
        // cancelled dialog; the second time bold is supplied. The count of 2 shows that the dialog
        // came up both times, and the table is compared once, after both.
        Command(d, 103);
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        d.formatting = bold;
        Command(d, 103);
        EXPECT_EQ(d.formattingRuns, 2);
        d.EndModal(5100);
    }));
    EXPECT_EQ(Describe(*table), Describe(*expected));
}

}  // namespace
}  // namespace jek
