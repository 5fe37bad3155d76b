// A window manager on the display of a suite's process (openbox unless another kind is named), as
// users have one: it places the windows and hands out the keyboard. A suite starts it in its
// SetUpTestSuite, before its first window, and stops it in its TearDownTestSuite; the program's
// frame-extents guard and its passing of a disabled window's keyboard are installed as the
// program installs them at its start. Started after other suites' windows in the same
// process, openbox was seen to stop before managing any window: CTest runs each suite in a
// process of its own. Include it after the other headers: it brings the window system's, which
// define names (None, Status, Success) as macros.
#pragma once

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/wizard/HiddenFrameExtents.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/ProgramRun.h"
#include "tests/support/EventPump.h"
#include "tests/support/ManagerReady.h"
#include "tests/support/WindowManagers.h"
#include "wxutil/DisabledWindowKeyboard.h"

namespace jek::testing {

class CSuiteWindowManager {
public:
    // Starts the manager with a home of its own; true once it has managed a window of its own (a
    // probe: framed, given the keyboard, withdrawn) and the toolkit sees it manage the display
    // (then the toolkit may ask it for a window's frame before the window's first show). False at
    // once when the manager ends first; Messages() then tells what it lacked.
    bool Start(testsupport::ManagerKind kind = testsupport::ManagerKind::Openbox) {
        m_home = std::make_unique<testsupport::TemporaryFolder>("jekwm");
        const std::string display = gdk_display_get_name(gdk_display_get_default());
        const testsupport::SManagerCommand command =
            testsupport::ManagerCommand(kind, display, m_home->path("home"));
        m_manager = std::make_unique<testsupport::ChildProcess>(
            command.program, command.arguments, command.environment, m_home->path("manager.txt"));
        m_failure = testsupport::AwaitManagedProbe(display, [&] { return m_manager->Running(); });
        if (!m_failure.empty()) return false;
        GdkScreen* screen = gdk_screen_get_default();
        const bool managing = WaitFor([&] {
            return m_manager->Running() &&
                   gdk_x11_screen_supports_net_wm_hint(
                       screen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"));
        });
        if (!managing) {
            m_failure = "the toolkit never saw the manager manage the display";
            return false;
        }
        IgnoreFrameExtentsOfHiddenWindows();
        PassKeyboardFromDisabledWindows();
        return true;
    }
    // The manager and what it started end together: they run as a process group of their own.
    // They are killed: fluxbox, asked to end, was seen to hang in its own signal handler now and
    // then, and a manager has nothing to keep.
    void Stop() {
        if (m_manager && m_manager->Running()) {
            kill(-m_manager->Pid(), SIGKILL);
            m_manager->Wait();
        }
        m_manager.reset();
        m_home.reset();
    }
    // What the start lacked, and what the manager wrote, for a failure's message.
    std::string Messages() const {
        const std::string written =
            m_home ? testsupport::ReadFile(m_home->path("manager.txt")) : std::string();
        return m_failure.empty() ? written : m_failure + "; the manager wrote: " + written;
    }

private:
    std::unique_ptr<testsupport::TemporaryFolder> m_home;
    std::unique_ptr<testsupport::ChildProcess> m_manager;
    std::string m_failure;
};

}  // namespace jek::testing
