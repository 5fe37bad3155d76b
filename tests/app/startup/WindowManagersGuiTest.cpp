// The program under each window manager users run (openbox, fluxbox, metacity, xfwm4), at
// 1600 x 1000, with a user at the display: keys go in through the X server, and where a window
// stands and which window has the keyboard are read from the X server.
//
// The main window stands where it first shows until the program quits: under fluxbox the program
// once moved it a few pixels right after it showed, for the frame it learnt then. The About box
// and the text editor, opened ten times each, stand centred on the main window from their first
// frame on. The program asks the manager which frame it will draw around a window
// before the window shows, and takes the answer where it has come by then; it never waits for
// one. fluxbox never answers that question: the program asked it again for every window and
// waited a second each time, several times per window, and every window showed seconds late.
// Under fluxbox the question is asked once at most for the whole run, so that no window can wait
// for an answer; the questions are counted as the X server passes them to the manager.
//
// A letter typed on a cell of the Table Editor opens the cell's text editor over it; Escape
// closes that, and the next Escape closes the Table Editor: the keyboard is back on the Table
// Editor, the window the cell's editor belongs to. xfwm4 gave it to the main window, which the
// Table Editor keeps disabled, and the second Escape went nowhere. Opening both editors writes
// no warning or critical error of the toolkit (metacity's title bar over the cell's editor, which
// asks for none, once left its text control a negative height).
//
// The Table Editor by keys alone: a letter on a cell and Ctrl+Return change the cell; Alt with a
// menu's letter opens that menu and nothing else, on the grid (which took the letter for the cell,
// and opened the menu as well once the cell's editor closed) and on Ok (whose letter is Format's:
// the toolkit gave that key to the menu and to the button in turn); Ctrl+Tab leaves the grid,
// which keeps Tab for its cells, and Tab goes on through the editor's controls in reading order
// (they had no Tab stop: only Escape left the grid, losing the edit); Return on Ok, and Ok's
// letter with the keyboard on a button, end the edit with the change kept in the design.
//
// Each case runs this test program again as a process of its own on an X server of its own with
// the manager on it; each case under each manager is a suite of its own
// (Fluxbox/WindowManagersGuiTest, Fluxbox/TableEditorKeyboardGuiTest), so that CTest runs them
// side by side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/wizard/FrameWizard.h"
#include "controls/ModalFrame.h"
#include "controls/TableCtrl.h"
#include "dialogs/EditTableDialog.h"
#include "editor/Editor.h"
#include "model/GraphicDocument.h"
#include "model/GraphicTable.h"
#include "pages/EditorPanel.h"
#include "tests/app/startup/ToolkitLines.h"
#include "tests/support/ManagerReady.h"
#include "tests/support/WindowManagers.h"

// Last: it brings the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::CQuitWhenDone;
using testing::InProgram;
using testing::SOpening;
using testing::StartedFrame;
using testing::WaitFor;
using testing::XWindowOf;
using testsupport::ManagerKind;

// Set in the run of a case: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_WINDOW_MANAGERS_WORLD";
constexpr const char* Screen = "1600x1000x24";
constexpr int Opens = 10;

// The questions which frame the manager will draw around a window that does not show yet
// (_NET_REQUEST_FRAME_EXTENTS, sent to the root window), as the X server passes them on to those
// that listen there, counted on a connection of the test's own from before the program's first
// window until the object goes.
class CFrameQuestions {
public:
    CFrameQuestions() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) throw std::runtime_error("no display to watch the questions on");
        m_question = XInternAtom(m_display, "_NET_REQUEST_FRAME_EXTENTS", False);
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
        m_thread = std::thread([this] {
            while (!m_stop) {
                // A round trip brings every question the X server passed on before it.
                if (m_roundTrip) {
                    XSync(m_display, False);
                    m_roundTrip = false;
                }
                while (XPending(m_display)) {
                    XEvent event;
                    XNextEvent(m_display, &event);
                    if (event.type == ClientMessage && event.xclient.message_type == m_question)
                        ++m_count;
                }
                pollfd input{ConnectionNumber(m_display), POLLIN, 0};
                poll(&input, 1, 20);
            }
        });
    }
    ~CFrameQuestions() {
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }
    CFrameQuestions(const CFrameQuestions&) = delete;
    CFrameQuestions& operator=(const CFrameQuestions&) = delete;

    // How many were asked before whatever the X server has already shown of the program: the
    // server passes a question on before it takes the program's next request.
    int Asked() {
        m_roundTrip = true;
        CDisplayUser::Until([&] { return !m_roundTrip; });
        return m_count;
    }

