// Opening value stores (the program's settings) by URI, through the factories registered with
// the value-store manager.
#pragma once

#include "foundation/core/URI.h"
#include "foundation/platform/RegistrationList.h"
#include "foundation/platform/ValueStore.h"

namespace tolv {

class IValueStoreFactory : public virtual IBase {
public:
    // Flags: 1 reads, 2 writes and creates what is missing. Null when the factory does not
    // serve the URI.
    virtual P<IValueStore> openValueStore(const IURI& uri, std::int32_t flags) = 0;
};

class IValueStoreManager : public virtual IValueStoreFactory {
public:
    // The manager holds a reference to the factory.
    virtual void addFactory(IValueStoreFactory* factory) = 0;
    // Removes the first registration of this very factory; nothing when it has none.
    virtual void removeFactory(IValueStoreFactory* factory) = 0;

    // Set while the core package is loaded.
    static P<IValueStoreManager> global;
};

// Asks the factories in registration order, under its lock; the first store wins. A URI that no
// factory serves gives null, never an error of the manager's own.
class CValueStoreManager : public TFactoryManager<IValueStoreManager, IValueStoreFactory> {
public:
    CValueStoreManager();

    P<IValueStore> openValueStore(const IURI& uri, std::int32_t flags) override;
};

}  // namespace tolv
