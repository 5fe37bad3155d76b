// A whole job as a user does it (WholeJob.h), from the targets to the printed sheet, the saved
// package and the help, and the package read back.
//
// The case runs this test program again as a process of its own, with a home, XDG folders and a
// display of its own set before the toolkit starts: the toolkit reads its settings (here the print
// backends) only when it starts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/WholeJob.h"

namespace jek {
namespace {

// Set in the run of the job: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_WHOLE_JOB_WORLD";

TEST(WholeJobGuiTest, AJewelCaseFromTheDiscToThePrintedSheetAndTheSavedPackage) {
    if (const char* world = std::getenv(WorldVariable)) {
        testing::RunWholeJob(world);
        return;
    }
    testsupport::TemporaryFolder folder("wholejob");
    testing::RunCaseInOwnWorld(folder, testing::MakeWholeJobWorld(folder), WorldVariable);
}

}  // namespace
}  // namespace jek
