// Test main for suites that show windows: the toolkit runs with a display (the test's own
// Xvfb), and a failed toolkit assertion fails the running test instead of opening a dialog.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message) {
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion in " << function.utf8_str().data() << ": "
        << condition.utf8_str().data() << " " << message.utf8_str().data();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnAssert);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
