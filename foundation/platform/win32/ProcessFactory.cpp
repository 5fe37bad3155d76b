/*
 * Decides by the URI alone whether to serve a request: null means that the URI is not a file's,
 * whereas a failed start raises from the CProcess constructor.
 */
#include "foundation/platform/win32/ProcessFactory.h"

#include "foundation/platform/win32/DiskStream.h"
#include "foundation/platform/win32/Process.h"

namespace tolv::win32 {

P<IProcess> CProcessFactory::tryCreateProcess(const IURI& uri, const String& arguments,
                                              PFrail<IURI> workingFolder, PFrail<IBase> reserved) {
    if (!CDiskIOStream::isFileURI(uri)) return P<IProcess>();
    return newObject<CProcess>(uri, arguments, workingFolder, reserved);
}

}  // namespace tolv::win32
