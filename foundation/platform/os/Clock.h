// The millisecond clock that timers and worker steps are scheduled on.
#pragma once

#include <cstdint>

#include "foundation/platform/os/Layer.h"

namespace tolv::os {

// A source of milliseconds that only ever moves forward.
using ClockFunction = std::int64_t (*)();

// Milliseconds of CLOCK_MONOTONIC: unaffected by changes of the wall clock, no wrap.
std::int64_t monotonicMilliseconds();

// The clock in force: the monotonic clock unless another one was installed.
std::int64_t milliseconds();

// Installs the clock that `milliseconds` answers from, so that tests can drive timers with a
// clock of their own; null puts the monotonic clock back. Answers the clock in force before.
ClockFunction setClock(ClockFunction clock);

}  // namespace tolv::os
