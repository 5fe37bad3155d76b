/*
 * Checks the volume side of win32::CFileSystem against the running system: volume IDs, mount
 * points, free space, path URIs and volume listeners. A volume ID is osfs: followed by the mount
 * point with a closing slash, so the free-space test can cut the path out and ask statvfs itself.
 * The listener test mounts nothing: it passes lists of mount points to mountTableChanged and reads
 * the one log its listeners share.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <algorithm>

#include "RaisedError.h"
#include "SystemFixture.h"
#include "foundation/core/ConstArray.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/os/MountTable.h"
#include "foundation/platform/win32/FileSystem.h"

namespace tolv {
namespace {

class FileSystemTest : public SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        fileSystem = newObject<win32::CFileSystem>();
    }
    void TearDown() override {
        fileSystem = nullptr;
        SystemFixture::TearDown();
    }

    std::vector<std::string> volumeIDs(const String& scheme) {
        std::vector<std::string> ids;
        P<IConstEnum> e = fileSystem->getVolumeIDs(scheme);
        while (e->hasMore()) {
            PC<IBase> element = e->nextConst();
            ids.push_back(
                toStdString(String(P<const IString>(dynamic_cast<const IString*>(element.get())))));
        }
        return ids;
    }

    P<win32::CFileSystem> fileSystem;
};

TEST_F(FileSystemTest, TheRootVolumeIsFoundAndListed) {
    P<IFileSystemVolume> volume = fileSystem->getVolumeForURI(*uriOf("/"));
    EXPECT_EQ(toStdString(volume->getID()), "osfs:/");

    std::vector<std::string> ids = volumeIDs(String());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "osfs:/"), ids.end());
    // Asking by the file scheme gives the same IDs in the same order; a scheme without volumes,
    // registry below, gives an empty list, not an error.
    EXPECT_EQ(volumeIDs("file"), ids);
    for (const std::string& id : ids)
        EXPECT_TRUE(id.starts_with("osfs:") && id.ends_with('/')) << id;
    // Kernel tables are no volumes.
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "osfs:/proc/"), ids.end());
    EXPECT_TRUE(volumeIDs("registry").empty());

    P<IConstArray> points = volume->getMountPointURIs();
    bool hasRoot = false;
    for (std::int32_t i = 0; i < points->getCount(); ++i) {
        const IURI* uri = dynamic_cast<const IURI*>(points->get(i));
        ASSERT_NE(uri, nullptr);
        hasRoot = hasRoot || toStdString(uri->toString()) == "file:///";
    }
    EXPECT_TRUE(hasRoot);
}

TEST_F(FileSystemTest, FreeSpaceAgreesWithStatvfsOfTheMountPoint) {
    P<IURI> file = uriOf(at("file.txt"));
    writeFile(at("file.txt"), "x");
    P<IFileSystemVolume> volume = fileSystem->getVolumeForURI(*file);
    // Drops the five characters of osfs: and leaves a path: osfs:/ becomes / and osfs:/tmp/
    // becomes /tmp/.
    std::string mountPoint = toStdString(volume->getID()).substr(5);

    struct statvfs before {};
    ASSERT_EQ(statvfs(mountPoint.c_str(), &before), 0);
    std::int64_t available = fileSystem->getFreeSpace(*file);
    std::int64_t total = volume->getTotalFreeSpace();
    struct statvfs after {};
    ASSERT_EQ(statvfs(mountPoint.c_str(), &after), 0);

    // Other programs may write meanwhile: the answer lies between the two readings.
    auto bytes = [](const struct statvfs& s, fsblkcnt_t blocks) {
        // statvfs counts these blocks in units of f_frsize, not f_bsize: 1000 blocks of 4096 bytes
        // are 4096000 bytes.
        return std::int64_t(blocks * s.f_frsize);
    };
    // f_bavail is what an unprivileged process may use, while f_bfree also counts reserved blocks,
    // so the two answers are held to different fields. Space can shrink or grow between the
    // readings, hence min and max.
    EXPECT_GE(available, std::min(bytes(before, before.f_bavail), bytes(after, after.f_bavail)));
    EXPECT_LE(available, std::max(bytes(before, before.f_bavail), bytes(after, after.f_bavail)));
    EXPECT_GE(total, std::min(bytes(before, before.f_bfree), bytes(after, after.f_bfree)));
    EXPECT_LE(total, std::max(bytes(before, before.f_bfree), bytes(after, after.f_bfree)));
}

TEST_F(FileSystemTest, VolumeIDsAndSchemes) {
    EXPECT_TRUE(fileSystem->isVolumeID("osfs:/"));
    EXPECT_FALSE(fileSystem->isVolumeID("OSFS:/"));
    EXPECT_FALSE(fileSystem->isVolumeID("/"));
    // A missing or doubled closing slash is brought to exactly one, so both spellings give the
    // same ID.
    EXPECT_EQ(toStdString(fileSystem->getVolume("osfs:/tmp")->getID()), "osfs:/tmp/");
    EXPECT_EQ(toStdString(fileSystem->getVolume("osfs:/tmp//")->getID()), "osfs:/tmp/");
    raisedBy<CInvalidVolumeIDError>([&] { fileSystem->getVolume("/tmp/"); });
    // A volume whose mount point is gone is missing, not empty.
    raisedBy<CFileNotFoundError>([&] { fileSystem->getVolume("osfs:/no/such/mount/")->getID(); });

    EXPECT_TRUE(fileSystem->supportsURI(*newURIFromText("FILE:///x")));
    EXPECT_TRUE(fileSystem->supportsURI(*newURIFromText("shellid:/")));
    P<IURI> registry = newURIFromText("registry:/HKEY_CURRENT_USER/x");
    EXPECT_FALSE(fileSystem->supportsURI(*registry));
    P<CException> error =
        raisedBy<CURITypeNotSupportedError>([&] { fileSystem->getFreeSpace(*registry); });
    ASSERT_TRUE(error);
    EXPECT_FALSE(dynamic_cast<CURIError&>(*error).getURI());
}

TEST_F(FileSystemTest, PathURIsRunFromTheTopToTheObject) {
    P<IConstArray> uris = fileSystem->getPathURIs(*newURIFromText("file:///usr/lib/x.so"));
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < uris->getCount(); ++i) {
        texts.push_back(toStdString(dynamic_cast<const IURI*>(uris->get(i))->toString()));
    }
    // shellid:/ comes first, then each step of the path from the root down. The last element ends
    // in a slash too, though x.so was given without one.
    EXPECT_EQ(texts, (std::vector<std::string>{"shellid:/", "file:///", "file:///usr/",
                                               "file:///usr/lib/", "file:///usr/lib/x.so/"}));
    P<IConstEnum> roots = fileSystem->getRootURIs();
    ASSERT_TRUE(roots->hasMore());
    EXPECT_EQ(toStdString(dynamic_cast<const IURI*>(roots->nextConst().get())->toString()),
              "shellid:/");
    EXPECT_FALSE(roots->hasMore());
}

// Appends its name and the event to a log that it shares with other listeners, so one list shows
// the order of calls across them. The log is held by reference and must outlive the listener.
class RecordingListener : public CObject, public IFileSystemVolumeListener {
public:
    RecordingListener(std::vector<std::string>& log, std::string name)
        : m_log(log), m_name(std::move(name)) {}
    void onVolumeArrived(IFileSystem* fileSystem) override { record("arrived", fileSystem); }
    void onVolumeRemoved(IFileSystem* fileSystem) override { record("removed", fileSystem); }
    // Compared by address with the file system each call brings. It stays null in the listener
    // that should hear nothing, so a call to that one fails here too.
    IFileSystem* expected = nullptr;

private:
    void record(const char* event, IFileSystem* fileSystem) {
        EXPECT_EQ(fileSystem, expected);
        m_log.push_back(m_name + " " + event);
    }
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST_F(FileSystemTest, VolumeChangesReachTheListenersNewestFirst) {
    std::vector<std::string> log;
    P<RecordingListener> first = newObject<RecordingListener>(log, "first");
    P<RecordingListener> second = newObject<RecordingListener>(log, "second");
    P<RecordingListener> never = newObject<RecordingListener>(log, "never");
    first->expected = second->expected = fileSystem.get();
    fileSystem->addVolumeListener(first.get());
    // second is added last and is called before first, although the two came in by different
    // calls.
    fileSystem->addFrailVolumeListener(second.get());
    fileSystem->removeVolumeListener(never.get());  // never added: changes nothing

    const os::Result<std::vector<os::MountEntry>> table = os::readMountTable();
    ASSERT_TRUE(table.ok()) << table.code();
    std::vector<std::string> now = os::volumeMountPoints(table.value());
    fileSystem->mountTableChanged(now);
    EXPECT_TRUE(log.empty());

    std::vector<std::string> more = now;
    // This path needs no real mount, since the list is taken as given. One entry more than in the
    // last list is an arrival, and going back to the shorter list is a removal.
    more.push_back("/media/user/My Disk");
    fileSystem->mountTableChanged(more);
    fileSystem->mountTableChanged(now);
    EXPECT_EQ(log, (std::vector<std::string>{"second arrived", "first arrived", "second removed",
                                             "first removed"}));

    log.clear();
    fileSystem->removeVolumeListener(second.get());
    fileSystem->mountTableChanged(more);
    EXPECT_EQ(log, std::vector<std::string>{"first arrived"});
    // The file system belongs to the fixture and outlives the log and the listeners of this test,
    // so first is taken off before they go.
    fileSystem->removeVolumeListener(first.get());
}

}  // namespace
}  // namespace tolv
