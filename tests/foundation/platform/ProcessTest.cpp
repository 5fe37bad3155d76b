/*
 * Starts real child processes through the process factory and checks how a command line is split,
 * what reaches the child, where it starts, which exit code comes back and that no zombie remains.
 * The fixture copies /bin/sh into a temporary folder whose name contains spaces, and short shell
 * scripts play the part of the programs. Tests and children coordinate through files in that
 * folder, and the state of a child is read from /proc. Waiting is polling with a deadline, so a
 * child that never gets there fails the test instead of hanging it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "foundation/core/QueryInterface.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/os/Launcher.h"
#include "foundation/platform/os/Spawn.h"
#include "foundation/platform/win32/Process.h"
#include "foundation/platform/win32/ProcessFactory.h"
#include "tests/TemporaryFolder.h"
#include "tests/foundation/platform/RaisedError.h"
#include "tests/support/TestLimit.h"

namespace tolv {
namespace {

using win32::CProcessFactory;
using win32::IWin32Process;

// Backslashes count only in front of a quote: each pair becomes one backslash, and an odd one left
// over makes the quote literal. So two backslashes before a quoted a b give one backslash and a
// single argument, while three give a backslash, a literal quote and a split at the space. A
// doubled quote inside quotes yields one quote, and shell characters pass through as plain text.
TEST(SplitCommandLineTest, FollowsTheCommandLineRules) {
    const struct {
        std::string text;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"a  b\tc", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\"a b\"y", {"xa by"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"\"unclosed text", {"unclosed text"}},
        {"\"a \"\"quoted\"\" word\"", {"a \"quoted\" word"}},
        {"a\\b c\\\\d", {"a\\b", "c\\\\d"}},
        {"\\\"a", {"\"a"}},
        {"\\\\\"a b\"", {"\\a b"}},
        {"\\\\\\\"a b", {"\\\"a", "b"}},
        {"C:\\folder\\ \"C:\\with space\\\\\"", {"C:\\folder\\", "C:\\with space\\"}},
        {"$HOME;rm |x `y` 'z w'", {"$HOME;rm", "|x", "`y`", "'z", "w'"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(os::splitCommandLine(c.text), c.arguments) << c.text;
    }
}

// The state letter of /proc/<pid>/stat; 0 once the process is gone (reaped).
char processState(pid_t pid) {
    // Plain reads: the file may vanish while it is read, which a stream reports by throwing.
    const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // The state is the third field, right after the pid and the short program name, so the start
    // of the line is enough.
    char buffer[512];
    const ssize_t length = read(fd, buffer, sizeof buffer);
    close(fd);
    if (length <= 0) return 0;
    const std::string stat(buffer, static_cast<std::size_t>(length));
    // The program name in parentheses may itself hold spaces and parentheses.
    const auto nameEnd = stat.rfind(')');
    // In "42 (my shell) S 1" the last parenthesis is at index 12 and the state two further on, at
    // 14.
    if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) return 0;
    return stat[nameEnd + 2];
}

// Waits for a condition that the child's progress makes true; false when it never does.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = jek::testing::GuardEnd(jek::testing::Guard::Condition);
    // The condition is tested before the clock, so one that already holds succeeds without a
    // sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool isReaped(pid_t pid) {
    int status = 0;
    // The order matters: a zombie still has its /proc entry, so waitpid is not reached and this
    // check cannot collect the child itself. ECHILD then confirms that the kernel holds no such
    // child for this process.
    return processState(pid) == 0 && waitpid(pid, &status, WNOHANG) == -1 && errno == ECHILD;
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(m_folder);
        std::filesystem::copy_file("/bin/sh", m_folder + "/my shell");
        ASSERT_EQ(chmod((m_folder + "/my shell").c_str(), 0755), 0);
    }
    P<IURI> uri(const std::string& name) const {
        const std::string text =
            os::fileURIOfPath(m_folder + (name.empty() ? "" : "/" + name)).value();
        return newURIFromText(makeUTF8String(text.data(), static_cast<int>(text.size())));
    }

    // The shell copied into the folder, running a script; `$1`... are the further arguments.
    P<IWin32Process> shell(const std::string& arguments, bool inFolder = true) {
        P<IURI> folder = inFolder ? uri("") : P<IURI>();
        P<IProcess> process = m_factory->tryCreateProcess(
            *uri("my shell"), String(arguments.c_str()), folder, nullptr);
        // ASSERT_TRUE cannot be used in a function that returns a value, so callers assert on the
        // returned pointer themselves.
        EXPECT_TRUE(process);
        return queryInterface<IWin32Process>(process.get());
    }

    // The temporary stream closes at the end of the statement, so the file exists once this
    // returns.
    void touch(const std::string& name) const { std::ofstream(m_folder + "/" + name) << "x"; }
    std::string contents(const std::string& name) const {
        std::ifstream file(m_folder + "/" + name);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }

    // The gate is a relative name, so this script ends only when the shell was started in the test
    // folder. Exit code 3 differs from both success and the -1 of a running process.
    static constexpr const char* waitForGate =
        "-c \"while [ ! -e gate ]; do sleep 0.01; done; exit 3\"";

    testsupport::TemporaryFolder m_temporary{"process test"};
    // Initialised from m_temporary, so it has to be declared after it.
    std::string m_folder = m_temporary.path("with spaces");
    P<CProcessFactory> m_factory = newObject<CProcessFactory>();
};

TEST_F(ProcessTest, ReportsTheExitCodeOnlyOnceEndedAndReapsTheChild) {
    P<IWin32Process> process = shell(waitForGate);
    ASSERT_TRUE(process);
    const pid_t pid = process->getProcessHandle();
    // The gate does not exist yet, so the child cannot have ended by itself and both answers are
    // certain.
    EXPECT_FALSE(process->hasEnded());
    EXPECT_EQ(process->getExitCode(), -1);

    touch("gate");
    ASSERT_TRUE(eventually([&] { return process->hasEnded(); }));
    EXPECT_EQ(process->getExitCode(), 3);
    // Asked again after the child was collected: the system delivers a status only once, so the
    // object has to remember it.
    EXPECT_TRUE(process->hasEnded());
    EXPECT_TRUE(isReaped(pid));
}

TEST_F(ProcessTest, ArgumentsReachTheProgramWithoutAShell) {
    P<IWin32Process> process =
        shell("-c \"printf '[%s]' \\\"$@\\\" > out\" x \"a b\" c\\\"d $HOME;rm \"\" *");
    ASSERT_TRUE(process);
    ASSERT_TRUE(eventually([&] { return process->hasEnded(); }));
    EXPECT_EQ(process->getExitCode(), 0);
    // The x became $0 of the script, so "$@" starts at a b; printf repeats its format for each
    // argument, which makes the empty one visible as [].
    EXPECT_EQ(contents("out"), "[a b][c\"d][$HOME;rm][][*]");
}

TEST_F(ProcessTest, StartsInTheWorkingFolderOrElseInTheCurrentOne) {
    touch("marker of the process test");
    for (const bool inFolder : {true, false}) {
        P<IWin32Process> process = shell("-c \"test -e 'marker of the process test'\"", inFolder);
        ASSERT_TRUE(process);
        ASSERT_TRUE(eventually([&] { return process->hasEnded(); }));
        // The marker lies only in the test folder, so test -e exits with 0 there and with 1 in the
        // current folder.
        EXPECT_EQ(process->getExitCode(), inFolder ? 0 : 1) << inFolder;
    }
}

TEST_F(ProcessTest, ASignalledProgramReportsTheSignal) {
    P<IWin32Process> process = shell("-c \"kill -9 $$\"");
    ASSERT_TRUE(process);
    ASSERT_TRUE(eventually([&] { return process->hasEnded(); }));
    // The shell kills itself with signal 9, reported in the manner of shells as 128 + 9 = 137.
    EXPECT_EQ(process->getExitCode(), 128 + 9);
}

TEST_F(ProcessTest, NoChildStaysAZombieAfterRelease) {
    // Ended but never polled: releasing the object reaps it at once.
    P<IWin32Process> ended = shell("-c \"exit 0\"");
    ASSERT_TRUE(ended);
    const pid_t endedPid = ended->getProcessHandle();
    // Watching /proc instead of calling hasEnded leaves the object unpolled; Z means ended but not
    // yet collected.
    ASSERT_TRUE(eventually([&] { return processState(endedPid) == 'Z'; }));
    ended = nullptr;
    EXPECT_TRUE(isReaped(endedPid));

    // Still running: it is reaped once it ends, without anyone polling it.
    P<IWin32Process> running = shell(waitForGate);
    ASSERT_TRUE(running);
    const pid_t runningPid = running->getProcessHandle();
    running = nullptr;
    // With the gate still closed, the release must neither end the child nor wait for it.
    EXPECT_NE(processState(runningPid), 0);
    touch("gate");
    EXPECT_TRUE(eventually([&] { return processState(runningPid) == 0; }));
    EXPECT_TRUE(isReaped(runningPid));
}

TEST_F(ProcessTest, AMissingProgramRaisesFileNotFound) {
    // The second name lies below a regular file, for which the system gives a different error code
    // than for a missing name; both must raise the same class.
    for (const char* name : {"no such program", "my shell/program"}) {
        P<CException> error = raisedBy<CFileNotFoundError>([&] {
            m_factory->tryCreateProcess(*uri(name), String("-c \"exit 0\""), nullptr, nullptr);
        });
        ASSERT_TRUE(error) << name;
        EXPECT_FALSE(dynamic_cast<CFileNotFoundError&>(*error).getURI()) << name;
    }
}

TEST_F(ProcessTest, AProgramOnAnotherHostIsNotStartedFromTheLocalPath) {
    // The shell exists at this path here; a URI of another machine still names no program.
    const std::string path = m_folder + "/my shell";
    touch("started");
    std::filesystem::remove(m_folder + "/started");
    const std::string text = "file://server" + os::fileURIOfPath(path).value().substr(7);
    P<IURI> remote = newURIFromText(makeUTF8String(text.data(), static_cast<int>(text.size())));
    EXPECT_TRUE(raisedBy<CFileNotFoundError>([&] {
        m_factory->tryCreateProcess(*remote, String("-c \"touch started\""), uri(""), nullptr);
    }));
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/started"));
}

TEST_F(ProcessTest, AProgramThatCannotRunNamesTheFileAndTheReason) {
    touch("not executable");
    P<CException> error = raisedBy<CError>(
        [&] { m_factory->tryCreateProcess(*uri("not executable"), String(), nullptr, nullptr); });
    ASSERT_TRUE(error);
    // raisedBy<CError> also accepts derived classes, so the more specific one is ruled out here.
    EXPECT_EQ(dynamic_cast<CFileNotFoundError*>(error.get()), nullptr);
    const std::string message = toStdString(error->getMessage());
    const std::string start = "Error executing file '" + m_folder + "/not executable': '";
    EXPECT_EQ(message.rfind(start, 0), 0u) << message;
    // Two characters close the message, so more than 3 beyond the start leaves a reason of at
    // least 2.
    EXPECT_GT(message.size(), start.size() + 3) << message;
    EXPECT_EQ(message.substr(message.size() - 2), "'.") << message;
}

TEST_F(ProcessTest, OnlyFileURIsAndURIsWithoutSchemeAreServed) {
    // A scheme that is not served gives null rather than an error.
    EXPECT_FALSE(m_factory->tryCreateProcess(*newURIFromText("http://host/my%20shell"), String(),
                                             nullptr, nullptr));
    const std::string path = m_folder + "/my shell";
    P<IURI> plain = newURI(makeUTF8String(path.data(), static_cast<int>(path.size())));
    P<IProcess> process =
        m_factory->tryCreateProcess(*plain, String("-c \"exit 4\""), nullptr, nullptr);
    ASSERT_TRUE(process);
    ASSERT_TRUE(eventually([&] { return process->hasEnded(); }));
    EXPECT_EQ(process->getExitCode(), 4);
}

}  // namespace
}  // namespace tolv
