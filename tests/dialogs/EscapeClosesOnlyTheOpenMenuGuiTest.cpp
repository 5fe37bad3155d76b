// Escape closes what is open in the text and table editors before it cancels them. A menu opened
// with the pointer (no entry selected), the colour list, and in the table editor the text editor
// of a cell: the first Escape closes only the menu or list (the typed text, the new row and the
// cell's text stay), the next one cancels the editor it was typed in, and only that one.
//
// The keys and clicks go through the display, under each window manager users run (a suite of
// its own for each), as a user's do: only that way did the Escape that a menu opened with the
// pointer passes on to its menu bar, and the one typed into the colour list's pop-up, reach the
// editors' key hooks on GTK.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/CellTextEditor.h"
#include "controls/ColorComboBox.h"
#include "controls/RichTextCtrl.h"
#include "controls/TableCtrl.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/EditTextDialog.h"
#include "dialogs/ElementDialogsInstall.h"
#include "tests/controls/TableFixture.h"
#include "tests/support/Deadline.h"
#include "tests/support/EventPump.h"
#include "tests/support/ManagerReady.h"
#include "tests/support/TypedText.h"
#include "tests/support/WidgetOnScreen.h"
#include "wxutil/FramePlacement.h"

// Last: it brings the window system's headers, which define names (None, Status) as macros.
#include "tests/dialogs/SuiteWindowManager.h"

namespace jek {
namespace {

using testing::Describe;
using testing::MakeNamedTable;
using testing::Settle;
using testing::WaitFor;

// Whether the modal loop running now was asked to end (by EndModal). The toolkit underneath
// answers after one more pass over its events. Right after a loop inside it ended, it answers yes
// as well: the toolkit then asks the enclosing loop to end, which starts again unless its frame
// ended too.
bool LoopAskedToEnd() {
    return gtk_main_iteration_do(FALSE);
}

// Steps run one after another in the loop that runs the first, each a timer's tick after the one
// before, once the loop is not asked to end. A step that ends the modal frame ends its loop, and
// the steps after it do not run: Ran() tells how far they got. A tick that comes while the
// toolkit waits for something of its own (the clipboard, which the paste tool's state asks while
// the editor is idle) waits on: the keys typed then would wait until after the step.
class CLoopSteps {
public:
    explicit CLoopSteps(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {
        m_tick.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Next(); });
    }
    // Runs the first step now; call it inside the frame's loop.
    void Start() {
        m_loop = wxEventLoopBase::GetActive();
        Next();
    }
    std::size_t Ran() const { return m_ran; }

private:
    void Next() {
        if (!m_loop || wxEventLoopBase::GetActive() != m_loop || m_ran == m_steps.size()) return;
        if (m_loop->IsYielding() || (m_ran > 0 && LoopAskedToEnd())) {
            // Waiting, ending, or starting again after a loop inside it ended: a later tick tells.
            m_tick.StartOnce(1);
            return;
        }
        m_steps[m_ran++]();
        if (m_ran < m_steps.size()) m_tick.StartOnce(1);
    }