private:
    Display* m_display;
    Atom m_question = None;
    std::atomic<int> m_count{0};
    std::atomic<bool> m_roundTrip{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Where the main window stands on the screen, with the manager's frame, from the first moment it
// shows, watched on a connection of the test's own from before the program's first window until
// the object goes: the places its frame's corner stood at, in turn (it may grow downwards for a
// page that needs more room).
class CMainWindowPlaces {
public:
    CMainWindowPlaces()
        : m_thread([this] {
              CDisplayUser eye;
              Window main = None;
              while (!m_stop) {
                  if (main == None) {
                      main = eye.ShownWindow("Quoravel Vellumor [", testing::TitleMatch::Start);
                  } else if (eye.Shown(main)) {
                      const std::optional<testing::SScreenRect> now = eye.Framed(main);
                      const std::lock_guard<std::mutex> lock(m_mutex);
                      if (now && (m_places.empty() || m_places.back().x != now->x ||
                                  m_places.back().y != now->y))
                          m_places.push_back(*now);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~CMainWindowPlaces() {
        m_stop = true;
        m_thread.join();
    }
    CMainWindowPlaces(const CMainWindowPlaces&) = delete;
    CMainWindowPlaces& operator=(const CMainWindowPlaces&) = delete;

    std::vector<testing::SScreenRect> Places() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_places;
    }

private:
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<testing::SScreenRect> m_places;
    std::thread m_thread;
};

class WindowManagersGuiTest : public ::testing::TestWithParam<ManagerKind> {
protected:
    // Runs the steps as the case's own process under the case's manager; its output.
    std::string InOwnWorld(const std::function<void()>& steps) {
        return testing::InOwnWorld(WorldVariable, Screen, steps, GetParam());
    }
};

// The program started, with the keyboard on the canvas of its first design page, a new table
// chosen there where asked; null where that fails.
CEditor* CanvasWithTheKeyboard(wxFrame& frame, bool newTable) {
    CEditor* canvas = testing::FirstDesignCanvas(frame, newTable);
    if (!canvas || (newTable && canvas->GetSelectionCount() != 1)) return nullptr;
    if (!testing::WaitForActive(frame)) return nullptr;
    canvas->SetFocus();
    if (!WaitFor([&] { return canvas->IsShownOnScreen(); }) || !testing::Settle()) return nullptr;
    return canvas;
}

// The window of that title once it shows with the keyboard; None when it does not.
Window WithKeyboard(CDisplayUser& hand, const char* title) {
    Window window = None;
    const bool has = CDisplayUser::Until([&] {
        window = hand.ShownWindow(title);
        return window != None && hand.ActiveWindow() == window && hand.HasFocus(window);
    });
    return has ? window : None;
}

// Ends the editors left open by a failed step, so that the quit is not held by their loops. An
// editor's loop ends only while it is the one running: a cell's editor over the Table Editor ends
// first, and the Table Editor on the next turn, in its own loop.
void EndAnyEditor() {
    wxTheApp->CallAfter([] {
        bool any = false;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* editor = dynamic_cast<CModalFrame*>(window);
            if (editor && editor->IsModalRunning()) {
                editor->EndModal(5101);
                any = true;
            }
        }
        if (any) EndAnyEditor();
    });
}

TEST_P(WindowManagersGuiTest, TheAboutBoxAndTheTextEditorOpenInPlaceWithoutWaitingForTheManager) {
    InOwnWorld([] {
        CDisplayUser screen;
        // From before the program's first window.
        CFrameQuestions questions;
        CMainWindowPlaces places;
        wxFrame* frame = StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CQuitWhenDone quit(*frame);
        // The keyboard on the canvas, where Ctrl+T goes.
        ASSERT_NE(CanvasWithTheKeyboard(*frame, false), nullptr);
        const Window main = XWindowOf(*frame);

        std::vector<std::string> faults;
        int asked = 0;
        std::thread user([&] {
            CDisplayUser hand;
            // The About box as its menu entry opens it; it runs its own loop, so the user does
            // not wait for the command to return.
            const auto about = [frame](CDisplayUser&) {
                wxTheApp->CallAfter([frame] {
                    wxCommandEvent command(wxEVT_MENU, CFrameWizard::AboutId);
                    frame->GetEventHandler()->ProcessEvent(command);
                });
            };
            const auto newText = [](CDisplayUser& u) { u.Key(XK_Control_L, XK_t); };
            faults =
                testing::OpenAndClose(hand, main, {{"About Quoravel Vellumor", "its entry", about}},
                                      [](int open) { return open <= Opens; });
            const std::vector<std::string> more =
                testing::OpenAndClose(hand, main, {{"Text Editor", "Ctrl+T", newText}},
                                      [](int open) { return open <= Opens; });
            faults.insert(faults.end(), more.begin(), more.end());
            asked = questions.Asked();
            EndAnyEditor();
            quit.Done();
        });
        wxTheApp->OnRun();
        user.join();
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
        // The main window stood where it first showed all along: the program placed it once,
        // before it showed, and moved it no more.
        std::string stood;
        for (const testing::SScreenRect& place : places.Places()) stood += place.Describe() + "; ";
        std::printf("the main window stood at: %s\n", stood.c_str());
        EXPECT_EQ(places.Places().size(), 1u) << "the main window moved: " << stood;
        std::printf("frame questions asked: %d\n", asked);
        // A manager that leaves the question unanswered is asked it once at most.
        if (GetParam() == ManagerKind::Fluxbox) EXPECT_LE(asked, 1);
    });
}

// The Table Editor's keyboard, a suite of its own beside the opens, so that CTest runs both side
// by side.
class TableEditorKeyboardGuiTest : public WindowManagersGuiTest {};

TEST_P(TableEditorKeyboardGuiTest, AfterACellsEditorTheTableEditorHasTheKeyboardAndNothingWarns) {
    const std::string output = InOwnWorld([] {
        CDisplayUser screen;
        wxFrame* frame = StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CQuitWhenDone quit(*frame);
        // A new table, chosen, and the keyboard on the canvas, where Ctrl+E goes.
        ASSERT_NE(CanvasWithTheKeyboard(*frame, true), nullptr);
        const Window main = XWindowOf(*frame);

        std::string fault;
        std::thread user([&] {
            CDisplayUser hand;
            const auto withKeyboard = [&](const char* title) { return WithKeyboard(hand, title); };
            const auto steps = [&]() -> std::string {
                if (!CDisplayUser::Until(
                        [&] { return hand.ActiveWindow() == main && hand.HasFocus(main); })) {
                    return "the main window never had the keyboard";
                }
                hand.Key(XK_Control_L, XK_e);
                const Window table = withKeyboard("Table Editor");
                if (table == None) return "the Table Editor did not open with the keyboard";
                hand.Key(NoSymbol, XK_x);
                const Window cell = withKeyboard("Text Editor");
                if (cell == None) return "a letter on the cell opened no editor with the keyboard";
                hand.Key(NoSymbol, XK_Escape);
                if (!CDisplayUser::Until([&] { return !hand.Shown(cell); }))
                    return "Escape did not close the cell's editor";
                if (withKeyboard("Table Editor") == None) {
                    const Window active = hand.ActiveWindow();
                    return "the keyboard did not come back to the Table Editor: " +
                           std::string(active == main ? "the main window" : "another window") +
                           " has it";
                }
                hand.Key(NoSymbol, XK_Escape);
                if (!CDisplayUser::Until([&] { return !hand.Shown(table); }))
                    return "the second Escape did not close the Table Editor";
                return std::string();
            };
            fault = steps();
            // At once: should the quit hang, the output still says what went wrong.
            if (!fault.empty()) std::printf("%s\n", fault.c_str());
            EndAnyEditor();
            quit.Done();
        });
        wxTheApp->OnRun();
        user.join();
        EXPECT_EQ(fault, "");
    });
    EXPECT_THAT(testing::ToolkitLines(output), ::testing::IsEmpty());
}

// The Table Editor worked by keys alone, a suite of its own.
class TableEditorByKeysGuiTest : public WindowManagersGuiTest {};

// The text of the table's first cell.
std::string FirstCellText(const CGraphicTable& table) {
    if (table.GetRowCount() < 1 || table.GetColCount() < 1) return "(no cell)";
    const wxRichTextBuffer* text = table.GetCell(0, 0)->ReadText();
    return text ? text->GetText().utf8_string() : std::string();
}

// The Table Editor's control that has its keyboard, by what it shows.
std::string FocusedControl(CEditTableDialog& editor) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(editor.GetHandle()));
    if (!focus) return "nothing";
    const auto holds = [focus](wxWindow* window) {
        GtkWidget* widget = window ? window->GetHandle() : nullptr;
        return widget && (widget == focus || gtk_widget_is_ancestor(focus, widget));
    };
    if (holds(editor.GetTableCtrl())) return "grid";
    if (holds(editor.GetColumnList())) return "column list";
    if (holds(editor.GetToolBar())) return "tool bar";
    for (wxWindow* child : editor.GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button && holds(button))
            return button->GetLabelText().utf8_string();
    }
    return "another control";
}

