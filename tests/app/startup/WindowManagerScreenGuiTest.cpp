// The program's windows under a window manager, as users have one, on a small and on a large
// screen: every page of the main window and every dialog and editor, reached every way the
// program opens it, lies inside the work area once the manager has framed and placed it (its
// title bar and borders counted), centred on the window it belongs to (the main frame on the
// work area), with every button, label and box at least its best size and inside the window, the
// columns of its lists as wide as their texts and its tool bars whole where the screen has room.
//
// The main frame keeps its size however often it is maximised and restored, and the windows that
// the program places itself stand where it put them however late the manager frames them: the
// table editor centred on the main window, the text editor of a design's text centred on it each
// of 100 times at a quick hand's pace, the text editor of a table's cell with its text over the
// cell, the message boxes (a notice, an error, the save question) centred on the window they belong
// to.
//
// Each case runs this test program again as a process of its own on an X server of the screen's
// size with openbox on it: the toolkit learns the screen's size only when it starts, and the
// manager must take the display before the program's first window.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/TableCtrl.h"
#include "model/GraphicText.h"
#include "tests/app/startup/WindowChecks.h"
#include "tests/app/startup/WindowTour.h"
#include "tests/support/EventPump.h"
#include "wxutil/ErrorMessageBox.h"
#include "wxutil/FramePlacement.h"

