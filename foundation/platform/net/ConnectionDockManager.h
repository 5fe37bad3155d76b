// The process-wide dock factory: asks the dock factories registered with it.
#pragma once

#include "foundation/platform/net/Connection.h"
#include "foundation/platform/net/NetRegistrationList.h"

namespace tolv::net {

class CConnectionDockManager : public CObject, public IConnectionDockManager {
public:
    void addFactory(IConnectionDockFactory* factory) override { m_factories.add(factory); }
    bool removeFactory(IConnectionDockFactory* factory) override {
        return m_factories.remove(factory);
    }

    // The first dock of the factories, the last registered asked first.
    P<IConnectionDock> tryCreateDock(const INetAddress* address, std::int32_t number,
                                     bool flag) override;
    // An address that no factory serves raises CError "Cannot create network connection dock.
    // The address type is not supported.".
    P<IConnectionDock> mustCreateDock(const INetAddress* address, std::int32_t number,
                                      bool flag) override;

private:
    TNetRegistrationList<IConnectionDockFactory> m_factories;
};

}  // namespace tolv::net
