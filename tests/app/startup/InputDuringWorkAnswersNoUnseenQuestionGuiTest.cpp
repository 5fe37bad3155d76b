// Keys and clicks the user gives while the program works, in the program's own windows under a
// window manager, through the display:
// - A click on Quit and a Return while the designs are filled with an imported content (the
//   status window "Filling the designs with the content" shows): once the fill is over, Quit
//   counts, and its question whether to save stands and waits; Escape, given to it, cancels, and
//   the project keeps the import and its changes (InputDuringWorkAnswersNoUnseenQuestionGuiTest).
//   The held Return answered the question with its preselected No: the program ended and the
//   import was lost.
// - The window manager's close (Alt+F4) while a save runs: the program ends once the save is over,
//   without a question, the file whole (InputDuringWorkCloseDuringSaveGuiTest). The close was
//   dropped, and the program stayed open until a second one.
//
// The input is given from the status window of the work it comes during, once that window shows:
// the work goes on only when the display has taken it, so it is given inside the work whatever
// the machine's pace.
//
// Each case runs this test program again as a process of its own on an X server with openbox.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "model/GraphicTable.h"
#include "project/Project.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/LongContentWorld.h"
#include "tests/support/Deadline.h"
#include "tests/support/DisplayTypist.h"
#include "tests/support/EventPump.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/StatusDisplay.h"

// Last: the window system's headers define names (None, Status) as macros.
#include <gdk/gdkx.h>

namespace jek {
namespace {

using testing::Named;
using testing::ShownMessageBox;

// Set in the run of a case: the folder of its world; one variable per case.
constexpr const char* FillWorldVariable = "VELLUMOR_INPUT_DURING_THE_FILL_WORLD";
constexpr const char* SaveWorldVariable = "VELLUMOR_INPUT_DURING_THE_SAVE_WORLD";

// The content imported: as long as the data page fills the designs behind a status window.
constexpr int Items = 1000;

// Shows the status windows as the program does; the first of that label, once it shows, runs the
// step, and the work goes on when the step returns.
class CDuringStatus : public IStatusDisplayProvider {
public:
    CDuringStatus(const char* label, std::function<void()> step)
        : m_shows(GetStatusDisplayProvider()), m_label(label), m_step(std::move(step)) {
        SetStatusDisplayProvider(this);
    }
    ~CDuringStatus() { SetStatusDisplayProvider(m_shows); }
    CDuringStatus(const CDuringStatus&) = delete;
    CDuringStatus& operator=(const CDuringStatus&) = delete;

    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName,
                                               bool showProgress) override {
        std::unique_ptr<IStatusDisplay> shown =
            m_shows ? m_shows->ShowStatus(parent, label, bitmapName, showProgress) : nullptr;
        if (!ran && label == wxString::FromUTF8(m_label)) {
            ran = true;
            m_step();
        }
        return shown;
    }
    bool ran = false;

private:
    IStatusDisplayProvider* m_shows;
    const char* m_label;
    std::function<void()> m_step;
};

// Whether the event is a press of a pointer button; the toolkit takes the pointer's events
// through the X Input extension (XI_ButtonPress), else as the display's own.
Bool IsPress(Display*, XEvent* event, XPointer seen) {
    constexpr int InputButtonPress = 4;
    if (event->type == ButtonPress ||
        (event->type == GenericEvent && event->xcookie.evtype == InputButtonPress)) {
        *reinterpret_cast<bool*>(seen) = true;
    }
    return False;  // looked at, left in the queue
}

// Waits until the display has given the program a press, read and not yet handled. A window
// manager that focuses a window on a click holds the pointer until it has done so, while the keys
// given meanwhile go on: on a busy machine a key typed after the click reached the program first.
// Nothing is dispatched meanwhile: the work the click comes during goes on only afterwards.
bool PressArrived() {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const auto end = testing::GuardEnd(testing::Guard::Condition);
    for (;;) {
        XEventsQueued(display, QueuedAfterReading);
        bool seen = false;
        XEvent event;
        XCheckIfEvent(display, &event, IsPress, reinterpret_cast<XPointer>(&seen));
        if (seen) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The centre of the window on the screen.
wxPoint CentreOf(const wxWindow& window) {
    const wxRect rect = window.GetScreenRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// Whether the window's top-level window has the keyboard.
bool HasKeyboard(wxWindow& window) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&window));
    return top && top->IsActive();
}

// Runs the program's main loop, the first step queued into it, until the program ends it (its
// Exit) or `Stop` does; the hang guard of a loop ends a loop that neither ended (the test then
// fails).
class CMainLoop {
public:
    // Whether the program ended the loop itself.
    bool Run(std::function<void()> first) {
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the main loop did not end before its hang guard";
            Stop();
        });
        wxTheApp->CallAfter([&] {
            guard.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
            first();
        });
        wxTheApp->OnRun();
        guard.Stop();
        return !m_stopped;
    }
    void Stop() {
        m_stopped = true;
        wxTheApp->ExitMainLoop();
    }

private:
    bool m_stopped = false;
};

