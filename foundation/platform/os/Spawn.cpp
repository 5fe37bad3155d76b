/*
 * Splits a command-line text into arguments, launches a program through posix_spawn and collects
 * its end through waitpid. A pid that spawnProgram returns goes either to pollChild, called until
 * it answers true, or to reapWhenEnded, which waits on a detached thread. When that thread cannot
 * start, the pid joins a mutex-guarded list, and the next spawnProgram call runs pollChild over
 * that list before it launches anything.
 */
#include "foundation/platform/os/Spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

#include "foundation/platform/os/Errors.h"

extern char** environ;

namespace tolv::os {

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t';
}

// Children whose reaper thread could not be started; retried whenever a program starts, so they
// do not pile up.
std::mutex leftoverMutex;
std::vector<pid_t> leftoverChildren;

void reapLeftovers() {
    std::lock_guard lock(leftoverMutex);
    // A pid leaves the list once pollChild answers true, which includes a child already reaped
    // elsewhere; the exit code is dropped because nobody waits for it.
    std::erase_if(leftoverChildren, [](pid_t pid) {
        std::int32_t exitCode = 0;
        return pollChild(pid, exitCode);
    });
}

}  // namespace

std::vector<std::string> splitCommandLine(const std::string& text) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const std::size_t n = text.size();
    for (;;) {
        while (i < n && isSeparator(text[i])) ++i;
        if (i >= n) break;
        std::string argument;
        bool quoted = false;
        // A separator ends the argument only outside quotes, so an unclosed quote takes in the
        // rest of the text.
        while (i < n && (quoted || !isSeparator(text[i]))) {
            const char c = text[i];
            if (c == '\\') {
                std::size_t count = 0;
                for (; i < n && text[i] == '\\'; ++i) ++count;
                // The index now stands behind the backslashes. Three and a quote give one
                // backslash and a literal quote; two and a quote give one backslash, and the next
                // round sees the quote and toggles grouping.
                if (i < n && text[i] == '"') {
                    argument.append(count / 2, '\\');
                    // An odd backslash escapes the quote; an even count leaves it to group.
                    if (count % 2 != 0) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(count, '\\');
                }
            } else if (c == '"') {
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += c;
                ++i;
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

Result<pid_t> spawnProgram(const std::string& path, const std::vector<std::string>& arguments,
                           const std::optional<std::string>& workingFolder) {
    reapLeftovers();
    std::vector<char*> argv;
    // Two extra places hold the path, as argument zero, and the closing null. The pointers borrow
    // the caller's strings, which stay alive throughout the call.
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (const int error = posix_spawn_file_actions_init(&actions))
        return failure(systemErrorCode(error));
    int error = 0;
    if (workingFolder)
        error = posix_spawn_file_actions_addchdir_np(&actions, workingFolder->c_str());
    // The child gets no descriptor the program happened to leave open without close-on-exec.
    if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    if (error == 0)
        error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    // The posix_spawn calls return their error number instead of setting errno, so this cleanup
    // cannot overwrite it.
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return failure(systemErrorCode(error));
    return pid;
}

bool pollChild(pid_t pid, std::int32_t& exitCode) {
    int status = 0;
    pid_t result = 0;
    do {
        result = waitpid(pid, &status, WNOHANG);
    } while (result == -1 && errno == EINTR);
    // With WNOHANG, zero means the child is still running, and exitCode stays untouched.
    if (result == 0) return false;
    if (result == -1) {
        exitCode = -1;
    } else if (WIFSIGNALED(status)) {
        // A child ended by SIGKILL, signal 9, reports 137.
        exitCode = 128 + WTERMSIG(status);
    } else {
        exitCode = WEXITSTATUS(status);
    }
    return true;
}

void reapWhenEnded(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard lock(leftoverMutex);
        leftoverChildren.push_back(pid);
    }
}

}  // namespace tolv::os
