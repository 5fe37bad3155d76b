// A GLib main context of the test's own and a clock that moves only when the test says so: timer
// tests run the loop at chosen instants and never wait for real time.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/platform/os/Clock.h"

namespace tolv {

class MainLoopFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t Start = 1000;

    void SetUp() override {
        now = Start;
        m_previousClock = os::setClock(&fakeClock);
        context = g_main_context_new();
        // Windows made from here on are served by this context.
        g_main_context_push_thread_default(context);
    }

    void TearDown() override {
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
        os::setClock(m_previousClock);
    }

    // Runs everything the loop has to do at the current time; answers the number of sources
    // that were dispatched.
    int runPending() {
        int dispatched = 0;
        while (g_main_context_iteration(context, FALSE)) ++dispatched;
        return dispatched;
    }

    // Moves the clock to `time` (milliseconds since the test began) and runs the loop there.
    void runAt(std::int64_t time) {
        now = Start + time;
        runPending();
    }

    // Runs the loop at every millisecond from `from` to `to`, both included.
    void runEachMillisecond(std::int64_t from, std::int64_t to) {
        for (std::int64_t t = from; t <= to; ++t) runAt(t);
    }

    // Milliseconds since the test began.
    static std::int64_t elapsed() { return now - Start; }

    GMainContext* context = nullptr;

private:
    static std::int64_t fakeClock() { return now; }
    static inline std::int64_t now = Start;
    os::ClockFunction m_previousClock = nullptr;
};

}  // namespace tolv