namespace jek {
namespace {

using testing::Describe;
using testing::ShownMessageBox;
using testing::WaitFor;

// Set in the run of the tour: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_WINDOW_MANAGER_WORLD";

// The main frame never opens smaller.
const wxSize FrameMinimum(800, 553);

GdkWindow* NativeWindow(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    return widget ? gtk_widget_get_window(widget) : nullptr;
}

// Whether the window is mapped and the manager has framed it (it names the frame's extents on the
// window then).
bool Framed(GdkWindow* native) {
    return native && gdk_window_is_viewable(native) && FrameExtentsOf(native).has_value();
}
bool Framed(wxTopLevelWindow& window) {
    return Framed(NativeWindow(window));
}

// The window on the screen with the manager's frame around it, as the X server has it now.
wxRect OuterRect(GdkWindow* native) {
    GdkRectangle outer{};
    if (native) gdk_window_get_frame_extents(native, &outer);
    return wxRect(outer.x, outer.y, outer.width, outer.height);
}
wxRect OuterRect(wxTopLevelWindow& window) {
    return OuterRect(NativeWindow(window));
}

// The work area the manager names on the root window (_NET_WORKAREA), as the toolkit reads it.
wxRect WorkArea(wxTopLevelWindow& window) {
    return wxDisplay(static_cast<const wxWindow*>(&window)).GetClientArea();
}

// Waits until the manager has framed and placed the window and the toolkit has caught up: the
// toolkit's size of the window is the X server's (with the frame, or without it where the
// toolkit never learns the frame's size), the frame stands where the toolkit has the window (a
// move the program asked for has been made), and both stay so once everything the program and
// the display had queued has been handled.
bool WaitPlaced(wxTopLevelWindow& window) {
    const auto placed = [&] {
        if (!window.IsShownOnScreen() || !Framed(window)) return false;
        GdkWindow* native = NativeWindow(window);
        const wxSize client(gdk_window_get_width(native), gdk_window_get_height(native));
        const wxRect outer = OuterRect(window);
        // The toolkit reckons a maximised window's place with the normal frame.
        return (window.GetSize() == outer.GetSize() || window.GetSize() == client) &&
               (window.GetPosition() == outer.GetPosition() || window.IsMaximized());
    };
    wxRect before;
    return WaitFor([&] {
        if (!placed()) return false;
        before = OuterRect(window);
        testing::Settle();
        return placed() && OuterRect(window) == before;
    });
}

// Centred on the rectangle as far as the work area lets it be: a window pushed against the work
// area's edge is as near the centre as it can be.
void ExpectCentred(const wxRect& window, const wxRect& on, const wxRect& area) {
    // Halves rounded the other way; a frame's title bar (openbox: 20 pixels) or its bottom edge
    // left out of the reckoning is more.
    constexpr int Tolerance = 2;
    const auto expected = [](int centre, int size, int low, int high) {
        return std::clamp(centre - size / 2, low, std::max(low, high - size));
    };
    const wxPoint centre(on.x + on.width / 2, on.y + on.height / 2);
    const int x = expected(centre.x, window.width, area.x, area.x + area.width);
    const int y = expected(centre.y, window.height, area.y, area.y + area.height);
    EXPECT_LE(std::abs(window.x - x), Tolerance)
        << Describe(window) << " not centred on " << Describe(on);
    EXPECT_LE(std::abs(window.y - y), Tolerance)
        << Describe(window) << " not centred on " << Describe(on);
}

// The main frame opens centred on the work area; a page that needs more room makes it taller
// from its top down, and up only as far as the work area needs.
void ExpectWhereTheFrameOpened(const wxRect& outer, const wxRect& area) {
    static std::optional<wxRect> opened;
    if (!opened) {
        opened = outer;
        ExpectCentred(outer, area, area);
        return;
    }
    const int y =
        std::clamp(opened->y, area.y, std::max(area.y, area.y + area.height - outer.height));
    EXPECT_LE(std::abs(outer.x - opened->x), 2)
        << Describe(outer) << " opened at " << Describe(*opened);
    EXPECT_LE(std::abs(outer.y - y), 2) << Describe(outer) << " opened at " << Describe(*opened);
}

// Every list's columns at least as wide as their texts (header and items), where the window could
// be wide enough for all of them inside the work area.
void ExpectColumnsWhole(wxWindow* window, const wxRect& outer, const wxRect& area) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        auto* list = dynamic_cast<wxListCtrl*>(child);
        if (!list || !list->InReportView()) {
            ExpectColumnsWhole(child, outer, area);
            continue;
        }
        // As the list draws them: an item's text, after its picture, within its column less 8
        // pixels; a header's within the column less 6 pixels either side.
        std::vector<int> needed(static_cast<std::size_t>(list->GetColumnCount()), 0);
        int sum = 0;
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            wxListItem header;
            header.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(column, header);
            int need = list->GetTextExtent(header.GetText()).x + 12;
            for (long row = 0; row < list->GetItemCount(); ++row) {
                wxListItem item;
                item.SetId(row);
                item.SetColumn(column);
                item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
                list->GetItem(item);
                int picture = 0;
                if (item.GetImage() >= 0 && list->GetImageList(wxIMAGE_LIST_SMALL)) {
                    int w = 0;
                    int h = 0;
                    list->GetImageList(wxIMAGE_LIST_SMALL)->GetSize(item.GetImage(), w, h);
                    picture = w + 5;
                }
                need = std::max(need, list->GetTextExtent(item.GetText()).x + picture + 8);
            }
            needed[static_cast<std::size_t>(column)] = need;
            sum += need;
        }
        if (sum + outer.width - list->GetClientSize().x > area.width) continue;
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            EXPECT_GE(list->GetColumnWidth(column), needed[static_cast<std::size_t>(column)])
                << "column " << column << " of the list \"" << list->GetName().utf8_string()
                << "\"";
        }
    }
}

// Every tool bar shows all its tools, where the window could be wide enough inside the work area.
void ExpectToolBarsWhole(wxWindow* window, const wxRect& outer, const wxRect& area) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        if (auto* tools = dynamic_cast<wxToolBar*>(child)) {
            const int best = tools->GetBestSize().x;
            if (best + outer.width - tools->GetSize().x <= area.width) {
                EXPECT_GE(tools->GetSize().x, best) << "a tool bar's last tools are hidden";
            }
        }
        ExpectToolBarsWhole(child, outer, area);
    }
}

