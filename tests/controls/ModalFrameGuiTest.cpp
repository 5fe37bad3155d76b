/*
 * Runs modal frames for real and checks how they end, what code they return and where the focus
 * goes. ShowModal blocks, so each test queues its action first and the frame's own loop carries it
 * out; a timer ends a frame that would otherwise stay open. The creator window holds a focused
 * field before a modal frame is built, because the frame notes at creation which window to give
 * the focus back to.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>

#include "controls/ModalFrame.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Deadline.h"
#include "tests/support/TypedText.h"

namespace jek {
namespace {

// A modal frame with OK and Cancel buttons, as the editors have.
class ButtonFrame : public CModalFrame {
public:
    explicit ButtonFrame(wxWindow* parent)
        : CModalFrame(parent, wxS("modal"), wxSize(300, 200), wxDEFAULT_FRAME_STYLE, wxS("dialog")) {
        ok = new wxButton(this, 134, wxS("&Ok"), wxPoint(10, 10));
        cancel = new wxButton(this, 135, wxS("&Cancel"), wxPoint(120, 10));
        field = new wxTextCtrl(this, wxID_ANY, wxS(""), wxPoint(10, 60));
        // The two buttons end the loop with different codes, so a test can tell from the result
        // which click arrived.
        ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(5100); });
        cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(5101); });
    }
    wxButton* ok = nullptr;
    wxButton* cancel = nullptr;
    wxTextCtrl* field = nullptr;
};

class ModalFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        creator = new wxFrame(nullptr, wxID_ANY, wxS("creator"), wxPoint(0, 0), wxSize(300, 200));
        creatorField = new wxTextCtrl(creator, wxID_ANY, wxS("focus"));
        creator->Show();
        creatorField->SetFocus();
        // Lets the focus request take effect before a test builds a modal frame, which would
        // otherwise find no focused field.
        testing::Settle();
    }
    void TearDown() override {
        if (creator) creator->Destroy();
        testing::Settle();
    }
    // Runs the frame modally with the action queued; a frame still modal when the hang guard of a
    // loop ends is ended with an odd code.
    static int RunWith(CModalFrame& frame, const std::function<void()>& action) {
        // The timer is local and stops when the function returns, so it cannot fire into a later
        // loop. Its code 7 matches no expected result and shows up as a failed comparison.
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [&frame](wxTimerEvent&) { frame.EndModal(7); });
        watchdog.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
        // Queued before ShowModal, because nothing after that call runs until the loop has ended.
        frame.CallAfter(action);
        return frame.ShowModal();
    }
    static void Click(wxButton* button) {
        wxUIActionSimulator sim;
        // The simulator works in screen coordinates, so the centre of the button is converted
        // first.
        sim.MouseMove(button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2)));
        sim.MouseClick();
    }

    wxFrame* creator = nullptr;
    wxTextCtrl* creatorField = nullptr;
};

TEST_F(ModalFrameTest, TheResultIsTheCodeOfTheButtonOrMinusOneWhenHiddenOrClosed) {
    struct Case {
        const char* name;
        std::function<void(ButtonFrame&)> end;
        int result;
    };
    const Case cases[] = {
        {"ok", [](ButtonFrame& f) { Click(f.ok); }, 5100},
        {"cancel", [](ButtonFrame& f) { Click(f.cancel); }, 5101},
        {"hide", [](ButtonFrame& f) { f.Hide(); }, -1},
        {"close", [](ButtonFrame& f) { f.Close(); }, -1},
    };
    for (const Case& c : cases) {
        auto* frame = new ButtonFrame(creator);
        // The weak reference turns null if the window is deleted, so the frame is touched after
        // the loop only if it still exists.
        const wxWeakRef<wxWindow> alive(frame);
        EXPECT_TRUE(frame->GetExtraStyle() & wxTOPLEVEL_EX_DIALOG);
        // The lambda may capture locals by reference, since RunWith returns only after the modal
        // loop is over.
        EXPECT_EQ(RunWith(*frame, [&] { c.end(*frame); }), c.result) << c.name;
        EXPECT_TRUE(creator->IsEnabled());
        if (alive) {
            EXPECT_FALSE(frame->IsModalRunning());
            frame->Destroy();
        }
        testing::Settle();
    }
}

TEST_F(ModalFrameTest, TheFocusGoesBackToTheWindowThatHadItAtCreation) {
    ASSERT_TRUE(creatorField->HasFocus());
    auto* frame = new ButtonFrame(creator);
    RunWith(*frame, [&] {
        // Moves the focus into the modal frame first; without that, finding it on the creator's
        // field later would prove nothing.
        frame->field->SetFocus();
        testing::Settle();
        EXPECT_TRUE(frame->field->HasFocus());
        frame->EndModal(5100);
    });
    frame->Hide();
    testing::Settle();
    EXPECT_EQ(wxWindow::FindFocus(), creatorField);
    frame->Destroy();
}

TEST_F(ModalFrameTest, KeysTypedRightAfterOpeningReachTheFrame) {
    // The pointer rests where no window is, so only the activation can route the keys.
    wxUIActionSimulator sim;
    const wxSize screen = wxGetDisplaySize();
    sim.MouseMove(screen.x - 2, screen.y - 2);
    testing::Settle();
    auto* frame = new ButtonFrame(creator);
    // Chooses the field before the frame opens, so the keys have a place to go as soon as the
    // frame is active.
    frame->field->SetFocus();
    RunWith(*frame, [&] {
        // Keys go to the active window, so typing has to wait for the activation.
        testing::WaitFor([&] { return frame->IsActive(); });
        wxUIActionSimulator keys;
        keys.Text("abc");
        EXPECT_TRUE(testing::WaitForTyped([&] { return frame->field->GetValue(); }, wxS("abc")));
        EXPECT_TRUE(frame->IsActive());
        frame->EndModal(5100);
    });
    frame->Hide();
    testing::Settle();
    frame->Destroy();
}

TEST_F(ModalFrameTest, AWindowClosedMeanwhileIsNotRefocused) {
    ASSERT_TRUE(creatorField->HasFocus());
    auto* other = new wxTextCtrl(creator, wxID_ANY, wxS("other"), wxPoint(0, 50));
    auto* frame = new ButtonFrame(creator);
    RunWith(*frame, [&] {
        frame->field->SetFocus();
        testing::Settle();
        // A child control is deleted at once, while the modal frame still remembers it as the
        // window to refocus. The member is cleared as well, so that the fixture keeps no dangling
        // pointer.
        creatorField->Destroy();
        creatorField = nullptr;
        frame->EndModal(5101);
    });
    testing::Settle();
    wxWindow* focus = wxWindow::FindFocus();
    // Neither the creator frame (the fallback for a frame created without focus) nor its other
    // control takes the focus.
    EXPECT_NE(focus, other);
    EXPECT_NE(focus, creator);
    frame->Destroy();
}

TEST_F(ModalFrameTest, HidingAFrameThatIsNotModalOnlyHidesIt) {
    auto* frame = new ButtonFrame(creator);
    frame->Show();
    // Hide reports true because the frame was visible until then.
    EXPECT_TRUE(frame->Hide());
    EXPECT_FALSE(frame->IsShown());
    frame->EndModal(5100);  // not modal: nothing to end
    EXPECT_FALSE(frame->IsModalRunning());
    frame->Destroy();
}

}  // namespace
}  // namespace jek
