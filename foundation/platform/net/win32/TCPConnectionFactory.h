// Makes TCP connections for addresses that provide a TCP address.
#pragma once

#include "foundation/platform/net/Connection.h"

namespace tolv::net::win32 {

class CTCPConnectionFactory : public CObject, public tolv::net::IConnectionFactory {
public:
    // Null for an address that provides no TCP address. The number and the flag are not used.
    P<IConnection> tryCreateConnection(const INetAddress* address, std::int32_t number,
                                       bool flag) override;
    // An address that provides no TCP address raises CCastError, a null one CInvalidArgError.
    P<IConnection> mustCreateConnection(const INetAddress* address, std::int32_t number,
                                        bool flag) override;
};

// Starts a connect to the address and hands out the connection at once, before the connect has
// completed: its streams move nothing until it has, and a connect that fails later (refused,
// unreachable) raises CSocketError at the first transfer. A connect that fails at once raises
// CSocketError here.
P<IConnection> connectTCP(const ITCPAddress& address);

}  // namespace tolv::net::win32
