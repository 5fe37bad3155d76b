// Runs the program (or a tool) as a process of its own, the way a user starts it: its own
// environment (a temporary home and XDG folders, a display of its own), its standard error kept
// in a file, its exit code awaited. A display of its own is an Xvfb server started for the test;
// the program's frame is found and closed through xdotool, as a user's keyboard would.
//
// Every wait here is a hang guard that derives from the limit of the test (tests/support/
// TestLimit.h): Wait() waits for a process until the guard of a process ends, and a process
// started here keeps the test's time, so that its own waits end before that; a tool, a display, a
// window manager and a window are waited for until the guard of a condition ends. A new test
// names no time: it calls Wait(), SearchWindows, FrameTitle and Quit as they are.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/TemporaryFolder.h"
#include "tests/support/ManagerReady.h"
#include "tests/support/TestLimit.h"
#include "tests/support/WindowManagers.h"

extern char** environ;

namespace testsupport {

// The environment of this process with the changes; an empty value removes the variable.
inline std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (changes.count(name) == 0) result.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty()) result.push_back(name + "=" + value);
    return result;
}

using jek::testing::Guard;

// Waits for the process, a child of this one, to end, until the hang guard ends; its wait status.
// None when the guard ended first: then the process is killed and reaped, and the test fails (the
// guard only keeps a hanging process from hanging the suite).
inline std::optional<int> AwaitEnd(pid_t pid, Guard guard) {
    const auto deadline = jek::testing::GuardEnd(guard);
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the process did not end";
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class ChildProcess {
public:
    // Starts the program with the arguments in the folder, its standard output and error going
    // to the file `output`. It keeps the test's time (tests/support/TestLimit.h): a run of this
    // test program there, a job, nests its hang guards inside the test's.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment, const std::string& output,
                 const std::string& folder = std::string()) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> argvPointers;
        for (std::string& a : argv) argvPointers.push_back(a.data());
        argvPointers.push_back(nullptr);
        std::map<std::string, std::string> timed = environment;
        timed.merge(jek::testing::TimeOfTheTest());
        std::vector<std::string> env = EnvironmentWith(timed);
        std::vector<char*> envPointers;
        for (std::string& e : env) envPointers.push_back(e.data());
        envPointers.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        const int failed = posix_spawnp(&m_pid, program.c_str(), &actions, nullptr,
                                        argvPointers.data(), envPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(failed, 0) << "cannot start " << program;
        if (failed) m_pid = -1;
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // The exit code; -1 when it was killed by a signal, and when it had not ended when the hang
    // guard ended (then it is killed and the test fails: the guard only keeps a hanging program
    // from hanging the suite). A process the test waits for to end is awaited within the guard of
    // a process; a tool within a condition's.
    int Wait(Guard guard = Guard::Process) {
        if (m_pid <= 0) return -1;
        if (m_ended) return m_code;
        const std::optional<int> status = AwaitEnd(m_pid, guard);
        m_ended = true;
        m_code = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
        return m_code;
    }
    bool Running() {
        if (m_pid <= 0 || m_ended) return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_ended = true;
            m_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return false;
        }
        return true;
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    // The exit code once it ended; -1 when a signal ended it.
    int m_code = -1;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a tool to its end; its exit code, its output in `output` (standard output and error).
inline int RunTool(const std::vector<std::string>& command,
                   const std::map<std::string, std::string>& environment, std::string* output,
                   const std::string& scratch) {
    const std::string file = scratch + "/tool-output.txt";
    std::vector<std::string> arguments(command.begin() + 1, command.end());
    ChildProcess tool(command.front(), arguments, environment, file);
    const int code = tool.Wait(Guard::Condition);
    if (output) *output = ReadFile(file);
    return code;
}

// The same for a key or a look that a user gives again when nothing came of it: the tool is killed
// after the attempt's time (its exit code then -1), so that the caller tries again. An
// xdotool that waited for the keyboard to come to a message box was seen, once in some fifty runs
// on a busy machine, to send nothing and never end: the box stood without its Return until the
// hang guard ended the test.
inline int RunToolOnce(const std::vector<std::string>& command,
                       const std::map<std::string, std::string>& environment, std::string* output,
                       const std::string& scratch) {
    // Long enough for a tool that waits for the keyboard's focus on a busy machine.
    constexpr int AttemptSeconds = 30;
    std::vector<std::string> bounded{"/usr/bin/timeout", "-s", "KILL",
                                     std::to_string(AttemptSeconds)};
    bounded.insert(bounded.end(), command.begin(), command.end());
    return RunTool(bounded, environment, output, scratch);
}

// An X server of the test's own, on a display number it chose itself, with one screen of the
// given size ("<width>x<height>x<depth>"). It runs without auto-repeat (-r): on a busy machine a
// simulated key's release comes late, and the server would type the key again meanwhile; a test
// of a held key turns it on for itself.
class Xvfb {
public:
    explicit Xvfb(const std::string& screen = "1280x1024x24") {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        const std::string fd = std::to_string(pipeEnds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              screen.c_str(), "-nolisten",  "tcp",      "-r",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        if (failed) {
            close(pipeEnds[0]);
            m_pid = -1;
            ADD_FAILURE() << "cannot start Xvfb";
            return;
        }
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd wait{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, jek::testing::GuardMilliseconds(Guard::Condition)) == 1 &&
               read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeEnds[0]);
        EXPECT_FALSE(number.empty()) << "Xvfb named no display";
        if (!number.empty()) m_display = ":" + number;
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    ~Xvfb() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// A window manager (openbox unless another kind is named) on a display, from when it manages
// windows (it has managed a probe window of the test's: framed it and given it the keyboard) until
// the object goes. Users run the program under one: it adds title bars, places the windows and
// hands out the keyboard focus, which a bare X server does not.
class WindowManager {
public:
    // Its messages go to a file in the scratch folder. On a heavily loaded machine openbox has
    // been seen to end at once, not opening a display that other clients reach: it is started
    // again, a few times, within the hang guard of a condition.
    WindowManager(const std::string& display, const std::string& scratch,
                  ManagerKind kind = ManagerKind::Openbox) {
        const auto deadline = jek::testing::GuardEnd(Guard::Condition);
        const std::string name = ManagerName(kind);
        std::string lacked;
        std::string messages;
        for (int start = 1; start <= 5 && std::chrono::steady_clock::now() < deadline; ++start) {
            const std::string log = scratch + "/" + name + "-" + std::to_string(start) + ".txt";
            const SManagerCommand command =
                ManagerCommand(kind, display, scratch + "/" + name + "-home");
            m_manager.emplace(command.program, command.arguments, command.environment, log);
            lacked = AwaitManagedProbe(display, [&] { return m_manager->Running(); });
            m_managing = lacked.empty();
            if (m_managing) return;
            messages += ReadFile(log);
            // One that runs on has had the whole guard: starting it again would find none left.
            if (m_manager->Running()) break;
        }
        ADD_FAILURE() << name
                      << " did not manage windows (scripts/install-deps.sh installs it): " << lacked
                      << "; it wrote: " << messages;
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    // The manager and what it started (xfwm4's session bus) end together: they run as a process
    // group of their own.
    ~WindowManager() {
        if (m_manager && m_manager->Running()) kill(-m_manager->Pid(), SIGTERM);
    }

    // Whether it manages windows; when not, the test has failed, saying why.
    bool Managing() const { return m_managing; }

private:
    std::optional<ChildProcess> m_manager;
    bool m_managing = false;
};

// A user's world of the program's own: home, settings and data folders in a temporary folder.
class ProgramWorld {
public:
    ProgramWorld() {
        std::filesystem::create_directories(Config());
        std::filesystem::create_directories(Home());
    }
    std::string Home() const { return m_folder.path("home"); }
    std::string Config() const { return m_folder.path("config"); }
    std::string Data() const { return m_folder.path("data"); }
    std::string UserFolder() const { return Data() + "/Quoravel Vellumor"; }
    std::string Settings() const { return Config() + "/Quoravel/registry.xml"; }
    std::string Path(const std::string& name) const { return m_folder.path(name); }

    std::map<std::string, std::string> Environment(const std::string& display) const {
        return {{"HOME", Home()},          {"XDG_CONFIG_HOME", Config()},
                {"XDG_DATA_HOME", Data()}, {"XDG_CACHE_HOME", m_folder.path("cache")},
                {"DISPLAY", display},      {"WAYLAND_DISPLAY", ""},
                {"NO_AT_BRIDGE", "1"},     {"GDK_BACKEND", ""}};
    }
    // The log files of the user folder, by name.
    std::vector<std::string> Logs() const {
        std::vector<std::string> logs;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(UserFolder(), ignored)) {
            const std::string name = entry.path().filename();
            if (name.rfind("log", 0) == 0) logs.push_back(name);
        }
        return logs;
    }

private:
    TemporaryFolder m_folder{"startup"};
};

// Waits for visible windows whose name matches the pattern, until the hang guard of a condition
// ends; their ids, a line each, in `windows`. xdotool ends at once with an X error when a window
// it looks at goes away meanwhile (a message box or the splash closing), so a failed search is
// started again until then. Answers whether windows came.
inline bool SearchWindows(const ProgramWorld& world, const std::string& display,
                          const std::string& pattern, std::string& windows) {
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(
            jek::testing::GuardLeft(Guard::Condition));
        if (left.count() <= 0) return false;
        windows.clear();
        if (RunTool({"/usr/bin/timeout", std::to_string(left.count()), "xdotool", "search",
                     "--sync", "--onlyvisible", "--name", pattern},
                    world.Environment(display), &windows, world.Path("")) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// The frame's title once it shows ("Quoravel Vellumor [<project>]"); its window id in `window`.
inline std::string FrameTitle(const ProgramWorld& world, const std::string& display,
                              std::string& window, int which = 0) {
    const auto environment = world.Environment(display);
    std::string windows;
    EXPECT_TRUE(SearchWindows(world, display, "^Quoravel Vellumor \\[", windows))
        << "no frame came";
    std::vector<std::string> ids;
    std::istringstream lines(windows);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) ids.push_back(line);
    if (static_cast<int>(ids.size()) <= which) return std::string();
    window = ids[which];
    std::string title;
    RunTool({"xdotool", "getwindowname", window}, environment, &title, world.Path(""));
    if (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
}

// Quits through the frame's Exit command: Alt+F4 to the frame. A key that arrives while the
// frame is still settling (mapped, not yet taking keys) can be lost, so it is sent again each
// five seconds while the program runs, until the hang guard of a condition ends (a busy machine
// ends a program slowly). Only the first must reach the frame: a key sent again can find it gone
// while a slow program is still ending (the caller checks the exit code, awaited with Wait()).
inline void Quit(const ProgramWorld& world, const std::string& display, const std::string& window,
                 ChildProcess& program) {
    const auto deadline = jek::testing::GuardEnd(Guard::Condition);
    for (bool first = true; program.Running() && std::chrono::steady_clock::now() < deadline;
         first = false) {
        const int sent = RunToolOnce({"xdotool", "windowfocus", "--sync", window, "key", "alt+F4"},
                                     world.Environment(display), nullptr, world.Path(""));
        // A tool that hung and was ended is no fault of the program's.
        if (first && sent != -1) EXPECT_EQ(sent, 0);
        const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (program.Running() && std::chrono::steady_clock::now() < again) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

}  // namespace testsupport
