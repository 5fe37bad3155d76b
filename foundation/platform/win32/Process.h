// A program started from the file of a URI, run without a shell and polled for its end.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>

#include "foundation/core/URI.h"
#include "foundation/platform/Process.h"

namespace tolv::win32 {

class IWin32Process : public IProcess {
public:
    // The child's process id. It names the child only until hasEnded has answered true, since the
    // ended child is reaped then and the id may be given to another process.
    virtual pid_t getProcessHandle() = 0;
};

// Exists only for a started program: construction starts it or raises. Releasing the object
// leaves the program running; the child is still reaped once it ends.
class CProcess : public CObject, public IWin32Process {
public:
    // Starts the file of a "file" URI (or one without a scheme) with the arguments split as a
    // command line, never through a shell; a null or empty argument text passes none. Without a
    // working folder (or with one that names no file) the program starts in the caller's current
    // folder. A missing program raises CFileNotFoundError without a URI; any other failure a
    // CError naming the file and the system's description. `reserved` is not used.
    CProcess(const IURI& uri, const String& arguments, PFrail<IURI> workingFolder,
             PFrail<IBase> reserved);
    ~CProcess() override;

    bool hasEnded() override;
    std::int32_t getExitCode() override;
    pid_t getProcessHandle() override { return m_processHandle; }

private:
    pid_t m_processHandle = 0;
    // Polling reaps the child, which can be done once only, so the outcome is kept; the lock lets
    // any thread poll.
    std::mutex m_mutex;
    bool m_ended = false;
    std::int32_t m_exitCode = -1;
};

}  // namespace tolv::win32
