// Waits of the window tests. Simulated input and the toolkit's own messages reach the program
// through the display, some time after they were sent; on a loaded machine that time has no
// useful bound. So a test never pauses for a guessed time: it waits until what it checks next
// holds (WaitFor), or, where it checks that something did not happen, until everything sent
// before has arrived and been handled (Settle).
#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "tests/support/TestLimit.h"
// Fixtures that call the program's own pump in their tear-down find it through here.
#include "wxutil/PendingEvents.h"

namespace jek::testing {

// Dispatches what the display and the program have queued, as the program's own pump does; kept
// to the toolkit here so that tests of the libraries below the program's services can wait too.
inline void PumpEvents() {
    if (wxTheApp) wxTheApp->Yield(true);
}

// Handles the display's and the program's events until the condition holds or the wait's end
// has come; answers the condition. The condition is asked first, so one that already holds
// returns at once.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::steady_clock::time_point end) {
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        wxMilliSleep(5);
        PumpEvents();
    }
    return true;
}

// Waits for the condition until the hang guard of a condition ends (tests/support/TestLimit.h):
// on a passing test it ends as soon as the condition holds, so the guard costs nothing there. A
// wait the guard ended says so on the standard error, for the report of what hung.
inline bool WaitFor(const std::function<bool()>& condition) {
    if (WaitUntil(condition, GuardEnd(Guard::Condition))) return true;
    std::fprintf(stderr,
                 "WaitFor: the hang guard of a condition ended the wait, %lld s into the test\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                            std::chrono::steady_clock::now() - TestStart)
                                            .count()));
    return false;
}

// The same for at most that long, for a test that looks whether something comes soon (the hang
// guard still ends the wait).
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds atMost) {
    return WaitUntil(
        condition, std::min(std::chrono::steady_clock::now() + atMost, GuardEnd(Guard::Condition)));
}

// Whether the running event loop is inside a yield now: the toolkit yields while it waits for an
// answer from the display (the clipboard's owner, asked each time the tool bars are updated), and
// a timer may fire there. The toolkit does not yield again from inside a yield, so a wait started
// there dispatches nothing and ends only at its deadline: the steps that timers run wait for the
// loop proper (their timer fires again).
inline bool InsideYield() {
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop && loop->IsYielding();
}

// Makes sure that everything sent to the program before the call has arrived and been handled,
// for a test that then checks that something did NOT happen (no positive condition to wait for)
// or that checks a state every earlier step contributes to. It rests on order, not on time:
// the simulated input is taken by the display before the simulator returns; a round trip on the
// program's own connection to the display brings every event the display sent before it into
// the program's queue; one pump dispatches them; then a marker queued behind whatever their
// handlers queued is waited for (with the deadline above). Events queued while the marker is
// handled come after it. Answers whether the marker arrived before the hang guard ended.
bool Settle();

}  // namespace jek::testing