void LookAt(wxTopLevelWindow& window, wxTopLevelWindow* owner, const std::string& what,
            testing::Sized sized) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(WaitPlaced(window))
        << "never placed: " << Describe(window.GetScreenRect()) << " in the toolkit, "
        << Describe(OuterRect(window)) << " on the screen";
    const wxRect area = WorkArea(window);
    ASSERT_FALSE(area.IsEmpty()) << "the manager names no work area";
    const wxRect outer = OuterRect(window);
    EXPECT_TRUE(area.Contains(outer)) << Describe(outer) << " outside " << Describe(area);
    int buttons = 0;
    // How much wider the window could be inside the work area: a box shows its longest choice
    // where that room allows.
    const int room = sized == testing::Sized::ByTheTour ? 0 : area.width - outer.width;
    testing::ExpectControlsWhole(&window, outer.Intersect(area), testing::ControlKinds::All,
                                 buttons, room);
    EXPECT_GT(buttons, 0);
    // Where and how large the window opened: a window the tour made smaller keeps only its
    // content whole.
    if (sized == testing::Sized::ByTheTour) return;
    if (dynamic_cast<CThemeFrame*>(&window)) {
        // The theme editor is a window of its own, opened from the main window: centred on the
        // work area.
        ExpectCentred(outer, area, area);
    } else if (owner) {
        ASSERT_TRUE(WaitPlaced(*owner));
        ExpectCentred(outer, OuterRect(*owner), area);
    } else if (window.IsMaximized()) {
        // Maximised, the frame covers the work area.
        EXPECT_EQ(outer, area) << Describe(outer) << " maximised on " << Describe(area);
    } else {
        ExpectWhereTheFrameOpened(outer, area);
        EXPECT_GE(window.GetSize().x, FrameMinimum.x) << Describe(outer);
        EXPECT_GE(window.GetSize().y, FrameMinimum.y) << Describe(outer);
    }
    ExpectColumnsWhole(&window, outer, area);
    ExpectToolBarsWhole(&window, outer, area);
}

// Runs that part of the tour of every way on a screen of that size ("<width>x<height>x<depth>")
// under openbox.
void TourOnScreen(const std::string& screen, testing::TourPart part) {
    testing::TourOnScreen(
        screen, WorldVariable, testing::Desktop::WindowManager,
        [part] { testing::RunWindowTour(LookAt, testing::TourWays::Every, part); },
        testing::TourWays::Every);
}

// Each screen's tour in two halves, each a suite of its own, which CTest runs beside each other:
// a whole tour took most of the test script's limit per test on a busy machine with two cores.
TEST(WindowManagerScreenGuiTest, EveryWindowUpToTheDesignsFitsA1024By600Screen) {
    TourOnScreen("1024x600x24", testing::TourPart::UpToTheDesigns);
}

TEST(WindowManagerScreenDesignsGuiTest, EveryWindowFromTheDesignsOnFitsA1024By600Screen) {
    TourOnScreen("1024x600x24", testing::TourPart::FromTheDesigns);
}

TEST(WindowManagerLargeScreenGuiTest, EveryWindowUpToTheDesignsFitsA1600By1000Screen) {
    TourOnScreen("1600x1000x24", testing::TourPart::UpToTheDesigns);
}

TEST(WindowManagerLargeScreenDesignsGuiTest, EveryWindowFromTheDesignsOnFitsA1600By1000Screen) {
    TourOnScreen("1600x1000x24", testing::TourPart::FromTheDesigns);
}

// The cases below look at single windows in the program as a user runs it: suites of their own,
// which CTest runs beside the tours of every window above.

