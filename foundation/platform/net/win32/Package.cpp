/*
 * Plugs the TCP factories and the DNS resolver into the global managers for as long as the package
 * is loaded. The members keep the very objects that were registered, because unloading needs the
 * same pointers to take them out again.
 */
#include "foundation/platform/net/win32/Package.h"

#include "foundation/core/Exception.h"
#include "foundation/platform/net/Connection.h"
#include "foundation/platform/net/NetNameResolver.h"
#include "foundation/platform/net/win32/DNSNameResolver.h"
#include "foundation/platform/net/win32/TCPConnectionDockFactory.h"
#include "foundation/platform/net/win32/TCPConnectionFactory.h"

namespace tolv::net::win32 {

CPackage::CPackage() : CPackageBase("tolv::net::win32") {}

CPackage::~CPackage() = default;

void CPackage::onLoad() {
    // The managers come with "tolv::net", so they exist before anything is registered.
    if (IPackageManager::global) IPackageManager::global->loadPackage("tolv::net");
    // Checked before the first object is made, so this failure leaves nothing registered.
    if (!IConnectionManager::global || !IConnectionDockManager::global ||
        !INetNameResolverManager::global) {
        throw CInvalidObjectStateError(String("the package \"tolv::net\" is not loaded"), this);
    }
    m_connectionFactory = newObject<CTCPConnectionFactory>();
    IConnectionManager::global->addFactory(m_connectionFactory.get());
    m_dockFactory = newObject<CTCPConnectionDockFactory>();
    IConnectionDockManager::global->addFactory(m_dockFactory.get());
    // The resolver makes its window on the calling thread, so the thread that loads the package is
    // the one that must serve its messages.
    m_dnsResolver = newObject<CDNSNameResolver>();
    INetNameResolverManager::global->addResolver(m_dnsResolver.get());
}

void CPackage::onUnload() {
    // The member is null when loading stopped early, and the manager may be gone already; either
    // way there is nothing to remove.
    if (m_dnsResolver && INetNameResolverManager::global) {
        INetNameResolverManager::global->removeResolver(m_dnsResolver.get());
    }
    m_dnsResolver = nullptr;
    if (m_dockFactory && IConnectionDockManager::global) {
        IConnectionDockManager::global->removeFactory(m_dockFactory.get());
    }
    m_dockFactory = nullptr;
    if (m_connectionFactory && IConnectionManager::global) {
        IConnectionManager::global->removeFactory(m_connectionFactory.get());
    }
    m_connectionFactory = nullptr;
}

}  // namespace tolv::net::win32
