// Deadlines for the waits that run in timer steps: a poll for a modal dialog runs inside the
// dialog's own loop, where WaitFor cannot. A watchdog that ends a loop a test never ended starts
// with GuardMilliseconds(Guard::Loop).
#pragma once

#include <chrono>

#include "tests/support/EventPump.h"

namespace jek::testing {

// The end of a wait that goes in timer steps: the hang guard of that kind (a condition's unless
// given; tests/support/TestLimit.h).
class CDeadline {
public:
    explicit CDeadline(Guard guard = Guard::Condition) : m_end(GuardEnd(guard)) {}
    bool Passed() const { return std::chrono::steady_clock::now() >= m_end; }

private:
    std::chrono::steady_clock::time_point m_end;
};

}  // namespace jek::testing
