// A test program that the test script starts on one of its displays, which served the tests before
// it, puts the pointer back in the middle of the screen before its first case, and the display's
// auto-repeat off, as a fresh server has them, and writes no line of the toolkit while it does: a
// critical error there went into the output of every test program that the script ran, and hid
// the program's own among them. The tests' servers repeat no key: on a busy machine a simulated
// key's release came late, and the server typed the key again meanwhile ("HHHHello").
//
// The case runs this test program again, with no case of its own, on an X server of the test's
// whose pointer a test before it left in a corner, and whose auto-repeat it turned on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/TemporaryFolder.h"
#include "tests/app/startup/ProgramRun.h"
#include "tests/app/startup/ToolkitLines.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#include <X11/Xlib.h>

namespace jek {
namespace {

// Where the pointer of the display is; (-1, -1) when the display does not say.
std::pair<int, int> PointerAt(Display* display) {
    Window root = 0;
    Window child = 0;
    int x = -1;
    int y = -1;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX,
                       &windowY, &buttons))
        return {-1, -1};
    return {x, y};
}

// Whether the display repeats a key held down.
bool Repeats(Display* display) {
    XKeyboardState state{};
    XGetKeyboardControl(display, &state);
    return state.global_auto_repeat == AutoRepeatModeOn;
}

TEST(SharedDisplayGuiTest, TheTestsServersRepeatNoKey) {
    // The display this program was given (the test script's, or one of xvfb-run's), and one a
    // test starts for itself.
    testsupport::Xvfb server("1024x600x24");
    ASSERT_FALSE(server.Display().empty());
    for (const char* name : {static_cast<const char*>(nullptr), server.Display().c_str()}) {
        SCOPED_TRACE(name ? name : "the program's own display");
        Display* display = XOpenDisplay(name);
        ASSERT_NE(display, nullptr);
        EXPECT_FALSE(Repeats(display));
        XCloseDisplay(display);
    }
}

TEST(SharedDisplayGuiTest, ATestProgramPutsThePointerBackAndWritesNoToolkitLine) {
    testsupport::Xvfb server("1024x600x24");
    ASSERT_FALSE(server.Display().empty());
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 10, 10);
    XAutoRepeatOn(display);
    XSync(display, False);
    ASSERT_EQ(PointerAt(display), std::make_pair(10, 10));
    ASSERT_TRUE(Repeats(display));

    testsupport::TemporaryFolder folder("shared-display");
    const std::string output = folder.path("output.txt");
    testsupport::ChildProcess program(std::filesystem::read_symlink("/proc/self/exe"),
                                      {"--gtest_filter=-*"},
                                      {{"DISPLAY", server.Display()},
                                       {"WAYLAND_DISPLAY", ""},
                                       {"GDK_BACKEND", "x11"},
                                       {"VELLUMOR_SHARED_DISPLAY", "1"}},
                                      output);
    const int code = program.Wait();
    const std::string text = testsupport::ReadFile(output);
    EXPECT_EQ(code, 0) << text;
    EXPECT_THAT(testing::ToolkitLines(text), ::testing::IsEmpty());
    EXPECT_EQ(PointerAt(display), std::make_pair(512, 300));
    EXPECT_FALSE(Repeats(display));
    XCloseDisplay(display);
}

}  // namespace
}  // namespace jek
