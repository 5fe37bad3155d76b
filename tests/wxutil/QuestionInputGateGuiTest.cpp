// A question takes no key or click given before it was on screen, nor in the moment after (the
// toolkit's double-click time): no one can have read it yet. The toolkit sends every key to the
// modal window that holds the keyboard, whatever window the user gave it to: a Return held back
// by the program's pump, or typed while the program was busy and read only afterwards, answered
// the question that the same operation opened next, with the button it preselects; so did a
// Return or a click given a few milliseconds after the question had come on screen. Here the key
// and the click are given to a frame before the question opens, or to the question as the program
// is told that it is on screen; the question stands until input given once it takes input answers
// it (Escape: Cancel, which the early Return would not have chosen; or the same input again).
// Typing into a question's text field in that moment goes on: only the keys that answer wait.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Deadline.h"
#include "tests/support/EventPump.h"
#include "tests/support/QuestionTakesInput.h"
#include "tests/support/WidgetOnScreen.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/PlacedMessageDialog.h"
#include "wxutil/QuestionInputGate.h"

// The display's own calls last: its headers define names the toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace jek {
namespace {

Display* XDisplay() {
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

// A key pressed and let go on the display with the modifier held (NoSymbol for none), taken by
// the display before this returns.
void PressKey(KeySym symbol, KeySym modifier = NoSymbol) {
    Display* display = XDisplay();
    const KeyCode key = XKeysymToKeycode(display, symbol);
    const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(display, modifier);
    if (held) XTestFakeKeyEvent(display, held, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    if (held) XTestFakeKeyEvent(display, held, False, CurrentTime);
    XSync(display, False);
}

// A click of the left button at that point of the screen.
void ClickAt(const wxPoint& point) {
    Display* display = XDisplay();
    XTestFakeMotionEvent(display, -1, point.x, point.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// The modal window that shows now: the toolkit's message box or a dialog; null while none does.
GtkWidget* ShownQuestion() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
        auto* window = GTK_WIDGET(entry->data);
        if (gtk_window_get_modal(GTK_WINDOW(window)) && gtk_widget_get_mapped(window))
            found = window;
    }
    g_list_free(windows);
    return found;
}

// How the early input reaches the question.
enum class Held {
    ByThePump,  // the operation pumped before it asked: the pump kept the input for later
    WhileBusy,  // the operation never pumped: the display kept the input until the question
};

// What the question is.
enum class Question {
    MessageBox,  // the program's message box over the toolkit's own (Yes, No, Cancel; No chosen)
    Dialog,      // a dialog of the toolkit's (OK, Cancel; OK chosen)
};

struct SCase {
    const char* name;
    Held held;
    Question question;
    bool click;  // a click on the frame's button too, before the key
};

// A frame with a button that has the keyboard, gone with the test.
class QuestionFrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallQuestionInputGate();
        frame = new wxFrame(nullptr, wxID_ANY, wxS("work"), wxPoint(0, 0), wxSize(400, 300));
        button = new wxButton(frame, wxID_ANY, wxS("Go"), wxPoint(20, 20), wxSize(120, 40));
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++clicks; });
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(
            testing::WaitFor([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));
        button->SetFocus();
        ASSERT_TRUE(testing::WaitFor([&] { return wxWindow::FindFocus() == button; }));
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        testing::Settle();
    }

    // Shows the question over the frame; its answer.
    int Ask(Question question) {
        if (question == Question::MessageBox) {
            CPlacedMessageDialog box(frame, wxS("The changes have not been saved!"), wxS("Warning"),
                                     wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION);
            return box.ShowModal();
        }
        wxDialog dialog(frame, wxID_ANY, wxS("Choose"));
        auto* rows = new wxBoxSizer(wxVERTICAL);
        rows->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL, 10);
        dialog.SetSizerAndFit(rows);
        return dialog.ShowModal();
    }

    wxFrame* frame = nullptr;
    wxButton* button = nullptr;
    int clicks = 0;
};

class QuestionInputGateGuiTest : public QuestionFrameFixture,
                                 public ::testing::WithParamInterface<SCase> {};

