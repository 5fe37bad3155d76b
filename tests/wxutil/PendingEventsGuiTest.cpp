// The program's pump and what waits for the operation under way. The pump lets windows paint and
// runs what the program queued, but holds keys back until the operation has ended and asks no
// window for its menus' and tools' states; work asked for inside an operation runs after it,
// never after its owner went. A tool bar's update asks each tool the bar still holds, whatever
// a handler it asks does to the tools.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <memory>
#include <set>
#include <vector>

#include "tests/support/EventPump.h"
#include "tests/support/TypedText.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/ToolBar.h"

// The display's own calls last: its headers define names the toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace jek {
namespace {

// A frame with a text box that has the keyboard, gone with the test.
class PendingEventsGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("pump"), wxPoint(0, 0), wxSize(300, 120));
        text = new wxTextCtrl(frame, wxID_ANY);
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(
            testing::WaitFor([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));
        text->SetFocus();
        ASSERT_TRUE(testing::WaitFor([&] { return wxWindow::FindFocus() == text; }));
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        testing::Settle();
    }

    // The letters typed on the display, arrived with the next dispatch.
    static void Type(const char* letters) {
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        for (const char* c = letters; *c; ++c) {
            const KeyCode key = XKeysymToKeycode(display, KeySym(*c));
            XTestFakeKeyEvent(display, key, True, CurrentTime);
            XTestFakeKeyEvent(display, key, False, CurrentTime);
        }
        XSync(display, False);
    }

    wxFrame* frame = nullptr;
    wxTextCtrl* text = nullptr;
};

TEST_F(PendingEventsGuiTest, ThePumpRunsQueuedWorkButHoldsKeysUntilTheOperationHasEnded) {
    bool queuedRan = false;
    wxTheApp->CallAfter([&] { queuedRan = true; });
    Type("ab");
    ProcessPendingEvents();
    EXPECT_TRUE(queuedRan);
    EXPECT_EQ(text->GetValue(), wxString()) << "a key was handled inside the operation";
    // The operation over, the main loop handles them in their order.
    EXPECT_TRUE(testing::WaitForTyped([&] { return text->GetValue(); }, wxS("ab")));
}

TEST_F(PendingEventsGuiTest, ThePumpAsksNoWindowForItsStates) {
    auto* button = new wxButton(frame, wxID_ANY, wxS("Go"));
    int asked = 0;
    bool pumping = false;
    int askedInside = 0;
    button->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& event) {
        ++asked;
        if (pumping) ++askedInside;
        event.Enable(true);
    });
    wxTheApp->CallAfter([&] {
        pumping = true;
        ProcessPendingEvents();
        pumping = false;
    });
    ASSERT_TRUE(testing::WaitFor([&] { return asked > 0 && !pumping; }));
    EXPECT_EQ(askedInside, 0);
    // The idle time after the operation asks again as usual.
    const int before = asked;
    EXPECT_TRUE(testing::WaitFor([&] { return asked > before; }));
}

TEST_F(PendingEventsGuiTest, WorkAskedForInsideAnOperationRunsAfterItAndNotWithoutItsOwner) {
    std::vector<int> order;
    auto* owner = new wxButton(frame, wxID_ANY, wxS("Owner"));
    auto* doomed = new wxButton(frame, wxID_ANY, wxS("Doomed"));
    bool ranInside = false;
    wxTheApp->CallAfter([&] {
        EXPECT_TRUE(IsBetweenCommands());
        // Between two commands the work runs at once.
        CallBetweenCommands(*owner, [&] { order.push_back(0); });
        EXPECT_EQ(order, std::vector<int>{0});
        // Inside the operation's pump, after it, in the order asked.
        wxTheApp->CallAfter([&] {
            EXPECT_TRUE(IsPumping());
            EXPECT_FALSE(IsBetweenCommands());
            CallBetweenCommands(*owner, [&] { order.push_back(1); });
            CallBetweenCommands(*doomed, [&] { order.push_back(2); });
            CallBetweenCommands(*owner, [&] { order.push_back(3); });
            ranInside = order.size() > 1;
        });
        ProcessPendingEvents();
        EXPECT_EQ(order, std::vector<int>{0}) << "work ran inside the operation";
        doomed->Destroy();
    });
    ASSERT_TRUE(testing::WaitFor([&] { return order.size() >= 3; }));
    EXPECT_FALSE(ranInside);
    testing::Settle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3}));
}

// A handler of the tool bar's update that rebuilds the bar, as a page change does.
TEST_F(PendingEventsGuiTest, AToolBarsUpdateAsksOnlyTheToolsTheBarHoldsWhenItAsks) {
    auto* tools = new CToolBar(frame, wxID_ANY);
    const wxBitmap picture(16, 16);
    for (int id : {101, 102, 103}) tools->AddTool(id, wxS("tool"), picture);
    tools->Realize();
    std::vector<int> asked;
    bool rebuilt = false;
    tools->Bind(
        wxEVT_UPDATE_UI,
        [&](wxUpdateUIEvent& event) {
            // The bar's own update comes first.
            if (event.GetId() == tools->GetId()) return;
            asked.push_back(event.GetId());
            std::set<int> held;
            for (size_t i = 0; i < tools->GetToolsCount(); ++i)
                held.insert(tools->GetToolByPos(static_cast<int>(i))->GetId());
            EXPECT_TRUE(held.count(event.GetId()))
                << "asked for tool " << event.GetId() << ", gone";
            if (event.GetId() == 101 && !rebuilt) {
                rebuilt = true;
                tools->ClearTools();
                for (int id : {103, 104}) tools->AddTool(id, wxS("tool"), picture);
                tools->Realize();
            }
            event.Enable(event.GetId() != 103);
        },
        wxID_ANY);
    tools->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    // The first tool, then of those it held at first the one still there; the new one waits for
    // the next update.
    EXPECT_EQ(asked, (std::vector<int>{101, 103}));
    EXPECT_FALSE(tools->GetToolEnabled(103));
    EXPECT_TRUE(tools->GetToolEnabled(104));
}

}  // namespace
}  // namespace jek
