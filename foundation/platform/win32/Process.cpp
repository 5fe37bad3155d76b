/*
 * Starts a program from a URI's file and learns of its end by polling. The constructor turns the
 * URI and the working folder into local paths, splits the argument text and spawns the child; a
 * failed step raises, so no object exists without a child. hasEnded and getExitCode each poll
 * under the lock until one of them sees the end, and from then on both answer from the stored
 * outcome.
 */
#include "foundation/platform/win32/Process.h"

#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/FilePath.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/Spawn.h"
#include "foundation/platform/win32/DiskStream.h"

namespace tolv::win32 {

namespace {

[[noreturn]] void throwStartFailure(std::uint32_t code, const IURI& uri) {
    const String message = replaceAll(Translate("tolv.win32.CProcess.CreateProcessFailed",
                                                "Error executing file '%FILE%': '%ERRORDESC%'."),
                                      String("%FILE%"), toWindowsPath(uri, true));
    ThrowWin32Error(code, message);
}

}  // namespace

CProcess::CProcess(const IURI& uri, const String& arguments, PFrail<IURI> workingFolder,
                   PFrail<IBase> /*reserved*/) {
    // A path holding a NUL or a URI of another machine names no file the system could start.
    const auto path = localPathOfURI(uri);
    if (!path) throwStartFailure(os::ErrorFileNotFound, uri);
    std::optional<std::string> folder;
    // A working folder with another scheme is ignored, but a "file" URI that gives no local path
    // raises. The message still names the program, while the code says that a path was missing.
    if (workingFolder && isFileSchemeURI(*workingFolder)) {
        folder = localPathOfURI(*workingFolder);
        if (!folder) throwStartFailure(os::ErrorPathNotFound, uri);
    }
    const std::vector<std::string> argumentList =
        arguments->isNull() ? std::vector<std::string>()
                            : os::splitCommandLine(toStdString(arguments));
    const os::Result<pid_t> started = os::spawnProgram(*path, argumentList, folder);
    if (!started.ok()) throwStartFailure(started.code(), uri);
    m_processHandle = started.value();
}

CProcess::~CProcess() {
    // A child seen to have ended is already reaped and its id may belong to another process, so
    // only one still running is handed over.
    if (!hasEnded()) os::reapWhenEnded(m_processHandle);
}

bool CProcess::hasEnded() {
    std::lock_guard lock(m_mutex);
    if (!m_ended) m_ended = os::pollChild(m_processHandle, m_exitCode);
    return m_ended;
}

// Polls by itself, so hasEnded need not be called first; -1 means that the program is still
// running.
std::int32_t CProcess::getExitCode() {
    std::lock_guard lock(m_mutex);
    if (!m_ended) m_ended = os::pollChild(m_processHandle, m_exitCode);
    return m_ended ? m_exitCode : -1;
}

}  // namespace tolv::win32
