// The commands that wait for the operation under way, with the main window: its closes, asked
// of it as the window manager asks (the close box, Alt+F4), and the work waiting between
// commands.
// - Two closes asked inside an operation's pump are one close: one question, and Cancel keeps
//   the window; so too while a status window has disabled the window, which the toolkit would not
//   close at all. A close asked while the close runs (its work pumps) is that close.
// - Nothing that waits runs once its window has been closed (its destruction is only scheduled)
//   or once the program has been asked to end: a Next waiting behind Quit did.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/wizard/StatusFrameDisplay.h"
#include "tests/app/wizard/MainWindowFixture.h"
#include "tests/support/Deadline.h"
#include "wxutil/StatusDisplay.h"

// The display's own calls last: its headers define names the program's headers use.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace jek {
namespace {

constexpr const char* SaveQuestion = "changes have not been saved";

// The prompts, whose question whether to save runs the work given while it asks.
class CAskingPrompts : public testing::CScriptedPrompts {
public:
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                    long style) override {
        if (whileAsking) whileAsking();
        return CScriptedPrompts::ShowMessage(parent, text, caption, style);
    }
    int Asked(const char* question) const {
        int count = 0;
        for (const Message& message : messages)
            if (message.text.find(question) != std::string::npos) ++count;
        return count;
    }
    std::function<void()> whileAsking;
};

class QueuedCommandsGuiTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        SetPrompts(&asking);
        InstallStatusFrames();
        UseTarget(TargetJewelCase);
        wizard->ShowWizard();
        frame = wizard->GetFrame();
        ASSERT_TRUE(testing::WaitFor([&] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override {
        SetStatusDisplayProvider(nullptr);
        MainWindowFixture::TearDown();
    }

    // The window manager asks the frame to close (the close box, Alt+F4); the request arrives
    // with the next dispatch.
    void AskToClose() {
        GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
        Display* display = GDK_WINDOW_XDISPLAY(window);
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = GDK_WINDOW_XID(window);
        message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, message.xclient.window, False, NoEventMask, &message);
        XSync(display, False);
    }

    CAskingPrompts asking;
    wxFrame* frame = nullptr;
};

TEST_F(QueuedCommandsGuiTest, TwoClosesAskedInsideAnOperationAskOnceAndCancelKeepsTheWindow) {
    for (const bool behindAStatusWindow : {false, true}) {
        SCOPED_TRACE(behindAStatusWindow ? "behind a status window" : "inside a pump");
        asking.messages.clear();
        Project().SetChanged(true);
        asking.answers.assign(4, wxID_CANCEL);
        AskToClose();
        AskToClose();
        if (behindAStatusWindow) {
            // The status window disables every other window while it shows, and pumps.
            CStatusDisplay status(nullptr, wxS("Saving project"), wxS("24x24_Save.png"), false);
            ProcessPendingEvents();
        } else {
            ProcessPendingEvents();
        }
        EXPECT_EQ(asking.Asked(SaveQuestion), 0) << "asked inside the operation";
        ASSERT_TRUE(testing::WaitFor([&] { return asking.Asked(SaveQuestion) > 0; }))
            << "the close was lost";
        testing::Settle();
        EXPECT_EQ(asking.Asked(SaveQuestion), 1);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
        EXPECT_TRUE(Project().IsChanged());
        // Cancelled: the next close asks again, once.
        frame->Close(false);
        testing::Settle();
        EXPECT_EQ(asking.Asked(SaveQuestion), 2);
        EXPECT_TRUE(frame->IsShown());
    }
}

TEST_F(QueuedCommandsGuiTest, ACloseAskedWhileTheCloseRunsIsThatClose) {
    Project().SetChanged(true);
    asking.answers.assign(4, wxID_CANCEL);
    // The close's work pumps while it asks, and the user closes again meanwhile.
    asking.whileAsking = [&] {
        asking.whileAsking = nullptr;
        AskToClose();
        ProcessPendingEvents();
    };
    frame->Close(false);
    testing::Settle();
    EXPECT_EQ(asking.Asked(SaveQuestion), 1);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(Project().IsChanged());
}

TEST_F(QueuedCommandsGuiTest, NothingWaitingRunsAfterItsWindowClosed) {
    auto* other = new wxFrame(nullptr, wxID_ANY, wxS("other"));
    auto* inside = new wxWindow(other, wxID_ANY);
    other->Show();
    std::vector<std::string> ran;
    wxTheApp->CallAfter([&] {
        CallBetweenCommands(*other, [&] {
            ran.push_back("close");
            other->Destroy();
        });
        CallBetweenCommands(*inside, [&] { ran.push_back("inside"); });
        CallBetweenCommands(*other, [&] { ran.push_back("other"); });
        CallBetweenCommands(*frame, [&] { ran.push_back("main"); });
    });
    ProcessPendingEvents();
    ASSERT_TRUE(testing::WaitFor([&] { return !ran.empty(); }));
    testing::Settle();
    EXPECT_EQ(ran, (std::vector<std::string>{"close", "main"}));
}

TEST_F(QueuedCommandsGuiTest, NothingWaitingRunsAfterTheProgramWasAskedToEnd) {
    // Next, then Quit, then Next again, each clicked inside an operation: Next leads on, Quit
    // ends the program (its changes dropped), and the second Next finds it ending.
    const int first = wizard->GetCurrentIndex();
    asking.answers = {wxID_NO};
    bool clicked = false;
    wxTimer guard;
    const testing::CDeadline deadline(testing::Guard::Loop);
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!deadline.Passed()) return;
        ADD_FAILURE() << "the main loop did not end";
        wxTheApp->ExitMainLoop();
    });
    wxTheApp->CallAfter([&] {
        guard.Start(100);
        wxTheApp->CallAfter([&] {
            Click(wizard->GetNextButton());
            Click(wxDynamicCast(wxWindow::FindWindowByName(wxS("QuitButton"), frame), wxButton));
            Click(wizard->GetNextButton());
            clicked = true;
        });
        ProcessPendingEvents();
    });
    wxTheApp->OnRun();
    guard.Stop();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(wizard->GetCurrentIndex(), first + 1) << "Next ran after Quit ended the program";
    EXPECT_LE(asking.Asked(SaveQuestion), 1);
}

}  // namespace
}  // namespace jek
