// The window tests' waits: a wait ends as soon as its condition holds and gives up after its
// deadline, and a settle brings in simulated input before a test checks that nothing followed it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>

#include "tests/support/EventPump.h"

namespace jek {
namespace {

using namespace std::chrono_literals;

TEST(EventPumpTest, AConditionThatNeverHoldsFailsOnceItsDeadlineHasPassed) {
    int asked = 0;
    EXPECT_FALSE(testing::WaitFor([&] { return ++asked < 0; }, 50ms));
    // It kept asking while it waited, and asked once more at the deadline.
    EXPECT_GT(asked, 1);
}

TEST(EventPumpTest, AWaitEndsWhenItsConditionHolds) {
    // A deadline no test run reaches: the wait answers as soon as the condition holds, without
    // asking again.
    for (const int holdsFrom : {1, 3, 20}) {
        int asked = 0;
        EXPECT_TRUE(testing::WaitFor([&] { return ++asked >= holdsFrom; }, std::chrono::hours(1)))
            << holdsFrom;
        EXPECT_EQ(asked, holdsFrom);
    }
}

TEST(EventPumpTest, AWaitHandlesTheEventsThatMakeItsConditionHold) {
    bool handled = false;
    wxTheApp->CallAfter([&] { handled = true; });
    EXPECT_TRUE(testing::WaitFor([&] { return handled; }));
}

TEST(EventPumpTest, SettleHandlesWhatWasSentBeforeIt) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("settle"), wxPoint(0, 0), wxSize(300, 100));
    auto* text = new wxTextCtrl(frame, wxID_ANY);
    frame->Show();
    ASSERT_TRUE(testing::WaitFor([&] { return frame->IsShownOnScreen(); }));
    text->SetFocus();
    ASSERT_TRUE(testing::WaitFor([&] { return wxWindow::FindFocus() == text; }));

    // Typed and queued before the settle, so both are in when it returns; a handler that queues
    // more is handled too, as its event stands before the settle's marker.
    wxUIActionSimulator sim;
    sim.Text("abc");
    bool queuedAgain = false;
    wxTheApp->CallAfter([&] { wxTheApp->CallAfter([&] { queuedAgain = true; }); });
    EXPECT_TRUE(testing::Settle());
    EXPECT_EQ(text->GetValue(), wxS("abc"));
    EXPECT_TRUE(queuedAgain);
    frame->Destroy();
    testing::Settle();
}

}  // namespace
}  // namespace jek