// Runs the steps on the program's main frame, the program started in a world of its own on a
// screen of that size under openbox, once the manager has placed the frame.
void InTheProgram(const std::string& screen,
                  const std::function<void(CStandAloneWizard&, wxFrame&)>& steps) {
    testing::TourOnScreen(
        screen, WorldVariable, testing::Desktop::WindowManager,
        [&steps] {
            CStandAloneWizard* wizard = testing::StartProgram();
            ASSERT_NE(wizard, nullptr);
            auto* frame = dynamic_cast<wxFrame*>(wizard->GetFrame());
            ASSERT_NE(frame, nullptr);
            ASSERT_TRUE(WaitPlaced(*frame));
            steps(*wizard, *frame);
            CZindarexApp::GetInstance()->ReleaseWindows();
        },
        testing::TourWays::Usual);
}

// Quits without saving, the save question answered by the prompts.
void QuitWithoutSaving(wxFrame& frame) {
    testing::CScriptedPrompts prompts;
    testing::CPromptsScope scope(prompts);
    prompts.answers.push_back(wxID_NO);
    EXPECT_TRUE(testing::QuitThroughTheButton(&frame)) << "the main loop did not end";
}

void SendCommand(wxWindow& window, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
}

// From the targets page on to the named page, the targets ticked.
void ToPage(CStandAloneWizard& wizard, wxFrame& frame, const std::string& page,
            const std::vector<const char*>& targets) {
    for (const char* name : targets) {
        auto* target = testing::Named<wxCheckBox>(&frame, name);
        if (!target || target->GetValue()) continue;
        target->SetValue(true);
        wxCommandEvent tick(wxEVT_CHECKBOX, target->GetId());
        tick.SetEventObject(target);
        tick.SetInt(1);
        target->GetEventHandler()->ProcessEvent(tick);
    }
    wxWindow* next = testing::Named<wxWindow>(&frame, "NextButton");
    while (testing::CurrentPage(wizard) != page && next) {
        const std::string before = testing::CurrentPage(wizard);
        testing::Press(next);
        if (testing::CurrentPage(wizard) == before) break;
    }
}

// From the targets page to the first design page, the jewel case's chosen.
CEditorPanel* FirstDesignPage(CStandAloneWizard& wizard, wxFrame& frame) {
    ToPage(wizard, frame, "EditorPanel", {"JewelCaseCheckbox"});
    return dynamic_cast<CEditorPanel*>(wizard.GetCurrentPage());
}

// Maximised and restored ten times, the frame comes back at the size it opened at, inside the
// work area: the manager's frame of a maximised window is smaller, and a smallest size the
// toolkit reckoned with the wrong frame made the window grow by the difference on a restore.
TEST(WindowManagerPlacementGuiTest, TheMainFrameKeepsItsSizeOverTenMaximiseAndRestoreCycles) {
    InTheProgram("1024x600x24", [](CStandAloneWizard& wizard, wxFrame& frame) {
        // On the data page of every target, which needs more than the frame's usual smallest
        // size: a smallest size reckoned with the wrong frame shows there.
        ToPage(wizard, frame, "ContentPanel",
               {"DVDCheckbox", "BookletCheckbox", "SlimCaseCheckbox", "JewelCaseCheckbox",
                "BluRayCheckbox", "DiscCheckbox"});
        ASSERT_EQ(testing::CurrentPage(wizard), "ContentPanel");
        ASSERT_TRUE(WaitPlaced(frame));
        const wxRect area = WorkArea(frame);
        const wxRect opened = OuterRect(frame);
        const std::optional<FrameExtents> normal = FrameExtentsOf(NativeWindow(frame));
        ASSERT_TRUE(normal.has_value());
        ASSERT_TRUE(area.Contains(opened)) << Describe(opened) << " outside " << Describe(area);
        const auto extents = [&] { return FrameExtentsOf(NativeWindow(frame)); };
        for (int cycle = 1; cycle <= 10; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            // The manager frames a maximised window without its borders.
            frame.Maximize(true);
            ASSERT_TRUE(WaitFor([&] { return frame.IsMaximized() && extents() != normal; }));
            ASSERT_TRUE(WaitPlaced(frame));
            frame.Maximize(false);
            ASSERT_TRUE(WaitFor([&] { return !frame.IsMaximized() && extents() == normal; }));
            ASSERT_TRUE(WaitPlaced(frame));
            const wxRect restored = OuterRect(frame);
            EXPECT_EQ(restored.GetSize(), opened.GetSize())
                << Describe(restored) << ", opened at " << Describe(opened);
            EXPECT_TRUE(area.Contains(restored))
                << Describe(restored) << " outside " << Describe(area);
        }
        QuitWithoutSaving(frame);
    });
}

