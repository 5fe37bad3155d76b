#include "foundation/platform/win32/System.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/os/Clock.h"
#include "foundation/platform/os/Launcher.h"
#include "foundation/platform/os/SystemInfo.h"
#include "foundation/platform/os/Time.h"
#include "foundation/platform/os/UserFolders.h"

namespace tolv::win32 {

CSystem::CSystem()
    : m_subSystems(newObject<CPartitionedBucket>()),
      m_actions(newArray()),
      m_lineSeparator(String::empty()) {
    m_mutex = createMutex();
    m_lineSeparator = String("\n");
    // The zone rules in force now; conversions read them from here on.
    tzset();
    m_clockOffset = os::currentTime() / 1000 - os::milliseconds();
    m_workTimer = newObject<CWindowTimer>(m_window.getHandle());
    // No reference: the timer lives exactly as long as this object.
    m_workTimer->getTimerListeners().addFrail(this);
    m_timerInterval = workTimerInterval(m_period);
    m_workTimer->setInterval(m_timerInterval);
    m_workTimer->start();
    std::srand(static_cast<unsigned>(os::milliseconds()));
    // A system that does not tell the program's path leaves the empty URI.
    m_applicationFile = uriOfPath(os::executablePath().valueOr(std::string()));
    // The conversion keeps no state, so it may stay installed after this object is gone.
    setUriToPathFunction(&CSystem::convertURIToPath);
    m_context = g_main_context_ref_thread_default();
}

CSystem::~CSystem() {
    // Each worker forgets this manager, so that none tells it of a period change later.
    while (m_workers.getCount() > 0) {
        PFrail<IWorker> worker = m_workers.get(m_workers.getCount() - 1);
        if (worker) {
            removeWorker(worker.get());
        } else {
            break;
        }
    }
    m_idleHandlers.reset();
    m_workTimer->getTimerListeners().remove(this);
    m_workTimer = nullptr;
    g_main_context_unref(m_context);
}

std::uint32_t CSystem::getProcessId() {
    return static_cast<std::uint32_t>(getpid());
}

String CSystem::getOSDescription() {
    const std::string text = os::osDescription();
    return makeUTF8String(text.data(), static_cast<int>(text.size()));
}

MemoryStatus CSystem::getMemoryStatus() {
    // A system that cannot tell its memory reports none.
    const os::MemoryCounts counts = os::memoryCounts().valueOr(os::MemoryCounts{});
    return MemoryStatus{counts.totalVirtual, counts.availableVirtual, counts.totalPhysical,
                        counts.availablePhysical};
}

std::int32_t CSystem::getProcessorCount() {
    return os::processorCount();
}

void CSystem::openDocument(const IURI& uri) {
    std::string target;
    if (!uri.isEmpty() && (!uri.hasScheme() || uri.isScheme("file"))) {
        const std::optional<std::string> path = pathOf(uri);
        if (!path || path->empty()) return;
        // Only what exists and opens without running anything is handed on.
        const os::Result<std::optional<std::string>> document = os::documentPath(*path);
        if (!document.ok() || !document.value()) return;
        const os::Result<std::string> fileURI = os::fileURIOfPath(*document.value());
        if (!fileURI.ok()) return;
        target = fileURI.value();
    } else if (uri.isScheme("http") || uri.isScheme("https")) {
        target = toStdString(uri.toASCIIString());
    }
    if (target.empty()) return;
    // Whether the desktop found an application is not reported, as nobody could act on it.
    [[maybe_unused]] const os::Result<void> launched = os::launchDefaultApplication(target);
}

void CSystem::addSubSystem(const String& type, const P<IBase>& subSystem) {
    CMutexLock lock(m_mutex.get());
    m_subSystems->add(type, subSystem);
}

bool CSystem::removeSubSystem(const String& type, const P<IBase>& subSystem) {
    CMutexLock lock(m_mutex.get());
    return m_subSystems->remove(type, subSystem);
}

P<IBase> CSystem::getSubSystem(const String& type) {
    if (P<IBase> found = findSubSystem(type)) return found;
    throw CNoSuchObjectError(replaceAll(
        Translate("tolv.win32.CSystem.NoSuchSubSystem", "No sub system of type %TYPE% was found."),
        String("%TYPE%"), type));
}

P<IBase> CSystem::findSubSystem(const String& type) {
    CMutexLock lock(m_mutex.get());
    const P<IEnum> subSystems = m_subSystems->getEnum(type);
    return subSystems->hasMore() ? subSystems->nextChangeable() : P<IBase>();
}

P<IEnum> CSystem::getSubSystems(const String& type) {
    CMutexLock lock(m_mutex.get());
    return m_subSystems->getEnum(type);
}

}  // namespace tolv::win32
