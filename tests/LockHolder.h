// A lock file held by another process, as another copy of the program holds it in the middle of
// its save (or stopped there): a child process takes the exclusive flock on the file, made when
// missing, and keeps it until the test lets go, or never, until the object goes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/TestLimit.h"

namespace testsupport {

class CLockHolder {
public:
    // Returns once the child holds the lock; the test fails when it does not.
    explicit CLockHolder(const std::string& lockFile) {
        int ready[2];
        int go[2];
        if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(go, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        m_child = fork();
        if (m_child == 0) {
            // Only calls a forked child of a threaded program may make.
            ::close(ready[0]);
            ::close(go[1]);
            const int file = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (file < 0 || ::flock(file, LOCK_EX) != 0) _exit(1);
            if (write(ready[1], "h", 1) != 1) _exit(2);
            // Held until the test writes or closes its end (or is gone).
            char byte = 0;
            const ssize_t ignored = read(go[0], &byte, 1);
            (void)ignored;
            _exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        if (m_child < 0) {
            ::close(ready[0]);
            ADD_FAILURE() << "no fork";
            return;
        }
        pollfd held{ready[0], POLLIN, 0};
        char byte = 0;
        m_holding =
            poll(&held, 1, jek::testing::GuardMilliseconds(jek::testing::Guard::Condition)) == 1 &&
            read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        EXPECT_TRUE(m_holding) << "the other process never held " << lockFile;
    }
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;
    ~CLockHolder() { LetGo(); }

    bool Holding() const { return m_holding; }

    // Lets go of the lock: returns once the other process has ended.
    void LetGo() {
        if (m_go >= 0) ::close(m_go);
        m_go = -1;
        if (m_child > 0) {
            int status = 0;
            waitpid(m_child, &status, 0);
        }
        m_child = -1;
        m_holding = false;
    }

private:
    pid_t m_child = -1;
    int m_go = -1;
    bool m_holding = false;
};

}  // namespace testsupport
