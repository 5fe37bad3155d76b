/*
 * Drives the event hubs with wx events, either sent through a window's event handler or passed
 * straight to Dispatch, and compares what the handlers did with the expected calls. Handlers are
 * members of wxEvtHandler classes, wrapped by HubHandler and registered together with the object
 * they run on. The fixture's frame is the parent of the controls, and it is also the window of one
 * menu hub. Two tests let a handler change its own hub during a dispatch, and the last one checks
 * what a notify event keeps when it is cloned.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "editor/EventHub.h"

namespace jek {
namespace {

// Records which of its handlers ran, in order.
class CRecorder : public wxEvtHandler {
public:
    void OnFirst(CNotifyEvent& event) { calls.push_back("first " + std::to_string(event.GetId())); }
    void OnSecond(CNotifyEvent& event) {
        calls.push_back("second " + std::to_string(event.GetId()));
    }
    void OnThird(CNotifyEvent& event) { calls.push_back("third " + std::to_string(event.GetId())); }
    void OnCommand(wxCommandEvent& event) {
        calls.push_back("command " + std::to_string(event.GetId()));
    }
    void OnOther(wxCommandEvent& event) {
        calls.push_back("other " + std::to_string(event.GetId()));
    }
    // Each entry joins the handler's tag and the event id, as in "command 7", so one comparison
    // checks who ran, for which id and in what order.
    std::vector<std::string> calls;
};

class EventHubTest : public ::testing::Test {
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, wxS("hubs")); }
    // Destroying the frame also destroys its child controls. Hubs and recorders are locals of the
    // test body, so they are gone before this runs.
    void TearDown() override { frame->Destroy(); }

    // What the toolkit does for a click: the event goes to the control's handlers.
    static void Click(wxWindow* control, wxEventType type) {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        // ProcessEvent runs the handlers before it returns, so a test can look at the calls right
        // after Click.
        control->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame = nullptr;
};

TEST_F(EventHubTest, AnEventReachesTheHandlersOfItsIdAndOfEveryIdInOrder) {
    CRecorder recorder;
    // A menu hub without a window: handlers with ids of their own, nothing to connect.
    tolv::P<CMenuEventHub> hub = CMenuEventHub::NewInstance(nullptr);
    hub->AddIdHandler(7, HubHandler(&CRecorder::OnCommand), &recorder);
    hub->AddIdHandler(8, HubHandler(&CRecorder::OnOther), &recorder);
    hub->AddIdHandler(-1, HubHandler(&CRecorder::OnOther), &recorder);
    // For an event with id 7, the first entry matches, the one for 8 is skipped, -1 stands for
    // every id, and this one matches again: one "command 7" and two "other 7".
    hub->AddIdHandler(7, HubHandler(&CRecorder::OnOther), &recorder);
    EXPECT_EQ(hub->GetSourceWindow(), nullptr);

    wxCommandEvent event(wxEVT_COMMAND_MENU_SELECTED, 7);
    hub->Dispatch(event);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"command 7", "other 7", "other 7"}));
}

TEST_F(EventHubTest, ACustomHubGivesEveryNotificationToAllItsHandlers) {
    CRecorder recorder;
    tolv::P<CNotifyEventHub> hub = CNotifyEventHub::NewInstance();
    hub->AddHandler(HubHandler(&CRecorder::OnFirst), &recorder);
    hub->AddHandler(HubHandler(&CRecorder::OnSecond), &recorder);
    CNotifyEvent event(7);
    hub->Dispatch(event);
    // These handlers were registered without an id, so the different id changes only the recorded
    // text, not who is called.
    CNotifyEvent other(3);
    hub->Dispatch(other);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"first 7", "second 7", "first 3", "second 3"}));
}

TEST_F(EventHubTest, AButtonHubConnectsOnceAndCallsEachHandlerOncePerClick) {
    auto* button = new wxButton(frame, wxID_ANY, wxS("Go"));
    auto* other = new wxButton(frame, wxID_ANY, wxS("Other"));
    CRecorder recorder;
    tolv::P<CButtonEventHub> hub(
        new CButtonEventHub(button, HubHandler(&CRecorder::OnCommand), &recorder), tolv::adopt);
    // The constructor has already registered OnCommand, so there are three entries after the next
    // line, and the same method and object added twice counts twice. A connection made for each
    // handler would give more than three calls for one click.
    hub->AddHandler(HubHandler(&CRecorder::OnOther), &recorder);
    hub->AddHandler(HubHandler(&CRecorder::OnCommand), &recorder);
    EXPECT_EQ(hub->GetCurrentId(), button->GetId());

    Click(button, wxEVT_COMMAND_BUTTON_CLICKED);
    // The button was created with wxID_ANY, so wx picks the id at run time and the expected text
    // has to be built from it.
    const std::string id = std::to_string(button->GetId());
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"command " + id, "other " + id, "command " + id}));
    // Another button's clicks do not reach the hub.
    recorder.calls.clear();
    Click(other, wxEVT_COMMAND_BUTTON_CLICKED);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(EventHubTest, ACheckboxHubForwardsItsClicks) {
    auto* box = new wxCheckBox(frame, wxID_ANY, wxS("Tick"));
    CRecorder recorder;
    tolv::P<CCheckboxEventHub> hub(
        new CCheckboxEventHub(box, HubHandler(&CRecorder::OnCommand), &recorder), tolv::adopt);
    // The checkbox hub has to ignore an event of the button type even when it comes from its own
    // control.
    Click(box, wxEVT_COMMAND_BUTTON_CLICKED);
    EXPECT_TRUE(recorder.calls.empty());
    Click(box, wxEVT_COMMAND_CHECKBOX_CLICKED);
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(EventHubTest, AMenuHubConnectsItsWindowOnceForAllIds) {
    CRecorder recorder;
    tolv::P<CMenuEventHub> hub = CMenuEventHub::NewInstance(frame);
    hub->AddIdHandler(101, HubHandler(&CRecorder::OnCommand), &recorder);
    hub->AddIdHandler(102, HubHandler(&CRecorder::OnOther), &recorder);

    Click(frame, wxEVT_COMMAND_MENU_SELECTED);  // the frame's own id: no handler
    // The events come in the reverse order of registration, so the calls must follow the events. A
    // second connection to the frame would record each of them twice.
    wxCommandEvent first(wxEVT_COMMAND_MENU_SELECTED, 102);
    frame->GetEventHandler()->ProcessEvent(first);
    wxCommandEvent second(wxEVT_COMMAND_MENU_SELECTED, 101);
    frame->GetEventHandler()->ProcessEvent(second);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"other 102", "command 101"}));
}

TEST_F(EventHubTest, AHubThatDiesBeforeItsWindowIsDisconnected) {
    auto* button = new wxButton(frame, wxID_ANY, wxS("Go"));
    CRecorder recorder;
    {
        tolv::P<CButtonEventHub> hub(
            new CButtonEventHub(button, HubHandler(&CRecorder::OnCommand), &recorder), tolv::adopt);
    }
    // Without the disconnection the click would reach a freed connector.
    Click(button, wxEVT_COMMAND_BUTTON_CLICKED);
    // The recorder is still alive here, so a handler that stayed connected would show up as an
    // entry.
    EXPECT_TRUE(recorder.calls.empty());
}

// Adds a handler to the hub it is called from, and drops the last reference to it.
class CMeddler : public wxEvtHandler {
public:
    void OnAdd(CNotifyEvent&) {
        ++adds;
        // Each run registers one more entry for the same method, so the number of entries doubles
        // with every event.
        hub->AddHandler(HubHandler(&CMeddler::OnAdd), this);
    }
    void OnDrop(CNotifyEvent&) { hub = nullptr; }
    void OnCount(CNotifyEvent&) { ++counts; }
    // The handler itself holds the hub, so clearing this in OnDrop can release the hub while its
    // Dispatch is still running.
    tolv::P<CNotifyEventHub> hub;
    int adds = 0;
    int counts = 0;
};

TEST_F(EventHubTest, HandlersAddedDuringADispatchWaitForTheNextEvent) {
    CMeddler meddler;
    meddler.hub = CNotifyEventHub::NewInstance();
    meddler.hub->AddHandler(HubHandler(&CMeddler::OnAdd), &meddler);
    CNotifyEvent event;
    // One entry runs and adds a second, which must wait. If new entries joined the running
    // dispatch, each would add another and it would not end.
    meddler.hub->Dispatch(event);
    EXPECT_EQ(meddler.adds, 1);
    meddler.hub->Dispatch(event);
    // The second event runs two entries, so 1 + 2 = 3.
    EXPECT_EQ(meddler.adds, 3);
}

TEST_F(EventHubTest, AHandlerDroppingTheLastReferenceLetsTheDispatchFinish) {
    CMeddler meddler;
    meddler.hub = CNotifyEventHub::NewInstance();
    meddler.hub->AddHandler(HubHandler(&CMeddler::OnDrop), &meddler);
    meddler.hub->AddHandler(HubHandler(&CMeddler::OnCount), &meddler);
    CNotifyEvent event;
    // The raw pointer starts the call without adding a reference. It must not be used after
    // Dispatch, because OnDrop has cleared the owning pointer by then.
    CNotifyEventHub* hub = meddler.hub.get();
    hub->Dispatch(event);
    EXPECT_FALSE(meddler.hub);
    EXPECT_EQ(meddler.counts, 1);
}

TEST_F(EventHubTest, ANotifyEventClonesTypeIdAndPayload) {
    int object = 0;
    CNotifyEvent event(3);
    event.SetValue(5);
    event.SetPointer(&object);
    // Clone returns a new object that the caller owns. wx clones events to queue them, so a field
    // left out of the copy would be lost on the way.
    std::unique_ptr<wxEvent> clone(event.Clone());
    auto* copy = dynamic_cast<CNotifyEvent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetEventType(), EVT_JEK_NOTIFY);
    EXPECT_EQ(copy->GetId(), 3);
    EXPECT_EQ(copy->GetValue(), 5);
    // The pointer is copied, not the object behind it.
    EXPECT_EQ(copy->GetPointer(), &object);
    const CNotifyEvent fresh;
    EXPECT_EQ(fresh.GetId(), 0);
    EXPECT_EQ(fresh.GetValue(), 0);
    EXPECT_EQ(fresh.GetPointer(), nullptr);
}

}  // namespace
}  // namespace jek
