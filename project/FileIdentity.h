// Which file is at a path, and which version of it, told without reading it: the device and inode
// say which file, the size and the modification and change times (in nanoseconds) which version.
// Every write, truncation or replacement by another file gives another identity, and so does a
// modification time set back by a program: that changes the change time, which no program sets.
// Nothing is left on the disk for it, so nothing can block a later open or save.
#pragma once

#include <cstdint>
#include <optional>

namespace jek {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;

    bool operator==(const FileIdentity&) const = default;

    // The file open on the descriptor, whatever became of its name since; none when the system
    // does not tell.
    static std::optional<FileIdentity> OfDescriptor(int descriptor);
    // The file at the path now, links followed. `missing` tells that nothing has the name; none
    // with `missing` false when the system does not tell.
    static std::optional<FileIdentity> AtPath(const char* path, bool& missing);
};

}  // namespace jek