void QuitAndReturnDuringTheFill(CStandAloneWizard& wizard) {
    wxFrame* frame = wizard.GetFrame();
    CProject& project = *wizard.GetProject();
    wxWindow* quit = Named<wxWindow>(frame, "QuitButton");
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(testing::WaitFor([&] { return HasKeyboard(*frame); }));
    // Quit counts once, after the fill.
    int quits = 0;
    quit->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        event.Skip();
        ++quits;
    });
    testing::CDisplayTypist user;
    // While the designs are filled: a click on Quit, then Return.
    const wxPoint onQuit = CentreOf(*quit);
    CDuringStatus duringTheFill("Filling the designs with the content", [&] {
        user.Click(onQuit.x, onQuit.y);
        user.Wait();
        // The Return comes after the click, as the user gave them.
        ASSERT_TRUE(PressArrived()) << "the click on Quit did not reach the program";
        user.Press({{XK_Return, {}}}, std::chrono::milliseconds(0));
        user.Wait();
    });

    // The question, once it shows and everything given before has been handled, still stands:
    // Escape then cancels it, and the loop ends once the program is idle again.
    int questions = 0;
    bool stood = false;
    CMainLoop loop;
    wxTimer look;
    GtkWidget* question = nullptr;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (testing::InsideYield()) return;
        GtkWidget* shown = ShownMessageBox();
        if (shown && shown != question) {
            question = shown;
            ++questions;
            testing::Settle();
            stood = ShownMessageBox() == question;
            if (stood) {
                user.Press({{XK_Escape, {}}}, std::chrono::milliseconds(0));
                user.Wait();
            }
        } else if (!shown && question && IsBetweenCommands()) {
            look.Stop();
            loop.Stop();
        }
    });
    look.Start(20);
    // Alt+N leaves the data page, whose content changed: the designs are filled.
    const bool programEnded = loop.Run([&] {
        user.Press({{XK_n, {XK_Alt_L}}}, std::chrono::milliseconds(0));
    });
    look.Stop();

    EXPECT_TRUE(duringTheFill.ran) << "the designs were not filled behind the status window";
    EXPECT_FALSE(programEnded) << "the program ended: the Return answered the question unseen";
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(stood) << "the question was answered before it could be seen";
    // Cancel keeps everything: the page Alt+N led to, the import, its fill and the changes.
    EXPECT_EQ(testing::CurrentPage(wizard), "EditorPanel");
    EXPECT_EQ(project.GetContent()->GetItemCount(), Items);
    EXPECT_TRUE(project.IsChanged());
    const tolv::P<CDocument> dvd = project.GetDocument(TargetDVDCase);
    ASSERT_FALSE(dvd->m_items.empty());
    const tolv::P<CGraphicDocument> design = dvd->m_items[0]->GetGraphicDocument();
    int rows = 0;
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        if (const auto* table =
                dynamic_cast<const CGraphicTableContent*>(design->GetElement(i).get()))
            rows = table->GetRowCount();
    }
    EXPECT_EQ(rows, Items + 1) << "the designs do not show the import";
}

void CloseDuringTheSave(CStandAloneWizard& wizard, const std::string& world) {
    wxFrame* frame = wizard.GetFrame();
    auto* title = Named<wxTextCtrl>(frame, "TitleTextCtrl");
    ASSERT_NE(title, nullptr);
    // The import saved, then the title changed: the save that follows has its work.
    ASSERT_TRUE(wizard.SaveProjectTo(wxString::FromUTF8(world + "/work.jekprj")));
    title->SetValue(wxS("Changed before the save"));
    ASSERT_TRUE(testing::WaitFor([&] { return wizard.GetProject()->IsChanged(); }));
    title->SetFocus();
    ASSERT_TRUE(
        testing::WaitFor([&] { return HasKeyboard(*frame) && wxWindow::FindFocus() == title; }));
    testing::CDisplayTypist user;
    // While the project is saved: the window manager's close.
    CDuringStatus duringTheSave("Saving project", [&] {
        user.Press({{XK_F4, {XK_Alt_L}}}, std::chrono::milliseconds(0));
        user.Wait();
    });
    // Counted, not shown: a question here would be the fault.
    int questions = 0;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (GtkWidget* shown = ShownMessageBox()) {
            ++questions;
            gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_CANCEL);
        }
    });
    look.Start(20);
    CMainLoop loop;
    const bool programEnded = loop.Run([&] {
        user.Press({{XK_s, {XK_Control_L}}}, std::chrono::milliseconds(0));
    });
    look.Stop();

    EXPECT_TRUE(duringTheSave.ran) << "the save showed no status window";
    EXPECT_TRUE(programEnded) << "the close given during the save was lost";
    EXPECT_EQ(questions, 0);
    const tolv::P<CProject> saved = CProject::NewInstance();
    ASSERT_NO_THROW(saved->Load(wxString::FromUTF8(world + "/work.jekprj")));
    EXPECT_EQ(saved->GetContent()->GetTitle(), wxS("Changed before the save"));
    EXPECT_EQ(saved->GetContent()->GetItemCount(), Items);
}

TEST(InputDuringWorkAnswersNoUnseenQuestionGuiTest, QuitAndReturnDuringTheFillLeaveTheQuestion) {
    if (const char* world = std::getenv(FillWorldVariable)) {
        testing::RunOnImportedContent(world, std::string(world) + "/work.jekprj", Items,
                                      QuitAndReturnDuringTheFill);
        return;
    }
    testing::RunInLongContentWorld(FillWorldVariable, {Items});
}

// A suite of its own: the case ends the program, and CTest runs the suites side by side.
TEST(InputDuringWorkCloseDuringSaveGuiTest, TheCloseCountsAfterTheSave) {
    if (const char* world = std::getenv(SaveWorldVariable)) {
        const std::string folder = world;
        testing::RunOnImportedContent(
            folder, folder + "/work.jekprj", Items,
            [&](CStandAloneWizard& wizard) { CloseDuringTheSave(wizard, folder); });
        return;
    }
    testing::RunInLongContentWorld(SaveWorldVariable, {Items});
}

}  // namespace
}  // namespace jek