// The titles of the menus the editor opened, in order, and how many closed; kept for the user's
// thread.
struct SOpenedMenus {
    std::mutex guard;
    std::vector<std::string> opened;
    int closed = 0;
    std::vector<std::string> Opened() {
        std::lock_guard<std::mutex> lock(guard);
        return opened;
    }
    int Closed() {
        std::lock_guard<std::mutex> lock(guard);
        return closed;
    }
    void Follow(CEditTableDialog& editor) {
        editor.Bind(wxEVT_MENU_OPEN, [this, &editor](wxMenuEvent& event) {
            event.Skip();
            wxMenuBar* bar = editor.GetMenuBar();
            std::string title = "a menu of no title";
            for (std::size_t i = 0; bar && i < bar->GetMenuCount(); ++i) {
                if (bar->GetMenu(i) == event.GetMenu())
                    title = bar->GetMenuLabelText(i).utf8_string();
            }
            std::lock_guard<std::mutex> lock(guard);
            opened.push_back(title);
        });
        editor.Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
            event.Skip();
            std::lock_guard<std::mutex> lock(guard);
            ++closed;
        });
    }
};

TEST_P(TableEditorByKeysGuiTest, TabReachesOkWhichReturnPressesAndAMenuLetterOpensOnlyItsMenu) {
    InOwnWorld([] {
        CDisplayUser screen;
        wxFrame* frame = StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CQuitWhenDone quit(*frame);
        CEditor* canvas = CanvasWithTheKeyboard(*frame, true);
        ASSERT_NE(canvas, nullptr);
        const auto* designTable = dynamic_cast<CGraphicTable*>(canvas->GetSelected(0).get());
        ASSERT_NE(designTable, nullptr);
        const std::string before = FirstCellText(*designTable);
        const Window main = XWindowOf(*frame);

        std::vector<std::string> faults;
        std::thread user([&] {
            CDisplayUser hand;
            SOpenedMenus menus;
            CEditTableDialog* editor = nullptr;
            const auto withKeyboard = [&](const char* title) { return WithKeyboard(hand, title); };
            // Once the program has taken in the keys sent so far.
            const auto taken = [] {
                InProgram([] {});
                InProgram([] {});
            };
            const auto focused = [&] {
                taken();
                std::string name;
                InProgram([&] { name = FocusedControl(*editor); });
                return name;
            };
            const auto cellText = [&] {
                std::string text;
                InProgram([&] { text = FirstCellText(*editor->GetTableCtrl()->GetTable()); });
                return text;
            };
            const auto fault = [&](const std::string& what) {
                faults.push_back(what);
                std::printf("%s\n", what.c_str());
            };
            // Opens the Table Editor from the canvas and changes the first cell by a letter.
            const auto openAndType = [&](KeySym letter) -> Window {
                if (!CDisplayUser::Until(
                        [&] { return hand.ActiveWindow() == main && hand.HasFocus(main); })) {
                    fault("the main window never had the keyboard");
                    return None;
                }
                hand.Key(XK_Control_L, XK_e);
                const Window table = withKeyboard("Table Editor");
                if (table == None) {
                    fault("the Table Editor did not open with the keyboard");
                    return None;
                }
                InProgram([&] {
                    editor = testing::RunningFrame<CEditTableDialog>();
                    if (editor) menus.Follow(*editor);
                });
                if (!editor) {
                    fault("no Table Editor runs");
                    return None;
                }
                hand.Key(NoSymbol, letter);
                const Window cell = withKeyboard("Text Editor");
                if (cell == None) {
                    fault("a letter on the cell opened no editor");
                    return None;
                }
                hand.Key(XK_Control_L, XK_Return);
                if (!CDisplayUser::Until([&] { return !hand.Shown(cell); }) ||
                    withKeyboard("Table Editor") == None) {
                    fault("Ctrl+Return did not give the cell back to the Table Editor");
                    return None;
                }
                return table;
            };
            // Alt with the letter opens that menu alone, which Escape closes.
            const auto menuByLetter = [&](KeySym letter, const std::string& title) {
                const std::size_t count = menus.Opened().size();
                const int closed = menus.Closed();
                hand.Key(XK_Alt_L, letter);
                CDisplayUser::Until([&] {
                    return menus.Opened().size() > count || hand.ShownWindow("Text Editor") != None;
                });
                const std::vector<std::string> opened = menus.Opened();
                if (hand.ShownWindow("Text Editor") != None) {
                    fault("Alt+" + title.substr(0, 1) + " opened a cell's editor");
                    hand.Key(NoSymbol, XK_Escape);
                    CDisplayUser::Until([&] { return hand.ShownWindow("Text Editor") == None; });
                    return;
                }
                if (opened.size() != count + 1 || opened.back() != title) {
                    fault("Alt with the letter of " + title + " opened " +
                          (opened.size() > count ? opened.back() : std::string("no menu")));
                    return;
                }
                hand.Key(NoSymbol, XK_Escape);
                if (!CDisplayUser::Until([&] { return menus.Closed() > closed; }))
                    fault("Escape did not close the " + title + " menu");
                taken();
                if (menus.Opened().size() != count + 1)
                    fault("after the " + title + " menu another menu opened");
                if (hand.ShownWindow("Text Editor") != None)
                    fault("after the " + title + " menu a cell's editor opened");
            };
            const auto steps = [&]() -> void {
                const Window table = openAndType(XK_x);
                if (table == None) return;
                const std::string typed = cellText();
                if (typed != before + "x") fault("the cell holds \"" + typed + "\"");

                // On the grid, Alt+T opens the Table menu and nothing else.
                if (focused() != "grid") fault("the grid did not have the keyboard");
                menuByLetter(XK_t, "Table");
                if (cellText() != typed) fault("the menu's letter went into the cell");

                // Ctrl+Tab leaves the grid, which keeps Tab and Shift+Tab for its cells; Tab and
                // Shift+Tab go round the rest in reading order (Move Up and Move Down are off
                // with one row).
                const struct {
                    KeySym modifier;
                    const char* reaches;
                } moves[] = {
                    {XK_Control_L, "New Row"}, {NoSymbol, "Remove"},      {NoSymbol, "column list"},
                    {NoSymbol, "Ok"},          {NoSymbol, "Cancel"},      {NoSymbol, "tool bar"},
                    {NoSymbol, "grid"},        {NoSymbol, "grid"},        {XK_Control_L, "New Row"},
                    {XK_Shift_L, "grid"},      {XK_Shift_L, "grid"},      {XK_Control_L, "New Row"},
                    {NoSymbol, "Remove"},      {NoSymbol, "column list"}, {NoSymbol, "Ok"}};
                std::vector<std::string> order;
                std::vector<std::string> reached;
                for (const auto& move : moves) {
                    hand.Key(move.modifier, XK_Tab);
                    reached.push_back(focused());
                    order.push_back(move.reaches);
                }
                if (reached != order) {
                    std::string shown;
                    for (const std::string& step : reached) shown += step + "; ";
                    fault("the keyboard went to " + shown);
                    return;
                }

                // On Ok, Alt with a menu's letter opens that menu, again and again; Ok stays.
                menuByLetter(XK_e, "Edit");
                menuByLetter(XK_o, "Format");
                menuByLetter(XK_o, "Format");
                if (!hand.Shown(table)) {
                    fault("a menu's letter closed the Table Editor");
                    return;
                }
                if (focused() != "Ok") fault("Ok lost the keyboard to the menus");

                // Return on Ok keeps the edit.
                hand.Key(NoSymbol, XK_Return);
                if (!CDisplayUser::Until([&] { return !hand.Shown(table); })) {
                    fault("Return on Ok did not close the Table Editor");
                    return;
                }
                std::string kept;
                InProgram([&] { kept = FirstCellText(*designTable); });
                if (kept != before + "x")
                    fault("after Ok the design's cell holds \"" + kept + "\"");

                // Ok's letter, with the keyboard on a button, presses Ok too.
                const Window again = openAndType(XK_y);
                if (again == None) return;
                hand.Key(XK_Control_L, XK_Tab);
                if (focused() != "New Row") fault("Ctrl+Tab did not reach New Row");
                hand.Key(NoSymbol, XK_o);
                if (!CDisplayUser::Until([&] { return !hand.Shown(again); })) {
                    fault("Ok's letter on a button did not close the Table Editor");
                    return;
                }
                InProgram([&] { kept = FirstCellText(*designTable); });
                if (kept != before + "xy")
                    fault("after Ok's letter the design's cell holds \"" + kept + "\"");
            };
            steps();
            EndAnyEditor();
            quit.Done();
        });
        wxTheApp->OnRun();
        user.join();
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
    });
}

