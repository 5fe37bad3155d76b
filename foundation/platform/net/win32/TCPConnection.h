// A TCP connection: a socket connection that knows its local and remote TCP addresses where the
// system can tell them when it is made.
#pragma once

#include "foundation/platform/net/win32/SocketConnection.h"

namespace tolv::net::win32 {

class CTCPConnection : public CSocketConnection {
public:
    // The remote address stays null while a connect is still under way (the system cannot name
    // the peer yet); the local one likewise when the system cannot tell it.
    explicit CTCPConnection(P<CSocket> socket);
};

}  // namespace tolv::net::win32
