// A key typed a few milliseconds after a question has come on screen answers nothing: no one can
// read a question that fast, the key was typed before the user saw it (closing and confirming in
// one movement). Alt+F4 on the data page of an imported content, in the program's own windows
// under openbox, and Return given through the display as soon as the program has been told that
// the question whether to save is on screen: the question stands, and the program, its window and
// its changed project stay. The Return answered No: the program ended and the import was lost.
// Return given once the question takes input answers it at once (No: the program ends).
//
// The case runs this test program again as a process of its own on an X server with openbox.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/wizard/StandAloneWizard.h"
#include "project/Project.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/LongContentWorld.h"
#include "tests/support/EventPump.h"
#include "tests/support/MainLoop.h"
#include "tests/support/QuestionTakesInput.h"
#include "wxutil/PendingEvents.h"

// Last: the window system's headers define names (None, Status) as macros.
#include "tests/app/startup/WorkInput.h"
#include "tests/support/DisplayTypist.h"

namespace jek {
namespace {

using testing::CMainLoop;
using namespace std::chrono_literals;

constexpr const char* WorldVariable = "VELLUMOR_TYPED_AHEAD_WORLD";

constexpr int Items = 1000;

// Gives Return through the display, from a connection of its own, as soon as the program is told
// that a message box of the toolkit is on screen (the display's map of it), once.
class CReturnAsAQuestionShows {
public:
    CReturnAsAQuestionShows() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) throw std::runtime_error("no display for the typist");
        m_hook = g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0,
                                            &CReturnAsAQuestionShows::OnMapEvent, this, nullptr);
    }
    ~CReturnAsAQuestionShows() {
        g_signal_remove_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), m_hook);
        XCloseDisplay(m_display);
    }
    CReturnAsAQuestionShows(const CReturnAsAQuestionShows&) = delete;
    CReturnAsAQuestionShows& operator=(const CReturnAsAQuestionShows&) = delete;

    // The question the Return was given to; null before one showed.
    GtkWidget* question = nullptr;
    // The display's time as the program was told that the question is on screen, and the time of
    // the Return, asked after the key had been given.
    guint32 shownAt = 0;
    guint32 givenBy = 0;

private:
    static gboolean OnMapEvent(GSignalInvocationHint*, guint count, const GValue* values,
                               gpointer data) {
        auto& self = *static_cast<CReturnAsAQuestionShows*>(data);
        if (self.question || count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
        auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
        if (!GTK_IS_MESSAGE_DIALOG(widget)) return TRUE;
        self.question = widget;
        GdkWindow* window = gtk_widget_get_window(widget);
        self.shownAt = gdk_x11_get_server_time(window);
        const KeyCode key = XKeysymToKeycode(self.m_display, XK_Return);
        XTestFakeKeyEvent(self.m_display, key, True, CurrentTime);
        XTestFakeKeyEvent(self.m_display, key, False, CurrentTime);
        XSync(self.m_display, False);
        self.givenBy = gdk_x11_get_server_time(window);
        return TRUE;
    }

    Display* m_display;
    gulong m_hook = 0;
};

void ReturnAsTheSaveQuestionShows(CStandAloneWizard& wizard) {
    wxFrame* frame = wizard.GetFrame();
    CProject& project = *wizard.GetProject();
    ASSERT_TRUE(testing::WaitFor([&] { return testing::HasKeyboard(*frame); }));
    CReturnAsAQuestionShows early;
    testing::CDisplayTypist user;
    // Once the early Return has been handled: whether the question, the window and the project
    // stood; then Return again once the question takes input.
    bool looked = false;
    bool stood = false;
    bool kept = false;
    bool answered = false;
    CMainLoop loop;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (testing::InsideYield() || answered || !early.question) return;
        if (!looked) {
            looked = true;
            testing::Settle();
            stood = testing::ShownMessageBox() == early.question;
            kept = frame->IsShown() && project.IsChanged() &&
                   project.GetContent()->GetItemCount() == Items;
            if (!stood) look.Stop();
            return;
        }
        if (!testing::ShownQuestionsTakeInput()) return;
        answered = true;
        look.Stop();
        user.Press({{XK_Return, {}}}, 0ms);
        user.Wait();
    });
    look.Start(20);
    const bool programEnded = loop.Run([&] { user.Press({{XK_F4, {XK_Alt_L}}}, 0ms); });
    look.Stop();

    ASSERT_NE(early.question, nullptr) << "the question whether to save did not show";
    EXPECT_LT(static_cast<gint32>(early.givenBy - early.shownAt), 100)
        << "the Return came late after the question showed";
    EXPECT_TRUE(stood) << "the Return typed as the question came on screen answered it";
    EXPECT_TRUE(kept) << "the program, its window or its changed project did not stay";
    EXPECT_TRUE(answered) << "the question did not come to take input";
    EXPECT_TRUE(programEnded) << "Return given once the question took input did not answer No";
}

TEST(TypedAheadAnswersNoQuestionGuiTest, ReturnAsTheSaveQuestionShowsLeavesIt) {
    if (const char* world = std::getenv(WorldVariable)) {
        testing::RunOnImportedContent(world, std::string(world) + "/work.jekprj", Items,
                                      ReturnAsTheSaveQuestionShows);
        return;
    }
    testing::RunInLongContentWorld(WorldVariable, {Items});
}

}  // namespace
}  // namespace jek
