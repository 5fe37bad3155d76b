// Starting programs by the URI of their executable, through the factories registered with the
// process manager.
#pragma once

#include "foundation/core/URI.h"
#include "foundation/platform/Process.h"
#include "foundation/platform/RegistrationList.h"

namespace tolv {

class IProcessFactory : public virtual IBase {
public:
    // A started process, or null when the factory does not serve the URI. Without a working
    // folder the process starts in the caller's current folder. `reserved` is passed along.
    virtual P<IProcess> tryCreateProcess(const IURI& uri, const String& arguments,
                                         PFrail<IURI> workingFolder, PFrail<IBase> reserved) = 0;
    // As tryCreateProcess, but a URI that is not served raises CURITypeNotSupportedError.
    virtual P<IProcess> createProcess(const IURI& uri, const String& arguments,
                                      PFrail<IURI> workingFolder, PFrail<IBase> reserved);
};

class IProcessManager : public virtual IProcessFactory {
public:
    // The manager holds a reference to the factory.
    virtual void addFactory(IProcessFactory* factory) = 0;
    // Removes the first registration of this very factory; nothing when it has none.
    virtual void removeFactory(IProcessFactory* factory) = 0;

    // Set while the core package is loaded.
    static P<IProcessManager> global;
};

// Asks the factories in registration order, under its lock; the first process wins.
class CProcessManager : public TFactoryManager<IProcessManager, IProcessFactory> {
public:
    CProcessManager();

    P<IProcess> tryCreateProcess(const IURI& uri, const String& arguments,
                                 PFrail<IURI> workingFolder, PFrail<IBase> reserved) override;
};

}  // namespace tolv
