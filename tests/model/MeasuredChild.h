// Memory measured in a child process of its own: this test executable again, running one test,
// so that neither the suite's other work nor the parent's memory counts. The child measures how
// far its peak resident size grows over what it does.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/PeakMemory.h"

extern char** environ;

namespace jek::testing {

using testsupport::PeakKiB;
using testsupport::ResetPeak;

// Runs the test of that full name (Suite.Case) in a child with the variable set to the value
// and the sanitizers' quarantine of freed memory off (it would count every freed block as still
// held, which no release build does); expects it to end with exit code 0.
inline void RunInChild(const std::string& test, const std::string& variable,
                       const std::string& value) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        const std::string entry(*v);
        if (!entry.starts_with("ASAN_OPTIONS=")) variables.push_back(entry);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    variables.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                        "quarantine_size_mb=0");
    variables.push_back(variable + "=" + value);
    std::vector<char*> environment;
    for (std::string& entry : variables) environment.push_back(entry.data());
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + test;
    char* arguments[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()),
              0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << test << " grew past its bound or failed";
}

}  // namespace jek::testing
