// Test main for suites that open windows or paint: the toolkit starts with a GUI application
// object on the display xvfb-run gives the executable, the image handlers the skin needs are
// installed, and a failed toolkit assertion fails the running test instead of opening a dialog.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "tests/support/ToolkitAssert.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as test discovery does) needs no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnToolkitAssert);
    // Messages of the toolkit's log go to the standard error, never into a dialog.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
