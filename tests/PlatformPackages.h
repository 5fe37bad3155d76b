// The foundation started as the program starts it, with the platform package ("tolv::win32")
// loaded, for code that reaches files, the system object or the log through the foundation's
// globals; and stopped again, so that a later start begins afresh.
#pragma once

#include "foundation/platform/Package.h"
#include "foundation/platform/win32/Package.h"

namespace testsupport {

inline void LoadPlatformPackages() {
    tolv::initializeLibrary();
    tolv::IPackageManager::global->addPackage(tolv::newObject<tolv::win32::CPackage>().get());
    tolv::IPackageManager::global->loadAll();
}

inline void UnloadPlatformPackages() {
    tolv::IPackageManager::global->unloadAll();
    tolv::IPackageManager::global = nullptr;
}

}  // namespace testsupport
