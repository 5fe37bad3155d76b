/*
 * Makes listening endpoints by passing each request to the registered dock factories; the must
 * form builds on the try form and turns its null into an error.
 */
#include "foundation/platform/net/ConnectionDockManager.h"

#include "foundation/core/Exception.h"
#include "foundation/core/StringLocalizer.h"

namespace tolv::net {

P<IConnectionDockManager> IConnectionDockManager::global;

P<IConnectionDock> CConnectionDockManager::tryCreateDock(const INetAddress* address,
                                                         std::int32_t number, bool flag) {
    // The factories' try form is asked, so a factory that does not serve the address answers null
    // instead of throwing.
    return m_factories.firstAnswer([&](IConnectionDockFactory& factory) {
        return factory.tryCreateDock(address, number, flag);
    });
}

P<IConnectionDock> CConnectionDockManager::mustCreateDock(const INetAddress* address,
                                                          std::int32_t number, bool flag) {
    P<IConnectionDock> dock = tryCreateDock(address, number, flag);
    // Null here means that no registered factory gave a dock.
    if (!dock) {
        throw CError(Translate("tolv.net.CConnectionDockManager.UnsupportedAddressType",
                               "Cannot create network connection dock. The address type is "
                               "not supported."));
    }
    return dock;
}

}  // namespace tolv::net
