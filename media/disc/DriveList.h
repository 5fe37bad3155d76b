// The drives the disc layer offers: the system's optical drives, then the disc images and folders
// that the VELLUMOR_DISC_IMAGES list names (paths separated by ":"), which is how a machine
// without a drive, and the tests, supply discs.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace jek::trux {

enum class DriveKind { Device, Image, Folder };

struct DriveSource {
    DriveKind kind = DriveKind::Image;
    // The device, image file or folder the discs are read from.
    std::string location;
    // What the user sees: the drive's vendor and model, or the image's file name.
    std::string name;
};

// The name of the environment variable that lists disc images.
constexpr const char* DiscImagesVariable = "VELLUMOR_DISC_IMAGES";

// The optical drives, each once (links to one device resolved), then the listed images.
std::vector<DriveSource> ListDrives();
// The entries of an image list in its order; empty entries are skipped.
std::vector<DriveSource> ListImageDrives(std::string_view list);

// The folder under which the drive's entries are named: for a device, the mount point of its
// disc when one is mounted; otherwise the device, image or folder itself.
std::string DrivePath(const DriveSource& drive);

// The first of the folders that lies on the file system of that device number; empty when none.
std::string MountPointOfDevice(dev_t device, const std::vector<std::string>& mountPoints);

}  // namespace jek::trux
