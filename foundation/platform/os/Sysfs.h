// Reading the kernel's device tree in sysfs and udev's records of block devices. The roots are
// arguments so that a sample tree can stand in for the system's.
#pragma once

#include <optional>
#include <string>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

// The sysfs folder of the block device "major:minor" (as "8:1"), links resolved; a failure when
// the number names no block device.
Result<std::string> blockDeviceFolder(const std::string& sysfsRoot, const std::string& number);

// The first line of an attribute file of a device folder, without its line end; a failure when
// the file cannot be read or has no line.
Result<std::string> readAttribute(const std::string& folder, const char* name);

// The target of a link in a device folder, resolved; a failure when there is none.
Result<std::string> resolveLink(const std::string& folder, const char* name);

// A property ("E:" line) of udev's record of the block device "major:minor"; no value when the
// record has no such property, a failure when udev keeps no record that can be read.
Result<std::optional<std::string>> udevBlockProperty(const std::string& udevDataRoot,
                                                     const std::string& number,
                                                     const std::string& name);

}  // namespace tolv::os
