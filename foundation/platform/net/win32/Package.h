// The package "tolv::net::win32": registers the platform's implementations with the managers of
// "tolv::net" (which it loads first): the TCP connection and dock factories and the DNS
// resolver. It takes them out again, in the reverse order, when it unloads.
#pragma once

#include "foundation/platform/Package.h"

namespace tolv::net::win32 {

class CTCPConnectionFactory;
class CTCPConnectionDockFactory;
class CDNSNameResolver;

class CPackage : public CPackageBase {
public:
    CPackage();
    ~CPackage() override;

protected:
    void onLoad() override;
    void onUnload() override;

private:
    P<CTCPConnectionFactory> m_connectionFactory;
    P<CTCPConnectionDockFactory> m_dockFactory;
    P<CDNSNameResolver> m_dnsResolver;
};

}  // namespace tolv::net::win32
