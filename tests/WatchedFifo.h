// A FIFO whose openings for reading are watched, for the tests of readers that must never open
// one. A thread stands in for a writer: it can open the FIFO for writing only while a reader has
// it open, and then lets that reader go on, so that a reader that opened it ends all the same.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class CWatchedFifo {
public:
    explicit CWatchedFifo(const std::string& path) : m_path(path) {
        m_made = mkfifo(path.c_str(), 0600) == 0;
        m_writer = std::thread([this] {
            while (!m_done) {
                const int end = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (end >= 0) {
                    m_opened = true;
                    ::close(end);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~CWatchedFifo() { Stop(); }
    CWatchedFifo(const CWatchedFifo&) = delete;
    CWatchedFifo& operator=(const CWatchedFifo&) = delete;

    bool Made() const { return m_made; }
    // Whether a reader had it open; the watch ends.
    bool Stop() {
        m_done = true;
        if (m_writer.joinable()) m_writer.join();
        return m_opened;
    }

private:
    std::string m_path;
    bool m_made = false;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_opened{false};
    std::thread m_writer;
};

}  // namespace testsupport
