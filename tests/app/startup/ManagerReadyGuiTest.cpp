// The wait for a window manager that the window tests rest on, on an X server of the test's own:
// once it has passed, a window shown at once is framed by the manager and given the keyboard,
// under each of the managers users run, started that very moment, and the probe has left no
// window behind; with no manager, it fails at once, saying so. A window the manager frames and
// leaves without the keyboard (shown as one that asks not to take it) gets it through the manager
// when a test's set-up waits for it to.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/TemporaryFolder.h"
#include "tests/app/startup/ProgramRun.h"
#include "tests/support/ManagerReady.h"
#include "tests/support/WindowManagers.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/app/startup/DisplayUser.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testsupport::ManagerKind;

// A plain window shown at once on the display; one that asks not to be given the keyboard as it
// shows where `keyboard` says so (a user time of 0).
Window Show(Display* display, bool keyboard = true) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 300, 200, 0, 0, 0);
    if (!keyboard) {
        const long never = 0;
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_USER_TIME", False),
                        XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&never), 1);
    }
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

// A client of the test's on the display, and a user who sees what the manager did with its
// windows.
struct SOnDisplay {
    explicit SOnDisplay(const std::string& name)
        : display(XOpenDisplay(name.c_str())), user(name.c_str()) {}
    ~SOnDisplay() {
        if (display) XCloseDisplay(display);
    }
    SOnDisplay(const SOnDisplay&) = delete;
    SOnDisplay& operator=(const SOnDisplay&) = delete;
    bool HasKeyboard(Window window) {
        return user.ActiveWindow() == window && user.HasFocus(window);
    }

    Display* display;
    CDisplayUser user;
};

// The manager started on the display as the window tests start it, its messages in the folder.
class CStartedManager {
public:
    CStartedManager(ManagerKind kind, const std::string& display,
                    const testsupport::TemporaryFolder& folder)
        : m_command(testsupport::ManagerCommand(kind, display, folder.path("home"))),
          m_process(m_command.program, m_command.arguments, m_command.environment,
                    folder.path("manager.txt")),
          m_messages(folder.path("manager.txt")) {}
    // The manager and what it started end together.
    ~CStartedManager() {
        if (m_process.Running()) kill(-m_process.Pid(), SIGKILL);
    }
    CStartedManager(const CStartedManager&) = delete;
    CStartedManager& operator=(const CStartedManager&) = delete;

    bool Running() { return m_process.Running(); }
    std::string Messages() const { return testsupport::ReadFile(m_messages); }

private:
    testsupport::SManagerCommand m_command;
    testsupport::ChildProcess m_process;
    std::string m_messages;
};

class ManagerReadyGuiTest : public ::testing::TestWithParam<ManagerKind> {};

TEST_P(ManagerReadyGuiTest, AWindowShownOnceTheManagerPassedIsFramedAndGivenTheKeyboard) {
    testsupport::Xvfb server("1280x1024x24");
    ASSERT_FALSE(server.Display().empty());
    testsupport::TemporaryFolder folder("manager-ready");
    CStartedManager manager(GetParam(), server.Display(), folder);
    const std::string lacked =
        testsupport::AwaitManagedProbe(server.Display(), [&] { return manager.Running(); });
    ASSERT_EQ(lacked, "") << manager.Messages();

    SOnDisplay screen(server.Display());
    ASSERT_NE(screen.display, nullptr);
    // The probe has gone: the manager shows nothing.
    EXPECT_TRUE(screen.user.ShownWindows().empty());
    const Window window = Show(screen.display);
    EXPECT_TRUE(CDisplayUser::Until([&] { return screen.user.Framed(window).has_value(); }))
        << "the window was never framed";
    EXPECT_TRUE(CDisplayUser::Until([&] { return screen.HasKeyboard(window); }))
        << "the window was never given the keyboard";
    EXPECT_EQ(screen.user.ShownWindows(), std::vector<Window>{window});
}

INSTANTIATE_TEST_SUITE_P(EveryManager, ManagerReadyGuiTest,
                         ::testing::ValuesIn(testsupport::AllManagers),
                         testsupport::ManagerParamName);

TEST(ManagerReadyWithoutManagerGuiTest, AManagerThatEndedFailsTheWaitAtOnceSayingSo) {
    testsupport::Xvfb server("1280x1024x24");
    ASSERT_FALSE(server.Display().empty());
    // Without the manager's end, the wait would have lasted to the hang guard and said that the
    // manager never took the map requests.
    EXPECT_EQ(testsupport::AwaitManagedProbe(server.Display(), [] { return false; }),
              "the manager ended before it managed windows");
}

TEST(ManagerActivationGuiTest, AWindowLeftWithoutTheKeyboardGetsItThroughTheManager) {
    testsupport::Xvfb server("1280x1024x24");
    ASSERT_FALSE(server.Display().empty());
    testsupport::TemporaryFolder folder("manager-activation");
    CStartedManager manager(ManagerKind::Openbox, server.Display(), folder);
    ASSERT_EQ(testsupport::AwaitManagedProbe(server.Display(), [&] { return manager.Running(); }),
              "")
        << manager.Messages();
    SOnDisplay screen(server.Display());
    ASSERT_NE(screen.display, nullptr);
    const Window first = Show(screen.display);
    ASSERT_TRUE(CDisplayUser::Until([&] { return screen.HasKeyboard(first); }));
    // Framed, and the keyboard left where it was.
    const Window left = Show(screen.display, false);
    ASSERT_TRUE(CDisplayUser::Until([&] { return screen.user.Framed(left).has_value(); }));
    ASSERT_FALSE(screen.HasKeyboard(left));

    testsupport::CActivationWhenLeft activation(left, server.Display());
    EXPECT_TRUE(CDisplayUser::Until([&] {
        activation.Look();
        return screen.HasKeyboard(left);
    })) << "the window never had the keyboard";
    EXPECT_TRUE(activation.Asked()) << "the manager gave it the keyboard itself";
}

}  // namespace
}  // namespace jek
