// The package "tolv::net": creates the three managers of the network layer (connections, docks,
// name resolution) and registers the resolver of "tcp" and "udp" URIs; the platform package
// "tolv::net::win32" registers its implementations with them.
#pragma once

#include "foundation/platform/Package.h"

namespace tolv::net {

class CPackage : public CPackageBase {
public:
    CPackage();

protected:
    void onLoad() override;
    void onUnload() override;
};

}  // namespace tolv::net