TEST_P(QuestionInputGateGuiTest, TheQuestionStandsUntilAKeyGivenOnceItShows) {
    const SCase& which = GetParam();
    // The user's input, given to the frame while the operation runs.
    if (which.click) {
        ClickAt(button->GetScreenRect().GetPosition() + wxPoint(10, 10));
    }
    PressKey(XK_Return);
    if (which.held == Held::ByThePump) {
        ProcessPendingEvents();
    } else {
        // The operation's work, during which nothing is read from the display, lasts until the
        // display's clock has passed the key: the question then shows later than it was given,
        // as after any work (the clock counts milliseconds). Asking the time dispatches nothing.
        GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
        const guint32 given = gdk_x11_get_server_time(window);
        const testing::CDeadline deadline;
        while (static_cast<std::int32_t>(gdk_x11_get_server_time(window) - given) <= 0) {
            ASSERT_FALSE(deadline.Passed()) << "the display's clock stood still";
        }
    }

    // Once the question shows and everything given before has been handled, it still stands:
    // then Escape, given to it, answers.
    bool seen = false;
    bool stood = false;
    wxTimer look;
    testing::CDeadline deadline;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (seen) return;
        GtkWidget* question = ShownQuestion();
        if (!question && !deadline.Passed()) return;
        look.Stop();
        seen = true;
        if (!question) return;
        testing::Settle();
        stood = ShownQuestion() == question;
        if (stood && testing::WaitUntilQuestionsTakeInput()) PressKey(XK_Escape);
    });
    look.Start(20);
    const int answer = Ask(which.question);
    look.Stop();
    EXPECT_EQ(answer, wxID_CANCEL) << "answered before it could be looked at: " << !seen;
    EXPECT_TRUE(stood) << "the question did not wait for a key given once it showed";
    testing::Settle();
    // The frame never saw them either: the question held the keyboard when they came.
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EarlyInput, QuestionInputGateGuiTest,
    ::testing::Values(
        SCase{"ReturnHeldByThePumpMessageBox", Held::ByThePump, Question::MessageBox, false},
        SCase{"ReturnHeldByThePumpDialog", Held::ByThePump, Question::Dialog, false},
        SCase{"ReturnTypedWhileBusyMessageBox", Held::WhileBusy, Question::MessageBox, false},
        SCase{"ClickAndReturnHeldByThePumpMessageBox", Held::ByThePump, Question::MessageBox, true},
        SCase{"ClickAndReturnTypedWhileBusyDialog", Held::WhileBusy, Question::Dialog, true}),
    [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

// How the input in the moment after the question came on screen is given.
enum class Given {
    Key,    // Return, which presses the question's preselected button
    Click,  // a click on that button
};

struct SMomentCase {
    const char* name;
    Question question;
    Given given;
    int preselected;  // the answer of the button that Return presses
};

// Gives the input once, through the display, as soon as the program is told that a question is
// on screen (the display's map of it).
class CInputAsItShows {
public:
    explicit CInputAsItShows(Given given) : m_given(given) {
        m_hook = g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0,
                                            &CInputAsItShows::OnMapEvent, this, nullptr);
    }
    ~CInputAsItShows() {
        g_signal_remove_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), m_hook);
    }
    CInputAsItShows(const CInputAsItShows&) = delete;
    CInputAsItShows& operator=(const CInputAsItShows&) = delete;

    // Gives the input to the question.
    void Give(GtkWidget* to) const {
        if (m_given == Given::Key) {
            PressKey(XK_Return);
            return;
        }
        GtkWidget* preselected = gtk_window_get_default_widget(GTK_WINDOW(to));
        ASSERT_NE(preselected, nullptr);
        ClickAt(testing::ScreenCentre(preselected));
    }

    GtkWidget* question = nullptr;

private:
    static gboolean OnMapEvent(GSignalInvocationHint*, guint count, const GValue* values,
                               gpointer data) {
        auto& self = *static_cast<CInputAsItShows*>(data);
        if (self.question || count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
        auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
        if (!GTK_IS_WINDOW(widget) || !gtk_window_get_modal(GTK_WINDOW(widget))) return TRUE;
        self.question = widget;
        self.Give(widget);
        return TRUE;
    }

    Given m_given;
    gulong m_hook = 0;
};

class QuestionInputMomentGuiTest : public QuestionFrameFixture,
                                   public ::testing::WithParamInterface<SMomentCase> {};

TEST_P(QuestionInputMomentGuiTest, InputAsItComesOnScreenAnswersNothing) {
    const SMomentCase& which = GetParam();
    CInputAsItShows early(which.given);
    // Once the early input has been handled, the question still stands; the same input, given
    // once the question takes input, answers it at once.
    bool looked = false;
    bool stood = false;
    wxTimer look;
    testing::CDeadline deadline;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (looked) return;
        if (!early.question && !deadline.Passed()) return;
        look.Stop();
        looked = true;
        if (!early.question) return;
        testing::Settle();
        stood = ShownQuestion() == early.question;
        if (stood && testing::WaitUntilQuestionsTakeInput()) early.Give(early.question);
    });
    look.Start(20);
    const int answer = Ask(which.question);
    look.Stop();
    ASSERT_NE(early.question, nullptr) << "the question did not come on screen";
    EXPECT_TRUE(stood) << "the input given as the question came on screen answered it";
    EXPECT_EQ(answer, which.preselected) << "the input given once it took input did not answer";
    testing::Settle();
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    InTheMoment, QuestionInputMomentGuiTest,
    ::testing::Values(SMomentCase{"ReturnMessageBox", Question::MessageBox, Given::Key, wxID_NO},
                      SMomentCase{"ClickMessageBox", Question::MessageBox, Given::Click, wxID_NO},
                      SMomentCase{"ReturnDialog", Question::Dialog, Given::Key, wxID_OK},
                      SMomentCase{"ClickDialog", Question::Dialog, Given::Click, wxID_OK}),
    [](const ::testing::TestParamInfo<SMomentCase>& info) { return std::string(info.param.name); });

