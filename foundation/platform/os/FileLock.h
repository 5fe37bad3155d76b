// An exclusive lock on a lock file, for programs that take turns with a read-modify-write of a
// file beside it.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/platform/os/Layer.h"

namespace tolv::os {

class FileLock {
public:
    // Waits for the lock on the file at the path, created (private to the user) when missing.
    explicit FileLock(const std::string& path);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // 0, or the platform error code of the failed open or lock.
    std::uint32_t error() const noexcept { return m_error; }

private:
    int m_descriptor = -1;
    std::uint32_t m_error = 0;
};

// What tells one version of a file from another without reading it.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const std::string& path);

}  // namespace tolv::os
