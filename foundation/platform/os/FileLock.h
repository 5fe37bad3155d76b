// An exclusive lock on a lock file, for programs that take turns with a read-modify-write of a
// file beside it. The lock is only ever tried, never waited for: another process may keep it for
// as long as it likes (a copy of the program stopped in the middle of its save), and the caller
// decides how long to go on trying and what the user sees meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

class FileLock {
public:
    // The lock on the file at the path, created (private to the user) when missing, held until
    // the answer is gone; ErrorLockViolation at once while another open file holds it.
    static Result<FileLock> tryAcquire(const std::string& path);

    FileLock(FileLock&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int descriptor) noexcept : m_descriptor(descriptor) {}

    int m_descriptor = -1;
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

// The stamp of the file at the path; one that does not exist when nothing has the name.
Result<FileStamp> fileStamp(const std::string& path);

}  // namespace tolv::os
