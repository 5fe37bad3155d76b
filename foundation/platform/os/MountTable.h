// The mount table of the running system, read from /proc/self/mountinfo, and the room left on a
// mounted file system. Volumes are the mounts that hold files; kernel pseudo file systems are not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;        // the folder of the file system that is mounted
    std::string mountPoint;  // where it is mounted, without a final '/' (except "/" itself)
    std::string fsType;
    std::string source;
};

// A field of the mount table with its octal escapes ("\040" for a space) decoded. A backslash
// not followed by three octal digits stays as it is.
std::string decodeMountField(std::string_view field);

// The entries of a mountinfo text in its order. Lines without the fields every entry has (or
// without the "-" separator) are skipped rather than guessed at.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// The entries of /proc/self/mountinfo.
Result<std::vector<MountEntry>> readMountTable();

// Whether the entry is a file system that holds files (not proc, sysfs, cgroup and their kind).
bool holdsFiles(const MountEntry& entry);

// The entry that holds an absolute path: the last one (a later mount hides an earlier one on the
// same folder) whose mount point is the path or one of its ancestors; null when none is.
const MountEntry* mountOfPath(const std::vector<MountEntry>& entries, std::string_view path);

// The mount points of the volumes in table order, each once: entries that hold files and are not
// hidden by a later mount on the same folder.
std::vector<std::string> volumeMountPoints(const std::vector<MountEntry>& entries);

// Bytes free on the file system of a path: what the calling user may use and what is free in all.
struct FreeSpace {
    std::int64_t available = 0;
    std::int64_t total = 0;
};

Result<FreeSpace> queryFreeSpace(const std::string& path);

// The label of a block device (/dev/disk/by-label); empty when it has none. A failure when the
// device path does not resolve.
Result<std::string> deviceLabel(const std::string& devicePath);

}  // namespace tolv::os