    std::vector<std::function<void()>> m_steps;
    wxEventLoopBase* m_loop = nullptr;
    std::size_t m_ran = 0;
    wxTimer m_tick;
};

// A menu is open while the toolkit underneath shows it.
bool Shown(const wxMenu& menu) {
    return menu.m_menu && gtk_widget_get_mapped(menu.m_menu);
}

// What a first Escape must close, and how the user opened it.
struct SOpenThing {
    const char* name = nullptr;
    std::function<void(wxUIActionSimulator&)> open;
    std::function<bool()> isOpen;
};

// A click on the menu's title in the menu bar: the menu opens with none of its entries selected.
SOpenThing MenuOf(wxFrame& frame, int index, const char* name) {
    wxMenu* menu = frame.GetMenuBar()->GetMenu(size_t(index));
    return {name,
            [menu](wxUIActionSimulator& sim) {
                sim.MouseMove(testing::ScreenCentre(menu->m_owner));
                sim.MouseClick();
            },
            [menu] { return Shown(*menu); }};
}

// A click on the colour chooser's arrow opens its list.
SOpenThing ColourListOf(CColorComboBox& colours) {
    return {"colour list",
            [&colours](wxUIActionSimulator& sim) {
                const wxRect rect = colours.GetScreenRect();
                sim.MouseMove(wxPoint(rect.GetRight() - colours.GetButtonSize().x / 2,
                                      rect.y + rect.height / 2));
                sim.MouseClick();
            },
            [&colours] { return colours.IsPopupShown(); }};
}

// Opens it and types Escape: it closes, and the modal frame it belongs to goes on.
void OpenAndEscape(const SOpenThing& thing, wxUIActionSimulator& sim) {
    thing.open(sim);
    ASSERT_TRUE(WaitFor(thing.isOpen)) << thing.name << " did not open";
    sim.Char(WXK_ESCAPE);
    WaitFor([&] { return !thing.isOpen() || LoopAskedToEnd(); });
    ASSERT_FALSE(LoopAskedToEnd())
        << "the Escape meant for the " << thing.name << " ended the editor";
    EXPECT_FALSE(thing.isOpen()) << "Escape left the " << thing.name << " open";
    Settle();
}

// Types Escape where nothing is open: it cancels the modal frame that has the keyboard.
void CancelWithEscape(wxUIActionSimulator& sim) {
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(WaitFor(LoopAskedToEnd)) << "Escape did not cancel the editor";
}

// The text editor a table control opened over a cell, while it runs.
CEditTextDialog* RunningCellEditor() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* editor = dynamic_cast<CEditTextDialog*>(window);
        if (editor && editor->IsModalRunning()) return editor;
    }
    return nullptr;
}

// The installed cell editor, keeping the rectangle of the cell it is opened over.
class CCellEditorSeen final : public ICellTextEditor {
public:
    CCellEditorSeen() : m_editor(GetCellTextEditor()) { SetCellTextEditor(this); }
    ~CCellEditorSeen() { SetCellTextEditor(m_editor); }
    CCellEditorSeen(const CCellEditorSeen&) = delete;
    CCellEditorSeen& operator=(const CCellEditorSeen&) = delete;

    bool EditCellText(wxWindow* parent, int mode, wxRichTextBuffer& buffer,
                      const wxRect& screenRect, wxKeyEvent* key) override {
        cell = screenRect;
        return m_editor->EditCellText(parent, mode, buffer, screenRect, key);
    }
    wxRect cell;

private:
    ICellTextEditor* m_editor;
};

template <class Manager>
class EscapeClosesOnlyTheOpenMenuGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(s_manager.Start(Manager::value)) << s_manager.Messages();
    }
    static void TearDownTestSuite() { s_manager.Stop(); }

    void SetUp() override {
        InstallElementDialogs();
        parent = new wxFrame(nullptr, wxID_ANY, wxS("design"));
        parent->SetClientSize(800, 550);
        parent->Centre();
        parent->Show();
        ASSERT_TRUE(testing::WaitForActive(*parent)) << s_manager.Messages();
        // A loop the test never ended ends with the hang guard of a loop, with every loop inside
        // it.
        watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* frame = dynamic_cast<CModalFrame*>(window)) frame->EndModal(-1);
            }
        });
    }
    void TearDown() override {
        watchdog.Stop();
        parent->Destroy();
        Settle();
    }

    // Waits until the frame has the keyboard, which the window manager hands it.
    static void WaitForKeyboard(wxTopLevelWindow& frame) {
        ASSERT_TRUE(WaitFor([&] { return frame.IsActive(); })) << "the editor has no keyboard";
    }

    wxFrame* parent = nullptr;
    wxUIActionSimulator sim;
    wxTimer watchdog;
    static testing::CSuiteWindowManager s_manager;
};

template <class Manager>
testing::CSuiteWindowManager EscapeClosesOnlyTheOpenMenuGuiTest<Manager>::s_manager;

