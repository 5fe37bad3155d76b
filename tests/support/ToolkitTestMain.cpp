// Test main for suites that use the toolkit without windows: the toolkit's base is initialised
// for the whole run, and a failed toolkit assertion fails the running test instead of stopping
// the program or waiting for an answer.

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/string.h>

#include "tests/support/ToolkitAssert.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk()) return 1;
    wxSetAssertHandler(FailOnToolkitAssert);
    return RUN_ALL_TESTS();
}
