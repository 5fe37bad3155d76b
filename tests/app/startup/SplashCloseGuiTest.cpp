// The splash closed by the user while the program starts, through the display as a user closes
// it: Alt+F4 under openbox, which asks the focused window to close. The start ends without a
// crash and with exit code 0, writes no settings, and leaves the project named on the command
// line as it was; the main window never shows. A close that came while the start read no events
// was lost once the splash went, and the main window showed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/startup/ProgramRun.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#include "tests/app/startup/DisplayUser.h"

namespace jek {
namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::ProgramWorld;
using testsupport::ReadFile;

// The program's windows that show, by id; the splash has no title, so they are found by class.
std::vector<std::string> ShownProgramWindows(const ProgramWorld& world,
                                             const std::string& display) {
    std::string found;
    testsupport::RunTool(
        {"xdotool", "search", "--onlyvisible", "--classname", "^quoravel-vellumor$"},
        world.Environment(display), &found, world.Path(""));
    std::vector<std::string> ids;
    std::istringstream lines(found);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            ids.push_back(line);
    return ids;
}

// Waits until at least that many of the program's windows show, while it runs; their ids, empty
// when the hang guard ended first or the program ended.
std::vector<std::string> AwaitShownWindows(const ProgramWorld& world, const std::string& display,
                                           ChildProcess& program, std::size_t count) {
    const auto deadline = testing::GuardEnd(testing::Guard::Condition);
    while (program.Running() && std::chrono::steady_clock::now() < deadline) {
        std::vector<std::string> shown = ShownProgramWindows(world, display);
        if (shown.size() >= count) return shown;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

// The regular files below the folder.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    return files;
}

// Whether the process has stopped (a stop signal taken).
bool Stopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the program's name, which is in parentheses.
    const std::size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'T';
}

// Whether the window is mapped and viewable on the display.
bool Viewable(const ProgramWorld& world, const std::string& display, const std::string& window) {
    std::string found;
    testsupport::RunTool({"xwininfo", "-id", window}, world.Environment(display), &found,
                         world.Path(""));
    return found.find("IsViewable") != std::string::npos;
}

// Stops the program where it is and answers true once it has stopped with the display still
// answering others. A program stopped while it held the whole display (a server grab of its
// toolkit, for a moment) would keep every other client waiting: it goes on and is stopped again.
// False when it ended or the hang guard of a condition ended first.
bool HoldStill(ChildProcess& program, const ProgramWorld& world, const std::string& display) {
    const auto end = testing::GuardEnd(testing::Guard::Condition);
    const auto until = [&](pid_t pid, bool stopped) {
        while (Stopped(pid) != stopped && program.Running() &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Stopped(pid) == stopped;
    };
    while (program.Running() && std::chrono::steady_clock::now() < end) {
        if (kill(program.Pid(), SIGSTOP) != 0 || !until(program.Pid(), true)) return false;
        // A display held by the stopped program never answers; one that answers does so at once,
        // and a slow answer only costs another stop.
        if (testsupport::RunTool({"timeout", "5", "xwininfo", "-root"}, world.Environment(display),
                                 nullptr, world.Path("")) == 0)
            return true;
        if (kill(program.Pid(), SIGCONT) != 0 || !until(program.Pid(), false)) return false;
    }
    return false;
}

TEST(SplashCloseGuiTest, AltF4OnTheSplashEndsTheStartWithExitCode0AndWritesNothing) {
    struct Case {
        const char* what;
        // Whether a project is named on the command line: the close then comes while it opens,
        // the open's status window showing beside the splash.
        bool project;
    };
    const Case cases[] = {
        {"while the splash shows", false},
        {"while the project named on the command line opens", true},
    };
    // A test on a busy machine may find the splash too late: it has gone (the start ends it after
    // 2 s and the main window's making) before the test could give it the keyboard. That start
    // closes nothing, and the case is tried again with a new start.
    constexpr int Tries = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool given = false;
        for (int attempt = 1; attempt <= Tries && !given; ++attempt) {
            ProgramWorld world;
            const std::string project = world.Path("p.jekprj");
            fs::copy_file(VELLUMOR_SOURCE_DIR "/tests/fixtures/projects/full.jekprj", project);
            const std::string before = ReadFile(project);
            testsupport::Xvfb display("1600x1000x24");
            testsupport::WindowManager manager(display.Display(), world.Path(""));
            const std::string output = world.Path("output.txt");
            std::vector<std::string> arguments;
            if (c.project) arguments.push_back(project);
            ChildProcess program(VELLUMOR_PROGRAM, arguments, world.Environment(display.Display()),
                                 output);
            // The splash is the program's first window; the open's status window comes beside it.
            const std::vector<std::string> first =
                AwaitShownWindows(world, display.Display(), program, 1);
            ASSERT_EQ(first.size(), 1u) << ReadFile(output);
            const std::string splash = first.front();
            if (c.project) {
                ASSERT_EQ(AwaitShownWindows(world, display.Display(), program, 2).size(), 2u)
                    << ReadFile(output);
            }
            // The program is held still while the close is given, wherever its start is: the
            // close then waits for it, unread, as a close does that comes while the start works
            // without reading events, up to the moment the splash goes.
            ASSERT_TRUE(HoldStill(program, world, display.Display())) << ReadFile(output);
            given = Viewable(world, display.Display(), splash);
            if (given) {
                EXPECT_EQ(testsupport::RunTool({"xdotool", "windowfocus", "--sync", splash},
                                               world.Environment(display.Display()), nullptr,
                                               world.Path("")),
                          0);
                // Through a connection that waits until the display has taken the keys: the
                // manager then has Alt+F4 before anything the program does once it goes on.
                testing::CDisplayUser(display.Display().c_str()).Key(XK_Alt_L, XK_F4);
            }
            ASSERT_EQ(kill(program.Pid(), SIGCONT), 0);
            if (!given) continue;
            EXPECT_EQ(program.Wait(), 0) << ReadFile(output);
            EXPECT_EQ(ReadFile(project), before);
            // No settings: the main window's Exit, which writes them, never ran.
            EXPECT_EQ(FilesBelow(world.Config()), std::vector<std::string>()) << ReadFile(output);
        }
        EXPECT_TRUE(given) << "the splash had gone each of " << Tries
                           << " times before the test could close it";
    }
}

}  // namespace
}  // namespace jek
