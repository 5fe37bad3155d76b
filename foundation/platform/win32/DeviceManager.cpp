/*
 * Derives a text that tells where the disk holding a volume is attached. getDiskLocation goes from
 * the volume's device number to its sysfs folder, from there to the whole disk and on to the
 * disk's parent device; a failure at any of these steps gives an empty string. udev's ID_PATH is
 * preferred, and the parent's path below the sysfs devices folder takes its place when there is
 * none.
 */
#include "foundation/platform/win32/DeviceManager.h"

#include <sys/sysmacros.h>

#include <filesystem>
#include <utility>

#include "foundation/platform/os/Sysfs.h"

namespace tolv::win32 {

CDeviceManager::CDeviceManager(std::string sysfsRoot, std::string udevDataRoot)
    : m_sysfsRoot(std::move(sysfsRoot)), m_udevDataRoot(std::move(udevDataRoot)) {}

bool CDeviceManager::findVolumeDevice(dev_t volume, std::string& device) const {
    // Sysfs names its block links by this form, so major 8 and minor 1 give "8:1".
    const std::string number = std::to_string(major(volume)) + ":" + std::to_string(minor(volume));
    os::Result<std::string> folder = os::blockDeviceFolder(m_sysfsRoot, number);
    if (!folder.ok()) return false;
    device = std::move(folder).value();
    return true;
}

bool CDeviceManager::openDiskDevice(const std::string& device, std::string& disk) const {
    // A partition's folder lies inside the folder of its disk.
    std::string folder = device;
    // A folder is a partition's, or a disk's, when it has the attribute that says so.
    auto has = [](const std::string& folder, const char* attribute) {
        return os::readAttribute(folder, attribute).ok();
    };
    // For a partition such as ".../sda/sda1" this steps up to ".../sda"; a whole disk keeps its
    // own folder.
    if (has(device, "partition")) folder = std::filesystem::path(device).parent_path().string();
    // The result must be a block device itself and no partition, or the step up did not reach a
    // disk.
    if (!has(folder, "dev") || has(folder, "partition")) return false;
    disk = std::move(folder);
    return true;
}

bool CDeviceManager::openParentDevice(const std::string& disk, std::string& parent) const {
    os::Result<std::string> folder = os::resolveLink(disk, "device");
    if (!folder.ok()) return false;
    parent = std::move(folder).value();
    return true;
}

String CDeviceManager::getDiskLocation(dev_t volume) const {
    std::string device, disk, parent;
    if (!findVolumeDevice(volume, device) || !openDiskDevice(device, disk) ||
        !openParentDevice(disk, parent)) {
        return String("");
    }
    std::string location;
    // Without udev's record the location is made from the device's place in sysfs below.
    if (const os::Result<std::string> number = os::readAttribute(disk, "dev"); number.ok()) {
        // An unreadable record and a record without the property both end as empty text, which
        // starts the fallback below.
        location = os::udevBlockProperty(m_udevDataRoot, number.value(), "ID_PATH")
                       .valueOr(std::nullopt)
                       .value_or("");
    }
    if (location.empty()) {
        std::error_code error;
        // The parent path has its links resolved, so the root must be resolved too before the two
        // are compared. A parent at "<root>/devices/pci0000:00/x" then gives "pci0000:00/x".
        const auto devices = std::filesystem::canonical(m_sysfsRoot + "/devices", error);
        if (!error) {
            location = std::filesystem::path(parent).lexically_relative(devices).string();
            // A leading ".." means the parent lies outside the devices folder, so the path says
            // nothing about a place in it.
            if (location.starts_with("..")) location.clear();
        }
    }
    // Texts of three characters or fewer count as no location, whichever source they came from.
    if (location.size() <= 3) return String("");
    return makeUTF8String(location.data(), static_cast<int>(location.size()));
}

}  // namespace tolv::win32
