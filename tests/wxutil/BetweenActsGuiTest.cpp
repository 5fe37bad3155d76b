// Work that comes late runs between the user's acts: not inside an operation's pump, not while a
// button of the pointer is down, not under a dialog over its window (a work for the dialog's own
// window runs meanwhile), never for a window that went; a window's works in their order. (Menus
// are opened through the display by the paste cases of the program's start-up tests.)
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/Deadline.h"
#include "tests/support/EventPump.h"
#include "wxutil/BetweenActs.h"
#include "wxutil/PendingEvents.h"

// The display's own calls last: its headers define names the toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace jek {
namespace {

using namespace std::chrono_literals;
using Ran = std::vector<std::string>;

class BetweenActsGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("acts"), wxPoint(0, 0), wxSize(300, 160));
        button = new wxButton(frame, wxID_ANY, wxS("Here"), wxPoint(0, 0), wxSize(80, 30));
        frame->Show();
        ASSERT_TRUE(testing::WaitFor([&] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override {
        Button(false);
        if (frame) frame->Destroy();
        testing::Settle();
    }

    // The left button pressed or let go on the display, below the frame's button.
    static void Button(bool down) {
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        if (down) XTestFakeMotionEvent(display, -1, 150, 120, CurrentTime);
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XSync(display, False);
    }

    wxFrame* frame = nullptr;
    wxButton* button = nullptr;
};

TEST_F(BetweenActsGuiTest, WaitsForTheOperationAndThePressUnderWay) {
    Ran ran;
    wxTheApp->CallAfter([&] {
        EXPECT_TRUE(IsBetweenActs(*button));
        // Never inside the call that gives it, nor inside the operation's pump.
        CallBetweenActs(*button, [&] { ran.push_back("after the operation"); });
        EXPECT_TRUE(ran.empty());
        ProcessPendingEvents();
        EXPECT_TRUE(ran.empty()) << "ran inside the operation";
    });
    ASSERT_TRUE(testing::WaitFor([&] { return !ran.empty(); }));

    Button(true);
    ASSERT_TRUE(testing::WaitFor([&] { return !IsBetweenActs(*button); }));
    CallBetweenActs(*button, [&] { ran.push_back("after the release"); });
    EXPECT_FALSE(testing::WaitFor([&] { return ran.size() > 1; }, 300ms))
        << "ran while the button was down";
    Button(false);
    EXPECT_TRUE(testing::WaitFor([&] { return ran.size() > 1; }));
    EXPECT_EQ(ran, (Ran{"after the operation", "after the release"}));
}

TEST_F(BetweenActsGuiTest, UnderADialogOnlyTheDialogsOwnWorkRunsAndWhatWentNever) {
    Ran ran;
    wxDialog dialog(frame, wxID_ANY, wxS("question"));
    auto* inside = new wxButton(&dialog, wxID_ANY, wxS("Inside"));
    auto* doomed = new wxButton(frame, wxID_ANY, wxS("Doomed"), wxPoint(0, 40));
    wxTimer look;
    const testing::CDeadline deadline;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (ran.size() == 2 || deadline.Passed()) dialog.EndModal(wxID_OK);
    });
    // From inside the dialog's loop, the frame behind it disabled.
    wxTheApp->CallAfter([&] {
        EXPECT_FALSE(IsBetweenActs(*button));
        EXPECT_TRUE(IsBetweenActs(*inside));
        CallBetweenActs(*button, [&] { ran.push_back("frame 1"); });
        CallBetweenActs(*doomed, [&] { ran.push_back("gone"); });
        CallBetweenActs(*inside, [&] { ran.push_back("dialog 1"); });
        CallBetweenActs(*button, [&] { ran.push_back("frame 2"); });
        CallBetweenActs(*inside, [&] { ran.push_back("dialog 2"); });
        doomed->Destroy();
        look.Start(20);
    });
    dialog.ShowModal();
    look.Stop();
    EXPECT_EQ(ran, (Ran{"dialog 1", "dialog 2"})) << "while the dialog showed";
    EXPECT_TRUE(testing::WaitFor([&] { return ran.size() == 4; }));
    testing::Settle();
    EXPECT_EQ(ran, (Ran{"dialog 1", "dialog 2", "frame 1", "frame 2"}));
}

}  // namespace
}  // namespace jek
