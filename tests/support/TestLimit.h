// The limit of one test, and the hang guards that derive from it.
//
// CTest ends a test (a suite, run as one process) that runs longer than the per-test limit
// (scripts/test-limit.sh sets it; VELLUMOR_TEST_TIMEOUT overrides it). The same figure reaches the
// test: CTest gives it in each test's environment as VELLUMOR_TEST_TIMEOUT, and the build gives it
// as the default of a test program run by hand. A wait that guards against a hang has no time of
// its own below that limit, which a busy machine would meet first: it ends at a point of the
// test's time before the limit, so that the test still reports what hung, and ends what it
// started, before CTest ends it without a word. The guards nest, the outer ending later, a share
// of the limit (ReportRoom) apart:
//   Guard::Process    a process the test waits for (a job, the program under test, a copy of it):
//                     one share before the limit
//   Guard::Loop       a watchdog that ends an event loop the test runs (a modal window's, the main
//                     loop): two shares before it
//   Guard::Condition  a wait for a condition (WaitFor, CDeadline, a window's showing, a tool's
//                     end): three shares before it, the tightest limit a suite runs under, against
//                     which scripts/slowest-suites.sh counts it
// A wait that hangs thus ends once its test has used most of its time; the waits after it find
// their time gone and fail at once, and the suite ends within its limit, its report whole.
//
// A process the test starts keeps the test's own time: it gets the test's start, limit and depth
// (one more) in its environment, so a job (a case run again as a process of its own) waits for its
// conditions and loops until the same points as its test, and for processes of its own until a
// point between its test's loops and processes.
//
// How a new test gets its hang guard: it waits with WaitFor(condition) or CDeadline(), a watchdog
// timer that ends a loop it runs starts with GuardMilliseconds(Guard::Loop), and a process it
// starts ends within testsupport::ChildProcess::Wait(); it names no time of its own. A test never
// waits for a time instead of a condition.
#pragma once

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#ifndef VELLUMOR_TEST_LIMIT_SECONDS
#error "VELLUMOR_TEST_LIMIT_SECONDS comes from cmake/Testing.cmake (scripts/test-limit.sh)"
#endif

namespace jek::testing {

// The variables that carry the test's time to the processes it starts: its limit in seconds (the
// one CTest reads too), and, set only for a process a test started, the test's start (the steady
// clock's nanoseconds, which every process of the machine shares) and how many processes deep it
// runs.
inline constexpr const char* TestLimitVariable = "VELLUMOR_TEST_TIMEOUT";
inline constexpr const char* TestStartVariable = "VELLUMOR_TEST_START_NS";
inline constexpr const char* TestDepthVariable = "VELLUMOR_TEST_DEPTH";

namespace detail {

// The variable's number; `otherwise` when it is not set or names none.
template <typename Number>
Number NumberOf(const char* variable, Number otherwise) {
    const char* text = std::getenv(variable);
    if (!text) return otherwise;
    Number number{};
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, number);
    return error == std::errc() && at == end && at != text ? number : otherwise;
}

}  // namespace detail

// When the test started: the start its parent gave a process a test started, else this process's
// own, during its static initialisation (before any test ran; the time it took to get there is
// part of the room the guards leave).
inline const std::chrono::steady_clock::time_point TestStart = [] {
    const auto now = std::chrono::steady_clock::now();
    const long long given = detail::NumberOf<long long>(TestStartVariable, 0);
    const std::chrono::steady_clock::time_point start{
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::nanoseconds(given))};
    return given > 0 && start <= now ? start : now;
}();

// How many processes deep this one runs below the test CTest started: 0 for that one.
inline int TestDepth() {
    static const int depth = std::max(detail::NumberOf<int>(TestDepthVariable, 0), 0);
    return depth;
}

// The limit of the test: VELLUMOR_TEST_TIMEOUT (seconds, a fraction allowed) when it names a time,
// else the one the build gives.
inline std::chrono::milliseconds TestLimit() {
    static const std::chrono::milliseconds limit = [] {
        const double seconds = detail::NumberOf<double>(TestLimitVariable, 0);
        if (seconds > 0) return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
        return std::chrono::milliseconds(std::chrono::seconds(VELLUMOR_TEST_LIMIT_SECONDS));
    }();
    return limit;
}

// What each guard leaves the one it lies in: a twentieth of the limit (30 s of 600 s), for the
// report, ending the processes and windows the test started, and the sanitizers' leak check at
// the exit of each.
inline std::chrono::milliseconds ReportRoom() {
    return TestLimit() / 20;
}

// The hang guards, outermost first.
enum class Guard {
    Process,
    Loop,
    Condition,
};

// When a guard of that kind ends a wait that has not ended. A process a test started waits for
// processes of its own half as far from its parent's guard of a process as its parent is from
// the limit: each nests inside the one above, all after the guard of a loop.
inline std::chrono::steady_clock::time_point GuardEnd(Guard guard) {
    const auto end = TestStart + TestLimit();
    const auto room = ReportRoom();
    switch (guard) {
        case Guard::Process:
            return end - room - (room - room / (1LL << std::min(TestDepth(), 20)));
        case Guard::Loop:
            return end - 2 * room;
        case Guard::Condition:
            break;
    }
    return end - 3 * room;
}

// The time left until the guard ends; nothing once it has.
inline std::chrono::milliseconds GuardLeft(Guard guard) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        GuardEnd(guard) - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

// The same for a timer (wxTimer, GLib), which takes whole milliseconds, at least one.
inline int GuardMilliseconds(Guard guard) {
    return static_cast<int>(std::max<long long>(GuardLeft(guard).count(), 1));
}

// The variables that give a process the test starts the test's time, one process deeper. The
// limit is written in whole milliseconds, without the locale's decimal point.
inline std::map<std::string, std::string> TimeOfTheTest() {
    const long long limit = TestLimit().count();
    const std::string thousandths = std::to_string(1000 + limit % 1000).substr(1);
    return {
        {TestLimitVariable, std::to_string(limit / 1000) + "." + thousandths},
        {TestStartVariable, std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               TestStart.time_since_epoch())
                                               .count())},
        {TestDepthVariable, std::to_string(TestDepth() + 1)},
    };
}

}  // namespace jek::testing
