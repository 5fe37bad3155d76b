// The program's main loop run by a test: windows behave there as in the program (its idle time
// comes between the display's events, as they come), which the test's own waits, dispatching
// everything queued at once, do not show.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>

namespace jek::testing {

// Runs the program's main loop, the first step queued into it, until the program ends it (its
// Exit) or `Stop` does; a deadline ends a loop that neither ended (the test then fails).
class CMainLoop {
public:
    // Whether the program ended the loop itself.
    bool Run(std::function<void()> first, std::chrono::milliseconds deadline) {
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the main loop ran past its deadline";
            Stop();
        });
        wxTheApp->CallAfter([&] {
            guard.StartOnce(static_cast<int>(deadline.count()));
            first();
        });
        wxTheApp->OnRun();
        guard.Stop();
        return !m_stopped;
    }
    void Stop() {
        m_stopped = true;
        wxTheApp->ExitMainLoop();
    }

private:
    bool m_stopped = false;
};

}  // namespace jek::testing
