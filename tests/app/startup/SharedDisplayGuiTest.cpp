// A test program that the test script starts on one of its displays, which served the tests before
// it, puts the pointer back in the middle of the screen before its first case, as a fresh server
// has it, and writes no line of the toolkit while it does: a critical error there went into the
// output of every test program that the script ran, and hid the program's own among them.
//
// The case runs this test program again, with no case of its own, on an X server of the test's
// whose pointer a test before it left in a corner.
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

TEST(SharedDisplayGuiTest, ATestProgramPutsThePointerBackAndWritesNoToolkitLine) {
    testsupport::Xvfb server("1024x600x24");
    ASSERT_FALSE(server.Display().empty());
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 10, 10);
    XSync(display, False);
    ASSERT_EQ(PointerAt(display), std::make_pair(10, 10));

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
    XCloseDisplay(display);
}

}  // namespace
}  // namespace jek
