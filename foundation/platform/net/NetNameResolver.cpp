/*
 * Defines the process-wide manager pointer and forwards the free resolution functions to it. They
 * dereference it without a check, so call them only between the package's load and unload.
 */
#include "foundation/platform/net/NetNameResolver.h"

namespace tolv::net {

P<INetNameResolverManager> INetNameResolverManager::global;

P<INetAddress> tryResolveName(const IURI& uri) {
    return INetNameResolverManager::global->tryResolve(uri);
}

P<INetAddress> mustResolveName(const IURI& uri) {
    return INetNameResolverManager::global->mustResolve(uri);
}

P<INetNameResolution> tryStartNameResolution(const IURI& uri) {
    return INetNameResolverManager::global->tryStartResolution(uri);
}

P<INetNameResolution> resolveName(const IURI& uri) {
    return INetNameResolverManager::global->mustStartResolution(uri);
}

}  // namespace tolv::net