// A suite per manager.
INSTANTIATE_TEST_SUITE_P(Openbox, WindowManagersGuiTest, ::testing::Values(ManagerKind::Openbox),
                         testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Fluxbox, WindowManagersGuiTest, ::testing::Values(ManagerKind::Fluxbox),
                         testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Metacity, WindowManagersGuiTest, ::testing::Values(ManagerKind::Metacity),
                         testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Xfwm4, WindowManagersGuiTest, ::testing::Values(ManagerKind::Xfwm4),
                         testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Openbox, TableEditorKeyboardGuiTest,
                         ::testing::Values(ManagerKind::Openbox), testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Fluxbox, TableEditorKeyboardGuiTest,
                         ::testing::Values(ManagerKind::Fluxbox), testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Metacity, TableEditorKeyboardGuiTest,
                         ::testing::Values(ManagerKind::Metacity), testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Xfwm4, TableEditorKeyboardGuiTest, ::testing::Values(ManagerKind::Xfwm4),
                         testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Openbox, TableEditorByKeysGuiTest, ::testing::Values(ManagerKind::Openbox),
                         testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Fluxbox, TableEditorByKeysGuiTest, ::testing::Values(ManagerKind::Fluxbox),
                         testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Metacity, TableEditorByKeysGuiTest,
                         ::testing::Values(ManagerKind::Metacity), testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Xfwm4, TableEditorByKeysGuiTest, ::testing::Values(ManagerKind::Xfwm4),
                         testsupport::ManagerParamName);

}  // namespace
}  // namespace jek
