// Memory measured in a child process of its own: this test executable again, running one test,
// so that neither the suite's other work nor the parent's memory counts. The child measures how
// far its peak resident size grows over what it does.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/PeakMemory.h"
#include "tests/app/startup/ProgramRun.h"

namespace jek::testing {

using testsupport::PeakKiB;
using testsupport::ResetPeak;

// Runs the test of that full name (Suite.Case) in a child with the variable set to the value
// and the sanitizers' quarantine of freed memory off (it would count every freed block as still
// held, which no release build does); expects it to end with exit code 0 before the hang guard
// of a process ends. The child keeps the test's time, so that its own waits end first.
inline void RunInChild(const std::string& test, const std::string& variable,
                       const std::string& value) {
    std::map<std::string, std::string> changes = TimeOfTheTest();
    const char* asan = std::getenv("ASAN_OPTIONS");
    changes["ASAN_OPTIONS"] = (asan ? std::string(asan) + ":" : "") + "quarantine_size_mb=0";
    changes[variable] = value;
    std::vector<std::string> variables = testsupport::EnvironmentWith(changes);
    std::vector<char*> environment;
    for (std::string& entry : variables) environment.push_back(entry.data());
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + test;
    char* arguments[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()),
              0);
    const std::optional<int> status = testsupport::AwaitEnd(child, Guard::Process);
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0) << test << " grew past its bound or failed";
}

}  // namespace jek::testing
