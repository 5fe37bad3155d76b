// Keys and clicks through the display, in the program's own windows under a window manager, each
// once the window it goes to has the keyboard: Return in the drive choice as soon as it opens;
// Ctrl+Up and Ctrl+Down, the keys the Items menu shows, on the data page's grid; F1 after the
// import's status windows and after Ctrl+S saved, each time with the keyboard back on the control
// that had it, and the help window it opens over the main window, its contents whole; and the
// canvas's hint, which a modal editor opened over the canvas must not leave above it.
//
// The case runs this test program again as a process of its own on an X server with openbox:
// which window has the keyboard is the window manager's choice, and without one the faults did
// not show.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/SelectDriveDialog.h"
#include "editor/Editor.h"
#include "model/GraphicTable.h"
#include "pages/EditorPanel.h"
#include "project/Project.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/media/disc/DiscFixtures.h"
#include "tests/support/EventPump.h"
#include "tests/support/QuestionTakesInput.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/QuestionInputGate.h"

namespace jek {
namespace {

namespace fs = std::filesystem;
using testing::CWhenReady;
using testing::Named;
using testing::Press;
using testing::RunningDialog;
using testing::RunningFrame;
using testing::ShownHelpFrame;
using testing::WaitFor;

// Set in the run of the keys: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_KEYS_WORLD";

// Moves the pointer there with a step before, so that the window below sees a move.
void PointAt(const wxPoint& point) {
    wxUIActionSimulator pointer;
    pointer.MouseMove(point - wxPoint(3, 3));
    pointer.MouseMove(point);
}

// Until the window's top-level window has the keyboard: keys sent sooner go to another window.
bool HasKeyboard(wxWindow& window) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&window));
    return top && top->IsActive();
}

void FindLabel(GtkWidget* widget, gpointer found) {
    auto* text = static_cast<std::string*>(found);
    if (!text->empty()) return;
    if (GTK_IS_LABEL(widget)) {
        *text = gtk_label_get_text(GTK_LABEL(widget));
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), FindLabel, found);
    }
}

// The text of the toolkit's tooltip while one shows, else empty.
std::string ShownTooltip() {
    std::string text;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
        auto* window = GTK_WIDGET(entry->data);
        if (std::string(G_OBJECT_TYPE_NAME(window)) == "GtkTooltipWindow" &&
            gtk_widget_get_mapped(window)) {
            FindLabel(window, &text);
        }
    }
    g_list_free(windows);
    return text;
}

// F1 with the keyboard in the main window opens the help: over that window, inside the work
// area, its list of contents whole. The help is closed again.
void ExpectF1OpensTheHelp(wxFrame& frame, const std::string& after) {
    SCOPED_TRACE("F1 after " + after);
    ASSERT_TRUE(WaitFor([&] { return HasKeyboard(frame); }));
    wxUIActionSimulator().Char(WXK_F1);
    wxHtmlHelpFrame* help = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (help = ShownHelpFrame()) != nullptr && help->IsActive(); }));
    const wxRect area = wxDisplay(static_cast<const wxWindow*>(help)).GetClientArea();
    const wxRect shown = help->GetScreenRect();
    EXPECT_TRUE(area.Contains(shown));
    const wxRect over = frame.GetScreenRect();
    EXPECT_NEAR(shown.x + shown.width / 2, over.x + over.width / 2, 2);
    EXPECT_NEAR(shown.y + shown.height / 2, over.y + over.height / 2, 2);
    wxTreeCtrl* contents = help->GetHelpWindow()->GetTreeCtrl();
    ASSERT_NE(contents, nullptr);
    const wxRect visible(wxPoint(0, 0), contents->GetClientSize());
    const std::function<void(const wxTreeItemId&)> expectWhole = [&](const wxTreeItemId& parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = contents->GetFirstChild(parent, cookie); item.IsOk();
             item = contents->GetNextChild(parent, cookie)) {
            wxRect entry;
            EXPECT_TRUE(contents->GetBoundingRect(item, entry, true) && visible.Contains(entry))
                << contents->GetItemText(item) << " outside the list's " << visible.width << "x"
                << visible.height;
            expectWhole(item);
        }
    };
    expectWhole(contents->GetRootItem());
    help->Close();
    ASSERT_TRUE(WaitFor([&] { return !ShownHelpFrame() && HasKeyboard(frame); }));
}

