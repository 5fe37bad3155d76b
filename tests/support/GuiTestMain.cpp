// Test main for suites that open windows or paint: the toolkit starts with a GUI application
// object on the display tests/support/on-display.sh gives the executable, the image handlers the
// skin needs are installed, and a failed toolkit assertion fails the running test instead of
// opening a dialog.

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "tests/support/ToolkitAssert.h"

// Last: the window system's headers define names (None, Status) as macros.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

// The application object the tests run under: a test program that defines this function gives
// its own (the program's, where a case needs how the program answers an error that escapes a
// command); the toolkit's plain one otherwise. Null is the plain one too.
wxApp* NewTestApplication() __attribute__((weak));

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as test discovery does) needs no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    wxApp* application = NewTestApplication ? NewTestApplication() : nullptr;
    wxApp::SetInstance(application ? application : new wxApp());
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnToolkitAssert);
    // Messages of the toolkit's log go to the standard error, never into a dialog.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    wxInitAllImageHandlers();
    if (wxGetEnv("VELLUMOR_SHARED_DISPLAY", nullptr)) {
        // The display served the tests before this one: a test that failed halfway through a drag
        // or a key chord left a button or a modifier down, and the pointer is wherever it stopped.
        // Put them back as a fresh server has them, so that no test depends on the one before.
        wxUIActionSimulator sim;
        sim.MouseUp(wxMOUSE_BTN_LEFT);
        sim.MouseUp(wxMOUSE_BTN_RIGHT);
        for (const int key : {WXK_CONTROL, WXK_SHIFT, WXK_ALT}) sim.KeyUp(key);
        // Moved by the display's own pointer, not the simulator's: that one scales the place by
        // the factor of the first top-level window, and there is none yet (the toolkit wrote a
        // critical error for a null widget into every test program's output).
        const wxSize screen = wxGetDisplaySize();
        GdkDisplay* display = gdk_display_get_default();
        gdk_device_warp(gdk_seat_get_pointer(gdk_display_get_default_seat(display)),
                        gdk_display_get_default_screen(display), screen.x / 2, screen.y / 2);
        // Nor does a fresh server repeat a key (scripts/test.sh starts it so): a test of a held
        // key that turned repeat on here has it off again.
        if (GDK_IS_X11_DISPLAY(display)) XAutoRepeatOff(GDK_DISPLAY_XDISPLAY(display));
        gdk_display_sync(display);
    }
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
