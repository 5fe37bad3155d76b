/*
 * Plugs the platform's stream, file system, process and value store services into the core
 * managers when the package loads, and takes them out in the reverse order when it unloads. The
 * package keeps a reference to each registered object, because removal has to hand the manager the
 * same pointer that was added. The keyboard manager is set straight into its global instead. The
 * named globals take a separate path: they are created and dropped by name on request and touch no
 * member, so they work whether or not onLoad has run.
 */
#include "foundation/platform/win32/Package.h"

#include "foundation/core/Mutex.h"
#include "foundation/platform/FileSystemManager.h"
#include "foundation/platform/KeyboardManager.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/System.h"
#include "foundation/platform/TimerManager.h"
#include "foundation/platform/win32/DiskStreamFactory.h"
#include "foundation/platform/win32/FileSystem.h"
#include "foundation/platform/win32/KeyboardManager.h"
#include "foundation/platform/win32/ProcessFactory.h"
#include "foundation/platform/win32/RegistryValueStore.h"
#include "foundation/platform/win32/System.h"
#include "foundation/platform/win32/TimerManager.h"

namespace tolv::win32 {

namespace {
bool is(const String& name, const char* wanted) {
    return name->equals(wanted, 0, -1);
}
}  // namespace

CPackage::CPackage() : CPackageBase("tolv::win32") {}

// Drops only the package's own references; taking the objects out of their managers is the work of
// onUnload.
CPackage::~CPackage() {
    m_fileSystem = nullptr;
    m_registryValueStoreFactory = nullptr;
    m_processFactory = nullptr;
    m_diskStreamFactory = nullptr;
}

// The managers exist: the core package is loaded first.
void CPackage::onLoad() {
    // There is no registration to undo here, so no member is kept and onUnload just clears the
    // global.
    IKeyboardManager::global = newObject<CKeyboardManager>();
    m_diskStreamFactory = newObject<CDiskStreamFactory>();
    IStreamManager::global->addFactory(m_diskStreamFactory.get());
    // Watches the mount table from the main loop of the thread that loads the packages.
    m_fileSystem = newObject<CFileSystem>();
    IFileSystemManager::global->addFileSystem(m_fileSystem.get());
    m_processFactory = newObject<CProcessFactory>();
    IProcessManager::global->addFactory(m_processFactory.get());
    m_registryValueStoreFactory = newObject<CRegistryValueStoreFactory>();
    IValueStoreManager::global->addFactory(m_registryValueStoreFactory.get());
}

// Each step tests its member, which is null if loading never got that far or unloading has already
// run, and its manager, which may be gone by now. Clearing the members makes a second call skip
// the removals.
void CPackage::onUnload() {
    if (m_registryValueStoreFactory && IValueStoreManager::global) {
        IValueStoreManager::global->removeFactory(m_registryValueStoreFactory.get());
    }
    m_registryValueStoreFactory = nullptr;
    if (m_processFactory && IProcessManager::global) {
        IProcessManager::global->removeFactory(m_processFactory.get());
    }
    m_processFactory = nullptr;
    if (m_fileSystem && IFileSystemManager::global) {
        IFileSystemManager::global->removeFileSystem(m_fileSystem.get());
    }
    m_fileSystem = nullptr;
    if (m_diskStreamFactory && IStreamManager::global) {
        IStreamManager::global->removeFactory(m_diskStreamFactory.get());
    }
    m_diskStreamFactory = nullptr;
    IKeyboardManager::global = nullptr;
}

// Providing does not depend on the package being loaded: the core package acquires these while
// "tolv::win32" is registered but not yet loaded.
bool CPackage::onProvideGlobal(const String& name) {
    // The answer tells the caller whether the name was served; an unknown name creates nothing and
    // leaves the three globals as they were.
    if (is(name, MutexFactoryGlobalName)) {
        IMutexFactory::global = newObject<CMutexFactory>();
    } else if (is(name, SystemGlobalName)) {
        ISystem::global = newObject<CSystem>();
    } else if (is(name, TimerManagerGlobalName)) {
        ITimerManager::global = newObject<CTimerManager>();
    } else {
        return false;
    }
    return true;
}

// Answers by name alone: a known name gives true even if its global was already null.
bool CPackage::onReleaseGlobal(const String& name) {
    if (is(name, MutexFactoryGlobalName)) {
        IMutexFactory::global = nullptr;
    } else if (is(name, SystemGlobalName)) {
        ISystem::global = nullptr;
    } else if (is(name, TimerManagerGlobalName)) {
        ITimerManager::global = nullptr;
    } else {
        return false;
    }
    return true;
}

}  // namespace tolv::win32
