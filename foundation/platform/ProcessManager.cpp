/*
 * Starts a program by asking the registered factories in turn, and turns a missing answer into an
 * error for callers that want one.
 */
#include "foundation/platform/ProcessManager.h"

#include "foundation/platform/URIError.h"

namespace tolv {

P<IProcessManager> IProcessManager::global;

P<IProcess> IProcessFactory::createProcess(const IURI& uri, const String& arguments,
                                           PFrail<IURI> workingFolder, PFrail<IBase> reserved) {
    // A virtual call: on the manager it asks the registered factories, on a single factory just
    // that one.
    P<IProcess> process = tryCreateProcess(uri, arguments, workingFolder, reserved);
    // The error clones the URI, so lending it without a reference is enough.
    if (!process) throw CURITypeNotSupportedError(PFrail<IURI>(const_cast<IURI*>(&uri), false));
    return process;
}

CProcessManager::CProcessManager() : TFactoryManager(createMutex()) {}

P<IProcess> CProcessManager::tryCreateProcess(const IURI& uri, const String& arguments,
                                              PFrail<IURI> workingFolder, PFrail<IBase> reserved) {
    // A null process counts as no answer, so the walk goes on to the next factory.
    return firstAnswer([&](IProcessFactory& factory) {
        return factory.tryCreateProcess(uri, arguments, workingFolder, reserved);
    });
}

}  // namespace tolv
