// The splash taken from the screen at the end of the start, under each window manager users run: a
// close the manager sent it while the start read no events reaches it before it goes, and
// without a close it goes once the manager has let it go. A close left unread when the splash
// was deleted was lost: the main window showed to a user who had closed the program.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/wizard/SplashFrame.h"
#include "tests/support/EventPump.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/dialogs/SuiteWindowManager.h"

namespace jek {
namespace {

// The connection the program reads its events from.
Display* ProgramDisplay() {
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

Window DisplayWindow(wxWindow& window) {
    return GDK_WINDOW_XID(gtk_widget_get_window(window.GetHandle()));
}

// Whether the manager lists the window among those it manages.
bool Listed(Window window) {
    Display* x = ProgramDisplay();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_CLIENT_LIST", False), 0, 4096,
                       False, XA_WINDOW, &type, &format, &count, &after, &data);
    bool listed = false;
    const auto* windows = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; data && format == 32 && i < count; ++i)
        listed = listed || windows[i] == window;
    if (data) XFree(data);
    return listed;
}

// Whether the manager's request to close the window waits in the program's queue, read from the
// display and not yet dispatched. Nothing is taken from the queue.
bool CloseWaits(Window window) {
    Display* x = ProgramDisplay();
    struct SLook {
        Window window;
        Atom protocols;
        Atom deleteWindow;
        bool found;
    } look{window, XInternAtom(x, "WM_PROTOCOLS", False), XInternAtom(x, "WM_DELETE_WINDOW", False),
           false};
    XEvent ignored;
    XCheckIfEvent(
        x, &ignored,
        [](Display*, XEvent* event, XPointer argument) -> Bool {
            auto* wanted = reinterpret_cast<SLook*>(argument);
            const XClientMessageEvent& message = event->xclient;
            if (event->type == ClientMessage && message.window == wanted->window &&
                message.message_type == wanted->protocols &&
                Atom(message.data.l[0]) == wanted->deleteWindow)
                wanted->found = true;
            return False;
        },
        reinterpret_cast<XPointer>(&look));
    return look.found;
}

// Asks the condition every few milliseconds, dispatching nothing, until it holds or the hang
// guard of a condition ends.
bool WithoutDispatching(const std::function<bool()>& condition) {
    const auto end = testing::GuardEnd(testing::Guard::Condition);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The patience the start gives the manager, here as long as a condition may take.
std::chrono::milliseconds Patience() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        testing::GuardEnd(testing::Guard::Condition) - std::chrono::steady_clock::now());
}

template <class Manager>
class SplashTakeDownGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(s_manager.Start(Manager::value)) << s_manager.Messages();
    }
    static void TearDownTestSuite() { s_manager.Stop(); }

    // A splash shown and given the keyboard, as the start shows it.
    CSplashFrame* ShowSplash() {
        auto* splash = new CSplashFrame();
        splash->Centre(wxBOTH);
        splash->Show();
        EXPECT_TRUE(testing::WaitForActive(*splash)) << s_manager.Messages();
        EXPECT_TRUE(Listed(DisplayWindow(*splash)));
        return splash;
    }

    static testing::CSuiteWindowManager s_manager;
};

template <class Manager>
testing::CSuiteWindowManager SplashTakeDownGuiTest<Manager>::s_manager;

TYPED_TEST_SUITE(SplashTakeDownGuiTest, testsupport::EveryManager, testsupport::ManagerNames);

TYPED_TEST(SplashTakeDownGuiTest, ACloseSentWhileTheStartReadNoEventsReachesTheSplashBeforeItGoes) {
    CSplashFrame* splash = this->ShowSplash();
    const Window window = DisplayWindow(*splash);
    // Closed as a pager or the manager's own menu closes a window: the manager is asked, and it
    // asks the window.
    Display* x = ProgramDisplay();
    XEvent ask{};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = window;
    ask.xclient.message_type = XInternAtom(x, "_NET_CLOSE_WINDOW", False);
    ask.xclient.format = 32;
    ask.xclient.data.l[0] = CurrentTime;
    ask.xclient.data.l[1] = 2;  // from a pager, as a user's own request
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ask);
    XSync(x, False);
    ASSERT_TRUE(WithoutDispatching([&] { return CloseWaits(window); }))
        << "the manager never asked the splash to close; " << TestFixture::s_manager.Messages();
    EXPECT_FALSE(splash->IsClosed());

    // The close ends the wait: the manager may still be letting the splash go.
    splash->TakeDown(Patience());
    EXPECT_TRUE(splash->IsClosed());
    EXPECT_FALSE(splash->IsShown());
    splash->Destroy();
    testing::Settle();
}

TYPED_TEST(SplashTakeDownGuiTest, WithoutACloseTheSplashGoesOnceTheManagerHasLetItGo) {
    CSplashFrame* splash = this->ShowSplash();
    const Window window = DisplayWindow(*splash);
    splash->TakeDown(Patience());
    EXPECT_FALSE(splash->IsClosed());
    EXPECT_FALSE(splash->IsShown());
    EXPECT_FALSE(Listed(window));
    splash->Destroy();
    testing::Settle();
}

}  // namespace
}  // namespace jek
