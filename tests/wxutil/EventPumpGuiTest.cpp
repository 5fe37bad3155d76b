// The window tests' waits: a wait ends as soon as its condition holds and gives up after its
// deadline, and a settle brings in simulated input before a test checks that nothing followed it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/EventPump.h"
#include "tests/support/TypedText.h"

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

// A wait for typed text goes on while the field shows what it showed before the typing or a start
// of the typed text, and ends at once, naming what it saw, on a text no key still to come could
// turn into it: a key the display repeated, or a letter lost.
TEST(EventPumpTest, AWaitForTypedTextEndsAtOnceOnATextTheKeysCannotMend) {
    struct Case {
        const char* name;
        std::vector<const char*> shown;  // what the field shows at each look, the last one kept
        const char* typed;
        const char* before;
        bool arrives;
    };
    const Case cases[] = {
        {"letter by letter", {"", "H", "He", "Hel", "Hello"}, "Hello", "", true},
        {"over the text before", {"Old", "Old", "N", "Ne", "New"}, "New", "Old", true},
        {"a repeated key", {"", "H", "HH"}, "Hello", "", false},
        {"a lost letter", {"H", "Hllo"}, "Hello", "", false},
        {"past the typed text", {"Hel", "Hello"}, "Hell", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t looks = 0;
        const auto shown = [&] {
            const std::size_t at = std::min(looks++, c.shown.size() - 1);
            return wxString::FromUTF8(c.shown[at]);
        };
        const ::testing::AssertionResult result =
            testing::WaitForTyped(shown, wxString::FromUTF8(c.typed), wxString::FromUTF8(c.before));
        EXPECT_EQ(static_cast<bool>(result), c.arrives) << result.message();
        // It looked until the text came or went astray, not on to the hang guard.
        EXPECT_EQ(looks, c.shown.size());
        if (!c.arrives) {
            EXPECT_NE(std::string(result.message()).find(std::string("\"") + c.shown.back() + "\""),
                      std::string::npos)
                << result.message();
        }
    }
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
