/*
 * Tests the program's log: the text of its header, the file an instance writes to, the entries
 * made from exceptions, and the error for a folder that cannot be used. The fixture gives each
 * test a temporary folder and loads the platform packages around it. NewInstance() opens a log
 * file in the folder and connects it to the global log manager, so later info() calls end up in
 * that file. A forked child plays the second running instance.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/LogManager.h"
#include "foundation/core/Exception.h"
#include "foundation/core/URI.h"
#include "foundation/platform/Log.h"
#include "foundation/platform/LogManager.h"
#include "foundation/platform/System.h"
#include "tests/PlatformPackages.h"
#include "tests/TemporaryFolder.h"
#include "tests/foundation/platform/CaptureLog.h"
#include "wxutil/ErrorReport.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

std::string Text(const tolv::String& text) {
    return tolv::toStdString(text);
}

// Reads the whole file as it stands; a missing file gives an empty string, so searches in the
// result fail.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class LogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_temporary.path().empty());
        m_folder = m_temporary.path();
        testsupport::LoadPlatformPackages();
    }
    // By now the manager pointers local to the test body are gone, so the packages are unloaded
    // after their users.
    void TearDown() override { testsupport::UnloadPlatformPackages(); }
    // NewInstance() is given the folder with its trailing slash, which the path of the temporary
    // folder lacks.
    tolv::String FolderText() const { return tolv::String((m_folder.string() + "/").c_str()); }
    std::string FileNameOf(const CLogManager& manager) const {
        return std::filesystem::path(
                   Text(tolv::ISystem::global->uriToPath(*manager.GetLogURI(), true)))
            .filename()
            .string();
    }

    testsupport::TemporaryFolder m_temporary{"jeklog"};
    std::filesystem::path m_folder;
};

TEST_F(LogManagerTest, TheHeaderNamesTheProgramTheSystemAndTheMemory) {
    tolv::MemoryStatus memory;
    memory.availablePhysical = (std::uint64_t{3} << 20) + 1023;  // whole mebibytes, truncated
    memory.totalPhysical = std::uint64_t{16} << 30;
    // 2^47 bytes are 2^27 = 134217728 MB, and taking off 300 MB leaves 134217428. Such amounts do
    // not fit into 32 bits, so the case also guards the width of the arithmetic.
    memory.availableVirtual = (std::uint64_t{1} << 47) - (std::uint64_t{300} << 20);
    memory.totalVirtual = std::uint64_t{1} << 47;
    EXPECT_EQ(Text(FormatLogHeader("Quoravel Vellumor", "1.01", "Linux 6.1.0 x86_64", memory)),
              "Quoravel Vellumor 1.01\n\n"
              "Linux 6.1.0 x86_64\n\n"
              "Available physical memory: 3  MB\n"
              "Total physical memory: 16384 MB\n"
              "\n"
              "Available virtual memory: 134217428 MB\n"
              "Total virtual memory: 134217728 MB\n"
              "\n");

    // The real figures differ from machine to machine, so only their relations are checked.
    // Available virtual memory must be strictly below the total, as the running process itself
    // occupies some of it.
    const tolv::MemoryStatus machine = ReadMemoryStatus();
    EXPECT_GT(machine.totalPhysical, 0u);
    EXPECT_LE(machine.availablePhysical, machine.totalPhysical);
    EXPECT_GT(machine.totalVirtual, 0u);
    EXPECT_GT(machine.availableVirtual, 0u);
    EXPECT_LT(machine.availableVirtual, machine.totalVirtual);
}

TEST_F(LogManagerTest, FirstStartWritesTheHeaderIntoLogTxtAndTakesEveryCategory) {
    tolv::P<CLogManager> manager = CLogManager::NewInstance(FolderText());
    EXPECT_EQ(FileNameOf(*manager), "log.txt");
    tolv::ILogManager::global->info(tolv::String("formats"), tolv::String("loaded 12 formats"));

    // The manager is still alive and has the log open, so this also requires that entries reach
    // the file without waiting for it to be closed.
    const std::string log = ReadFile(m_folder / "log.txt");
    const std::string os = Text(tolv::ISystem::global->getOSDescription());
    // The header is one information entry of the category "jek"; its inner lines are indented.
    EXPECT_TRUE(std::regex_search(
        log, std::regex("^[0-9]{2}:[0-9]{2}:[0-9]{2} \\[jek\\] - Quoravel Vellumor 1\\.01\n")))
        << log;
    EXPECT_NE(log.find("\n    " + os + "\n"), std::string::npos) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("\n    Available physical memory: [0-9]+  MB\n"
                                                  "    Total physical memory: [0-9]+ MB\n")))
        << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("Available virtual memory: [0-9]+ MB\n"
                                                  "    Total virtual memory: [0-9]+ MB\n")))
        << log;
    EXPECT_TRUE(
        std::regex_search(log, std::regex("\n[0-9:]{8} \\[formats\\] - loaded 12 formats\n")))
        << log;
}

TEST_F(LogManagerTest, ExceptionsAreLoggedWithTheirActivityTitleAndMessage) {
    tolv::P<tolv::testing::CCaptureLog> recorder = tolv::newObject<tolv::testing::CCaptureLog>();
    // Added under an empty category, the recorder receives entries of other categories too, here
    // those logged under "jek".
    tolv::ILogManager::global->addLog(tolv::String(), recorder.get());
    const tolv::CError diskFull(tolv::String("Disk full"));
    // Without an activity the quoted part drops out of the message, and an error made from a
    // message alone gets the title "Error".
    LogException(tolv::String(), diskFull);
    LogException(tolv::String("send problem report"),
                 tolv::CError(tolv::String("No connection"), tolv::String("Network")));
    ASSERT_EQ(recorder->entries.size(), 2u);
    EXPECT_EQ(recorder->entries[0].message, "Exception during (Error): Disk full");
    EXPECT_EQ(recorder->entries[1].message,
              "Exception during 'send problem report' (Network): No connection");
    for (const tolv::testing::CCaptureLog::Entry& entry : recorder->entries) {
        EXPECT_EQ(entry.level, tolv::ILog::LevelError);
        EXPECT_EQ(entry.category, "jek");
    }
    // The recorder is taken out under the same empty category it was added with, before the
    // packages are unloaded.
    tolv::ILogManager::global->removeLog(tolv::String(), recorder.get());
}

TEST_F(LogManagerTest, ASecondInstanceLogsIntoAFileOfItsOwn) {
    // This instance must stay alive while the child runs; its hold on log.txt is what makes the
    // second one choose another name.
    tolv::P<CLogManager> first = CLogManager::NewInstance(FolderText());
    ASSERT_EQ(FileNameOf(*first), "log.txt");
    tolv::ILogManager::global->info(tolv::String("first"), tolv::String("before the second"));

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The second instance: a process of its own, whose foundation starts afresh (the copy of
        // the first one's log that fork left here goes with the old one).
        close(pipeEnds[0]);
        // Failure is the starting value, so an exception on the way to the write leaves the exit
        // status at 1.
        int status = 1;
        try {
            testsupport::UnloadPlatformPackages();
            testsupport::LoadPlatformPackages();
            tolv::P<CLogManager> second = CLogManager::NewInstance(FolderText());
            const std::string name = FileNameOf(*second);
            status =
                write(pipeEnds[1], name.data(), name.size()) == static_cast<ssize_t>(name.size())
                    ? 0
                    : 1;
        } catch (...) {
        }
        close(pipeEnds[1]);
        // _exit() skips the destructors of the test and its fixture, whose temporary folder still
        // belongs to the parent. Together with the catch-all above it keeps the child from going
        // on into the test runner.
        _exit(status);
    }
    // With the parent's write end closed, read() returns 0 if the child ends without writing, and
    // does not block forever.
    close(pipeEnds[1]);
    char buffer[256] = {};
    // One read is enough, as the child sends its short file name in a single write.
    const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(count, 0);
    const std::string secondName(buffer, static_cast<size_t>(count));
    // The fallback name is "log_", one to eight uppercase hexadecimal digits, and ".txt".
    EXPECT_TRUE(std::regex_match(secondName, std::regex("log_[0-9A-F]{1,8}\\.txt"))) << secondName;
    EXPECT_NE(ReadFile(m_folder / secondName).find("Quoravel Vellumor 1.01"), std::string::npos);

    // The first instance's log was neither emptied nor written to by the second.
    tolv::ILogManager::global->info(tolv::String("first"), tolv::String("after the second"));
    const std::string log = ReadFile(m_folder / "log.txt");
    // Both searches must stop at the same place: the first mention of the program is the header.
    // With the last check of this test, which finds no mention after the first entry, a second
    // header is ruled out.
    EXPECT_EQ(log.find("Quoravel Vellumor 1.01"), log.find("Quoravel Vellumor"));
    const size_t before = log.find("before the second");
    ASSERT_NE(before, std::string::npos) << log;
    EXPECT_NE(log.find("after the second", before), std::string::npos) << log;
    EXPECT_EQ(log.find("Quoravel Vellumor", before), std::string::npos) << log;
}

// The error names the folder as the cause, not the last of the names tried in it.
TEST_F(LogManagerTest, AFolderWhereNoLogCanBeOpenedIsAnErrorThatNamesTheFolder) {
    const std::string missing = m_folder.string() + "/missing/";
    std::string message;
    try {
        // If nothing is thrown, the message stays empty and the comparison below fails. The folder
        // in the path was never created, so no log name can be opened in it.
        CLogManager::NewInstance(tolv::String(missing.c_str()));
    } catch (const wxutil::CWXError& error) {
        message = error.GetWxMessage().utf8_string();
    }
    const std::string cause = "The program's folder \"" + missing + "\" cannot be written: ";
    EXPECT_EQ(message.substr(0, cause.size()), cause) << message;
    EXPECT_EQ(message.find("log_"), std::string::npos) << message;
}

}  // namespace
}  // namespace jek