// Once placed, centred on the window it belongs to, where the toolkit has it. Checks that
// cannot go on return, leaving the window open to the caller.
void ExpectCentredOn(wxTopLevelWindow& window, wxTopLevelWindow& owner) {
    ASSERT_TRUE(WaitPlaced(window))
        << "never placed: " << Describe(window.GetScreenRect()) << " in the toolkit, "
        << Describe(OuterRect(window)) << " on the screen";
    ASSERT_TRUE(WaitPlaced(owner));
    ExpectCentred(OuterRect(window), OuterRect(owner), WorkArea(window));
}

// Once placed, the editor's text control stands at that point of the screen.
void ExpectTextOver(CEditTextDialog& editor, const wxPoint& point) {
    ASSERT_TRUE(WaitPlaced(editor))
        << "never placed: " << Describe(editor.GetScreenRect()) << " in the toolkit, "
        << Describe(OuterRect(editor)) << " on the screen";
    const wxPoint at = editor.GetTextCtrl()->GetScreenPosition();
    EXPECT_NEAR(at.x, point.x, 1) << Describe(OuterRect(editor));
    EXPECT_NEAR(at.y, point.y, 1) << Describe(OuterRect(editor));
}

// The table editor opens centred on the main window, and the text editor of one of its cells
// with its text over the cell, each where the toolkit put it: the manager framed them late.
TEST(WindowManagerPlacementGuiTest, TheEditorsStandWhereTheProgramPutsThem) {
    InTheProgram("1600x1000x24", [](CStandAloneWizard& wizard, wxFrame& frame) {
        testing::CScriptedPrompts prompts;
        testing::CPromptsScope scope(prompts);
        CEditorPanel* design = FirstDesignPage(wizard, frame);
        ASSERT_NE(design, nullptr);
        // The frame grows for the design page: the table editor opens once it has.
        ASSERT_TRUE(WaitPlaced(frame));
        testing::CWhenReady table(
            [] { return testing::RunningFrame<CEditTableDialog>() != nullptr; },
            [&] {
                CEditTableDialog* editor = testing::RunningFrame<CEditTableDialog>();
                {
                    SCOPED_TRACE("the table editor");
                    ExpectCentredOn(*editor, frame);
                }
                CTableCtrl* cells = editor->GetTableCtrl();
                const tolv::P<CGraphicTable::CCell> cell = cells->GetTable()->GetCell(0, 0);
                if (!cell) {
                    ADD_FAILURE() << "the new table has no cell";
                    testing::Press(editor->FindWindow(CEditTableDialog::IdCancel));
                    return;
                }
                const CDoubleRect rect =
                    ttm::CMatrix::TransformRect(cells->GetViewMatrix(), cells->GetCellRect(*cell));
                const wxPoint corner = cells->ClientToScreen(wxPoint(int(rect.x), int(rect.y)));
                testing::CWhenReady text(
                    [] { return testing::RunningFrame<CEditTextDialog>() != nullptr; },
                    [&] {
                        SCOPED_TRACE("the text editor of a cell");
                        CEditTextDialog* over = testing::RunningFrame<CEditTextDialog>();
                        ExpectTextOver(*over, corner - wxPoint(4, 4));
                        testing::Press(over->FindWindow(CEditTextDialog::ID_CANCEL));
                    });
                cells->EditCell(*cell, nullptr);
                EXPECT_TRUE(text.ran);
                testing::Press(editor->FindWindow(CEditTableDialog::IdCancel));
            });
        SendCommand(frame, CEditorPanel::AddTableId);
        design->GetEditor()->EditSelected();
        EXPECT_TRUE(table.ran);
        prompts.answers.push_back(wxID_NO);
        EXPECT_TRUE(testing::QuitThroughTheButton(&frame)) << "the main loop did not end";
    });
}

