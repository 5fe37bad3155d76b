/*
 * Opens connections through whichever registered factory accepts the address; callers choose
 * between a null result and a CError when there is none.
 */
#include "foundation/platform/net/ConnectionManager.h"

#include "foundation/core/Exception.h"
#include "foundation/core/StringLocalizer.h"

namespace tolv::net {

P<IConnectionManager> IConnectionManager::global;

P<IConnection> CConnectionManager::tryCreateConnection(const INetAddress* address,
                                                       std::int32_t number, bool flag) {
    // The lambda borrows the arguments by reference, so it is valid only during this call.
    return m_factories.firstAnswer([&](IConnectionFactory& factory) {
        return factory.tryCreateConnection(address, number, flag);
    });
}

P<IConnection> CConnectionManager::mustCreateConnection(const INetAddress* address,
                                                        std::int32_t number, bool flag) {
    // Going through the try form, not the factories' own must form, keeps one factory's refusal
    // from ending the search as an error.
    P<IConnection> connection = tryCreateConnection(address, number, flag);
    if (!connection) {
        throw CError(Translate("tolv.net.CConnectionManager.UnsupportedAddressType",
                               "Cannot create network connection. The address type is not "
                               "supported."));
    }
    return connection;
}

}  // namespace tolv::net
