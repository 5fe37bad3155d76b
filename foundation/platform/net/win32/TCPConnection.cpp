/*
 * Builds the base connection without addresses, then fills in both from the handle; the base
 * receives a copied pointer.
 */
#include "foundation/platform/net/win32/TCPConnection.h"

#include "foundation/platform/net/win32/SocketAddress.h"

namespace tolv::net::win32 {

CTCPConnection::CTCPConnection(P<CSocket> socket) : CSocketConnection(socket, nullptr, nullptr) {
    setAddresses(localTCPAddressOf(socket->getHandle()), remoteTCPAddressOf(socket->getHandle()));
}

}  // namespace tolv::net::win32
