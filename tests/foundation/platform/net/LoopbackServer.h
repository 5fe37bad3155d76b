// A TCP server on 127.0.0.1 with a port of the system's choice, written on plain POSIX sockets so
// that it shares no code with the layer under test. It serves on a thread of its own; every wait
// is bounded, so a test that goes wrong ends instead of hanging, and the server stops by itself.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/TestLimit.h"

namespace tolv::testing {

// How long a wait of the helpers may take before they give up: until the hang guard of a
// condition ends (tests/support/TestLimit.h).
inline int WaitLimitMs() {
    return jek::testing::GuardMilliseconds(jek::testing::Guard::Condition);
}

// Waits for the events on the handle; false when the limit passed first.
inline bool waitFor(int fd, short events, int limitMs = WaitLimitMs()) {
    pollfd entry{fd, events, 0};
    int result;
    while ((result = ::poll(&entry, 1, limitMs)) < 0 && errno == EINTR) {
    }
    return result > 0;
}

// A listening (or, with listening false, merely bound) socket on 127.0.0.1. A bound socket that
// does not listen refuses every connect, which gives a port where nothing listens for as long
// as the object lives.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening = true) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            (listening && ::listen(m_fd, 16) != 0) ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot set up a loopback socket");
        }
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { ::close(m_fd); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int fd() const { return m_fd; }
    std::uint16_t port() const { return m_port; }

    // The next client's handle; -1 when none came within the limit.
    int accept(int limitMs = WaitLimitMs()) const {
        if (!waitFor(m_fd, POLLIN, limitMs)) return -1;
        return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

// Sends every byte; false when the peer is gone or stops taking bytes for the limit.
inline bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Everything the peer sends until it closes its side or the limit passes.
inline std::string receiveAll(int fd) {
    std::string bytes;
    char buffer[65536];
    while (waitFor(fd, POLLIN)) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// One HTTP request: the header up to its blank line and as many body bytes as its
// "Content-Length" announces (the name written exactly so). What came when the peer closed or the
// limit passed, if that is less.
inline std::string receiveRequest(int fd) {
    std::string bytes;
    std::size_t wanted = std::string::npos;
    char buffer[65536];
    while (bytes.size() < wanted && waitFor(fd, POLLIN)) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        const std::size_t headerEnd = bytes.find("\r\n\r\n");
        if (wanted == std::string::npos && headerEnd != std::string::npos) {
            const std::size_t field = bytes.find("Content-Length: ");
            const std::size_t length =
                field < headerEnd ? std::strtoul(bytes.c_str() + field + 16, nullptr, 10) : 0;
            wanted = headerEnd + 4 + length;
        }
    }
    return bytes;
}

// Serves up to `connections` clients, one after the other, each with the handler, which gets
// the client's handle (closed after the handler returns). Stops after the last one, when no
// client comes within the idle limit, or when destroyed. A server that waits for a whole program
// to come to its question takes a longer idle limit.
class LoopbackServer {
public:
    using Handler = std::function<void(int fd)>;

    explicit LoopbackServer(Handler handler, int connections = 1, int idleLimitMs = WaitLimitMs())
        : m_handler(std::move(handler)),
          m_thread([this, connections, idleLimitMs] { serve(connections, idleLimitMs); }) {}
    ~LoopbackServer() {
        m_stop = true;
        m_thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return m_listener.port(); }

private:
    void serve(int connections, int idleLimitMs) {
        // Short accept waits, so that the destructor never waits long for the thread.
        constexpr int Step = 20;
        for (int served = 0, waited = 0; served < connections && !m_stop && waited < idleLimitMs;) {
            const int fd = m_listener.accept(Step);
            if (fd < 0) {
                waited += Step;
                continue;
            }
            waited = 0;
            ++served;
            m_handler(fd);
            ::close(fd);
        }
    }

    LoopbackSocket m_listener;
    Handler m_handler;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// The body in the chunked transfer coding, in chunks of `chunkSize` bytes (the last may be shorter).
inline std::string chunked(const std::string& body, std::size_t chunkSize) {
    std::string coded;
    char line[32];
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        const std::string piece = body.substr(at, chunkSize);
        std::snprintf(line, sizeof line, "%zx\r\n", piece.size());
        coded += line + piece + "\r\n";
    }
    return coded + "0\r\n\r\n";
}

}  // namespace tolv::testing
