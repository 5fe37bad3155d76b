// A listening TCP socket that hands out the incoming connections without waiting.
#pragma once

#include "foundation/platform/net/Connection.h"

namespace tolv::net::win32 {

class CTCPConnectionDock : public CObject, public tolv::net::IConnectionDock {
public:
    // Takes over the listening handle. Raises CSocketError when the system cannot name the
    // handle's address; the handle then stays with the caller.
    explicit CTCPConnectionDock(int handle);
    ~CTCPConnectionDock() override;
    CTCPConnectionDock(const CTCPConnectionDock&) = delete;
    CTCPConnectionDock& operator=(const CTCPConnectionDock&) = delete;

    // Null at once when no client is waiting.
    P<IConnection> accept() override;
    // The address and port the dock listens on, also when the system chose the port.
    P<INetAddress> getLocalAddress() override { return m_localAddress; }
    std::int32_t close() override;

private:
    int m_handle;
    P<INetAddress> m_localAddress;
};

}  // namespace tolv::net::win32
