// The program's main loop run by a test: windows behave there as in the program (its idle time
// comes between the display's events, as they come), which the test's own waits, dispatching
// everything queued at once, do not show.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <functional>

#include "tests/support/TestLimit.h"

namespace jek::testing {

// Runs the program's main loop, the first step queued into it, until the program ends it (its
// Exit) or `Stop` does; the hang guard of a loop ends a loop that neither ended (the test then
// fails).
class CMainLoop {
public:
    // Whether the program ended the loop itself.
    bool Run(std::function<void()> first) {
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the main loop did not end before its hang guard";
            Stop();
        });
        wxTheApp->CallAfter([&] {
            guard.StartOnce(GuardMilliseconds(Guard::Loop));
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