// Runs the main loop for that long, as the program's own does while the user takes the time:
// the pace of a scenario, not a wait for something to happen.
void LetTheUserTakeTime(std::chrono::milliseconds time) {
    wxGUIEventLoop loop;
    wxTimer pace;
    pace.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    pace.StartOnce(static_cast<int>(time.count()));
    loop.Run();
}

// The text editor of a design's text opens centred on the main window every time, however late
// the manager frames it: opened a hundred times at a quick hand's pace, a tenth of a second
// between a close and the next open, it once opened in the screen's corner now and then. A suite
// of its own: the opens take their time on a busy machine, where as many as fit in the opens'
// time are made (at least a few), which keeps the start and the quit well inside half of a
// test's limit.
constexpr int MostOpens = 100;
constexpr int LeastOpens = 10;
constexpr std::chrono::seconds OpensTime(100);

TEST(WindowManagerTextEditorGuiTest, TheTextEditorOfADesignOpensCentredOnTheMainWindowEveryTime) {
    InTheProgram("1600x1000x24", [](CStandAloneWizard& wizard, wxFrame& frame) {
        CEditorPanel* design = FirstDesignPage(wizard, frame);
        ASSERT_NE(design, nullptr);
        ASSERT_TRUE(WaitPlaced(frame));
        CEditor& canvas = *design->GetEditor();
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        wxRichTextBuffer words;
        words.AddParagraph(wxS("Liner notes"));
        text->SetRichTextBuffer(words);
        text->SetSize({60, 10});
        text->SetCenter({40, 20});
        canvas.GetDocument()->Add(text);
        canvas.ClearSelection(false);
        canvas.AddToSelection(text, true);
        // The main window stays where it stands meanwhile.
        ASSERT_TRUE(WaitPlaced(frame));
        const wxRect on = OuterRect(frame);
        const auto end = std::chrono::steady_clock::now() + OpensTime;
        int opens = 0;
        for (int open = 1;
             open <= MostOpens && (open <= LeastOpens || std::chrono::steady_clock::now() < end);
             ++open) {
            opens = open;
            SCOPED_TRACE("open " + std::to_string(open));
            testing::CWhenReady shown(
                [] { return testing::RunningFrame<CEditTextDialog>() != nullptr; },
                [&] {
                    CEditTextDialog* editor = testing::RunningFrame<CEditTextDialog>();
                    EXPECT_TRUE(WaitPlaced(*editor))
                        << "never placed: " << Describe(editor->GetScreenRect())
                        << " in the toolkit, " << Describe(OuterRect(*editor)) << " on the screen";
                    ExpectCentred(OuterRect(*editor), on, WorkArea(*editor));
                    testing::Press(editor->FindWindow(CEditTextDialog::ID_CANCEL));
                });
            canvas.EditSelected();
            ASSERT_TRUE(shown.ran);
            LetTheUserTakeTime(std::chrono::milliseconds(100));
        }
        std::printf("the text editor opened %d times\n", opens);
        QuitWithoutSaving(frame);
    });
}

