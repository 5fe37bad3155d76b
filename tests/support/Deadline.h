// Deadlines for the waits that run in timer steps: a poll for a modal dialog runs inside the
// dialog's own loop, where WaitFor cannot, and a watchdog ends a loop a test never ended.
#pragma once

#include <chrono>

#include "tests/support/EventPump.h"

namespace jek::testing {

// The waits' deadline as a timer takes it: a watchdog fires after it, not before a slow but
// sound step has finished.
inline constexpr int WaitDeadlineMilliseconds = static_cast<int>(WaitDeadline.count());

// The end of a wait that goes in timer steps: from its making, the waits' deadline unless given.
class CDeadline {
public:
    explicit CDeadline(std::chrono::milliseconds after = WaitDeadline)
        : m_end(std::chrono::steady_clock::now() + after) {}
    bool Passed() const { return std::chrono::steady_clock::now() >= m_end; }

private:
    std::chrono::steady_clock::time_point m_end;
};

}  // namespace jek::testing
