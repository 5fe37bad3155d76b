// The process-wide connection factory: asks the factories registered with it.
#pragma once

#include "foundation/platform/net/Connection.h"
#include "foundation/platform/net/NetRegistrationList.h"

namespace tolv::net {

class CConnectionManager : public CObject, public IConnectionManager {
public:
    void addFactory(IConnectionFactory* factory) override { m_factories.add(factory); }
    bool removeFactory(IConnectionFactory* factory) override { return m_factories.remove(factory); }

    // The first connection of the factories, the last registered asked first.
    P<IConnection> tryCreateConnection(const INetAddress* address, std::int32_t number,
                                       bool flag) override;
    // An address that no factory serves raises CError "Cannot create network connection. The
    // address type is not supported.".
    P<IConnection> mustCreateConnection(const INetAddress* address, std::int32_t number,
                                        bool flag) override;

private:
    TNetRegistrationList<IConnectionFactory> m_factories;
};

}  // namespace tolv::net
