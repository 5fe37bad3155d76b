// Makes listening TCP docks for addresses that provide a TCP address.
#pragma once

#include "foundation/platform/net/Connection.h"

namespace tolv::net::win32 {

class CTCPConnectionDockFactory : public CObject, public tolv::net::IConnectionDockFactory {
public:
    // Null for an address that provides no TCP address. The number and the flag are not used.
    P<IConnectionDock> tryCreateDock(const INetAddress* address, std::int32_t number,
                                     bool flag) override;
    // An address that provides no TCP address raises CCastError, a null one CInvalidArgError.
    P<IConnectionDock> mustCreateDock(const INetAddress* address, std::int32_t number,
                                      bool flag) override;
};

// Listens on the address; port 0 lets the system choose the port, which the dock's local
// address then tells. Failures raise CSocketError.
P<IConnectionDock> listenTCP(const ITCPAddress& address);

}  // namespace tolv::net::win32
