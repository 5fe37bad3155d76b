// The check a fuzz target makes of a property that must hold for every input: a failure names the
// target and the property on stderr and aborts, so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

// Called as check(condition, "what must hold"); the target's name prefixes every report.
class Checker {
public:
    explicit constexpr Checker(const char* target) : m_target(target) {}

    void operator()(bool condition, const char* what) const {
        if (condition) return;
        std::fprintf(stderr, "%s check failed: %s\n", m_target, what);
        std::abort();
    }

private:
    const char* m_target;
};

}  // namespace fuzzcheck
