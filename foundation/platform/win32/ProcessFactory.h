// Starts programs for the process manager: serves "file" URIs (the scheme compared without case)
// and URIs without a scheme, and leaves every other URI to the other factories.
#pragma once

#include "foundation/platform/ProcessManager.h"

namespace tolv::win32 {

class CProcessFactory : public CObject, public IProcessFactory {
public:
    P<IProcess> tryCreateProcess(const IURI& uri, const String& arguments,
                                 PFrail<IURI> workingFolder, PFrail<IBase> reserved) override;
};

}  // namespace tolv::win32
