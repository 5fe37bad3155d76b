// TCP addresses at the socket calls: the IPv4 socket address of a TCP address and back, and the
// making of a new TCP socket.
#pragma once

#include <netinet/in.h>

#include "foundation/platform/net/NetAddress.h"

namespace tolv::net::win32 {

// The socket address of a TCP address. A port outside 0 to 65535 (-1, no port, included) raises
// CInvalidArgError naming `method`: it would otherwise be cut to 16 bits and name another port.
sockaddr_in socketAddressOf(const ITCPAddress& address, const char* method);

// The TCP address that the system gives for the handle's own end or its peer's; null when it
// cannot tell (for the peer, while a connect is still under way).
P<INetAddress> localTCPAddressOf(int handle);
P<INetAddress> remoteTCPAddressOf(int handle);

// A new non-blocking IPv4 TCP socket that child processes do not inherit; raises CSocketError
// when the system cannot make one.
int newTCPSocket();

// Closes the handle when it goes out of scope, unless it was released.
class SocketHandleGuard {
public:
    explicit SocketHandleGuard(int handle) : m_handle(handle) {}
    ~SocketHandleGuard();
    SocketHandleGuard(const SocketHandleGuard&) = delete;
    SocketHandleGuard& operator=(const SocketHandleGuard&) = delete;

    int get() const { return m_handle; }
    int release();

private:
    int m_handle;
};

}  // namespace tolv::net::win32