// The message box, once the manager has framed it, stands centred on the window it belongs to.
void ExpectCentredOn(GtkWidget* box, wxTopLevelWindow& owner) {
    GdkWindow* native = gtk_widget_get_window(box);
    ASSERT_TRUE(WaitPlaced(owner));
    const wxRect area = WorkArea(owner);
    const wxRect on = OuterRect(owner);
    // The program may still move the box once its frame is known: where it comes to rest.
    const auto centred = [&](const wxRect& outer) {
        const int dx = outer.x + outer.width / 2 - (on.x + on.width / 2);
        const int dy = outer.y + outer.height / 2 - (on.y + on.height / 2);
        return std::abs(dx) <= 2 && std::abs(dy) <= 2;
    };
    WaitFor([&] {
        if (!Framed(native)) return false;
        const wxRect before = OuterRect(native);
        testing::Settle();
        return OuterRect(native) == before && centred(before);
    });
    ExpectCentred(OuterRect(native), on, area);
}

// Looks at the message box that shows now, then answers it.
void ExpectMessageBoxOn(wxTopLevelWindow& owner, GtkResponseType answer) {
    GtkWidget* box = ShownMessageBox();
    ASSERT_NE(box, nullptr);
    ExpectCentredOn(box, owner);
    gtk_dialog_response(GTK_DIALOG(box), answer);
}

// A notice and an error over the main window, a notice over the table editor and the save
// question over the main window as the program quits, each centred on its window.
TEST(WindowManagerPlacementGuiTest, MessageBoxesOpenCentredOnTheirWindow) {
    InTheProgram("1600x1000x24", [](CStandAloneWizard& wizard, wxFrame& frame) {
        const auto box = [] { return ShownMessageBox() != nullptr; };
        // No target chosen yet: Next leads nowhere and says why.
        for (const char* name : {"DVDCheckbox", "BookletCheckbox", "SlimCaseCheckbox",
                                 "JewelCaseCheckbox", "BluRayCheckbox", "DiscCheckbox"}) {
            auto* target = testing::Named<wxCheckBox>(&frame, name);
            ASSERT_NE(target, nullptr) << name;
            ASSERT_FALSE(target->GetValue()) << name;
        }
        {
            SCOPED_TRACE("no target: the notice");
            testing::CWhenReady notice(box, [&] { ExpectMessageBoxOn(frame, GTK_RESPONSE_OK); });
            testing::Press(testing::Named<wxWindow>(&frame, "NextButton"));
            EXPECT_TRUE(notice.ran);
        }
        {
            SCOPED_TRACE("an error");
            testing::CWhenReady error(box, [&] { ExpectMessageBoxOn(frame, GTK_RESPONSE_OK); });
            ShowErrorMessageBox(wxS("The disc could not be read."), &frame);
            EXPECT_TRUE(error.ran);
        }
        CEditorPanel* design = FirstDesignPage(wizard, frame);
        ASSERT_NE(design, nullptr);
        {
            SCOPED_TRACE("the table editor's notice");
            testing::CWhenReady table(
                [] { return testing::RunningFrame<CEditTableDialog>() != nullptr; },
                [&] {
                    CEditTableDialog* editor = testing::RunningFrame<CEditTableDialog>();
                    EXPECT_TRUE(WaitPlaced(*editor));
                    // Every row chosen and deleted: a table keeps one.
                    testing::CWhenReady notice(
                        box, [&] { ExpectMessageBoxOn(*editor, GTK_RESPONSE_OK); });
                    SendCommand(*editor, CEditTableDialog::IdSelectAll);
                    SendCommand(*editor, CEditTableDialog::IdDeleteRows);
                    EXPECT_TRUE(notice.ran);
                    testing::Press(editor->FindWindow(CEditTableDialog::IdCancel));
                });
            SendCommand(frame, CEditorPanel::AddTableId);
            design->GetEditor()->EditSelected();
            EXPECT_TRUE(table.ran);
        }
        {
            SCOPED_TRACE("the save question");
            testing::CWhenReady question(box, [&] { ExpectMessageBoxOn(frame, GTK_RESPONSE_NO); });
            EXPECT_TRUE(testing::QuitThroughTheButton(&frame)) << "the main loop did not end";
            EXPECT_TRUE(question.ran);
        }
    });
}

}  // namespace
}  // namespace jek
