// The splash closed by the user while the program starts, through the display as a user closes
// it: Alt+F4 under openbox, which asks the focused window to close. The start ends without a
// crash and with exit code 0, writes no settings, and leaves the project named on the command
// line as it was; the main window never shows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/startup/ProgramRun.h"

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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
        EXPECT_EQ(
            testsupport::RunTool({"xdotool", "windowfocus", "--sync", splash, "key", "alt+F4"},
                                 world.Environment(display.Display()), nullptr, world.Path("")),
            0);
        EXPECT_EQ(program.Wait(), 0) << ReadFile(output);
        EXPECT_EQ(ReadFile(project), before);
        // No settings: the main window's Exit, which writes them, never ran.
        EXPECT_EQ(FilesBelow(world.Config()), std::vector<std::string>()) << ReadFile(output);
    }
}

}  // namespace
}  // namespace jek
