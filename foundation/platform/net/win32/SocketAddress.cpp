/*
 * Converts between the program's TCP addresses, held in host byte order, and the sockaddr_in of
 * the socket calls, and makes and guards raw handles. The local and remote queries share one
 * helper that differs only in the system call passed in.
 */
#include "foundation/platform/net/win32/SocketAddress.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

#include "foundation/core/Exception.h"
#include "foundation/platform/net/TCPAddress.h"
#include "foundation/platform/net/win32/SocketError.h"

namespace tolv::net::win32 {

namespace {

using NameCall = int (*)(int, sockaddr*, socklen_t*);

// A failed call and an address of another family both give null, so the fields are read only when
// they really hold an IPv4 address.
P<INetAddress> tcpAddressOf(int handle, NameCall call) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (call(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sin_family != AF_INET) {
        return P<INetAddress>();
    }
    return newObject<CTCPAddress>(ntohl(address.sin_addr.s_addr), ntohs(address.sin_port));
}

}  // namespace

sockaddr_in socketAddressOf(const ITCPAddress& address, const char* method) {
    const std::int32_t port = address.getPort();
    // Without this check the cast below would turn port 65537 into port 1.
    if (port < 0 || port > 65535) throw CInvalidArgError("address", method);
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(static_cast<std::uint16_t>(port));
    result.sin_addr.s_addr = htonl(address.getAddress());
    return result;
}

P<INetAddress> localTCPAddressOf(int handle) {
    return tcpAddressOf(handle, &::getsockname);
}

P<INetAddress> remoteTCPAddressOf(int handle) {
    return tcpAddressOf(handle, &::getpeername);
}

int newTCPSocket() {
    // Setting both flags in the creating call leaves no moment in which another thread's fork and
    // exec could inherit the handle.
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle == -1) throwLastSocketError();
    return handle;
}

SocketHandleGuard::~SocketHandleGuard() {
    if (m_handle != -1) ::close(m_handle);
}

// Leaves -1 behind, so the destructor closes nothing and the caller owns the handle.
int SocketHandleGuard::release() {
    return std::exchange(m_handle, -1);
}

}  // namespace tolv::net::win32
