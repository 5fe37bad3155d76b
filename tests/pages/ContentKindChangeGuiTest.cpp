// The data page's grid after its columns or rows changed under a current cell: a change of the
// content kind, a project opened, rows removed. A user then clicks a cell and types, through the
// display. The grid kept a current cell that the new columns or rows no longer held, and the click
// asked it for that cell's place: a toolkit assertion (which the test main turns into a failure
// of the case), and the program's window asking the user to stop or go on.
#include <wx/grid.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/ResourceControls.h"
#include "pages/ContentGridTable.h"
#include "project/Content.h"
#include "tests/pages/ContentPageFixture.h"

// The display's own calls last: its headers define names the toolkit's headers use.
#include "tests/support/DisplayTypist.h"

namespace jek {
namespace {

using namespace std::chrono_literals;

constexpr auto Pace = 20ms;
// What is typed into the cell clicked last.
constexpr const char* Typed = "47";

struct SKind {
    const char* radio;
    ContentType type;
};

const SKind Kinds[] = {
    {"AudioRadioButton", ContentAudio},
    {"DataRadioButton", ContentData},
    {"VideoRadioButton", ContentVideo},
    {"BackupRadioButton", ContentBackup},
};

// A row with every field present, its texts numbered after the row.
tolv::P<CContentItem> Item(int row) {
    tolv::P<CContentItem> item = CContentItem::NewInstance();
    item->SetTitle(wxString::Format(wxS("Title %d"), row + 1));
    item->SetDisplayFileName(wxString::Format(wxS("file%d.dat"), row + 1));
    item->SetDuration(60 + row);
    item->SetSize(4096 * (row + 1));
    for (const DataType field : {DataTitle, DataDisplayFilename, DataDuration, DataSize})
        item->SetPresent(field, true);
    return item;
}

// What a cell of that field shows once the text is typed into it.
std::string ShownAfterTyping(int kind, int col, const char* text) {
    CContentGridTable table;
    table.SetColumnsForType(kind);
    table.AppendRows(1);
    table.SetValue(0, col, wxString::FromUTF8(text));
    return table.GetValue(0, col).utf8_string();
}

class ContentKindChangeGuiTest : public testing::CContentPageTest {
protected:
    void SetUp() override {
        CContentPageTest::SetUp();
        if (HasFatalFailure()) return;
        frame->Raise();
        ASSERT_TRUE(testing::WaitFor([&] { return frame->IsActive(); }));
    }

    wxGrid* Grid() { return page->GetGrid(); }

    // The project's content of that kind and rows, shown as entering the page shows it.
    void Open(ContentType kind, int rows) {
        CContent& content = *host.project->GetContent();
        content.Clear();
        content.SetContentType(kind);
        for (int row = 0; row < rows; ++row) content.AddItem(Item(row));
        page->Enter(host.project.get());
        ASSERT_TRUE(testing::Settle());
    }

    // The middle of the cell on the screen, where the grid shows it now.
    wxPoint OnScreen(int row, int col) {
        wxWindow* cells = Grid()->GetGridWindow();
        const wxRect rect = Grid()->CellToRect(row, col);
        return cells->ClientToScreen(Grid()->CalcScrolledPosition(rect.GetPosition()) +
                                     wxPoint(rect.width / 2, rect.height / 2));
    }

    // A click on the cell through the display, until the grid has made it current.
    void ClickCell(int row, int col) {
        const wxPoint at = OnScreen(row, col);
        typist.Click(at.x, at.y);
        ASSERT_TRUE(testing::WaitFor([&] {
            wxWindow* focus = wxWindow::FindFocus();
            return typist.Done() && Grid()->GetGridCursorRow() == row &&
                   Grid()->GetGridCursorCol() == col && focus &&
                   (focus == Grid() || Grid()->IsDescendant(focus));
        })) << "clicked ("
            << row << ", " << col << "), the cursor at (" << Grid()->GetGridCursorRow() << ", "
            << Grid()->GetGridCursorCol() << ")";
    }

    // A click on the kind's button through the display, until the page shows that kind.
    void ClickKind(const SKind& kind) {
        auto* radio = FindControl<wxRadioButton>(page, kind.radio);
        const wxRect rect = radio->GetScreenRect();
        typist.Click(rect.x + rect.height / 2, rect.y + rect.height / 2);
        ASSERT_TRUE(testing::WaitFor([&] {
            return typist.Done() && page->GetSelectedType() == kind.type &&
                   Grid()->GetNumberCols() ==
                       static_cast<int>(CContentGridTable::ColumnsForType(kind.type).size());
        })) << kind.radio;
    }

