// A key held down in another program as a question shows, and let go there, holds nothing against
// the question. A question answers nothing to a key that was down as it showed until that key has
// been let go; under metacity the question may show without the keyboard, so the key's release
// goes to the program the user was typing in, and the question still counted the key as held: the
// first Return the user then gave it did nothing. Here another client of the display holds the
// keyboard (a grab, which sends it every key whatever the window manager does) while Return goes
// down, the question shows and Return is let go; then the keyboard comes back to the question and
// one Return, given once the question takes input, answers it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include "tests/support/Deadline.h"
#include "tests/support/EventPump.h"
#include "tests/support/QuestionTakesInput.h"
#include "wxutil/QuestionInputGate.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/dialogs/SuiteWindowManager.h"

namespace jek {
namespace {

// Another program on the display: a window of its own, which takes the keyboard with a grab.
class COtherClient {
public:
    COtherClient() : m_display(XOpenDisplay(gdk_display_get_name(gdk_display_get_default()))) {
        if (!m_display) return;
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 500, 400, 80, 60, 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect,
                                 &attributes);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
    }
    ~COtherClient() {
        if (!m_display) return;
        XUngrabKeyboard(m_display, CurrentTime);
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    COtherClient(const COtherClient&) = delete;
    COtherClient& operator=(const COtherClient&) = delete;

    // Takes the keyboard: every key goes to this client from then on. True once it has it.
    bool Grab() {
        return m_display && testing::WaitFor([&] {
                   return XGrabKeyboard(m_display, m_window, False, GrabModeAsync, GrabModeAsync,
                                        CurrentTime) == GrabSuccess;
               });
    }
    // Gives the keyboard back, taken by the display before this returns.
    void LetGo() {
        XUngrabKeyboard(m_display, CurrentTime);
        XSync(m_display, False);
    }
    // The key goes down or up on the display.
    void Key(KeySym symbol, bool down) {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, symbol), down, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
    Window m_window = 0;
};

class HeldKeyLetGoElsewhereGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(s_manager.Start(testsupport::ManagerKind::Metacity)) << s_manager.Messages();
    }
    static void TearDownTestSuite() { s_manager.Stop(); }

    static testing::CSuiteWindowManager s_manager;
};

testing::CSuiteWindowManager HeldKeyLetGoElsewhereGuiTest::s_manager;

TEST_F(HeldKeyLetGoElsewhereGuiTest, TheFirstReturnGivenToTheQuestionAnswersIt) {
    InstallQuestionInputGate();
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("work"), wxPoint(0, 0), wxSize(400, 300));
    frame->Show();
    ASSERT_TRUE(testing::WaitForActive(*frame));

    COtherClient other;
    ASSERT_TRUE(other.Grab()) << "the other client never had the keyboard";
    other.Key(XK_Return, true);

    {
        wxDialog question(frame, wxID_ANY, wxS("Choose"));
        auto* rows = new wxBoxSizer(wxVERTICAL);
        rows->Add(question.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL, 10);
        question.SetSizerAndFit(rows);

        // Once the question shows: Return is let go while the other client has the keyboard, which
        // then comes back to the question; one Return, given once the question has the keyboard and
        // takes input, answers it (OK, the button it preselects). Should it stand after that Return
        // has been handled, the test ends it.
        bool given = false;
        bool stood = false;
        wxTimer look;
        const testing::CDeadline deadline;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (testing::InsideYield() || given) return;
            GtkWidget* window = question.GetHandle();
            if (!window || !gtk_widget_get_mapped(window)) {
                if (deadline.Passed()) question.EndModal(wxID_ABORT);
                return;
            }
            given = true;
            look.Stop();
            other.Key(XK_Return, false);
            other.LetGo();
            if (testing::WaitFor([&] { return question.IsActive(); }) &&
                testing::WaitUntilQuestionsTakeInput()) {
                Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
                const KeyCode key = XKeysymToKeycode(display, XK_Return);
                XTestFakeKeyEvent(display, key, True, CurrentTime);
                XTestFakeKeyEvent(display, key, False, CurrentTime);
                XSync(display, False);
            }
            testing::Settle();
            stood = question.IsModal();
            if (stood) question.EndModal(wxID_ABORT);
        });
        look.Start(20);
        const int answer = question.ShowModal();
        look.Stop();
        EXPECT_TRUE(given) << "the question never showed";
        EXPECT_FALSE(stood) << "the first Return given to the question did nothing";
        EXPECT_EQ(answer, wxID_OK);
    }
    frame->Destroy();
    testing::Settle();
}

}  // namespace
}  // namespace jek
