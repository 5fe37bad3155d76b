/*
 * Wraps a socket handle so that transfers return at once and waiting is a separate, explicit step.
 * receive and send turn "not now" into 0 and raise real failures, so callers loop between them and
 * the wait methods.
 */
#include "foundation/platform/net/win32/Socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/platform/net/win32/SocketError.h"

namespace tolv::net::win32 {

namespace {

// An interrupted call counts as "not now" too: no bytes were moved and the caller may simply try
// again.
bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

CSocket::CSocket(int handle) : m_handle(handle) {
    if (m_handle == -1) return;
    const int flags = fcntl(m_handle, F_GETFL);
    if (flags != -1) fcntl(m_handle, F_SETFL, flags | O_NONBLOCK);
    m_connected = poll() != 0;
}

CSocket::~CSocket() {
    closeHandle();
}

void CSocket::closeHandle() {
    if (m_handle != -1) ::close(m_handle);
    m_handle = -1;
}

// The zero timeout makes this a mere look. Without a handle the result is 0, since the system
// skips negative descriptors.
int CSocket::poll() const {
    pollfd entry{m_handle, POLLIN | POLLOUT, 0};
    if (::poll(&entry, 1, 0) <= 0) return 0;
    int bits = 0;
    if (entry.revents & POLLIN) bits |= Readable;
    if (entry.revents & POLLOUT) bits |= Writable;
    if (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) bits |= Failed;
    return bits;
}

bool CSocket::checkConnected() {
    if (!m_connected && poll() != 0) m_connected = true;
    return m_connected;
}

// The size must be positive: a zero-length recv also returns 0 and would be reported as -1, the
// peer's close.
std::int32_t CSocket::receive(void* buffer, std::int32_t size) {
    const ssize_t count = ::recv(m_handle, buffer, static_cast<std::size_t>(size), 0);
    if (count > 0) return static_cast<std::int32_t>(count);
    if (count == 0) return -1;
    if (wouldBlock(errno)) return 0;
    throwLastSocketError();
}

std::int32_t CSocket::send(const void* data, std::int32_t size) {
    const ssize_t count = ::send(m_handle, data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    if (count >= 0) return static_cast<std::int32_t>(count);
    if (wouldBlock(errno) || errno == ENOBUFS) return 0;
    throwLastSocketError();
}

void CSocket::waitReadable() const {
    wait(POLLIN);
}

void CSocket::waitWritable() const {
    wait(POLLOUT);
}

// Needs an open handle, as a negative one is skipped and the wait would never end. A signal only
// restarts the wait.
void CSocket::wait(short events) const {
    pollfd entry{m_handle, events, 0};
    while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace tolv::net::win32
