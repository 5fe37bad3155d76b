/*
 * Starts outgoing TCP connections. Both factory methods look up the TCP form of the address and
 * pass it to connectTCP; without one, the first answers null and the second raises. connectTCP
 * starts the handshake and wraps the handle in a CSocket and then a CTCPConnection, without
 * waiting for the outcome.
 */
#include "foundation/platform/net/win32/TCPConnectionFactory.h"

#include <sys/socket.h>

#include <cerrno>

#include "foundation/core/Exception.h"
#include "foundation/platform/net/win32/SocketAddress.h"
#include "foundation/platform/net/win32/SocketError.h"
#include "foundation/platform/net/win32/TCPConnection.h"

namespace tolv::net::win32 {

P<IConnection> CTCPConnectionFactory::tryCreateConnection(const INetAddress* address, std::int32_t,
                                                          bool) {
    const P<ITCPAddress> tcpAddress = findTCPAddress(address, true);
    return tcpAddress ? connectTCP(*tcpAddress) : P<IConnection>();
}

P<IConnection> CTCPConnectionFactory::mustCreateConnection(const INetAddress* address, std::int32_t,
                                                           bool) {
    if (!address) throw CInvalidArgError("address", "mustCreateConnection");
    return connectTCP(*mustFindTCPAddress(address));
}

P<IConnection> connectTCP(const ITCPAddress& address) {
    // Converted before the socket is made, so a failure here leaves no handle behind.
    const sockaddr_in target = socketAddressOf(address, "connectTCP");
    SocketHandleGuard handle(newTCPSocket());
    // A non-blocking connect reports EINPROGRESS while the handshake is under way; that, like an
    // interrupted call, leaves the connect running.
    if (::connect(handle.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 &&
        errno != EINPROGRESS && errno != EINTR) {
        // An error known at once, such as ENETUNREACH, ends here while the guard still holds the
        // handle.
        throwLastSocketError();
    }
    P<CSocket> socket = newObject<CSocket>(handle.release());
    return newObject<CTCPConnection>(std::move(socket));
}

}  // namespace tolv::net::win32
