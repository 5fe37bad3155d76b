// Test main for suites that show windows: the toolkit runs with a display (the test's own
// Xvfb), and a failed toolkit assertion fails the running test instead of opening a dialog.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "tests/ToolkitAssert.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnToolkitAssert);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
