/*
 * Feeds mouse and keyboard input to a focused table control through wxUIActionSimulator and checks
 * the selection, the current cell, the column resize and the calls to the cell editor. Each step
 * of input is followed by Settle, so that the control has handled it before the next step or
 * check. Positions come from WindowRect in window pixels and go through ScreenPoint, because the
 * simulator works in screen coordinates. The control's editor callback gives the answer of an
 * edit, and its calls list records what the editor was opened with.
 */
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <cmath>

#include "tests/controls/TableFixture.h"

namespace jek {
namespace {

using testing::MakeTable;

// A table of three 20 mm columns and three rows, shown in a focused control.
class TableInteractionTest : public testing::TableCtrlTest {
protected:
    void SetUp() override {
        MakeCtrl();
        ctrl->SetTable(*MakeTable({20, 20, 20}, 3));
        // Simulated keys go to the window that has the focus, so the key tests depend on this.
        ctrl->SetFocus();
        testing::Settle();
    }
    // Clicks far enough apart in time that two of them never make a double click.
    void Click(const wxPoint& screen, int modifiers = wxMOD_NONE) {
        wxMilliSleep(500);
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        testing::Settle();
        // Only Ctrl is looked at here; other modifiers passed to Click have no effect.
        if (modifiers & wxMOD_CONTROL) sim.KeyDown(WXK_CONTROL);
        sim.MouseClick();
        // Without the release Ctrl would stay down for the input that follows.
        if (modifiers & wxMOD_CONTROL) sim.KeyUp(WXK_CONTROL);
        testing::Settle();
    }
    void Drag(const wxPoint& from, const std::vector<wxPoint>& path) {
        // Keeps the press from joining an earlier click as a double click.
        wxMilliSleep(500);
        wxUIActionSimulator sim;
        sim.MouseMove(from);
        testing::Settle();
        sim.MouseDown();
        testing::Settle();
        // Each point is handled on its own, so the control sees the pointer pass through every
        // cell of the path and not just the last one.
        for (const wxPoint& to : path) {
            sim.MouseMove(to);
            testing::Settle();
        }
        sim.MouseUp();
        testing::Settle();
    }
    void Key(int code, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(code, modifiers);
        testing::Settle();
    }
    // Every selected cell as (row, column).
    std::vector<std::pair<int, int>> Selected() const {
        std::vector<std::pair<int, int>> cells;
        const tolv::P<CGraphicTable>& table = ctrl->GetTable();
        // Goes row by row, and the tests compare whole vectors, so their expected cells must be
        // listed in the same order.
        for (int r = 0; r < table->GetRowCount(); ++r) {
            for (int c = 0; c < table->GetColCount(); ++c) {
                if (table->GetCell(r, c)->IsSelected()) cells.emplace_back(r, c);
            }
        }
        return cells;
    }
    // The window x of the right border of the column.
    int BorderX(int column) {
        const CDoubleRect r = WindowRect(0, column);
        // Cut to a whole pixel: with the table's left at 46, a 20 mm column ends at 121.6 and
        // gives 121.
        return int(r.x + r.width);
    }
    wxPoint Caption(int column) {
        const CDoubleRect r = WindowRect(0, column);
        // A y of 10 lies in the column header, and the middle of the column is well away from the
        // borders that start a resize.
        return ScreenPoint(int(r.x + r.width / 2), 10);
    }
    wxPoint RowHeader(int row) {
        const CDoubleRect r = WindowRect(row, 0);
        return ScreenPoint(20, int(r.y + r.height / 2));
    }
    // Row first, as in Selected, while SetCurrentCell takes the column first.
    std::pair<int, int> Current() const { return {ctrl->GetCurrentRow(), ctrl->GetCurrentColumn()}; }
};

using Cells = std::vector<std::pair<int, int>>;

TEST_F(TableInteractionTest, TheCornerTogglesEverythingByTheCurrentCell) {
    // The point lies where the two headers meet. The current cell is not selected yet, so all nine
    // cells become selected; the next click finds it selected and clears them.
    Click(ScreenPoint(10, 10));
    EXPECT_EQ(Selected().size(), 9u);
    Click(ScreenPoint(10, 10));
    EXPECT_TRUE(Selected().empty());
    // The current cell unselected, others selected: everything becomes selected.
    ctrl->SelectRow(2, true);
    Click(ScreenPoint(10, 10));
    EXPECT_EQ(Selected().size(), 9u);
}

TEST_F(TableInteractionTest, ACaptionTogglesItsColumnByTheFirstRowAndCtrlKeepsTheRest) {
    Click(Caption(1));
    EXPECT_EQ(Selected(), (Cells{{0, 1}, {1, 1}, {2, 1}}));
    Click(Caption(2), wxMOD_CONTROL);
    EXPECT_EQ(Selected(), (Cells{{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    // A column whose first cell is selected becomes wholly unselected.
    ctrl->GetTable()->GetCell(1, 2)->SetSelected(false);
    // Cell (0, 2) is still selected and decides, so the column is cleared although (1, 2) was not
    // selected.
    Click(Caption(2), wxMOD_CONTROL);
    EXPECT_EQ(Selected(), (Cells{{0, 1}, {1, 1}, {2, 1}}));
    // Without Ctrl the rest goes first.
    Click(Caption(0));
    EXPECT_EQ(Selected(), (Cells{{0, 0}, {1, 0}, {2, 0}}));
    Click(RowHeader(1));
    // A row header follows the same rule: without Ctrl the selected column 0 is dropped before row
    // 1 is selected.
    EXPECT_EQ(Selected(), (Cells{{1, 0}, {1, 1}, {1, 2}}));
}

TEST_F(TableInteractionTest, AClickOnAHeaderOfATableWithoutRowsDoesNothing) {
    tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
    table->Init(2, 0);
    table->GetCol(0)->SetWidth(20);
    table->GetCol(1)->SetWidth(20);
    ctrl->SetTable(*table);
    // Fixed points, since the helpers measure cells and there are none. 46 is the table's left and
    // 38 pixels are about half of a 20 mm column; the next two clicks go to the row header and to
    // the place of the first cell.
    Click(ScreenPoint(46 + 38, 10));
    Click(ScreenPoint(20, 40));
    Click(ScreenPoint(60, 40));
    EXPECT_EQ(ctrl->GetTable()->GetRowCount(), 0);
    EXPECT_EQ(ctrl->GetResizeMode(), 0);
}

TEST_F(TableInteractionTest, ABorderWithinFourPixelsStartsAResizeAndTheGuideDecidesTheWidth) {
    // Taken once for all cases, which works only because each pass puts the column back to 20 mm
    // at the same place.
    const double left = WindowRect(0, 0).x;
    struct Case {
        const char* name;
        int offset;       // pointer below the border at the press
        int guide;        // window x at the release
        bool changes;     // the width becomes the guide's distance from the left edge
    };
    const int border = BorderX(0);
    const Case cases[] = {
        {"wider", 3, border + 38, true},
        {"narrower", -3, int(left) + 38, true},
        {"left of the left edge", 2, int(left) - 10, false},
    };
    for (const Case& c : cases) {
        const CDoublePoint topLeft = ctrl->GetTable()->GetTopLeft();
        ctrl->GetTable()->GetCol(0)->SetWidth(20);
        // Puts the table back where it was, whatever setting the width did to its position.
        ctrl->GetTable()->SetTopLeft(topLeft);
        ctrl->UpdateLayout();
        ctrl->SetCurrentCell(0, 0);
        // Gives the press something to clear; with no selection the check after it would be empty.
        ctrl->SelectRow(2, true);
        wxMilliSleep(500);
        // Not done with Drag, because the resize mode and the guide have to be checked while the
        // button is down.
        wxUIActionSimulator sim;
        sim.MouseMove(ScreenPoint(border + c.offset, 10));
        testing::Settle();
        sim.MouseDown();
        testing::Settle();
        EXPECT_EQ(ctrl->GetResizeMode(), 1) << c.name;
        EXPECT_TRUE(Selected().empty()) << c.name << ": the selection is cleared first";
        // The pointer leaves the header here, and the resize must go on all the same.
        sim.MouseMove(ScreenPoint(c.guide, 60));
        testing::Settle();
        EXPECT_EQ(ctrl->GetGuideX(), c.guide) << c.name;
        sim.MouseUp();
        testing::Settle();
        EXPECT_EQ(ctrl->GetResizeMode(), 0) << c.name;
        // The width follows from the guide alone, not from where in the four pixels the press was.
        // With the left at 46 and the border at 121, "wider" releases at 159 and gives 113 / 3.78,
        // about 29.9 mm; "narrower" gives 38 / 3.78, about 10.1 mm. A guide left of the edge would
        // give a negative width, so the 20 mm stay.
        const double expected = c.changes ? (c.guide - left) / testing::PixelsPerMm : 20.0;
        EXPECT_NEAR(ctrl->GetTable()->GetCol(0)->GetWidth(), expected, 1e-6) << c.name;
        EXPECT_NEAR(WindowRect(0, 0).x, left, 1e-9) << c.name << ": the table stays in place";
    }
    // Five pixels away is a caption click.
    Click(ScreenPoint(BorderX(1) - 5, 10));
    EXPECT_EQ(ctrl->GetResizeMode(), 0);
    // The point is still left of the border, so the click belongs to column 1.
    EXPECT_EQ(Selected(), (Cells{{0, 1}, {1, 1}, {2, 1}}));
}

TEST_F(TableInteractionTest, TheResizeGuideIsDashedBlackOnWhiteDownTheCanvas) {
    wxMilliSleep(500);
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPoint(BorderX(0), 10));
    testing::Settle();
    sim.MouseDown();
    testing::Settle();
    sim.MouseMove(ScreenPoint(400, 200));
    testing::Settle();
    // The pixels are read at x 400. That is right of the three columns, which end near 273, so
    // they cannot supply the black pixels.
    ASSERT_EQ(ctrl->GetGuideX(), 400);
    const wxImage image = Paint();
    const CDoubleRect canvas = ctrl->GetCanvasRect();
    int black = 0;
    int white = 0;
    for (int y = int(canvas.y) + 2; y < int(canvas.y + canvas.height) - 20; ++y) {
        const wxColour pixel = testing::Pixel(image, 400, y);
        black += pixel == *wxBLACK ? 1 : 0;
        white += pixel == *wxWHITE ? 1 : 0;
    }
    EXPECT_GT(black, 20);
    EXPECT_GT(white, 20);
    // Released elsewhere, so that the column's new border lies away from the old guide.
    sim.MouseMove(ScreenPoint(300, 200));
    testing::Settle();
    // Column 0 now reaches to 300, which puts the other borders near 375 and 451 and keeps x 400
    // free of them.
    sim.MouseUp();
    testing::Settle();
    const wxImage after = Paint();
    int guide = 0;
    for (int y = int(canvas.y); y < int(canvas.y + canvas.height) - 20; ++y) {
        // Only black is counted, since white can come from the background as well.
        guide += testing::Pixel(after, 400, y) == *wxBLACK ? 1 : 0;
    }
    EXPECT_EQ(guide, 0) << "the guide goes with the resize";
}

TEST_F(TableInteractionTest, ALostCaptureEndsTheResize) {
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPoint(BorderX(1), 10));
    testing::Settle();
    sim.MouseDown();
    testing::Settle();
    // Both must hold before the event is sent, or the checks after it would pass without any
    // handling.
    ASSERT_EQ(ctrl->GetResizeMode(), 1);
    ASSERT_TRUE(ctrl->HasCapture());
    wxMouseCaptureLostEvent lost(ctrl->GetId());
    lost.SetEventObject(ctrl);
    // Handled before the call returns, so no Settle is needed.
    ctrl->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(ctrl->GetResizeMode(), 0);
    EXPECT_EQ(ctrl->GetGuideX(), 0);
    // The made-up event does not take the mouse away by itself, so this shows that the handler
    // gives up the capture.
    EXPECT_FALSE(ctrl->HasCapture());
    sim.MouseUp();
    testing::Settle();
    // The button release after the lost capture must not set a width any more.
    EXPECT_NEAR(ctrl->GetTable()->GetCol(1)->GetWidth(), 20, 1e-9);
}

TEST_F(TableInteractionTest, ADragSelectsTheRectangleAndMovingBackOverTheCurrentCellKeepsIt) {
    Drag(CellCentre(0, 0), {CellCentre(1, 1), CellCentre(2, 1)});
    EXPECT_EQ(Current(), (std::pair<int, int>{0, 0}));
    // The rectangle spans the current cell and the last cell under the pointer: rows 0 to 2 by
    // columns 0 to 1.
    EXPECT_EQ(Selected(), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    // Shrinking the rectangle unselects what it leaves; back over the current cell keeps it.
    Drag(CellCentre(1, 1), {CellCentre(1, 2), CellCentre(1, 1)});
    EXPECT_EQ(Current(), (std::pair<int, int>{1, 1}));
    // The new drag first drops the six cells of the old one. Then (1, 2) joins and stays selected
    // when the pointer returns to the start.
    EXPECT_EQ(Selected(), (Cells{{1, 1}, {1, 2}}));
}

TEST_F(TableInteractionTest, APlainClickMakesTheCellCurrentWithNothingSelected) {
    // A full selection shows that the plain click clears it and does not merely select nothing
    // new.
    ctrl->SelectAll(true);
    Click(CellCentre(2, 1));
    EXPECT_EQ(Current(), (std::pair<int, int>{2, 1}));
    EXPECT_TRUE(Selected().empty());
    Click(CellCentre(0, 2), wxMOD_CONTROL);
    EXPECT_EQ(Current(), (std::pair<int, int>{2, 1})) << "Ctrl selects without moving";
    EXPECT_EQ(Selected(), (Cells{{0, 2}}));
}

TEST_F(TableInteractionTest, KeysMoveTheCurrentCellWithinTheVisibleColumns) {
    // With column 1 hidden, the cases below move only between columns 0 and 2.
    ctrl->GetTable()->GetCol(1)->SetVisible(false);
    ctrl->UpdateLayout();
    struct Case {
        std::pair<int, int> from;  // row, column
        int key;
        int modifiers;
        std::pair<int, int> to;
    };
    const Case cases[] = {
        {{0, 0}, WXK_RIGHT, wxMOD_NONE, {0, 2}},  // the hidden column is skipped
        {{0, 2}, WXK_RIGHT, wxMOD_NONE, {0, 2}},  // the last visible column
        {{0, 2}, WXK_LEFT, wxMOD_NONE, {0, 0}},
        {{0, 0}, WXK_LEFT, wxMOD_NONE, {0, 0}},
        {{0, 2}, WXK_TAB, wxMOD_NONE, {1, 0}},    // wraps to the next row
        {{2, 2}, WXK_TAB, wxMOD_NONE, {2, 2}},    // not on the last row
        {{1, 0}, WXK_TAB, wxMOD_SHIFT, {0, 2}},
        {{0, 0}, WXK_TAB, wxMOD_SHIFT, {0, 0}},
        {{1, 2}, WXK_UP, wxMOD_NONE, {0, 2}},
        {{0, 2}, WXK_UP, wxMOD_NONE, {0, 2}},
        {{1, 0}, WXK_DOWN, wxMOD_NONE, {2, 0}},
        {{2, 0}, WXK_DOWN, wxMOD_NONE, {2, 0}},
    };
    for (const Case& c : cases) {
        // The pair is stored as row and column, so it is swapped for this call. Setting the cell
        // for each case keeps the cases independent.
        ctrl->SetCurrentCell(c.from.second, c.from.first);
        Key(c.key, c.modifiers);
        EXPECT_EQ(Current(), c.to) << c.from.first << "," << c.from.second << " key " << c.key;
    }
    EXPECT_TRUE(Selected().empty());
    // None of these keys may select a cell or open the editor.
    EXPECT_TRUE(ctrl->calls.empty());
}

TEST_F(TableInteractionTest, ReturnMovesOnAfterAConfirmedEditAndStaysAfterACancelledOne) {
    // A returned text stands for a confirmed edit; the empty callback set further down makes the
    // edit count as cancelled.
    ctrl->editor = [](const testing::CTestTableCtrl::EditorCall&) { return wxString(wxS("new")); };
    ctrl->SetCurrentCell(2, 0);
    Key(WXK_RETURN);
    ASSERT_EQ(ctrl->calls.size(), 1u);
    // A key of 0 means that the editor was not opened by a typed character.
    EXPECT_EQ(ctrl->calls[0].key, 0);
    // The edit was in the last column of row 0, so moving on wraps to the first column of row 1.
    EXPECT_EQ(Current(), (std::pair<int, int>{1, 0}));
    // A cell may have no text object, as the last check here shows, so this is asserted before it
    // is used.
    ASSERT_TRUE(ctrl->GetTable()->GetCell(0, 2)->GetText());
    EXPECT_EQ(ctrl->GetTable()->GetCell(0, 2)->GetText()->GetText(), wxS("new"));

    ctrl->editor = nullptr;
    Key(WXK_RETURN);
    EXPECT_EQ(ctrl->calls.size(), 2u);
    EXPECT_EQ(Current(), (std::pair<int, int>{1, 0}));
    // The cell never had a text, and cancelling must not create an empty one.
    EXPECT_FALSE(ctrl->GetTable()->GetCell(1, 0)->GetText()) << "a cancelled edit keeps the cell";
}

TEST_F(TableInteractionTest, ALetterOpensTheEditorOverTheCellAndABlankOrAFullStopDoNot) {
    ctrl->editor = [](const testing::CTestTableCtrl::EditorCall&) { return wxString(wxS("x")); };
    ctrl->SetEditingMode(1);
    ctrl->SetCurrentCell(1, 2);
    for (int key : {int(' '), int('.')}) Key(key);
    EXPECT_TRUE(ctrl->calls.empty());
    Key('x');
    ASSERT_EQ(ctrl->calls.size(), 1u);
    // The typed character is handed on, so that the editor can start with it.
    EXPECT_EQ(ctrl->calls[0].key, int('x'));
    EXPECT_EQ(ctrl->calls[0].mode, 1);
    const CDoubleRect r = WindowRect(2, 1);
    const wxPoint topLeft = ScreenPoint(int(r.x), int(r.y));
    // Both corners are cut to whole pixels on their own and the size is their difference. With the
    // table's left at 46, column 1 runs from 121.6 to 197.2, so it is 197 - 121 = 76 pixels wide,
    // where cutting the width of 75.6 would give 75.
    const wxPoint bottomRight = ScreenPoint(int(r.x + r.width), int(r.y + r.height));
    EXPECT_EQ(ctrl->calls[0].rect, wxRect(topLeft, wxSize(bottomRight.x - topLeft.x,
                                                          bottomRight.y - topLeft.y)));
    EXPECT_EQ(ctrl->GetTable()->GetCell(2, 1)->GetText()->GetText(), wxS("x"));
    EXPECT_EQ(Current(), (std::pair<int, int>{2, 1})) << "a typed edit does not move on";
}

TEST_F(TableInteractionTest, ADoubleClickEditsTheCellUnderThePointer) {
    wxUIActionSimulator sim;
    sim.MouseMove(CellCentre(1, 2));
    testing::Settle();
    sim.MouseDblClick();
    testing::Settle();
    // The two clicks of the pair must open the editor once, not once each.
    ASSERT_EQ(ctrl->calls.size(), 1u);
    EXPECT_EQ(ctrl->calls[0].key, 0);
    const CDoubleRect r = WindowRect(1, 2);
    // The rectangle tells which cell was opened: it must be the one under the pointer, without a
    // call to SetCurrentCell before.
    EXPECT_EQ(ctrl->calls[0].rect.GetTopLeft(), ScreenPoint(int(r.x), int(r.y)));
}

}  // namespace
}  // namespace jek
