// The device tree behind volumes: from a volume's block device to the disk it lies on, and from
// the disk to the hardware it hangs on, whose location the volumes report. Made for one question
// and dropped afterwards; nothing is cached, so every answer sees the devices present now.
#pragma once

#include <sys/types.h>

#include <string>

#include "foundation/core/Object.h"
#include "foundation/core/String.h"

namespace tolv::win32 {

class CDeviceManager : public CObject {
public:
    // The system's sysfs and udev database unless a test gives sample trees.
    explicit CDeviceManager(std::string sysfsRoot = "/sys",
                            std::string udevDataRoot = "/run/udev/data");

    // The sysfs folder of the block device with the volume's device number; false when the
    // number names no block device (as for network and memory file systems).
    bool findVolumeDevice(dev_t volume, std::string& device) const;
    // The disk a block device lies on: the disk holding a partition, or a whole disk itself.
    bool openDiskDevice(const std::string& device, std::string& disk) const;
    // The hardware device a disk hangs on; false for a virtual disk (loop, RAM, mapped devices).
    bool openParentDevice(const std::string& disk, std::string& parent) const;

    // The location of the hardware under the volume's disk: udev's path name of the disk
    // ("pci-0000:00:1f.2-ata-1") where udev keeps one, else the hardware's folder below the
    // sysfs devices folder. Empty when any step fails or the text has 3 characters or fewer.
    String getDiskLocation(dev_t volume) const;

private:
    std::string m_sysfsRoot;
    std::string m_udevDataRoot;
};

}  // namespace tolv::win32
