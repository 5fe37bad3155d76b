// Whether the window manager on a display manages windows as a user sees it do, and a window the
// manager framed without giving it the keyboard, activated through the manager. Both talk to the
// display on a connection of their own, with plain X requests: they serve a test's process before
// its toolkit knows the display (a job's world) as well as beside it. This header leaves out the
// window system's headers, whose macros (None, Status, Success) clash with the toolkit's names.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class wxTopLevelWindow;
struct _XDisplay;

namespace testsupport {

// Whether the X server's input focus, where keys go, is in the window, on the connection (the
// toolkit keeps it on a window of its own inside).
bool FocusWithin(_XDisplay* display, unsigned long window);

// Waits until the manager on the display has managed a window: a probe window of its own, shown
// once the manager holds the root window's map requests, framed by the manager (its frame's
// extents named, or the window taken into a frame) and given the keyboard; then withdrawn, and
// waited for until the manager has let it go. A manager names what it supports, and even takes
// the root window's map requests, before it manages windows (xfwm4 reads its settings over the
// session bus first): a window shown before then was never given the keyboard, or never shown
// (openbox dropped its map request). A probe framed and left without the keyboard for a while is
// withdrawn and shown again, as often as it takes. Empty once the manager got there; else what it
// lacked, at once when `managerRuns` answers no, or when the hang guard of a condition ends.
std::string AwaitManagedProbe(const std::string& display, const std::function<bool()>& managerRuns);

// A window the test waits on to have the keyboard, where the keyboard is not what the test is
// about: once the manager has framed the window and not given it the keyboard for a share of the
// test's limit (jek::testing::ReportRoom()), the window is activated through the manager
// (_NET_ACTIVE_WINDOW, as a pager asks it), once. A manager that gives the window the keyboard on
// its own is never asked: what it then does with the windows after is its own doing.
class CActivationWhenLeft {
public:
    // The window by its X id, on the display ("" for the process's own, $DISPLAY).
    explicit CActivationWhenLeft(unsigned long window, const std::string& display = std::string());
    ~CActivationWhenLeft();
    CActivationWhenLeft(const CActivationWhenLeft&) = delete;
    CActivationWhenLeft& operator=(const CActivationWhenLeft&) = delete;

    // Looks at the window once, from inside a wait's condition, and asks for its activation when
    // the manager has left it without the keyboard that long (the keyboard: the manager names it
    // active and the X server's input focus is in it).
    void Look();
    // Whether it asked the manager.
    bool Asked() const { return m_asked; }

private:
    struct SConnection;
    std::unique_ptr<SConnection> m_connection;
    unsigned long m_window;
    std::chrono::steady_clock::time_point m_framedSince{};
    bool m_framed = false;
    bool m_asked = false;
};

}  // namespace testsupport

namespace jek::testing {

// Waits until the top-level window is active (the toolkit has had the keyboard's arrival), until
// the hang guard of a condition ends; a window the manager framed and left without the keyboard
// is activated through it once (CActivationWhenLeft). Answers whether it became active.
bool WaitForActive(wxTopLevelWindow& window);

}  // namespace jek::testing
