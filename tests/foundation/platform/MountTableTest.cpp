/*
 * Checks how the kernel's mount table is parsed and searched. Three tests feed one sample text to
 * parseMountInfo and then compare the entries, ask mountOfPath which mount holds a path, or ask
 * holdsFiles whether an entry counts as a volume. The last two ask the running system, so they
 * rely on nothing but a root mount and a folder that does not exist.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "foundation/platform/os/MountTable.h"

namespace {

using tolv::os::MountEntry;

// Shapes the kernel writes: optional fields of any number, escaped spaces, tabs, newlines and
// backslashes in names, and a mount over the same folder later in the table; and one it does not
// write, a mount point with final '/'s.
const char* const kSample =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
    "40 22 8:17 / /media/user/My\\040Disk rw shared:40 master:2 - vfat /dev/sdb1 rw\n"
    "41 22 8:18 /sub /mnt/tab\\011and\\012line\\134x rw - ext4 /dev/sdb2 rw\n"
    "42 22 0:50 / /mnt/nfs// rw - nfs4 server:/export\\040dir rw\n"
    "broken line without fields\n"
    "43 22 8:33 / /mnt/x rw shared:5 no-separator-here\n"
    "44 22 8:34 / /media/user/My\\040Disk rw - ext4 /dev/sdc1 rw";

TEST(MountTableTest, ParsesEntriesWithEscapedNamesAndSkipsBrokenLines) {
    std::vector<MountEntry> entries = tolv::os::parseMountInfo(kSample);
    // Eight lines give six entries: the line of plain words and the one without the lone '-' are
    // skipped, and parsing goes on after them. The last line counts although no newline ends it.
    ASSERT_EQ(entries.size(), 6u);

    struct Expected {
        unsigned major, minor;
        const char* root;
        const char* mountPoint;
        const char* fsType;
        const char* source;
    };
    // Names are expected decoded and without final slashes, so /mnt/nfs// becomes /mnt/nfs. The
    // order of the table is kept, which tells the later of two mounts on one folder from the
    // earlier.
    const Expected expected[] = {
        {8, 1, "/", "/", "ext4", "/dev/sda1"},
        {0, 21, "/", "/proc", "proc", "proc"},
        {8, 17, "/", "/media/user/My Disk", "vfat", "/dev/sdb1"},
        {8, 18, "/sub", "/mnt/tab\tand\nline\\x", "ext4", "/dev/sdb2"},
        {0, 50, "/", "/mnt/nfs", "nfs4", "server:/export dir"},
        {8, 34, "/", "/media/user/My Disk", "ext4", "/dev/sdc1"},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].major, expected[i].major);
        EXPECT_EQ(entries[i].minor, expected[i].minor);
        EXPECT_EQ(entries[i].root, expected[i].root);
        EXPECT_EQ(entries[i].mountPoint, expected[i].mountPoint);
        EXPECT_EQ(entries[i].fsType, expected[i].fsType);
        EXPECT_EQ(entries[i].source, expected[i].source);
    }
}

TEST(MountTableTest, DecodesOnlyCompleteOctalEscapes) {
    // An escape is a backslash and three octal digits whose value fits a byte. The text ending in
    // 04 is a digit short, 8 is no octal digit, and octal 400 is 256, so these stay as written.
    const std::pair<const char*, const char*> cases[] = {
        {"a\\040b", "a b"}, {"\\134", "\\"},    {"end\\04", "end\\04"},
        {"\\08x", "\\08x"}, {"\\400", "\\400"}, {"plain", "plain"},
    };
    for (const auto& [field, decoded] : cases) {
        EXPECT_EQ(tolv::os::decodeMountField(field), decoded) << field;
    }
}

TEST(MountTableTest, FindsTheMountHoldingAPath) {
    std::vector<MountEntry> entries = tolv::os::parseMountInfo(kSample);
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/dev/sda1"},
        {"/home/user/file", "/dev/sda1"},
        {"/procfs", "/dev/sda1"},  // a name prefix is not a parent folder
        {"/proc/1/status", "proc"},
        {"/media/user/My Disk", "/dev/sdc1"},  // the later mount hides the earlier
        {"/media/user/My Disk/a/b", "/dev/sdc1"},
        {"/mnt/nfs/x", "server:/export dir"},
    };
    for (const auto& [path, source] : cases) {
        const MountEntry* entry = tolv::os::mountOfPath(entries, path);
        ASSERT_NE(entry, nullptr) << path;
        EXPECT_EQ(entry->source, source) << path;
    }
    // The sample's mount points begin with '/', so a relative path lies under none of them, not
    // even the root.
    EXPECT_EQ(tolv::os::mountOfPath(entries, "relative/path"), nullptr);
}

TEST(MountTableTest, PseudoFileSystemsAreNoVolumes) {
    std::vector<MountEntry> entries = tolv::os::parseMountInfo(kSample);
    // The indexes follow the parsed order: 0 is ext4, 1 is proc, and 4 is nfs4, which counts
    // although its source is on a server.
    EXPECT_TRUE(tolv::os::holdsFiles(entries[0]));
    EXPECT_FALSE(tolv::os::holdsFiles(entries[1]));
    EXPECT_TRUE(tolv::os::holdsFiles(entries[4]));
}

TEST(MountTableTest, TheRunningSystemHasARootMount) {
    const tolv::os::Result<std::vector<MountEntry>> table = tolv::os::readMountTable();
    // The test must end here on a failure, because value() of a failed result stops the program.
    ASSERT_TRUE(table.ok()) << table.code();
    const std::vector<MountEntry>& entries = table.value();
    const MountEntry* root = tolv::os::mountOfPath(entries, "/");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->mountPoint, "/");
}

TEST(MountTableTest, FreeSpaceOfAMissingPathFails) {
    const tolv::os::Result<tolv::os::FreeSpace> space =
        tolv::os::queryFreeSpace("/no/such/folder/here");
    EXPECT_FALSE(space.ok());
    // The result holds a system code, which has to be turned back before it can be compared with
    // an errno.
    EXPECT_EQ(tolv::os::errnoOfSystemCode(space.code()), ENOENT);
}

}  // namespace
