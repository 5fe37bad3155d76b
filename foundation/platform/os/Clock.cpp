/*
 * Answers the time through an atomic function pointer, so one thread can swap the clock while
 * others read it.
 */
#include "foundation/platform/os/Clock.h"

#include <atomic>
#include <ctime>

namespace tolv::os {

namespace {

std::atomic<ClockFunction> installedClock{&monotonicMilliseconds};

}  // namespace

std::int64_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 12 s and 345678901 ns give 12000 + 345 = 12345; the rest is cut off.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::int64_t milliseconds() {
    return installedClock.load(std::memory_order_acquire)();
}

ClockFunction setClock(ClockFunction clock) {
    return installedClock.exchange(clock ? clock : &monotonicMilliseconds,
                                   std::memory_order_acq_rel);
}

}  // namespace tolv::os
