/*
 * Opens the table editor on small sample tables and checks its menus, column list, sizes, keys and
 * colour box, and what reaches the caller's table when it closes. A test builds a table and hands
 * it to the fixture's Run with a callback that works on the open editor and has to end it, since
 * Run comes back only after that. The editor works on a table of its own, so the tests read that
 * one through the table control during the edit and the caller's table afterwards. Comparing
 * Describe's text before and after shows whether anything was copied back. The editor's window
 * outlives Run, and some tests still read it then.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "controls/ColorComboBox.h"
#include "controls/TableCtrl.h"
#include "tests/dialogs/TableDialogFixture.h"

namespace jek {
namespace {

using testing::CTestEditTableDialog;
using testing::Describe;
using testing::MakeTable;
using testing::SetCellText;

// Three columns and four rows, so deleting one column leaves two and deleting one row leaves
// three, the counts the tests below expect.
tolv::P<CGraphicTable> Sample() {
    return testing::MakeNamedTable({20, 25, 30}, 4);
}

// Flattens a menu to one list, with "-" for a separator, so that a single comparison covers order,
// grouping and wording. The labels keep their "&" mnemonics and the shortcut after the tab, so a
// changed shortcut fails the comparison too.
std::vector<std::string> Labels(const wxMenu& menu) {
    std::vector<std::string> labels;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string());
    }
    return labels;
}

class EditTableDialogTest : public testing::TableDialogTest {};

// The two modes read different flags of the same columns. Column 1 is switched invisible and
// column 2 is hidden by the theme: mode 0 ticks what is visible (0 and 2), mode 1 ticks what the
// theme hides (only 2), so neither flag may leak into the other mode's list.
TEST_F(EditTableDialogTest, MenusColumnListHeadingAndTicksFollowTheMode) {
    struct Case {
        int mode;
        std::vector<std::string> tail;  // the Table menu after "Move Row up"
        const char* heading;
        // The expected tick of each column, by column index.
        std::vector<bool> ticks;
    };
    const Case cases[] = {
        {0, {"Move Row down"}, "Visible Columns:", {true, false, true}},
        {1,
         {"Move Row down", "-", "Edit Cell(s) content Id(s)", "Edit Columns(s) content Id(s)",
          "Edit Row(s) content Id(s)"},
         "Hidden Columns:",
         {false, false, true}},
    };
    for (const Case& c : cases) {
        tolv::P<CGraphicTable> table = Sample();
        table->GetCol(1)->SetVisible(false);
        table->GetCol(2)->SetHiddenByTheme(true);
        Run(c.mode, *table, [&](CTestEditTableDialog& d) {
            wxMenuBar* bar = d.GetMenuBar();
            ASSERT_EQ(bar->GetMenuCount(), 3u);
            EXPECT_EQ(bar->GetMenuLabel(0), wxS("&Edit"));
            EXPECT_EQ(bar->GetMenuLabel(1), wxS("F&ormat"));
            EXPECT_EQ(bar->GetMenuLabel(2), wxS("&Table"));
            EXPECT_EQ(Labels(*bar->GetMenu(0)), std::vector<std::string>{"Select A&ll\tCtrl+A"});
            EXPECT_EQ(Labels(*bar->GetMenu(1)),
                      (std::vector<std::string>{"&Bold\tCtrl+B", "&Italic\tCtrl+I",
                                                "&Underline\tCtrl+U", "-", "L&eft Align",
                                                "&Right Align", "&Center", "-", "&Font..."}));
            std::vector<std::string> entries = {
                "&Insert Columns",          "&Insert Row",           "&Add Row\tInsert", "-",
                "&Delete Column(s)\tCtrl+C", "&Delete Row(s)\tDelete", "&Clear Cell(s)",   "-",
                "Move Row up"};
            entries.insert(entries.end(), c.tail.begin(), c.tail.end());
            EXPECT_EQ(Labels(*bar->GetMenu(2)), entries) << c.mode;

            // The heading is looked for by its text among the editor's direct children; a label
            // nested in a panel would not be found.
            bool headed = false;
            for (wxWindow* child : d.GetChildren()) {
                if (auto* label = dynamic_cast<wxStaticText*>(child)) {
                    headed = headed || label->GetLabel() == wxString::FromUTF8(c.heading);
                }
            }
            EXPECT_TRUE(headed) << c.heading;
            wxCheckListBox* list = d.GetColumnList();
            ASSERT_EQ(list->GetCount(), 3u);
            for (unsigned i = 0; i < 3; ++i) {
                EXPECT_EQ(list->IsChecked(i), c.ticks[i]) << c.mode << " entry " << i;
                EXPECT_EQ(list->GetString(i), table->GetCol(int(i))->GetDisplayName());
            }
            // Separators and embedded controls count as tools here, so adding either changes the
            // number.
            EXPECT_EQ(d.GetToolBar()->GetToolsCount(), 19u);
            d.EndModal(5101);
        });
    }
}

// Column widths of 30 in total fall under the lower limit and give 600; 450 in total go over the
// upper one and give 1024.
TEST_F(EditTableDialogTest, TheWidthFitsTheTableWithinItsLimitsAndTheHeightStays) {
    struct Case {
        std::vector<double> widths;
        int width;
    };
    for (const Case& c : {Case{{30}, 600}, Case{{150, 150, 150}, 1024}}) {
        tolv::P<CGraphicTable> table = MakeTable(c.widths, 2);
        Run(0, *table, [&](CTestEditTableDialog& d) {
            // GTK makes a frame no narrower than its tool bar's natural width, which a theme
            // with wide tool buttons can push past 600. The height is the window's own, inside
            // the manager's frame (none here): 475, 500 with a usual title bar and borders.
            const int toolBar = d.GetToolBar()->GetBestSize().x;
            // With a tool bar of 620, for instance, the small table's window is expected at 620
            // and not 600, while the large one stays at 1024.
            EXPECT_EQ(d.GetSize(), wxSize(std::max(c.width, toolBar), 475)) << c.width;
            // Bounds the allowance made above, so that an ever wider tool bar cannot pass as the
            // theme's doing.
            EXPECT_LE(toolBar, 640);
            d.EndModal(5101);
        });
    }
    // Between the limits the table gets its printed width and 80 pixels.
    tolv::P<CGraphicTable> table = MakeTable({100, 100}, 2);
    // Measures the table control and not the window, because the column list beside it takes width
    // as well.
    Run(0, *table, [&](CTestEditTableDialog& d) {
        const int room = d.GetTableCtrl()->GetSize().x;
        EXPECT_NEAR(room, 200 * testing::PixelsPerMm + 80, 1.0);
        d.EndModal(5101);
    });
}

// Long column names widen the column list beside the table; the table keeps its room all the
// same (the list was filled after the width was worked out, and the last column was cut off).
TEST_F(EditTableDialogTest, LongColumnNamesDoNotTakeTheTablesRoom) {
    // The empty name is the measure for the long one: both must leave the table the same room.
    for (const char* name : {"", "Display-Filename of the track"}) {
        tolv::P<CGraphicTable> table = MakeTable({60, 60}, 2);
        for (int c = 0; c < 2; ++c) table->GetCol(c)->SetName(wxString::FromUTF8(name));
        Run(0, *table, [&](CTestEditTableDialog& d) {
            const int room = d.GetTableCtrl()->GetSize().x;
            EXPECT_NEAR(room, 120 * testing::PixelsPerMm + 80, 1.0) << name;
            // Staying below the upper limit shows that the window had space to grow for the list,
            // so the table's room was not cut by the limit.
            EXPECT_LT(d.GetSize().x, 1024) << name;
            // An unnamed column is listed by its index alone, "1"; a named one gets the name in
            // brackets after it.
            EXPECT_EQ(d.GetColumnList()->GetString(1),
                      *name ? wxString::Format(wxS("1 (%s)"), name) : wxString(wxS("1")));
            d.EndModal(5101);
        });
    }
}

TEST_F(EditTableDialogTest, OkCopiesTheEditBack) {
    tolv::P<CGraphicTable> table = Sample();
    const std::string before = Describe(*table);
    EXPECT_TRUE(Run(0, *table, [](CTestEditTableDialog& d) {
        // Cells are given as column, then row. Nothing is selected, so the commands act on the
        // current cell: row 2 of the four goes.
        d.GetTableCtrl()->SetCurrentCell(1, 2);
        Command(d, CEditTableDialog::IdDeleteRows);
        Command(d, CEditTableDialog::IdBold);
        // Changed directly in the editor's table, without a command, so the copy back has to carry
        // more than what the commands did.
        d.GetTableCtrl()->GetTable()->GetCol(0)->SetWidth(33);
        wxCommandEvent ok(wxEVT_BUTTON, CEditTableDialog::IdOk);
        d.FindWindow(CEditTableDialog::IdOk)->ProcessWindowEvent(ok);
    }));
    // Without this, edits that did nothing would let the equality below pass.
    EXPECT_NE(Describe(*table), before);
    EXPECT_EQ(Describe(*table), Describe(*dialog->GetTableCtrl()->GetTable()));
    EXPECT_EQ(table->GetRowCount(), 3);
}

TEST_F(EditTableDialogTest, CancelEscAndTheCloseBoxLeaveTheTableAsItWas) {
    struct Case {
        const char* name;
        std::function<void(CTestEditTableDialog&)> end;
        bool confirmed;
    };
    // The simulated key goes to whatever has the focus, so the table takes it first; settling
    // afterwards lets the key be handled before the step returns.
    const auto key = [](int code, int modifiers) {
        return [code, modifiers](CTestEditTableDialog& d) {
            d.GetTableCtrl()->SetFocus();
            testing::Settle();
            wxUIActionSimulator sim;
            sim.Char(code, modifiers);
            testing::Settle();
        };
    };
    const Case cases[] = {
        {"cancel",
         [](CTestEditTableDialog& d) {
             wxCommandEvent cancel(wxEVT_BUTTON, CEditTableDialog::IdCancel);
             d.FindWindow(CEditTableDialog::IdCancel)->ProcessWindowEvent(cancel);
         },
         false},
        {"esc", key(WXK_ESCAPE, wxMOD_NONE), false},
        {"close box", [](CTestEditTableDialog& d) { d.Close(); }, false},
        {"ctrl+enter", key(WXK_RETURN, wxMOD_CONTROL), true},
        {"alt+s", key('s', wxMOD_ALT), true},
    };
    for (const Case& c : cases) {
        tolv::P<CGraphicTable> table = Sample();
        const std::string before = Describe(*table);
        const bool confirmed = Run(0, *table, [&](CTestEditTableDialog& d) {
            // The commands take column 2 away and leave two, which is the count checked for the
            // confirmed cases.
            d.GetTableCtrl()->SetCurrentCell(2, 3);
            Command(d, CEditTableDialog::IdDeleteColumns);
            Command(d, CEditTableDialog::IdItalic);
            Command(d, CEditTableDialog::IdAddRow);
            c.end(d);
        });
        EXPECT_EQ(confirmed, c.confirmed) << c.name;
        // The opener destroys the frame; closing it only ended the edit.
        const wxWeakRef<wxWindow> alive(dialog);
        // Destroying a frame only queues its deletion. Running the queue here makes such a
        // deletion happen now, where the weak reference would turn null.
        ProcessPendingEvents();
        ASSERT_TRUE(alive) << c.name;
        EXPECT_EQ(dialog->IsShown(), std::string(c.name) != "close box") << c.name;
        if (c.confirmed) {
            EXPECT_EQ(table->GetColCount(), 2) << c.name;
        } else {
            EXPECT_EQ(Describe(*table), before) << c.name;
        }
    }
}

// The keys reach the table as soon as the editor opens: an arrow moves the current cell without
// a click into the table first.
TEST_F(EditTableDialogTest, TheTableHasTheKeyboardWhenTheEditorOpens) {
    tolv::P<CGraphicTable> table = Sample();
    wxWindow* focus = nullptr;
    // No valid column, so a callback that never ran cannot pass for a moved cell.
    int column = -1;
    Run(0, *table, [&](CTestEditTableDialog& d) {
        testing::Settle();
        // Read while the editor is open, before any key is sent; the cell then goes from column 0
        // to 1.
        focus = wxWindow::FindFocus();
        wxUIActionSimulator sim;
        sim.Char(WXK_RIGHT);
        testing::Settle();
        column = d.GetTableCtrl()->GetCurrentColumn();
        d.EndModal(CEditTableDialog::IdCancel);
    });
    EXPECT_EQ(focus, dialog->GetTableCtrl());
    EXPECT_EQ(column, 1);
}

// Ctrl+C is the shortcut of "Delete Column(s)" in this editor, not a copy. With nothing selected
// it takes the current cell's column.
TEST_F(EditTableDialogTest, CtrlCDeletesTheSelectedColumnsAndCancelRestoresThem) {
    tolv::P<CGraphicTable> table = Sample();
    const std::string before = Describe(*table);
    int columns = 0;
    EXPECT_FALSE(Run(0, *table, [&](CTestEditTableDialog& d) {
        d.GetTableCtrl()->SetCurrentCell(1, 0);
        d.GetTableCtrl()->SetFocus();
        testing::Settle();
        wxUIActionSimulator sim;
        sim.Char('c', wxMOD_CONTROL);
        testing::Settle();
        // Counted in the editor's own table before it closes; the caller's table must never show
        // the deletion.
        columns = d.GetTableCtrl()->GetTable()->GetColCount();
        d.EndModal(5101);
    }));
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(Describe(*table), before);
}

// The box follows the selected cells, or the current cell when none is selected, and one cell with
// text among them is enough to enable it.
TEST_F(EditTableDialogTest, TheColourBoxIsOffUntilASelectedCellHasText) {
    tolv::P<CGraphicTable> table = MakeTable({20, 20}, 2);
    SetCellText(*table, 1, 1, wxS("red"));
    wxRichTextAttr red;
    red.SetTextColour(wxColour(200, 0, 0));
    // The style spans the cell's whole text, so the box has one colour to show.
    table->GetCell(1, 1)->GetText()->SetStyle(table->GetCell(1, 1)->GetText()->GetOwnRange(), red);
    Run(0, *table, [](CTestEditTableDialog& d) {
        CColorComboBox* box = d.GetColourBox();
        CTableCtrl* ctrl = d.GetTableCtrl();
        EXPECT_FALSE(box->IsEnabled()) << "the current cell (0, 0) has no text";
        ctrl->SetCurrentCell(1, 1);
        // Enabling happens in the update events, which otherwise wait for idle time; asking for
        // them makes the new state readable at once.
        d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(box->IsEnabled());
        EXPECT_EQ(box->GetItemColour(box->GetSelection()), wxColour(200, 0, 0));
        // The selection now counts in place of the current cell (1, 1), which still has its text,
        // so the box goes off.
        ctrl->GetTable()->GetCell(0, 1)->SetSelected(true);
        d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(box->IsEnabled()) << "a selected cell without text";
        // Both cells are selected now, and the text in (1, 1) outweighs the empty (0, 1).
        ctrl->GetTable()->GetCell(1, 1)->SetSelected(true);
        d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(box->IsEnabled());
        d.EndModal(5101);
    });
}

TEST_F(EditTableDialogTest, TheTableEditorsPicturesAreRendered) {
    for (const char* name :
         {"16x16_insert_col.png", "16x16_insert_row.png", "16x16_add_row.png",
          "16x16_delete_col.png", "16x16_delete_row.png", "16x16_clear_content.png",
          "16x16_up.png", "16x16_Down.png"}) {
        const wxString path = wxString::FromUTF8(JEK_TEST_SKIN_DIR) + wxS("/") + name;
        ASSERT_TRUE(wxFileName::FileExists(path)) << name;
        const wxImage image(path, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk()) << name;
        EXPECT_EQ(image.GetSize(), wxSize(16, 16)) << name;
        std::set<unsigned long> colours;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // A fully transparent pixel can hold any colour without being seen and must not
                // count. The alpha channel is asked for first because a picture without one has no
                // alpha to read.
                if (image.HasAlpha() && image.GetAlpha(x, y) == 0) continue;
                // Packs the three channels into one number, so that the set counts distinct
                // colours: (200, 0, 0) becomes 0xC80000.
                colours.insert((unsigned long)(image.GetRed(x, y)) << 16 |
                               (unsigned long)(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y));
            }
        }
        // A blank picture or one flat shape in a single colour stays under three.
        EXPECT_GE(colours.size(), 3u) << name << " draws something";
    }
}

}  // namespace
}  // namespace jek
