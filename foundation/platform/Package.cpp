/*
 * Brings the library up and down through packages that load, unload and provide named globals on
 * request. The manager keeps registered, loading and loaded lists and listens to the packages it
 * registers, so one that is loaded or unloaded directly still moves between the lists. Named
 * globals are counted in the manager: the first acquire asks the packages, the last release hands
 * the global back. initializeLibrary has to run before any loading, since the core package
 * acquires its globals through the manager installed there.
 */
#include "foundation/platform/Package.h"

#include <algorithm>

#include "foundation/core/Exception.h"
#include "foundation/core/RandomNumberGenerator.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/FileSystemManager.h"
#include "foundation/platform/LogManager.h"
#include "foundation/platform/ProcessManager.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/System.h"
#include "foundation/platform/TimerManager.h"
#include "foundation/platform/ValueStoreManager.h"

namespace tolv {

P<IPackageManager> IPackageManager::global;

namespace {

bool sameName(const String& a, const String& b) {
    return a->equals(*b, 0, -1);
}

// Removes the first entry of the package; answers whether there was one.
bool removeFrom(std::vector<P<IPackage>>& list, IPackage* package) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const P<IPackage>& p) { return p.get() == package; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool contains(const std::vector<P<IPackage>>& list, IPackage* package) {
    return std::any_of(list.begin(), list.end(),
                       [&](const P<IPackage>& p) { return p.get() == package; });
}

// The state flags guard against re-entrance only: an onLoad may load other packages, which may
// ask for this one again. Each flag is cleared on every way out.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

}  // namespace

// Packages.

CPackageBase::CPackageBase(const String& name) : m_name(name) {}

// Walks from the end so that a listener that removes itself during its call does not shift the
// ones still to be visited. An entry that yields no listener is skipped.
template <class Notify>
void CPackageBase::notifyListeners(Notify notify) {
    for (std::int32_t i = m_listeners.getCount() - 1; i >= 0; --i) {
        if (PFrail<IPackageListener> listener = m_listeners.get(i)) notify(listener.get());
    }
}

// A call on a loaded package, or one made from inside its own onLoad or onUnload, does nothing.
// When onLoad throws, the guard clears the loading flag, the package stays unloaded and no
// listener is told.
void CPackageBase::load() {
    if (m_loadedFlag || m_loadingFlag || m_unloadingFlag) return;
    {
        FlagGuard loading(m_loadingFlag);
        onLoad();
        m_loadedFlag = true;
    }
    // Told outside the guard's block: a listener sees isLoaded() true and may call unload(), which
    // the loading flag would have turned away.
    notifyListeners([this](IPackageListener* l) { l->onPackageLoaded(this); });
}

void CPackageBase::unload() {
    if (m_unloadingFlag || m_loadingFlag) return;
    {
        FlagGuard unloading(m_unloadingFlag);
        onUnload();
        m_loadedFlag = false;
    }
    notifyListeners([this](IPackageListener* l) { l->onPackageUnloaded(this); });
}

bool CPackageBase::acquireGlobal(const String& name) {
    if (!onProvideGlobal(name)) return false;
    m_providedGlobals.push_back(name);
    return true;
}

bool CPackageBase::releaseGlobal(const String& name) {
    auto it = std::find_if(m_providedGlobals.begin(), m_providedGlobals.end(),
                           [&](const String& provided) { return sameName(provided, name); });
    if (it == m_providedGlobals.end()) return false;
    // Kept as an index because onReleaseGlobal may lead to another entry being added, and growth
    // of the vector would invalidate the iterator.
    const std::size_t index = static_cast<std::size_t>(it - m_providedGlobals.begin());
    if (!onReleaseGlobal(name)) return false;
    m_providedGlobals.erase(m_providedGlobals.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void CPackageBase::addFrailListener(IPackageListener* listener) {
    m_listeners.addFrail(listener);
}

void CPackageBase::addListener(IPackageListener* listener) {
    m_listeners.add(listener);
}

bool CPackageBase::removeListener(IPackageListener* listener) {
    return m_listeners.remove(listener);
}

// The manager.

CPackageManager::CPackageManager() : m_globalCounts(0.8, 2.0) {}

// The manager holds a reference to the package, while the package holds the manager only as a
// frail listener, so the two do not keep each other alive.
void CPackageManager::addPackage(IPackage* package) {
    m_registered.emplace_back(package);
    if (package->isLoaded()) m_loaded.emplace_back(package);
    package->addFrailListener(this);
}

bool CPackageManager::removePackage(IPackage* package) {
    // The lists may hold the last references; this one keeps the package alive until its listener
    // is removed.
    P<IPackage> keep(package);
    removeFrom(m_loaded, package);
    removeFrom(m_loading, package);
    if (!removeFrom(m_registered, package)) return false;
    package->removeListener(this);
    return true;
}

P<IPackage> CPackageManager::findPackage(const String& name) {
    for (const P<IPackage>& package : m_registered) {
        if (sameName(package->getName(), name)) return package;
    }
    return P<IPackage>();
}

bool CPackageManager::isRegistered(IPackage* package) const {
    return contains(m_registered, package);
}

// Being in the loading list stops a cycle: if A's onLoad asks for B and B's onLoad asks for A, the
// inner request for A returns at once.
void CPackageManager::load(const P<IPackage>& package) {
    if (contains(m_loaded, package.get()) || contains(m_loading, package.get())) return;
    m_loading.push_back(package);
    if (!package->isLoaded()) {
        try {
            package->load();
        } catch (const CException&) {
            // Left in the list, the package would count as loading and later requests for it would
            // be ignored.
            removeFrom(m_loading, package.get());
            throw;
        }
    }
    removeFrom(m_loading, package.get());
    // After a fresh load onPackageLoaded has normally recorded it; this covers a package that was
    // already loaded and so sent no notice.
    if (!contains(m_loaded, package.get())) m_loaded.push_back(package);
}

bool CPackageManager::loadPackage(const String& name) {
    P<IPackage> package = findPackage(name);
    if (!package) return false;
    load(package);
    return true;
}

bool CPackageManager::unloadPackage(const String& name) {
    P<IPackage> package = findPackage(name);
    if (!package) return false;
    package->unload();
    removeFrom(m_loading, package.get());
    removeFrom(m_loaded, package.get());
    return true;
}

bool CPackageManager::acquireGlobal(const String& name) {
    std::int32_t count = 0;
    if (m_globalCounts.get(name, count)) {
        m_globalCounts.set(name, count + 1);
        return true;
    }
    // A copy, since providing a global may register further packages.
    const PackageList packages = m_registered;
    // Newest first, so a package registered later can provide a name in place of an earlier one.
    // With no provider no count is stored, and the next acquire asks again.
    for (auto it = packages.rbegin(); it != packages.rend(); ++it) {
        if ((*it)->acquireGlobal(name)) {
            m_globalCounts.set(name, 1);
            return true;
        }
    }
    return false;
}

bool CPackageManager::releaseGlobal(const String& name) {
    std::int32_t count = 0;
    if (m_globalCounts.get(name, count)) {
        // With a count of 2 the first release stores 1 and stops here; the second finds 1, drops
        // the entry and goes on to the provider.
        if (count - 1 > 0) {
            m_globalCounts.set(name, count - 1);
            return true;
        }
        m_globalCounts.remove(name);
    }
    // A name without a count also gets here, so a global acquired from a package directly can be
    // released too.
    const PackageList packages = m_registered;
    for (auto it = packages.rbegin(); it != packages.rend(); ++it) {
        if ((*it)->releaseGlobal(name)) return true;
    }
    return false;
}

std::int32_t CPackageManager::getGlobalCount(const String& name) const {
    std::int32_t count = 0;
    return m_globalCounts.get(name, count) ? count : 0;
}

void CPackageManager::loadAll() {
    // The core package goes first so that its services exist when the others load; the loop meets
    // it again and load() returns at once.
    loadPackage("tolv");
    // The count is read again at every step: loading may register further packages.
    for (std::size_t i = 0; i < m_registered.size(); ++i) {
        // A reference of its own, since registering packages may reallocate the vector while this
        // one loads.
        P<IPackage> package = m_registered[i];
        load(package);
    }
}

// Unloads exactly the packages that are loaded, the last loaded first. (Taking the packages by
// index from the registration list would unload the wrong ones after a partial load.)
void CPackageManager::unloadAll() {
    while (!m_loaded.empty()) {
        P<IPackage> package = m_loaded.back();
        package->unload();
        removeFrom(m_loading, package.get());
        removeFrom(m_loaded, package.get());
    }
}

void CPackageManager::onPackageLoaded(IPackage* package) {
    if (!isRegistered(package)) return;
    removeFrom(m_loading, package);
    // Entered once onLoad has finished, so a package loaded from within another's onLoad stands
    // before it and unloadAll takes it down after it.
    if (!contains(m_loaded, package)) m_loaded.emplace_back(package);
}

void CPackageManager::onPackageUnloaded(IPackage* package) {
    if (!isRegistered(package)) return;
    removeFrom(m_loading, package);
    removeFrom(m_loaded, package);
}

// The core package.

namespace {

// Acquires a named global and raises when no package provides it, so that a missing provider is
// reported where it happens rather than as an empty global later.
void mustAcquireGlobal(const char* name) {
    if (!IPackageManager::global || !IPackageManager::global->acquireGlobal(name)) {
        throw CError(replaceAll(Translate("tolv.CPackage.GlobalNotProvided",
                                          "No package provides the named global '%NAME%'."),
                                "%NAME%", name));
    }
}

void releaseNamedGlobal(const char* name) {
    if (IPackageManager::global) IPackageManager::global->releaseGlobal(name);
}

// The managers, in the reverse order of their creation.
void clearServices() {
    IValueStoreManager::global = nullptr;
    IProcessManager::global = nullptr;
    IFileSystemManager::global = nullptr;
    IStreamManager::global = nullptr;
    ILogManager::global = nullptr;
}

}  // namespace

CPackage::CPackage() : CPackageBase("tolv") {}

void CPackage::onLoad() {
    IStringLocalizer::global = newObject<CStringLocalizer>();
    // These record how far the start got, so the catch releases only globals that were acquired.
    // The timer manager needs no flag: it is the last step, and if that fails there is nothing of
    // it to release.
    bool haveMutexFactory = false;
    bool haveSystem = false;
    try {
        // Before the managers: each creates its mutex through the mutex factory.
        mustAcquireGlobal(MutexFactoryGlobalName);
        haveMutexFactory = true;
        ILogManager::global = newObject<CLogManager>();
        IStreamManager::global = newObject<CStreamManager>();
        IFileSystemManager::global = newObject<CFileSystemManager>();
        IProcessManager::global = newObject<CProcessManager>();
        IValueStoreManager::global = newObject<CValueStoreManager>();
        mustAcquireGlobal(SystemGlobalName);
        haveSystem = true;
        CMersenneTwisterRandomNumberGenerator::getInstance()->seed(
            static_cast<std::uint32_t>(ISystem::global->getMilliseconds()));
        mustAcquireGlobal(TimerManagerGlobalName);
    } catch (...) {
        // The package stays unloaded, so nothing it set up may stay behind.
        if (haveSystem) releaseNamedGlobal(SystemGlobalName);
        clearServices();
        if (haveMutexFactory) releaseNamedGlobal(MutexFactoryGlobalName);
        IStringLocalizer::global = nullptr;
        throw;
    }
}

// Undoes onLoad backwards: timer manager and system first, then the managers, then the mutex
// factory they drew their mutexes from, and the localiser last.
void CPackage::onUnload() {
    releaseNamedGlobal(TimerManagerGlobalName);
    releaseNamedGlobal(SystemGlobalName);
    clearServices();
    releaseNamedGlobal(MutexFactoryGlobalName);
    IStringLocalizer::global = nullptr;
}

void initializeLibrary() {
    singletonInitMutex();
    IPackageManager::global = newObject<CPackageManager>();
    IPackageManager::global->addPackage(newObject<CPackage>().get());
}

}  // namespace tolv
