// The program started as a user starts it, with a special file where it reads a file of its own
// at start: a FIFO at the settings file's path (a sync tool's pipe), and a FIFO named like a
// language file, or like the help book, in its language folder. Nothing opens the FIFO (a reader
// would wait for a writer that never comes, before any window), the main window shows, the log
// names the FIFO in one line, and the program ends when asked, writing its settings at exit
// without waiting on the FIFO either.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TemporaryFolder.h"
#include "tests/WatchedFifo.h"
#include "tests/app/startup/ProgramRun.h"

namespace jek {
namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::FrameTitle;
using testsupport::ProgramWorld;
using testsupport::Quit;
using testsupport::ReadFile;

// The lines of the text that name the file.
std::vector<std::string> LinesNaming(const std::string& text, const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(path) != std::string::npos) lines.push_back(line);
    return lines;
}

// A copy of the program in a folder of the world, beside its own files except the language
// folder, which holds links to the program's language files and help books: a case puts a FIFO
// among them. The program looks for its files beside the folder of its executable.
std::string ProgramWithOwnLanguageFolder(const ProgramWorld& world) {
    const fs::path own = fs::path(VELLUMOR_PROGRAM).parent_path().parent_path();
    const fs::path base = world.Path("base");
    fs::create_directories(base / "bin");
    for (const char* files : {"skins", "misc", "images", "data", "themes"})
        fs::create_directory_symlink(own / files, base / files);
    fs::create_directory(base / "lang");
    for (const auto& file : fs::directory_iterator(own / "lang"))
        fs::create_symlink(file.path(), base / "lang" / file.path().filename());
    const fs::path program = base / "bin" / "quoravel-vellumor";
    fs::copy_file(VELLUMOR_PROGRAM, program);
    return program.string();
}

// Starts the program with the FIFO in place, quits it once its main window shows, and checks that
// the FIFO was never opened and stays, and that the log names it in exactly one line.
void StartsAndEndsBesideTheFifo(const ProgramWorld& world, const std::string& program,
                                const std::string& fifoPath) {
    testsupport::CWatchedFifo fifo(fifoPath);
    ASSERT_TRUE(fifo.Made()) << fifoPath;
    testsupport::Xvfb display;
    const std::string output = world.Path("output.txt");
    ChildProcess run(program, {}, world.Environment(display.Display()), output);
    std::string window;
    EXPECT_EQ(FrameTitle(world, display.Display(), window), "Quoravel Vellumor [unnamed]")
        << ReadFile(output);
    Quit(world, display.Display(), window, run);
    EXPECT_EQ(run.Wait(), 0) << ReadFile(output);
    EXPECT_FALSE(fifo.Stop()) << "the program opened the FIFO";
    EXPECT_TRUE(fs::is_fifo(fifoPath));
    const std::string log = ReadFile(world.UserFolder() + "/log.txt");
    EXPECT_EQ(LinesNaming(log, fifoPath).size(), 1u) << log;
    EXPECT_NE(log.find("it is a FIFO, not a regular file"), std::string::npos) << log;
}

TEST(SpecialFilesAtStartTest, AFifoAtTheSettingsPathIsLeftAloneAndTheProgramRunsAndEnds) {
    ProgramWorld world;
    fs::create_directories(world.Config() + "/Quoravel");
    StartsAndEndsBesideTheFifo(world, VELLUMOR_PROGRAM, world.Settings());
    // The settings of the run were not written anywhere else either.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(world.Config() + "/Quoravel"))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.xml", "registry.xml.lock"}));
}

TEST(SpecialFilesAtStartTest, AFifoNamedLikeALanguageFileIsLeftOutAndTheProgramRunsAndEnds) {
    ProgramWorld world;
    const std::string program = ProgramWithOwnLanguageFolder(world);
    StartsAndEndsBesideTheFifo(world, program, world.Path("base/lang/zindarex-de-de.SkarnLang"));
}

TEST(SpecialFilesAtStartTest, AFifoForTheHelpBookIsLeftOutAndTheProgramRunsAndEnds) {
    ProgramWorld world;
    const std::string program = ProgramWithOwnLanguageFolder(world);
    const std::string book = world.Path("base/lang/zindarex-en-us.htb");
    fs::remove(book);
    StartsAndEndsBesideTheFifo(world, program, book);
}

}  // namespace
}  // namespace jek
