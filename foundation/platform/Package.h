// The library starts and stops as a set of packages. A package does its start work when it is
// loaded and its stop work when it is unloaded, and can create process-wide services (named
// globals) on request. One package manager keeps them in registration order.
#pragma once

#include <vector>

#include "foundation/core/FrailArray.h"
#include "foundation/core/SimpleHashTable.h"
#include "foundation/core/String.h"

namespace tolv {

class IPackage;

class IPackageListener : public virtual IBase {
public:
    virtual void onPackageLoaded(IPackage* package) = 0;
    virtual void onPackageUnloaded(IPackage* package) = 0;
};

class IPackage : public virtual IBase {
public:
    virtual String getName() const = 0;
    virtual void load() = 0;
    virtual void unload() = 0;
    virtual bool isLoaded() const = 0;
    // Creates the named global if this package knows the name.
    virtual bool acquireGlobal(const String& name) = 0;
    // Releases a named global this package provided.
    virtual bool releaseGlobal(const String& name) = 0;
    // A listener that the package does not keep alive.
    virtual void addFrailListener(IPackageListener* listener) = 0;
    virtual void addListener(IPackageListener* listener) = 0;
    virtual bool removeListener(IPackageListener* listener) = 0;
};

class IPackageManager : public virtual IBase {
public:
    virtual void addPackage(IPackage* package) = 0;
    virtual bool removePackage(IPackage* package) = 0;
    virtual P<IPackage> findPackage(const String& name) = 0;
    virtual bool loadPackage(const String& name) = 0;
    virtual bool unloadPackage(const String& name) = 0;
    virtual bool acquireGlobal(const String& name) = 0;
    virtual bool releaseGlobal(const String& name) = 0;
    virtual void loadAll() = 0;
    virtual void unloadAll() = 0;

    static P<IPackageManager> global;
};

class CPackageBase : public CObject, public IPackage {
public:
    explicit CPackageBase(const String& name);

    String getName() const override { return m_name; }
    void load() override;
    void unload() override;
    bool isLoaded() const override { return m_loadedFlag; }
    bool acquireGlobal(const String& name) override;
    bool releaseGlobal(const String& name) override;
    void addFrailListener(IPackageListener* listener) override;
    void addListener(IPackageListener* listener) override;
    bool removeListener(IPackageListener* listener) override;

protected:
    virtual void onLoad() {}
    virtual void onUnload() {}
    virtual bool onProvideGlobal(const String& /*name*/) { return false; }
    virtual bool onReleaseGlobal(const String& /*name*/) { return false; }

private:
    template <class Notify>
    void notifyListeners(Notify notify);

    String m_name;
    bool m_loadingFlag = false;
    bool m_unloadingFlag = false;
    bool m_loadedFlag = false;
    TFrailArray<IPackageListener> m_listeners;
    std::vector<String> m_providedGlobals;
};

class CPackageManager : public CObject, public IPackageManager, public IPackageListener {
public:
    CPackageManager();

    void addPackage(IPackage* package) override;
    bool removePackage(IPackage* package) override;
    P<IPackage> findPackage(const String& name) override;
    bool loadPackage(const String& name) override;
    bool unloadPackage(const String& name) override;
    bool acquireGlobal(const String& name) override;
    bool releaseGlobal(const String& name) override;
    void loadAll() override;
    void unloadAll() override;

    void onPackageLoaded(IPackage* package) override;
    void onPackageUnloaded(IPackage* package) override;

    // The use count of a named global; 0 when it has none. For diagnostics and tests.
    std::int32_t getGlobalCount(const String& name) const;

private:
    using PackageList = std::vector<P<IPackage>>;
    void load(const P<IPackage>& package);
    bool isRegistered(IPackage* package) const;

    TSimpleHashTable<String, std::int32_t> m_globalCounts;
    PackageList m_registered;
    PackageList m_loaded;
    PackageList m_loading;
};

// The library's core package "tolv": creates the localiser and the library's services when it
// loads and releases them, in the reverse order, when it unloads.
class CPackage : public CPackageBase {
public:
    CPackage();

protected:
    void onLoad() override;
    void onUnload() override;
};

// Creates the package manager and registers the core package; loads nothing.
void initializeLibrary();

// The name of the named global of an interface: "tolv::" + interface + "::global".
inline constexpr const char* MutexFactoryGlobalName = "tolv::IMutexFactory::global";
inline constexpr const char* SystemGlobalName = "tolv::ISystem::global";
inline constexpr const char* TimerManagerGlobalName = "tolv::ITimerManager::global";

}  // namespace tolv