TYPED_TEST_SUITE(EscapeClosesOnlyTheOpenMenuGuiTest, testsupport::EveryManager,
                 testsupport::ManagerNames);

TYPED_TEST(EscapeClosesOnlyTheOpenMenuGuiTest, TheTextEditorKeepsItsTextUntilTheSecondEscape) {
    const wxString typed = wxS("Hello there");
    for (const bool menu : {true, false}) {
        auto* editor = new CEditTextDialog(this->parent, wxDEFAULT_FRAME_STYLE, true);
        const SOpenThing thing =
            menu ? MenuOf(*editor, 1, "Format menu") : ColourListOf(*editor->GetColourChooser());
        SCOPED_TRACE(thing.name);
        CRichTextCtrl* text = editor->GetTextCtrl();
        wxString textThen;
        CLoopSteps steps({[&] {
                              TestFixture::WaitForKeyboard(*editor);
                              this->sim.Text(typed.utf8_str());
                              ASSERT_TRUE(
                                  testing::WaitForTyped([&] { return text->GetValue(); }, typed));
                              OpenAndEscape(thing, this->sim);
                          },
                          [&] {
                              textThen = text->GetValue();
                              CancelWithEscape(this->sim);
                          }});
        editor->CallAfter([&] { steps.Start(); });
        this->watchdog.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
        wxRichTextBuffer buffer;
        const bool confirmed = editor->Edit(0, buffer);
        this->watchdog.Stop();
        EXPECT_EQ(steps.Ran(), 2u) << "the first Escape ended the editor";
        EXPECT_EQ(textThen, typed);
        EXPECT_FALSE(confirmed) << "the second Escape cancels";
        EXPECT_EQ(buffer.GetText(), wxString());
        editor->Destroy();
        Settle();
    }
}

TYPED_TEST(EscapeClosesOnlyTheOpenMenuGuiTest, TheTableEditorKeepsItsNewRowUntilTheSecondEscape) {
    for (const int index : {0, 2}) {
        const tolv::P<CGraphicTable> table = MakeNamedTable({40, 40}, 2);
        const std::string before = Describe(*table);
        auto* editor = new CEditTableDialog(this->parent);
        int rowsThen = 0;
        SOpenThing thing;
        CLoopSteps steps({[&] {
                              thing =
                                  MenuOf(*editor, index, index == 0 ? "Edit menu" : "Table menu");
                              TestFixture::WaitForKeyboard(*editor);
                              auto* newRow = wxDynamicCast(
                                  editor->FindWindow(CEditTableDialog::IdAddRow), wxButton);
                              ASSERT_NE(newRow, nullptr);
                              const wxRect button = newRow->GetScreenRect();
                              this->sim.MouseMove(button.GetPosition() +
                                                  wxPoint(button.width / 2, button.height / 2));
                              this->sim.MouseClick();
                              const CGraphicTable& edited = *editor->GetTableCtrl()->GetTable();
                              ASSERT_TRUE(WaitFor([&] { return edited.GetRowCount() == 3; }));
                              OpenAndEscape(thing, this->sim);
                          },
                          [&] {
                              rowsThen = editor->GetTableCtrl()->GetTable()->GetRowCount();
                              CancelWithEscape(this->sim);
                          }});
        editor->CallAfter([&] { steps.Start(); });
        this->watchdog.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
        const bool confirmed = editor->Edit(0, *table);
        this->watchdog.Stop();
        SCOPED_TRACE(thing.name ? thing.name : "no menu");
        EXPECT_EQ(steps.Ran(), 2u) << "the first Escape ended the editor";
        EXPECT_EQ(rowsThen, 3);
        EXPECT_FALSE(confirmed) << "the second Escape cancels";
        EXPECT_EQ(Describe(*table), before);
        editor->Destroy();
        Settle();
    }
}

