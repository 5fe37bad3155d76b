/*
 * Builds the list of disc sources and works out the path under which a source's entries are found.
 * Optical drives come from libcdio, with links resolved and each drive opened briefly for its
 * name; images and folders come from a colon-separated environment list. For a device the path is
 * looked up separately, by comparing its device number with those of the file systems at the
 * reported mount points. No state is kept between calls, so a disc mounted after the listing can
 * still be found when its path is asked for.
 */
#include "media/disc/DriveList.h"

#include <cdio/cdio.h>
#include <cdio/device.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "foundation/core/Exception.h"
#include "foundation/platform/FilePath.h"
#include "foundation/platform/FileSystemManager.h"

namespace jek::trux {

namespace {

// The text must not be null. One made of blanks alone comes back empty, which DeviceName relies on
// when it joins the parts.
std::string Trimmed(const char* text) {
    std::string result(text);
    // The cast is needed because isspace is undefined for negative char values, which bytes above
    // 127 can be.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!result.empty() && blank(result.back())) result.pop_back();
    result.erase(result.begin(), std::find_if_not(result.begin(), result.end(), blank));
    return result;
}

// A path that ends in a slash has no file name of its own, so its parent is used: "/discs/films/"
// gives "films". The root "/" gives an empty name.
std::string FileNameOf(const std::string& path) {
    std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    if (!normal.has_filename()) normal = normal.parent_path();
    return normal.filename().string();
}

// The size check keeps the root "/" whole, while "/mnt/disc//" becomes "/mnt/disc".
std::string WithoutFinalSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// "Vendor Model" as the drive reports itself; the device's file name when it does not.
std::string DeviceName(const std::string& device) {
    std::unique_ptr<CdIo_t, void (*)(CdIo_t*)> cdio(cdio_open(device.c_str(), DRIVER_DEVICE),
                                                    cdio_destroy);
    cdio_hwinfo_t info{};
    if (cdio && cdio_get_hwinfo(cdio.get(), &info)) {
        const std::string vendor = Trimmed(info.psz_vendor);
        const std::string model = Trimmed(info.psz_model);
        std::string name = vendor;
        // The space goes in only between two parts: "AB" and "C1" give "AB C1", but "C1" alone
        // stays "C1".
        if (!vendor.empty() && !model.empty()) name += ' ';
        name += model;
        if (!name.empty()) return name;
    }
    return FileNameOf(device);
}

// The folders where volumes are reachable, as the file system service lists them; none while
// the service is not running.
std::vector<std::string> VolumeMountPoints() {
    std::vector<std::string> points;
    tolv::P<tolv::IFileSystemManager> fileSystem = tolv::IFileSystemManager::global;
    if (!fileSystem) return points;
    // Points gathered before an exception are kept, so the result may cover just some of the
    // volumes.
    try {
        tolv::P<tolv::IConstEnum> ids = fileSystem->getVolumeIDs(tolv::String());
        while (ids->hasMore()) {
            tolv::PC<tolv::IBase> element = ids->nextConst();
            const auto* id = dynamic_cast<const tolv::IString*>(element.get());
            if (!id) continue;
            tolv::P<tolv::IFileSystemVolume> volume =
                fileSystem->getVolume(tolv::String(tolv::P<const tolv::IString>(id)));
            tolv::P<tolv::IConstArray> uris = volume->getMountPointURIs();
            for (std::int32_t i = 0; i < uris->getCount(); ++i) {
                const auto* uri = dynamic_cast<const tolv::IURI*>(uris->get(i));
                if (!uri) continue;
                if (std::optional<std::string> path = tolv::localPathOfURI(*uri)) {
                    points.push_back(WithoutFinalSlashes(*path));
                }
            }
        }
    } catch (const tolv::CException&) {
        // A volume that went while it was listed: the drive is named by its device instead.
    }
    return points;
}

}  // namespace

// For "a.iso::/discs/" the loop takes "a.iso", skips the empty entry and takes "/discs/", stored
// as the folder "/discs". Since ":" always separates, a listed path cannot contain one.
std::vector<DriveSource> ListImageDrives(std::string_view list) {
    std::vector<DriveSource> drives;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string entry(list.substr(0, colon));
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        if (entry.empty()) continue;
        DriveSource drive;
        std::error_code error;
        // A path that does not exist or cannot be examined is no directory, so it stays in the
        // list as an image.
        drive.kind =
            std::filesystem::is_directory(entry, error) ? DriveKind::Folder : DriveKind::Image;
        drive.location = drive.kind == DriveKind::Folder ? WithoutFinalSlashes(entry) : entry;
        drive.name = FileNameOf(entry);
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::vector<DriveSource> ListDrives() {
    std::vector<DriveSource> drives;
    if (char** devices = cdio_get_devices(DRIVER_DEVICE)) {
        for (char** device = devices; *device; ++device) {
            // /dev/cdrom and /dev/sr0 are one drive.
            std::error_code error;
            std::filesystem::path resolved = std::filesystem::canonical(*device, error);
            // A device path that cannot be resolved is kept as libcdio gave it.
            const std::string location = error ? std::string(*device) : resolved.string();
            if (std::any_of(drives.begin(), drives.end(),
                            [&](const DriveSource& drive) { return drive.location == location; })) {
                continue;
            }
            drives.push_back({DriveKind::Device, location, DeviceName(location)});
        }
        cdio_free_device_list(devices);
    }
    if (const char* images = std::getenv(DiscImagesVariable)) {
        for (DriveSource& drive : ListImageDrives(images)) drives.push_back(std::move(drive));
    }
    return drives;
}

std::string DrivePath(const DriveSource& drive) {
    if (drive.kind == DriveKind::Device) {
        struct stat info {};
        // st_rdev is the device the node stands for, whereas st_dev would be the file system
        // holding the node. It has this meaning just for device nodes, hence the block check.
        if (::stat(drive.location.c_str(), &info) == 0 && S_ISBLK(info.st_mode)) {
            std::string mountPoint = MountPointOfDevice(info.st_rdev, VolumeMountPoints());
            if (!mountPoint.empty()) return mountPoint;
        }
    }
    return drive.location;
}

// For a mount point st_dev is the number of the file system mounted there, to be matched with the
// drive's st_rdev. Points that cannot be examined are passed over.
std::string MountPointOfDevice(dev_t device, const std::vector<std::string>& mountPoints) {
    for (const std::string& point : mountPoints) {
        struct stat info {};
        if (::stat(point.c_str(), &info) == 0 && info.st_dev == device) return point;
    }
    return std::string();
}

}  // namespace jek::trux