// Keys typed into a text prompt as the program is told that it is on screen, ending with Return
// (which would answer it), and the text its field then holds.
struct STypingCase {
    const char* name;
    std::vector<std::pair<KeySym, KeySym>> keys;  // each key with its modifier
    const char* typed;
};

class QuestionTypingGuiTest : public QuestionFrameFixture,
                              public ::testing::WithParamInterface<STypingCase> {};

// In the moment after the prompt came on screen, typing into its field goes on: every letter and
// every key that edits or moves in the field arrives, in order; only the Return, which answers,
// is held back. Letters typed before the prompt showed (into the frame, held back by the
// operation's pump) stay out of it. Escape, given once the prompt takes input, cancels it.
TEST_P(QuestionTypingGuiTest, TextTypedAsItComesOnScreenArrivesWhole) {
    const STypingCase& which = GetParam();
    PressKey(XK_q);
    PressKey(XK_z);
    ProcessPendingEvents();

    wxTextEntryDialog prompt(frame, wxS("URL:"), wxS("Insert URL"));
    GtkWidget* shown = nullptr;
    auto type = [&](GtkWidget* widget) {
        if (shown || !GTK_IS_WINDOW(widget) || widget != prompt.GetHandle()) return;
        shown = widget;
        for (const auto& [key, modifier] : which.keys) PressKey(key, modifier);
        PressKey(XK_Return);
    };
    const gulong hook = g_signal_add_emission_hook(
        g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0,
        +[](GSignalInvocationHint*, guint count, const GValue* values, gpointer data) -> gboolean {
            if (count >= 1 && G_VALUE_HOLDS_OBJECT(&values[0]))
                (*static_cast<decltype(type)*>(data))(
                    static_cast<GtkWidget*>(g_value_get_object(&values[0])));
            return TRUE;
        },
        &type, nullptr);

    bool stood = false;
    wxString held;
    wxTimer look;
    testing::CDeadline deadline;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!shown && !deadline.Passed()) return;
        look.Stop();
        if (!shown) return;
        // The keys all arrive before the marker; the prompt stands after its early Return.
        testing::Settle();
        stood = ShownQuestion() == shown;
        for (wxWindow* child : prompt.GetChildren())
            if (auto* field = wxDynamicCast(child, wxTextCtrl)) held = field->GetValue();
        if (stood && testing::WaitUntilQuestionsTakeInput()) PressKey(XK_Escape);
    });
    look.Start(20);
    const int answer = prompt.ShowModal();
    look.Stop();
    g_signal_remove_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), hook);
    ASSERT_NE(shown, nullptr) << "the prompt did not come on screen";
    EXPECT_EQ(held.utf8_string(), which.typed);
    EXPECT_TRUE(stood) << "the Return given as the prompt came on screen answered it";
    EXPECT_EQ(answer, wxID_CANCEL);
}

INSTANTIATE_TEST_SUITE_P(
    InTheMoment, QuestionTypingGuiTest,
    ::testing::Values(
        STypingCase{"Letters", {{XK_a, 0}, {XK_b, 0}, {XK_c, 0}, {XK_d, 0}}, "abcd"},
        STypingCase{"CapitalsAndSpaces",
                    {{XK_a, XK_Shift_L}, {XK_space, 0}, {XK_b, 0}, {XK_space, 0}, {XK_c, 0}},
                    "A b c"},
        STypingCase{"EditingAndMovingKeys",
                    {{XK_a, 0},
                     {XK_b, 0},
                     {XK_c, 0},
                     {XK_BackSpace, 0},
                     {XK_Left, 0},
                     {XK_x, 0},
                     {XK_Home, 0},
                     {XK_y, 0},
                     {XK_Delete, 0},
                     {XK_End, 0},
                     {XK_Right, 0},
                     {XK_z, 0}},
                    "yxbz"},
        STypingCase{"SelectAllTypesOver",
                    {{XK_a, 0}, {XK_b, 0}, {XK_a, XK_Control_L}, {XK_c, 0}, {XK_d, 0}},
                    "cd"}),
    [](const ::testing::TestParamInfo<STypingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jek