    // Every cell's text, row by row.
    std::vector<std::vector<std::string>> Cells() {
        std::vector<std::vector<std::string>> cells(static_cast<size_t>(Grid()->GetNumberRows()));
        for (int row = 0; row < Grid()->GetNumberRows(); ++row)
            for (int col = 0; col < Grid()->GetNumberCols(); ++col)
                cells[static_cast<size_t>(row)].push_back(
                    Grid()->GetCellValue(row, col).utf8_string());
        return cells;
    }

    // A click on a cell, the text typed and Return: the text is in that cell, every other cell
    // as it was, the cursor a row further down where there is one. The cell clicked is the first
    // row's, in the last column or else the one before, whichever the cursor is not on (a click
    // on the current cell opens its editor over its text).
    void ClickAndType() {
        const std::vector<std::vector<std::string>> before = Cells();
        ASSERT_GT(before.size(), 0u);
        const int last = Grid()->GetNumberCols() - 1;
        const bool onLast = Grid()->GetGridCursorRow() == 0 && Grid()->GetGridCursorCol() == last;
        const int row = onLast && last == 0 ? 1 : 0;
        const int col = onLast && last > 0 ? last - 1 : last;
        ASSERT_LT(row, Grid()->GetNumberRows());
        ClickCell(row, col);
        ASSERT_FALSE(HasFatalFailure());
        std::vector<testing::SChord> keys;
        for (const char* c = Typed; *c; ++c) keys.push_back({KeySym(*c), {}});
        keys.push_back({XK_Return, {}});
        typist.Press(keys, Pace);
        const int next = std::min(row + 1, Grid()->GetNumberRows() - 1);
        const std::string& old = before[static_cast<size_t>(row)][static_cast<size_t>(col)];
        ASSERT_TRUE(testing::WaitFor([&] {
            return typist.Done() && !Grid()->IsCellEditControlEnabled() &&
                   Grid()->GetGridCursorRow() == next &&
                   Grid()->GetCellValue(row, col).utf8_string() != old;
        })) << "the cell holds \""
            << Grid()->GetCellValue(row, col).utf8_string() << "\"";
        ASSERT_TRUE(testing::Settle());
        std::vector<std::vector<std::string>> expected = before;
        expected[static_cast<size_t>(row)][static_cast<size_t>(col)] =
            ShownAfterTyping(page->GetSelectedType(), col, Typed);
        EXPECT_EQ(Cells(), expected);
        EXPECT_EQ(Grid()->GetGridCursorCol(), col);
    }

    testing::CDisplayTypist typist;
};

// Each kind with each of its columns current, then each other kind, then a click on a cell of
// the new kind and a value typed there.
TEST_F(ContentKindChangeGuiTest, EveryColumnOfEveryKindThenEveryOtherKind) {
    for (const SKind& from : Kinds) {
        const int columns = static_cast<int>(CContentGridTable::ColumnsForType(from.type).size());
        for (int col = 0; col < columns; ++col) {
            for (const SKind& to : Kinds) {
                if (to.type == from.type) continue;
                SCOPED_TRACE(std::string(from.radio) + " column " + std::to_string(col) + " to " +
                             to.radio);
                Open(from.type, 3);
                ClickCell(2, col);
                ClickKind(to);
                // The current cell is one the grid holds, on the row it was on.
                EXPECT_EQ(Grid()->GetGridCursorRow(), 2);
                EXPECT_LT(Grid()->GetGridCursorCol(), Grid()->GetNumberCols());
                ClickAndType();
                if (HasFatalFailure()) return;
            }
        }
    }
}

// The cursor on the last row's last column of three audio rows, then the rows or the columns
// change without the kind's buttons; a click on a cell and a value typed there.
TEST_F(ContentKindChangeGuiTest, AProjectOpenedOrRowsRemovedKeepTheCursorInside) {
    const struct {
        const char* what;
        std::function<void()> change;
        int rows;
    } cases[] = {
        {"a backup project opened", [this] { Open(ContentBackup, 3); }, 3},
        {"a project of one row opened", [this] { Open(ContentAudio, 1); }, 1},
        {"a data project of one row opened", [this] { Open(ContentData, 1); }, 1},
        {"the last two rows removed",
         [this] {
             Grid()->SelectRow(1);
             Grid()->SelectRow(2, true);
             Press("RemoveButton");
         },
         1},
        {"the rows cleared, then a new row",
         [this] {
             prompts.answers = {wxID_YES};
             Press("ClearButton");
             Press("NewButton");
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(ContentAudio, 3);
        ClickCell(2, 1);
        c.change();
        ASSERT_TRUE(testing::Settle());
        ASSERT_EQ(Grid()->GetNumberRows(), c.rows);
        EXPECT_LT(Grid()->GetGridCursorRow(), Grid()->GetNumberRows());
        EXPECT_LT(Grid()->GetGridCursorCol(), Grid()->GetNumberCols());
        ClickAndType();
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace jek
