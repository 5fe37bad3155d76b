/*
 * Checks a relay that lets a page see a frame's events before the frame does. An event enters at
 * the frame's ProcessEvent, goes to the relay and from there to the page; what the page skips
 * climbs back to the frame as its parent. That second arrival must be declined by the relay, or
 * the two windows would pass the event round without end. The relay therefore holds the type and
 * id in progress, and the tests check that both return to 0 afterwards, even after an exception.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <stdexcept>
#include <vector>

#include "controls/EventRelay.h"

namespace jek {
namespace {

// The page keeps 7001, passes 7002 back, and answers 7003 (FrameCommand + 1) by sending the frame
// a 7002 of its own.
constexpr int PageCommand = 7001;
constexpr int FrameCommand = 7002;

// A frame that offers its events to the target first, as the program's frames do.
class RelayFrame : public wxFrame {
public:
    RelayFrame() : wxFrame(nullptr, wxID_ANY, wxS("relay")) {
        // No Skip here, so a menu command that reaches this handler counts as handled and ends its
        // way.
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) { frameHandled.push_back(event.GetId()); });
    }
    // Overriding ProcessEvent puts the relay ahead of the frame's own handlers. A false from the
    // relay means the event takes the normal route.
    bool ProcessEvent(wxEvent& event) override {
        if (relay.Relay(target, false, event)) return true;
        return wxFrame::ProcessEvent(event);
    }
    CEventRelay relay;
    wxWindow* target = nullptr;
    std::vector<int> frameHandled;
};

class EventRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new RelayFrame();
        page = new wxPanel(frame);
        frame->target = page;
        page->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            pageHandled.push_back(event.GetId());
            // Returning without Skip marks the event as handled, so it does not climb to the
            // frame.
            if (event.GetId() == PageCommand) return;
            if (event.GetId() == FrameCommand + 1) {
                // A page that sends the frame a command of its own while it handles one.
                wxCommandEvent inner(wxEVT_MENU, FrameCommand);
                frame->ProcessEvent(inner);
                return;
            }
            event.Skip();
        });
    }
    void TearDown() override { frame->Destroy(); }

    // ProcessEvent runs the handlers before it returns, so a local event is enough and the
    // recorded ids can be compared right away.
    bool Send(wxEventType type, int id) {
        wxCommandEvent event(type, id);
        event.SetEventObject(frame);
        return frame->ProcessEvent(event);
    }

    RelayFrame* frame = nullptr;
    wxPanel* page = nullptr;
    std::vector<int> pageHandled;
};

TEST_F(EventRelayTest, ACommandThePageHandlesStaysWithThePage) {
    EXPECT_TRUE(Send(wxEVT_MENU, PageCommand));
    EXPECT_EQ(pageHandled, std::vector<int>{PageCommand});
    EXPECT_TRUE(frame->frameHandled.empty());
}

// 7002 is recorded by the page, skipped, and climbs to the frame. The relay is still busy with it
// and declines, so the frame's handler records it, once.
TEST_F(EventRelayTest, ACommandPassedBackIsNotRelayedAgainAndTheFrameHandlesItOnce) {
    EXPECT_TRUE(Send(wxEVT_MENU, FrameCommand));
    EXPECT_EQ(pageHandled, std::vector<int>{FrameCommand});
    EXPECT_EQ(frame->frameHandled, std::vector<int>{FrameCommand});
    EXPECT_EQ(frame->relay.GetLastType(), 0);
    EXPECT_EQ(frame->relay.GetLastId(), 0);
}

// While 7003 is being relayed, the inner 7002 has another id but the same type, and that is enough
// for the relay to decline it. The page never sees the 7002.
TEST_F(EventRelayTest, ASecondEventOfTheSameTypeWhileRelayingGoesToTheFrame) {
    EXPECT_TRUE(Send(wxEVT_MENU, FrameCommand + 1));
    EXPECT_EQ(pageHandled, std::vector<int>{FrameCommand + 1});
    EXPECT_EQ(frame->frameHandled, std::vector<int>{FrameCommand});
}

TEST_F(EventRelayTest, IdZeroIsNeverRelayed) {
    EXPECT_TRUE(Send(wxEVT_MENU, 0));
    EXPECT_TRUE(pageHandled.empty());
    EXPECT_EQ(frame->frameHandled, std::vector<int>{0});
}

TEST_F(EventRelayTest, RelaysItsTypesOnlyUnlessAllTypesAreAsked) {
    int buttons = 0;
    page->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++buttons; });
    // A relay of its own, called directly, so its answer can be read without the frame's handling
    // in between.
    CEventRelay relay;
    struct Case {
        wxEventType type;
        bool allTypes;
        bool relayed;
    };
    const Case cases[] = {
        {wxEVT_BUTTON, false, false},
        {wxEVT_BUTTON, true, true},
        {wxEVT_MENU, false, true},
    };
    for (const Case& c : cases) {
        pageHandled.clear();
        buttons = 0;
        wxCommandEvent event(c.type, PageCommand);
        EXPECT_EQ(relay.Relay(page, c.allTypes, event), c.relayed);
        // Only one of the two counters can move for a given event type, so their sum is 1 when the
        // event was relayed and 0 when not.
        EXPECT_EQ(buttons + static_cast<int>(pageHandled.size()), c.relayed ? 1 : 0);
    }
    // The update, key and check box events belong to the relayed types as well.
    int others = 0;
    page->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent&) { ++others; });
    page->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent&) { ++others; });
    page->Bind(wxEVT_KEY_UP, [&](wxKeyEvent&) { ++others; });
    page->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent&) { ++others; });
    wxUpdateUIEvent update(PageCommand);
    wxKeyEvent down(wxEVT_KEY_DOWN);
    wxKeyEvent up(wxEVT_KEY_UP);
    // A key event starts with id 0, which the relay refuses, so it needs another id to be passed
    // on.
    down.SetId(PageCommand);
    up.SetId(PageCommand);
    wxCommandEvent check(wxEVT_CHECKBOX, PageCommand);
    for (wxEvent* event : std::initializer_list<wxEvent*>{&update, &down, &up, &check}) {
        EXPECT_TRUE(relay.Relay(page, false, *event));
    }
    EXPECT_EQ(others, 4);
}

TEST_F(EventRelayTest, AHandlerThatThrowsLeavesTheRelayReadyForTheNextEvent) {
    constexpr int Failing = 7100;
    // Handlers bound later are asked first, so for id 7100 this one throws before the fixture's
    // handler can record anything.
    page->Bind(wxEVT_MENU, [](wxCommandEvent&) { throw std::runtime_error("page failed"); },
               Failing);
    CEventRelay relay;
    wxCommandEvent failing(wxEVT_MENU, Failing);
    EXPECT_THROW(relay.Relay(page, false, failing), std::runtime_error);
    // If the exception left the type behind, the relay would take the next menu command for a
    // nested one and decline it.
    EXPECT_EQ(relay.GetLastType(), 0);
    EXPECT_EQ(relay.GetLastId(), 0);

    // The next command of the same type still reaches the page.
    wxCommandEvent next(wxEVT_MENU, PageCommand);
    EXPECT_TRUE(relay.Relay(page, false, next));
    EXPECT_EQ(pageHandled.back(), PageCommand);
}

TEST_F(EventRelayTest, WithoutTargetNothingIsRelayed) {
    CEventRelay relay;
    wxCommandEvent event(wxEVT_MENU, PageCommand);
    // All types are asked for, so the missing target is the only reason left to refuse.
    EXPECT_FALSE(relay.Relay(nullptr, true, event));
}

}  // namespace
}  // namespace jek
