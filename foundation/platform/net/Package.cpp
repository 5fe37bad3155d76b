/*
 * Installs the network layer's managers as process-wide globals on load and clears them on unload.
 */
#include "foundation/platform/net/Package.h"

#include "foundation/platform/net/ConnectionDockManager.h"
#include "foundation/platform/net/ConnectionManager.h"
#include "foundation/platform/net/NetNameResolverManager.h"
#include "foundation/platform/net/TCPUDPNameResolver.h"

namespace tolv::net {

CPackage::CPackage() : CPackageBase("tolv::net") {}

void CPackage::onLoad() {
    IConnectionManager::global = newObject<CConnectionManager>();
    IConnectionDockManager::global = newObject<CConnectionDockManager>();
    INetNameResolverManager::global = newObject<CNetNameResolverManager>();
    // Needs the global set just above. The manager's reference keeps the resolver alive after this
    // temporary one is gone.
    INetNameResolverManager::global->addResolver(newObject<CTCPUDPNameResolver>().get());
}

// Clears the globals in the reverse order of onLoad.
void CPackage::onUnload() {
    INetNameResolverManager::global = nullptr;
    IConnectionDockManager::global = nullptr;
    IConnectionManager::global = nullptr;
}

}  // namespace tolv::net
