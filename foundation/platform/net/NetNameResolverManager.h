// The process-wide name resolver: asks the resolvers registered with it.
#pragma once

#include "foundation/platform/net/NetNameResolver.h"
#include "foundation/platform/net/NetRegistrationList.h"

namespace tolv::net {

class CNetNameResolverManager : public CObject, public INetNameResolverManager {
public:
    void addResolver(INetNameResolver* resolver) override { m_resolvers.add(resolver); }
    bool removeResolver(INetNameResolver* resolver) override {
        return m_resolvers.remove(resolver);
    }

    P<INetAddress> tryResolve(const IURI& uri) override;
    // Nothing found raises CURIError "Error resolving the network name '%URI%'.".
    P<INetAddress> mustResolve(const IURI& uri) override;
    P<INetNameResolution> tryStartResolution(const IURI& uri) override;
    // A URI that no resolver handles raises CURIError.
    P<INetNameResolution> mustStartResolution(const IURI& uri) override;

private:
    TNetRegistrationList<INetNameResolver> m_resolvers;
};

}  // namespace tolv::net
