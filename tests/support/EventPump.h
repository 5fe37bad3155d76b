// Pauses of the window tests: simulated input and the toolkit's own messages reach the program
// through the display, a moment after they were sent.
#pragma once

#include <wx/utils.h>

#include <functional>

#include "wxutil/PendingEvents.h"

namespace jek::testing {

// Gives the display a moment and handles what it sent, long enough for a simulated press, move
// or key to arrive.
inline void FlushEvents() {
    for (int i = 0; i < 10; ++i) {
        wxMilliSleep(10);
        ProcessPendingEvents();
    }
}

// Waits until the condition holds or two seconds have passed; answers the condition.
inline bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 200 && !condition(); ++i) {
        wxMilliSleep(10);
        ProcessPendingEvents();
    }
    return condition();
}

}  // namespace jek::testing
