/*
 * Turns an address into a listening dock. Both factory methods look up the TCP form of the address
 * and pass it to listenTCP; without one, the first answers null and the second raises. listenTCP
 * then creates, binds and listens in that order, and the dock takes the handle over last.
 */
#include "foundation/platform/net/win32/TCPConnectionDockFactory.h"

#include <sys/socket.h>

#include "foundation/core/Exception.h"
#include "foundation/platform/net/win32/SocketAddress.h"
#include "foundation/platform/net/win32/SocketError.h"
#include "foundation/platform/net/win32/TCPConnectionDock.h"

namespace tolv::net::win32 {

P<IConnectionDock> CTCPConnectionDockFactory::tryCreateDock(const INetAddress* address,
                                                            std::int32_t, bool) {
    const P<ITCPAddress> tcpAddress = findTCPAddress(address, true);
    return tcpAddress ? listenTCP(*tcpAddress) : P<IConnectionDock>();
}

P<IConnectionDock> CTCPConnectionDockFactory::mustCreateDock(const INetAddress* address,
                                                             std::int32_t, bool) {
    if (!address) throw CInvalidArgError("address", "mustCreateDock");
    return listenTCP(*mustFindTCPAddress(address));
}

P<IConnectionDock> listenTCP(const ITCPAddress& address) {
    const sockaddr_in local = socketAddressOf(address, "listenTCP");
    SocketHandleGuard handle(newTCPSocket());
    if (::bind(handle.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        throwLastSocketError();
    }
    // The system caps the backlog at its own limit.
    if (::listen(handle.get(), SOMAXCONN) != 0) throwLastSocketError();
    P<IConnectionDock> dock = newObject<CTCPConnectionDock>(handle.get());
    // Given up only once the dock exists: if its constructor raises, the handle is not the dock's,
    // and the guard must still hold it.
    handle.release();
    return dock;
}

}  // namespace tolv::net::win32
