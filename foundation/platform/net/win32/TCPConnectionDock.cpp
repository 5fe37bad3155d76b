/*
 * Owns a listening handle and wraps each client it accepts in a CSocket and then a CTCPConnection.
 */
#include "foundation/platform/net/win32/TCPConnectionDock.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/platform/net/win32/SocketAddress.h"
#include "foundation/platform/net/win32/SocketError.h"
#include "foundation/platform/net/win32/TCPConnection.h"

namespace tolv::net::win32 {

CTCPConnectionDock::CTCPConnectionDock(int handle) : m_handle(handle) {
    m_localAddress = localTCPAddressOf(m_handle);
    // The destructor does not run when a constructor raises, so the handle is not closed here.
    if (!m_localAddress) throwLastSocketError();
}

CTCPConnectionDock::~CTCPConnectionDock() {
    close();
}

P<IConnection> CTCPConnectionDock::accept() {
    // On Linux an accepted socket does not inherit non-blocking mode from the listening one.
    const int handle = ::accept4(m_handle, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (handle == -1) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return P<IConnection>();
        throwLastSocketError();
    }
    P<CSocket> socket;
    // Until the CSocket exists nothing else would close the new handle.
    try {
        socket = newObject<CSocket>(handle);
    } catch (...) {
        ::close(handle);
        throw;
    }
    return newObject<CTCPConnection>(std::move(socket));
}

std::int32_t CTCPConnectionDock::close() {
    if (m_handle == -1) return -1;
    const int result = ::close(m_handle);
    // Makes a second close, such as the destructor's, return -1 instead of closing a reused
    // number.
    m_handle = -1;
    return result;
}

}  // namespace tolv::net::win32
