// The library as the application starts it for networking: the core package, the platform
// package "tolv::win32" (which provides the mutex factory, the system object and the timer
// manager), and the packages "tolv::net" and "tolv::net::win32", loaded with loadAll and unloaded
// on destruction.
#pragma once

#include <glib.h>
#include <poll.h>

#include <chrono>
#include <functional>

#include "foundation/core/Mutex.h"
#include "foundation/platform/Package.h"
#include "foundation/platform/System.h"
#include "foundation/platform/TimerManager.h"
#include "foundation/platform/net/Package.h"
#include "foundation/platform/net/win32/Package.h"
#include "foundation/platform/win32/Package.h"
#include "tests/support/TestLimit.h"

namespace tolv::testing {

class NetLibrary {
public:
    // With `load` false the packages are registered but not loaded.
    explicit NetLibrary(bool load = true) {
        initializeLibrary();
        IPackageManager::global->addPackage(newObject<win32::CPackage>().get());
        IPackageManager::global->addPackage(newObject<net::CPackage>().get());
        IPackageManager::global->addPackage(newObject<net::win32::CPackage>().get());
        if (load) IPackageManager::global->loadAll();
    }
    ~NetLibrary() {
        IPackageManager::global->unloadAll();
        IPackageManager::global = nullptr;
    }
    NetLibrary(const NetLibrary&) = delete;
    NetLibrary& operator=(const NetLibrary&) = delete;
};

// Drives a step-wise transfer the way a program's loop would: runs the step until it reports
// completion, and after each step that did not, runs the thread's GLib loop and pauses a
// millisecond. False when it did not complete before the hang guard of a condition ended.
inline bool driveUntil(const std::function<bool()>& step) {
    const auto end = jek::testing::GuardEnd(jek::testing::Guard::Condition);
    while (!step()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        ::poll(nullptr, 0, 1);
    }
    return true;
}

}  // namespace tolv::testing
