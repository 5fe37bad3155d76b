// The whole job of WholeJob.h under a window manager, as users run it, writes no warning, critical
// error or debug message of the toolkit or its libraries: each named a fault of the program (a
// focus moved where it could not go, a window given a size below zero), which nobody reads on a
// desktop.
//
// The case runs this test program again as a process of its own on an X server with openbox, and
// reads what that process wrote.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/ToolkitLines.h"
#include "tests/app/startup/WholeJob.h"

namespace jek {
namespace {

// Set in the run of the job: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_STDERR_CLEAN_WORLD";

TEST(StderrCleanGuiTest, AWholeJobUnderAWindowManagerWritesNoToolkitWarning) {
    if (const char* world = std::getenv(WorldVariable)) {
        testing::RunWholeJob(world);
        return;
    }
    // On the smallest screen the program is made for, where pages are laid out tight, and on a
    // large one.
    for (const char* screen : {"1024x600x24", "1600x1000x24"}) {
        SCOPED_TRACE(screen);
        testsupport::TemporaryFolder folder("stderrclean");
        const std::string output =
            testing::RunCaseInOwnWorld(folder, testing::MakeWholeJobWorld(folder), WorldVariable,
                                       screen, testing::Desktop::WindowManager);
        EXPECT_THAT(testing::ToolkitLines(output), ::testing::IsEmpty());
    }
}

}  // namespace
}  // namespace jek
