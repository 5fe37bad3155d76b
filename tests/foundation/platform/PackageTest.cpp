/*
 * Checks the order in which the package manager loads and unloads packages, and how named globals
 * are provided, counted and given back. TestPackage writes its loads and unloads to a shared
 * journal and is asked for a global by name through onProvideGlobal and onReleaseGlobal. The core
 * package, named tolv, takes its mutex factory, system and timer manager this way, so it can load
 * only if a registered package provides them. Each test begins with initializeLibrary, and
 * TearDown unloads the packages before it clears the globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/Mutex.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/LogManager.h"
#include "foundation/platform/Package.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/System.h"
#include "foundation/platform/TimerManager.h"
#include "foundation/platform/win32/System.h"
#include "foundation/platform/win32/TimerManager.h"
#include "foundation/platform/ValueStoreManager.h"

namespace tolv {
namespace {

// Holds "load name" and "unload name" entries of all test packages in the order of the calls. It
// outlives the fixture, so SetUp empties it.
std::vector<std::string> journal;

// A package that records its work and can provide one named global.
class TestPackage : public CPackageBase {
public:
    TestPackage(const char* name, const char* provides = nullptr)
        : CPackageBase(name), m_provides(provides) {}

    // Set by a test before loading: failOnLoad makes onLoad throw, and loadsOnLoad names a package
    // that onLoad asks the manager to load.
    bool failOnLoad = false;
    const char* loadsOnLoad = nullptr;
    // These count the calls this package answered with true, which shows which of two providers
    // was used and how often.
    int provided = 0;
    int released = 0;

protected:
    void onLoad() override {
        // The entry is written before anything can throw, so a failing package still leaves its
        // "load" line.
        journal.push_back("load " + toStdString(getName()));
        if (loadsOnLoad) IPackageManager::global->loadPackage(loadsOnLoad);
        if (failOnLoad) throw CError("cannot load");
    }
    void onUnload() override { journal.push_back("unload " + toStdString(getName())); }
    // The platform package stands in for the real one: it provides the three named globals the
    // core package needs.
    bool providesName(const String& name) const {
        if (!m_provides) return false;
        if (name->equals(m_provides, 0, -1)) return true;
        // A package made with the mutex factory's name answers for the system and the timer
        // manager too; with another name it answers for that name alone. The std::string makes
        // this a comparison of characters and not of pointers.
        return std::string(m_provides) == MutexFactoryGlobalName &&
               (name->equals(SystemGlobalName, 0, -1) || name->equals(TimerManagerGlobalName, 0, -1));
    }
    bool onProvideGlobal(const String& name) override {
        if (!providesName(name)) return false;
        // The call counts even for a name that matches no branch below: "tolv::IThing::global"
        // creates no object, yet the answer is true.
        ++provided;
        if (name->equals(MutexFactoryGlobalName, 0, -1)) {
            IMutexFactory::global = newObject<win32::CMutexFactory>();
        } else if (name->equals(SystemGlobalName, 0, -1)) {
            ISystem::global = newObject<win32::CSystem>();
        } else if (name->equals(TimerManagerGlobalName, 0, -1)) {
            ITimerManager::global = newObject<win32::CTimerManager>();
        }
        return true;
    }
    // Mirrors onProvideGlobal: each pointer set there is cleared here, or it would still lead to
    // the service after its last user gave it back.
    bool onReleaseGlobal(const String& name) override {
        if (!providesName(name)) return false;
        ++released;
        if (name->equals(MutexFactoryGlobalName, 0, -1)) IMutexFactory::global = nullptr;
        if (name->equals(SystemGlobalName, 0, -1)) ISystem::global = nullptr;
        if (name->equals(TimerManagerGlobalName, 0, -1)) ITimerManager::global = nullptr;
        return true;
    }

private:
    const char* m_provides;
};

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // The manager is read after this call, because the TearDown of an earlier test has set
        // IPackageManager::global to null.
        initializeLibrary();
        manager = static_cast<CPackageManager*>(IPackageManager::global.get());
    }
    void TearDown() override {
        // Unloading needs the manager, and packages give their globals back through it, so the
        // pointers are cleared afterwards. Clearing them also covers a test that stopped half way.
        if (IPackageManager::global) IPackageManager::global->unloadAll();
        IPackageManager::global = nullptr;
        IMutexFactory::global = nullptr;
        IStringLocalizer::global = nullptr;
    }
    // Registers the package without loading it. The returned pointer lets a test set its switches
    // before loadAll and read its counters later.
    P<TestPackage> add(const char* name, const char* provides = nullptr) {
        P<TestPackage> package = newObject<TestPackage>(name, provides);
        manager->addPackage(package.get());
        return package;
    }

    // A plain pointer that holds no reference; it is valid as long as IPackageManager::global
    // keeps the manager alive.
    CPackageManager* manager = nullptr;
};

TEST_F(PackageTest, LoadAllLoadsCoreFirstThenInRegistrationOrderAndOnlyOnce) {
    add("tolv::win32", MutexFactoryGlobalName);
    add("tolv::net");
    add("tolv::net::win32");
    manager->loadAll();
    // The core package took the mutex factory from the platform package before it loaded.
    EXPECT_TRUE(IMutexFactory::global);
    EXPECT_TRUE(IStringLocalizer::global);
    EXPECT_TRUE(IStreamManager::global && ILogManager::global && IValueStoreManager::global);
    EXPECT_TRUE(ISystem::global && ITimerManager::global);
    EXPECT_EQ(manager->getGlobalCount(MutexFactoryGlobalName), 1);
    EXPECT_EQ(manager->getGlobalCount(SystemGlobalName), 1);
    // The core package is no TestPackage and writes no entry, so its load shows in the globals
    // above and not here.
    EXPECT_EQ(journal, (std::vector<std::string>{"load tolv::win32", "load tolv::net",
                                                 "load tolv::net::win32"}));
    manager->loadAll();
    // Still three entries: packages that are loaded already are passed over.
    EXPECT_EQ(journal.size(), 3u);

    manager->unloadAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"load tolv::win32", "load tolv::net",
                                                 "load tolv::net::win32", "unload tolv::net::win32",
                                                 "unload tolv::net", "unload tolv::win32"}));
    // The core package unloaded last and gave its services back.
    EXPECT_FALSE(IMutexFactory::global);
    EXPECT_FALSE(IStringLocalizer::global);
    EXPECT_FALSE(IStreamManager::global || ILogManager::global || IValueStoreManager::global);
    EXPECT_FALSE(ISystem::global || ITimerManager::global);
    EXPECT_EQ(manager->getGlobalCount(MutexFactoryGlobalName), 0);
    EXPECT_EQ(manager->getGlobalCount(TimerManagerGlobalName), 0);
    EXPECT_FALSE(manager->findPackage("tolv")->isLoaded());
}

TEST_F(PackageTest, AFailingLoadStopsLoadAllAndOnlyLoadedPackagesUnload) {
    add("tolv::win32", MutexFactoryGlobalName);
    P<TestPackage> broken = add("broken");
    add("after");
    broken->failOnLoad = true;
    // The error leaves loadAll at the broken package. The core and tolv::win32 are loaded by then,
    // and the package registered after it is not reached.
    EXPECT_THROW(manager->loadAll(), CError);
    EXPECT_FALSE(broken->isLoaded());
    EXPECT_FALSE(manager->findPackage("after")->isLoaded());
    journal.clear();
    manager->unloadAll();
    // Neither the broken package nor the one after it is unloaded; the others go newest first.
    EXPECT_EQ(journal, (std::vector<std::string>{"unload tolv::win32"}));
    EXPECT_FALSE(manager->findPackage("tolv")->isLoaded());

    // Fixed, a second loadAll loads what is missing.
    broken->failOnLoad = false;
    journal.clear();
    manager->loadAll();
    // Everything was unloaded in between, so tolv::win32 loads once more, and the order is again
    // that of registration.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"load tolv::win32", "load broken", "load after"}));
}

TEST_F(PackageTest, CoreLoadFailsClearlyWhenNoPackageProvidesTheMutexFactory) {
    try {
        manager->loadAll();
        // FAIL leaves the test at once, so the checks below run only after the expected error was
        // caught.
        FAIL() << "loadAll must raise";
    } catch (const CError& e) {
        EXPECT_STREQ(e.what(), "No package provides the named global 'tolv::IMutexFactory::global'.");
    }
    // The failed load must leave the core package unloaded and its localizer unset.
    EXPECT_FALSE(manager->findPackage("tolv")->isLoaded());
    EXPECT_FALSE(IStringLocalizer::global);
}

TEST_F(PackageTest, NamedGlobalsCountUsesAndTheLaterRegisteredProviderWins) {
    // Both packages offer the same name. The one registered later is asked, and the other is left
    // alone.
    P<TestPackage> first = add("first", "tolv::IThing::global");
    P<TestPackage> second = add("second", "tolv::IThing::global");
    // The first call asks the provider; the second only raises the count to 2, so provided stays
    // at 1.
    EXPECT_TRUE(manager->acquireGlobal("tolv::IThing::global"));
    EXPECT_TRUE(manager->acquireGlobal("tolv::IThing::global"));
    EXPECT_EQ(second->provided, 1);
    EXPECT_EQ(first->provided, 0);
    EXPECT_EQ(manager->getGlobalCount("tolv::IThing::global"), 2);

    // This takes the count from 2 to 1 and does not reach the provider. The next release takes it
    // to 0 and does.
    EXPECT_TRUE(manager->releaseGlobal("tolv::IThing::global"));
    EXPECT_EQ(second->released, 0);
    EXPECT_TRUE(manager->releaseGlobal("tolv::IThing::global"));
    EXPECT_EQ(second->released, 1);
    EXPECT_EQ(manager->getGlobalCount("tolv::IThing::global"), 0);
    // A third acquisition asks the packages again.
    EXPECT_TRUE(manager->acquireGlobal("tolv::IThing::global"));
    EXPECT_EQ(second->provided, 2);

    // A failed acquisition is not counted, so there is nothing to release for it, and releasing
    // answers false.
    EXPECT_FALSE(manager->acquireGlobal("tolv::INobody::global"));
    EXPECT_FALSE(manager->releaseGlobal("tolv::INobody::global"));
    EXPECT_EQ(manager->getGlobalCount("tolv::INobody::global"), 0);
    // A package releases only what it provided.
    EXPECT_FALSE(first->releaseGlobal("tolv::IThing::global"));
    EXPECT_EQ(first->released, 0);
}

TEST_F(PackageTest, LookupAndRegistrationEdges) {
    // An unknown name is answered with false and raises no error.
    EXPECT_FALSE(manager->loadPackage("missing"));
    EXPECT_FALSE(manager->unloadPackage("missing"));
    EXPECT_FALSE(manager->findPackage("TOLV"));  // names are case-sensitive
    ASSERT_TRUE(manager->findPackage("tolv"));

    // A package whose onLoad asks for itself through the manager gets true at once.
    P<TestPackage> selfLoading = add("self");
    selfLoading->loadsOnLoad = "self";
    // Without that early answer the load would enter onLoad again and again; the single journal
    // entry below shows that it ran once.
    EXPECT_TRUE(manager->loadPackage("self"));
    EXPECT_TRUE(selfLoading->isLoaded());
    EXPECT_EQ(journal, std::vector<std::string>{"load self"});

    // A package loaded before registration is recorded as loaded at once.
    P<TestPackage> early = newObject<TestPackage>("early");
    // Loads without the manager, and the entry this writes is cleared before the check below.
    early->load();
    journal.clear();
    manager->addPackage(early.get());
    add("tolv::win32", MutexFactoryGlobalName);
    manager->loadAll();
    // self and early are loaded already, so tolv::win32 is the one test package left to load.
    EXPECT_EQ(journal, std::vector<std::string>{"load tolv::win32"});

    // A removed package stays loaded and the manager no longer hears of it.
    EXPECT_TRUE(manager->removePackage(early.get()));
    // The second removal finds nothing registered and answers false.
    EXPECT_FALSE(manager->removePackage(early.get()));
    early->unload();
    EXPECT_FALSE(manager->findPackage("early"));

    // unload of a package that was never loaded still runs its stop work.
    P<TestPackage> idle = newObject<TestPackage>("idle");
    journal.clear();
    idle->unload();
    EXPECT_EQ(journal, std::vector<std::string>{"unload idle"});
}

}  // namespace
}  // namespace tolv