// In the text editor over a cell, Escape with its colour list open closes the list; the next
// Escape ends the cell's editing, and the table editor stays until an Escape typed in it.
TYPED_TEST(EscapeClosesOnlyTheOpenMenuGuiTest, TheCellsEditorEndsOnlyItsOwnEditing) {
    const tolv::P<CGraphicTable> table = MakeNamedTable({40, 40}, 2);
    const std::string before = Describe(*table);
    const CCellEditorSeen cellEditor;
    auto* editor = new CEditTableDialog(this->parent);
    CTableCtrl* ctrl = nullptr;
    wxString cellTextOpened;
    wxString cellTextThen;
    wxString cellTextAfter;
    std::unique_ptr<CLoopSteps> cellSteps;
    // Starts the cell editor's steps inside its loop, once it is open.
    wxTimer lookForCellEditor;
    lookForCellEditor.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CEditTextDialog* cell = RunningCellEditor();
        if (cellSteps || !cell) return;
        lookForCellEditor.Stop();
        CRichTextCtrl* text = cell->GetTextCtrl();
        const SOpenThing thing = ColourListOf(*cell->GetColourChooser());
        cellSteps = std::make_unique<CLoopSteps>(std::vector<std::function<void()>>{
            [&, cell, text, thing] {
                TestFixture::WaitForKeyboard(*cell);
                // The editor is moved over the cell once the window manager has framed it,
                // which may come after it has the keyboard: a click before that misses.
                ASSERT_TRUE(WaitFor([&] {
                    return text->GetScreenPosition() ==
                           cellEditor.cell.GetTopLeft() - wxPoint(4, 4);
                })) << "the cell's editor did not come to stand over the cell: text at "
                    << text->GetScreenPosition().x << "," << text->GetScreenPosition().y << " cell "
                    << cellEditor.cell.x << "," << cellEditor.cell.y << " frame "
                    << FramedRect(*cell).x << "," << FramedRect(*cell).y << " "
                    << FramedRect(*cell).width << "x" << FramedRect(*cell).height;
                ASSERT_TRUE(WaitFor([&] { return text->GetValue().EndsWith(wxS("x")); }));
                cellTextOpened = text->GetValue();
                OpenAndEscape(thing, this->sim);
            },
            [&, text] {
                cellTextThen = text->GetValue();
                CancelWithEscape(this->sim);
            }});
        cellSteps->Start();
    });
    CLoopSteps steps({[&] {
                          TestFixture::WaitForKeyboard(*editor);
                          ctrl = editor->GetTableCtrl();
                          ctrl->SetCurrentCell(0, 0);
                          ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == ctrl; }));
                          lookForCellEditor.Start(20);
                          // The cell's editor runs its own loop inside this wait.
                          this->sim.Char('x');
                          ASSERT_TRUE(WaitFor([&] {
                              return cellSteps && cellSteps->Ran() > 0 && !RunningCellEditor();
                          }));
                          Settle();
                      },
                      [&] {
                          cellTextAfter = ctrl->GetTable()->GetCell(0, 0)->GetText()->GetText();
                          CancelWithEscape(this->sim);
                      }});
    editor->CallAfter([&] { steps.Start(); });
    this->watchdog.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
    const bool confirmed = editor->Edit(0, *table);
    this->watchdog.Stop();
    lookForCellEditor.Stop();
    ASSERT_TRUE(cellSteps) << "the cell's editor did not open";
    EXPECT_EQ(cellSteps->Ran(), 2u) << "Escape with the colour list open ended the cell's editing";
    EXPECT_EQ(cellTextThen, cellTextOpened);
    EXPECT_EQ(cellTextAfter, wxS("0,0")) << "the cell's editing was not cancelled";
    EXPECT_EQ(steps.Ran(), 2u) << "an Escape in the cell's editor ended the table editor";
    EXPECT_FALSE(confirmed) << "the Escape in the table editor cancels";
    EXPECT_EQ(Describe(*table), before);
    editor->Destroy();
    Settle();
}

}  // namespace
}  // namespace jek
