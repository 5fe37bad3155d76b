// The quit closes the theme editors itself, whatever closes of the user's wait. With a theme
// editor open and the data page's import not yet in the designs, the window manager closes the
// main window and then the theme editor (as a desktop's "close all" or a session's end sends
// them), the second while the quit fills the designs behind its status window: the question
// whether to save shows, and after No the program ends and leaves no window. The theme editor's
// close, waiting for the fill, was kept waiting through the question; the quit's own close of
// the editor was then refused as a repeat of it, and the program stayed open without a word.
//
// The case runs this test program again as a process of its own on an X server with openbox,
// which must end it with exit code 0.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/wizard/FrameWizard.h"
#include "app/wizard/StandAloneWizard.h"
#include "pages/ThemeFrame.h"
#include "project/Project.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/LongContentWorld.h"
#include "tests/support/EventPump.h"
#include "tests/support/MainLoop.h"
#include "wxutil/PendingEvents.h"

// Last: the window system's headers define names (None, Status) as macros.
#include "tests/app/startup/WorkInput.h"

namespace jek {
namespace {

using testing::Arrival;
using testing::CDuringStatus;
using testing::CMainLoop;

constexpr const char* WorldVariable = "VELLUMOR_CLOSE_ALL_DURING_WORK_WORLD";

constexpr int Items = 1000;

// Asks the window manager to close the window, as a pager or a desktop's "close all" does; the
// manager sends the window its close.
class CManagerClose {
public:
    CManagerClose() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) throw std::runtime_error("no display for the window manager's close");
    }
    ~CManagerClose() { XCloseDisplay(m_display); }
    CManagerClose(const CManagerClose&) = delete;
    CManagerClose& operator=(const CManagerClose&) = delete;

    void Close(wxWindow& window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = GDK_WINDOW_XID(gtk_widget_get_window(window.GetHandle()));
        event.xclient.message_type = XInternAtom(m_display, "_NET_CLOSE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2;  // a pager's request, on the user's behalf
        XSendEvent(m_display, DefaultRootWindow(m_display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

void CloseBothDuringTheFill(CStandAloneWizard& wizard) {
    wxFrame* frame = wizard.GetFrame();
    wxCommandEvent open(wxEVT_MENU, CFrameWizard::ThemeEditorId);
    frame->GetEventHandler()->ProcessEvent(open);
    CThemeFrame* themes = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<CThemeFrame*>(window)) themes = found;
    ASSERT_NE(themes, nullptr);
    ASSERT_TRUE(testing::WaitFor([&] { return themes->IsShownOnScreen(); }));

    CManagerClose manager;
    // The theme editor's close comes while the quit fills the designs with the import, and
    // reaches the program before the fill goes on.
    CDuringStatus duringTheFill("Filling the designs with the content", [&] {
        manager.Close(*themes);
        ASSERT_TRUE(testing::ArrivedAtLeast(Arrival::Close, 1))
            << "the theme editor's close did not reach the program";
    });

    // The question whether to save, answered No once everything given before it has been
    // handled; the loop stops where the program stays open after that.
    int questions = 0;
    bool answered = false;
    GtkWidget* question = nullptr;
    CMainLoop loop;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (testing::InsideYield()) return;
        GtkWidget* shown = testing::ShownMessageBox();
        if (shown && shown != question) {
            question = shown;
            ++questions;
            testing::Settle();
            if (testing::ShownMessageBox() != question) return;
            answered = true;
            gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_NO);
        } else if (!shown && answered && IsBetweenCommands() && !IsEndAsked()) {
            testing::Settle();
            look.Stop();
            loop.Stop();
        }
    });
    look.Start(20);
    const bool programEnded = loop.Run([&] { manager.Close(*frame); });
    look.Stop();

    EXPECT_TRUE(duringTheFill.ran) << "the designs were not filled behind the status window";
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(programEnded) << "the program stayed open after No";
    EXPECT_EQ(testing::ShownWindows(), 0) << "a window of the program was left";
}

TEST(CloseAllDuringWorkGuiTest, NoEndsTheProgramWithTheThemeEditor) {
    if (const char* world = std::getenv(WorldVariable)) {
        testing::RunOnImportedContent(world, std::string(world) + "/work.jekprj", Items,
                                      CloseBothDuringTheFill);
        return;
    }
    testing::RunInLongContentWorld(WorldVariable, {Items});
}

}  // namespace
}  // namespace jek
