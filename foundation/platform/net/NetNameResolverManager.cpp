/*
 * Answers resolution requests by asking the registered resolvers and turns a missing answer into
 * an error in the must forms. Both must forms build on their try counterparts, so the resolvers'
 * own must methods are not called and their more specific errors do not appear here.
 */
#include "foundation/platform/net/NetNameResolverManager.h"

#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/URIError.h"

namespace tolv::net {

P<INetAddress> CNetNameResolverManager::tryResolve(const IURI& uri) {
    return m_resolvers.firstAnswer(
        [&](INetNameResolver& resolver) { return resolver.tryResolve(uri); });
}

P<INetAddress> CNetNameResolverManager::mustResolve(const IURI& uri) {
    P<INetAddress> address = tryResolve(uri);
    if (!address) {
        throw CURIError(Translate("tolv.net.CNetNameResolverManager.CannotResolveName",
                                  "Error resolving the network name '%URI%'."),
                        PFrail<IURI>(const_cast<IURI*>(&uri), false));
    }
    return address;
}

P<INetNameResolution> CNetNameResolverManager::tryStartResolution(const IURI& uri) {
    return m_resolvers.firstAnswer(
        [&](INetNameResolver& resolver) { return resolver.tryStartResolution(uri); });
}

// Raises only when no resolver starts a resolution. A started one that later finds nothing raises
// nothing here; its caller sees a null result once it is done.
P<INetNameResolution> CNetNameResolverManager::mustStartResolution(const IURI& uri) {
    P<INetNameResolution> resolution = tryStartResolution(uri);
    if (!resolution) {
        throw CURIError(
            Translate("tolv.net.CNetNameResolverManager.NamingSchemeNotSupported",
                      "Error resolving the network name '%URI%'. The naming scheme is not "
                      "supported."),
            PFrail<IURI>(const_cast<IURI*>(&uri), false));
    }
    return resolution;
}

}  // namespace tolv::net