// The titles of the grid's rows.
std::vector<std::string> Rows(const wxGrid& grid) {
    std::vector<std::string> rows;
    for (int row = 0; row < grid.GetNumberRows(); ++row)
        rows.push_back(grid.GetCellValue(row, 0).utf8_string());
    return rows;
}

// The keys, in the world the environment names.
void PressTheKeys(const std::string& world) {
    CStandAloneWizard* wizard = testing::StartProgram();
    ASSERT_NE(wizard, nullptr);
    CZindarexApp& app = *CZindarexApp::GetInstance();
    testing::CScriptedPrompts prompts;
    testing::CPromptsScope promptsScope(prompts);
    wxFrame* frame = wizard->GetFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen() && HasKeyboard(*frame); }));
    const auto current = [&] { return testing::CurrentPage(*wizard); };
    wxUIActionSimulator user;

    // A jewel case, then the data page.
    auto* jewelCase = Named<wxCheckBox>(frame, "JewelCaseCheckbox");
    ASSERT_NE(jewelCase, nullptr);
    jewelCase->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, jewelCase->GetId());
    tick.SetEventObject(jewelCase);
    tick.SetInt(1);
    jewelCase->GetEventHandler()->ProcessEvent(tick);
    Press(Named<wxWindow>(frame, "NextButton"));
    ASSERT_EQ(current(), "ContentPanel");
    auto* grid = Named<wxGrid>(frame, "ItemsGrid");
    wxWindow* import = Named<wxWindow>(frame, "ImportButton");
    ASSERT_TRUE(grid && import);

    // The drive choice: Return as soon as it has the keyboard and takes input chooses the drive.
    {
        bool chosen = false;
        CWhenReady drive(
            [] {
                auto* dialog = RunningDialog<CSelectDriveDialog>();
                return dialog && dialog->IsActive() && TakesInputNow(dialog->GetHandle());
            },
            [&] {
                CSelectDriveDialog* dialog = RunningDialog<CSelectDriveDialog>();
                wxComboBox* drives = dialog->GetDrivesComboBox();
                // The image is the last drive listed.
                drives->SetSelection(static_cast<int>(drives->GetCount()) - 1);
                wxUIActionSimulator().Char(WXK_RETURN);
                chosen = WaitFor([&] { return !dialog->IsModal(); });
                // Left open, it would hold the test.
                if (!chosen) dialog->EndModal(wxID_CANCEL);
            });
        // Space on the button, as a user on the keyboard presses it.
        import->SetFocus();
        ASSERT_TRUE(
            WaitFor([&] { return HasKeyboard(*frame) && wxWindow::FindFocus() == import; }));
        user.Char(' ');
        ASSERT_TRUE(WaitFor([&] { return drive.ran; }));
        EXPECT_TRUE(chosen) << "Return did not choose the drive";
    }
    ASSERT_TRUE(WaitFor([&] { return grid->GetNumberRows() == 3; }));
    // The import's status windows gave the keyboard back to the button.
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == import; }));
    ExpectF1OpensTheHelp(*frame, "the import");

    // Ctrl+Up and Ctrl+Down move the grid's row, as Move Up and Move Down do.
    const wxRect cell = grid->CellToRect(2, 0);
    PointAt(grid->GetGridWindow()->ClientToScreen(
        grid->CalcScrolledPosition(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2))));
    user.MouseClick();
    ASSERT_TRUE(WaitFor([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return grid->GetGridCursorRow() == 2 && (focus == grid || focus == grid->GetGridWindow());
    })) << "cursor on row "
        << grid->GetGridCursorRow() << ", focus on "
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : wxString("nothing"));
    const std::vector<std::string> before = Rows(*grid);
    user.Char(WXK_UP, wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] {
        return Rows(*grid) == std::vector<std::string>{before[0], before[2], before[1]};
    })) << "Ctrl+Up left the rows "
        << ::testing::PrintToString(Rows(*grid));
    EXPECT_EQ(grid->GetGridCursorRow(), 1);
    user.Char(WXK_DOWN, wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return Rows(*grid) == before; }))
        << "Ctrl+Down left the rows " << ::testing::PrintToString(Rows(*grid));
    EXPECT_EQ(grid->GetGridCursorRow(), 2);

    // Ctrl+S saves behind a status window; the grid has the keyboard again afterwards.
    wxWindow* focused = wxWindow::FindFocus();
    const std::string package = world + "/keys.jekprj";
    prompts.values.push_back(wxString::FromUTF8(package));
    user.Char('s', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(package) && !wizard->GetProject()->IsChanged(); }));
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == focused; }));
    ExpectF1OpensTheHelp(*frame, "Ctrl+S");

    // The canvas's hint over a new table, then the table editor opened by a double click on it.
    Press(Named<wxWindow>(frame, "NextButton"));
    ASSERT_EQ(current(), "EditorPanel");
    auto* design = dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage());
    ASSERT_NE(design, nullptr);
    CEditor* canvas = design->GetEditor();
    wxCommandEvent addTable(wxEVT_MENU, CEditorPanel::AddTableId);
    frame->GetEventHandler()->ProcessEvent(addTable);
    const tolv::P<CGraphicDocument> document = canvas->GetDocument();
    ASSERT_TRUE(document && document->GetCount() > 0);
    const tolv::P<CGraphicElement> table = document->GetElement(document->GetCount() - 1);
    ASSERT_TRUE(dynamic_cast<CGraphicTable*>(table.get()));
    const CDoubleRect box = table->GetBoundingRect();
    // Between the handles of the selected table, which have hints of their own. The page may
    // still be laid out (the canvas moved or its view fitted again), so the place is read anew
    // and the pointer follows it until the hint shows.
    const auto inside = [&] {
        const CDoublePoint point = ttm::CMatrix::TransformPoint(
            canvas->GetViewMatrix(), {box.x + box.width / 4, box.y + box.height * 3 / 4});
        return canvas->ClientToScreen(wxPoint(int(point.x), int(point.y)));
    };
    ASSERT_TRUE(WaitFor([&] { return HasKeyboard(*frame); }));
    ASSERT_TRUE(WaitFor([&] {
        if (wxGetMousePosition() != inside()) {
            PointAt(inside());
            return false;
        }
        return ShownTooltip() == table->GetHint().utf8_string();
    })) << "no hint over the table; the canvas's: \""
        << canvas->GetToolTipText() << "\"";
    bool hintGone = false;
    CWhenReady editor(
        [] {
            auto* editor = RunningFrame<CEditTableDialog>();
            return editor && editor->IsActive();
        },
        [&] {
            hintGone =
                WaitFor([&] { return ShownTooltip().empty() && canvas->GetToolTipText().empty(); });
            Press(RunningFrame<CEditTableDialog>()->FindWindow(CEditTableDialog::IdCancel));
        });
    user.MouseDblClick();
    ASSERT_TRUE(WaitFor([&] { return editor.ran; }));
    EXPECT_TRUE(hintGone) << "the canvas keeps the hint \"" << canvas->GetToolTipText()
                          << "\" over the table editor; shown: \"" << ShownTooltip() << "\"";

    // Quit without saving.
    prompts.answers.push_back(wxID_NO);
    EXPECT_TRUE(testing::QuitThroughTheButton(frame)) << "the main loop did not end with the frame";
    app.ReleaseWindows();
}

TEST(KeysReachTheirCommandsGuiTest, DriveChoiceGridRowsHelpAfterStatusWindowsAndCanvasHint) {
    if (const char* world = std::getenv(WorldVariable)) {
        PressTheKeys(world);
        return;
    }
    testsupport::TemporaryFolder folder("keys");
    const testing::JobWorld world{
        folder.path("home"), folder.path("config"),
        discfixtures::WriteAudioCue(
            folder.path(), "album",
            {{150, "One", "Band"}, {150, "Two", "Band"}, {150, "Three", "Band"}}, "Album", "Band")};
    fs::create_directories(world.home);
    fs::create_directories(world.config);
    testing::RunCaseInOwnWorld(folder, world, WorldVariable, "1280x1024x24",
                               testing::Desktop::WindowManager);
}

}  // namespace
}  // namespace jek
