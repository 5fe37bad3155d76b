/*
 * Checks that loading the network packages fills the three global managers and that unloading
 * empties them again. NetLibrary builds a fresh package manager for a test and clears the global
 * pointer at the end; the last test does the same by hand, because it leaves one package out. The
 * manager must exist before packages are added to it, and unloadAll must run before the global
 * pointer is dropped.
 */
#include <gtest/gtest.h>

#include "foundation/core/Exception.h"
#include "foundation/core/URI.h"
#include "foundation/platform/net/Connection.h"
#include "foundation/platform/net/IPAddress.h"
#include "foundation/platform/net/NetNameResolver.h"
#include "foundation/platform/net/TCPAddress.h"
#include "tests/foundation/platform/RaisedError.h"
#include "tests/foundation/platform/net/NetLibrary.h"

namespace tolv::net {
namespace {

bool globalsSet() {
    return IConnectionManager::global && IConnectionDockManager::global &&
           INetNameResolverManager::global;
}

bool globalsEmpty() {
    return !IConnectionManager::global && !IConnectionDockManager::global &&
           !INetNameResolverManager::global;
}

TEST(NetPackageTest, LoadAllRegistersEveryServiceAndUnloadAllTakesThemAway) {
    // Declared outside the block so that it is still held when the library's destructor unloads
    // the packages.
    P<INetNameResolution> outliving;
    {
        testing::NetLibrary library;
        ASSERT_TRUE(globalsSet());
        // Addresses only, no traffic: a literal name and a dock that nobody connects to.
        const P<INetAddress> dns = tryResolveName(*newURIFromText("dns:127.0.0.1"));
        ASSERT_TRUE(dns);
        EXPECT_TRUE(findIPAddress(dns.get(), true));
        EXPECT_FALSE(findTCPAddress(dns.get(), true));
        const P<INetAddress> tcp = tryResolveName(*newURIFromText("tcp://127.0.0.1:80"));
        ASSERT_TRUE(tcp);
        EXPECT_EQ(toStdString(tcp->toString()), "127.0.0.1:80");
        EXPECT_TRUE(findTCPAddress(tcp.get(), true));
        const P<IConnectionDock> dock = IConnectionDockManager::global->tryCreateDock(
            newObject<CTCPAddress>(0x7F000001, 0).get(), 0, true);
        EXPECT_TRUE(dock);
        // A plain IP address carries no port, so the try form is expected to come back empty.
        EXPECT_FALSE(IConnectionManager::global->tryCreateConnection(
            newObject<CIPAddress>(0x7F000001).get(), 0, true));
        // A resolution holds its resolver beyond the packages' life.
        outliving = resolveName(*newURIFromText("dns:127.0.0.1"));
    }
    EXPECT_TRUE(globalsEmpty());
    // No loop iteration has run since the lookup was started, and unloading must not mark it as
    // done.
    EXPECT_FALSE(outliving->isDone());
    outliving = nullptr;
    // Lets the cancelled lookup come back, so that nothing of it stays behind.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

TEST(NetPackageTest, LoadingThePlatformPackageAloneLoadsTheNetworkPackageFirst) {
    // Registered but not loaded, so that the order of loading comes from the dependency alone and
    // not from loadAll.
    testing::NetLibrary library(false);
    IPackageManager::global->loadPackage("tolv");
    ASSERT_TRUE(IPackageManager::global->loadPackage("tolv::net::win32"));
    EXPECT_TRUE(IPackageManager::global->findPackage("tolv::net")->isLoaded());
    EXPECT_TRUE(IPackageManager::global->findPackage("tolv::net::win32")->isLoaded());
    EXPECT_TRUE(globalsSet());
    EXPECT_TRUE(tryResolveName(*newURIFromText("dns:127.0.0.1")));
}

TEST(NetPackageTest, ThePlatformPackageWithoutTheNetworkPackageRefusesToLoad) {
    initializeLibrary();
    IPackageManager::global->addPackage(newObject<::tolv::win32::CPackage>().get());
    IPackageManager::global->addPackage(newObject<win32::CPackage>().get());
    EXPECT_TRUE(raisedBy<CInvalidObjectStateError>([] { IPackageManager::global->loadAll(); }));
    EXPECT_FALSE(IPackageManager::global->findPackage("tolv::net::win32")->isLoaded());
    // The failed loadAll may have left other packages loaded, so the cleanup runs here just as
    // NetLibrary's destructor would do it.
    IPackageManager::global->unloadAll();
    IPackageManager::global = nullptr;
    EXPECT_TRUE(globalsEmpty());
}

}  // namespace
}  // namespace tolv::net
