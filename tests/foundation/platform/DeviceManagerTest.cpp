/*
 * Tests how the device number of a volume leads to a text that tells where its disk sits in the
 * hardware. The lookup goes in steps, from the number to the volume's device folder, from there to
 * the whole disk and on to the parent device. One test builds small imitations of the sysfs tree
 * and the udev database in a temporary folder and points the device manager at them, so exact
 * answers can be expected. The other uses the running system, where just relations between the
 * answers can be checked.
 */
#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/platform/os/MountTable.h"
#include "foundation/platform/win32/DeviceManager.h"
#include "tests/TemporaryFolder.h"

namespace tolv::win32 {
namespace {

namespace fs = std::filesystem;

// Creates the folders above the file first, since opening an output stream does not create them.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A block device folder with its number, linked from dev/block as the kernel does.
void addBlockDevice(const fs::path& sys, const std::string& folder, const std::string& number,
                    bool partition) {
    writeFile(sys / folder / "dev", number + "\n");
    // The presence of this file is what marks a partition in sysfs; a whole disk has none.
    if (partition) writeFile(sys / folder / "partition", "1\n");
    fs::create_directories(sys / "dev/block");
    fs::create_directory_symlink(sys / folder, sys / "dev/block" / number);
}

class DeviceManagerTest : public ::testing::Test {
protected:
    // Stops the test if the folder could not be made: with an empty root the sample paths would be
    // relative to the working directory.
    void SetUp() override { ASSERT_FALSE(m_temporary.path().empty()); }

    testsupport::TemporaryFolder m_temporary{"devices"};
    // Initialised from m_temporary, so it must stay declared after it.
    fs::path m_root = m_temporary.path();
};

TEST_F(DeviceManagerTest, LocatesTheDiskOfAVolumeInASampleTree) {
    const fs::path sys = m_root / "sys";
    const fs::path udev = m_root / "udev";
    const std::string ata1 = "devices/pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0";
    const std::string ata2 = "devices/pci0000:00/0000:00:1f.2/ata2/host1/target1:0:0/1:0:0:0";
    addBlockDevice(sys, ata1 + "/block/sda", "8:0", false);
    addBlockDevice(sys, ata1 + "/block/sda/sda1", "8:1", true);
    // The device link leads from the disk to its parent hardware. Disk sda has no udev record, so
    // its location is the path of this folder below "devices".
    fs::create_directory_symlink(sys / ata1, sys / ata1 / "block/sda/device");
    addBlockDevice(sys, ata2 + "/block/sdb", "8:16", false);
    addBlockDevice(sys, ata2 + "/block/sdb/sdb1", "8:17", true);
    fs::create_directory_symlink(sys / ata2, sys / ata2 / "block/sdb/device");
    // The record belongs to the disk 8:16, yet the partition 8:17 must get the same ID_PATH, so a
    // partition is traced to its disk before the record is read.
    writeFile(udev / "b8:16", "S:disk/by-path/x\nE:ID_PATH=pci-0000:00:1f.2-ata-2\nE:ID_BUS=ata\n");
    // Without a device link loop0 has no parent device, and its location stays empty.
    addBlockDevice(sys, "devices/virtual/block/loop0", "7:0", false);
    addBlockDevice(sys, "devices/x/block/vdz", "9:0", false);
    fs::create_directory_symlink(sys / "devices/x", sys / "devices/x/block/vdz/device");

    struct Case {
        dev_t volume;
        std::string location;
    };
    // No folder carries the number 1:5; an unknown volume gives an empty location, not an error.
    const Case cases[] = {
        {makedev(8, 1), "pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0"},
        {makedev(8, 0), "pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0"},
        {makedev(8, 17), "pci-0000:00:1f.2-ata-2"},
        {makedev(8, 16), "pci-0000:00:1f.2-ata-2"},
        {makedev(7, 0), ""},
        {makedev(9, 0), ""},
        {makedev(1, 5), ""},
    };
    CDeviceManager devices(sys.string(), udev.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(major(c.volume)) + ":" + std::to_string(minor(c.volume)));
        EXPECT_EQ(toStdString(devices.getDiskLocation(c.volume)), c.location);
    }

    std::string device, disk, parent;
    ASSERT_TRUE(devices.findVolumeDevice(makedev(8, 17), device));
    ASSERT_TRUE(devices.openDiskDevice(device, disk));
    // The canonical form is expected because the lookup passes through the links in dev/block.
    EXPECT_EQ(fs::path(disk), fs::canonical(sys / ata2 / "block/sdb"));
    ASSERT_TRUE(devices.findVolumeDevice(makedev(7, 0), device));
    ASSERT_TRUE(devices.openDiskDevice(device, disk));
    EXPECT_FALSE(devices.openParentDevice(disk, parent));
    EXPECT_FALSE(devices.findVolumeDevice(makedev(1, 5), device));
}

TEST(DeviceManagerSystemTest, ReadsTheLocationOfTheRootVolume) {
    const os::Result<std::vector<os::MountEntry>> table = os::readMountTable();
    ASSERT_TRUE(table.ok()) << table.code();
    const std::vector<os::MountEntry>& mounts = table.value();
    const os::MountEntry* root = os::mountOfPath(mounts, "/");
    ASSERT_NE(root, nullptr);
    const dev_t volume = makedev(root->major, root->minor);
    const std::string number = std::to_string(root->major) + ":" + std::to_string(root->minor);
    CDeviceManager devices;
    std::string device;
    // The root volume may have a number that sysfs does not list, as with overlay file systems in
    // containers, so the answer is compared with the link's existence.
    EXPECT_EQ(devices.findVolumeDevice(volume, device), fs::exists("/sys/dev/block/" + number));
    const std::string location = toStdString(devices.getDiskLocation(volume));
    EXPECT_TRUE(location.empty() || location.size() > 3) << location;
    // A volume on a hardware disk has a location: the path of the hardware when nothing better.
    std::string disk, parent;
    // An empty device means that the lookup above failed, and the later steps have nothing to
    // start from.
    if (!device.empty() && devices.openDiskDevice(device, disk) &&
        devices.openParentDevice(disk, parent)) {
        EXPECT_FALSE(location.empty());
    }
    // The location differs between machines, so it is printed for a reader to judge.
    std::cout << "root volume " << number << " at '" << location << "'\n";
}

}  // namespace
}  // namespace tolv::win32
