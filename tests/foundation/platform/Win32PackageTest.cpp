/*
 * Checks that the Win32 package installs the platform globals when loaded and clears them when
 * unloaded. Each test starts with an initialised library, the package added but not yet loaded,
 * and a small file on disk. The first test loads, unloads and reloads through the package manager;
 * the second drives the package's own acquire and release calls. The globals are process-wide, so
 * teardown unloads the packages and drops the package manager before the next test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/core/Mutex.h"
#include "foundation/core/URI.h"
#include "foundation/platform/FileSystemManager.h"
#include "foundation/platform/KeyboardManager.h"
#include "foundation/platform/ProcessManager.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/ValueStoreManager.h"
#include "foundation/platform/System.h"
#include "foundation/platform/TimerManager.h"
#include "foundation/platform/win32/Package.h"
#include "tests/TemporaryFolder.h"

namespace tolv {
namespace {

class Win32PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.empty());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a test opens it.
        std::ofstream(m_folder + "/a.txt") << "hello";
        initializeLibrary();
        IPackageManager::global->addPackage(newObject<win32::CPackage>().get());
    }
    void TearDown() override {
        // The first test has already called unloadAll itself, so a repeated call has to be
        // tolerated.
        IPackageManager::global->unloadAll();
        IPackageManager::global = nullptr;
    }
    P<IURI> fileURI() const {
        return newURIFromText(makeUTF8String(("file://" + m_folder + "/a.txt").c_str(), -1));
    }

    // Members are initialised in declaration order and m_folder reads its path from this one, so
    // it has to stay first.
    testsupport::TemporaryFolder m_temporary{"win32pkg"};
    std::string m_folder = m_temporary.path();
};

TEST_F(Win32PackageTest, ProvidesTheNamedGlobalsAndPlugsInTheDiskStreams) {
    IPackageManager::global->loadAll();
    EXPECT_TRUE(IMutexFactory::global && ISystem::global && ITimerManager::global);
    ASSERT_TRUE(IStreamManager::global);
    EXPECT_TRUE(IStreamManager::global->tryOpenInStream(*fileURI(), ShareRead));
    EXPECT_TRUE(IKeyboardManager::global);
    EXPECT_TRUE(IFileSystemManager::global->getFileObject(*fileURI()));
    P<IProcess> process = IProcessManager::global->tryCreateProcess(
        *newURIFromText("file:///bin/true"), String(), nullptr, nullptr);
    EXPECT_TRUE(process);
    // Registry URIs are served (read only here, so nothing is written to the user's settings).
    EXPECT_TRUE(IValueStoreManager::global->openValueStore(
        *newURIFromText("registry:HKEY_LOCAL_MACHINE/Software"), 1));

    // Without the platform package the stream manager serves no file any more.
    EXPECT_TRUE(IPackageManager::global->unloadPackage("tolv::win32"));
    // The stream manager outlives the package and is still dereferenced here; what has gone is the
    // disk access plugged into it.
    EXPECT_FALSE(IStreamManager::global->tryOpenInStream(*fileURI(), ShareRead));
    EXPECT_FALSE(IKeyboardManager::global);
    IPackageManager::global->loadPackage("tolv::win32");
    EXPECT_TRUE(IStreamManager::global->tryOpenInStream(*fileURI(), ShareRead));

    IPackageManager::global->unloadAll();
    EXPECT_FALSE(IMutexFactory::global || ISystem::global || ITimerManager::global);
    EXPECT_FALSE(IStreamManager::global);
}

TEST_F(Win32PackageTest, ProvidesOnlyItsOwnNames) {
    P<IPackage> package = IPackageManager::global->findPackage("tolv::win32");
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->acquireGlobal("tolv::ISomethingElse::global"));
    EXPECT_TRUE(package->acquireGlobal(TimerManagerGlobalName));
    EXPECT_TRUE(ITimerManager::global);
    EXPECT_TRUE(package->releaseGlobal(TimerManagerGlobalName));
    EXPECT_FALSE(ITimerManager::global);
    // One release undid the one acquire, so nothing is left to give back and the answer is false.
    EXPECT_FALSE(package->releaseGlobal(TimerManagerGlobalName));
}

}  // namespace
}  // namespace tolv
