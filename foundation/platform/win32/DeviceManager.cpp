#include "foundation/platform/win32/DeviceManager.h"

#include <sys/sysmacros.h>

#include <filesystem>
#include <utility>

#include "foundation/platform/os/Sysfs.h"

namespace tolv::win32 {

CDeviceManager::CDeviceManager(std::string sysfsRoot, std::string udevDataRoot)
    : m_sysfsRoot(std::move(sysfsRoot)), m_udevDataRoot(std::move(udevDataRoot)) {}

bool CDeviceManager::findVolumeDevice(dev_t volume, std::string& device) const {
    const std::string number = std::to_string(major(volume)) + ":" + std::to_string(minor(volume));
    auto folder = os::blockDeviceFolder(m_sysfsRoot, number);
    if (!folder) return false;
    device = std::move(*folder);
    return true;
}

bool CDeviceManager::openDiskDevice(const std::string& device, std::string& disk) const {
    // A partition's folder lies inside the folder of its disk.
    std::string folder = device;
    if (os::readAttribute(device, "partition")) {
        folder = std::filesystem::path(device).parent_path().string();
    }
    if (!os::readAttribute(folder, "dev") || os::readAttribute(folder, "partition")) return false;
    disk = std::move(folder);
    return true;
}

bool CDeviceManager::openParentDevice(const std::string& disk, std::string& parent) const {
    auto folder = os::resolveLink(disk, "device");
    if (!folder) return false;
    parent = std::move(*folder);
    return true;
}

String CDeviceManager::getDiskLocation(dev_t volume) const {
    std::string device, disk, parent;
    if (!findVolumeDevice(volume, device) || !openDiskDevice(device, disk) ||
        !openParentDevice(disk, parent)) {
        return String("");
    }
    std::string location;
    if (auto number = os::readAttribute(disk, "dev")) {
        location = os::udevBlockProperty(m_udevDataRoot, *number, "ID_PATH").value_or("");
    }
    if (location.empty()) {
        std::error_code error;
        const auto devices = std::filesystem::canonical(m_sysfsRoot + "/devices", error);
        if (!error) {
            location = std::filesystem::path(parent).lexically_relative(devices).string();
            if (location.starts_with("..")) location.clear();
        }
    }
    if (location.size() <= 3) return String("");
    return makeUTF8String(location.data(), static_cast<int>(location.size()));
}

}  // namespace tolv::win32
