// Files as the disk streams need them: opened with an access, a share mode and a creation mode,
// read and written in full, positioned with 64-bit offsets. Every operation that can fail answers
// a result (os/Result.h).
//
// Share modes follow the platform the library was written for: an opener says what it does
// (read, write) and what it lets others do meanwhile (ShareRead, ShareWrite), and an open fails
// with ErrorSharingViolation when it does something that an open file's share mode excludes, or
// excludes something that an open file does. The modes are kept with open file description
// locks, so they hold between processes as well as within one; programs that take no such locks
// are not kept out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

class File {
public:
    // Access bits.
    static constexpr int Read = 1;
    static constexpr int Write = 2;
    // Share bits; any other bit is ignored.
    static constexpr int ShareRead = 1;
    static constexpr int ShareWrite = 2;

    enum class Creation { OpenExisting, CreateOrTruncate, OpenOrCreate };
    enum class Origin { Begin, Current, End };

    File() noexcept = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(); }

    // Opens the file at the path; a file of this object that is still open is closed first. The
    // position starts at 0 in every mode. A folder is not a file: opening one fails (with the
    // code of EISDIR, whose description says what happened). CreateOrTruncate empties the file
    // only once the share mode has been granted, so a refused open leaves the data alone.
    Result<void> open(const std::string& path, int access, int share, Creation creation);
    bool isOpen() const noexcept { return m_descriptor >= 0; }
    void close() noexcept;

    // Reads until `count` bytes are read or the data ends; answers how many were. An error
    // after some bytes were read gives those bytes; the next read reports it.
    Result<std::size_t> read(void* buffer, std::size_t count);
    // Writes every byte or fails; a write the system takes only in part is continued. `done`
    // receives the bytes written, on failure too (a full disk takes part of a write), and the
    // position stands after them.
    Result<void> write(const void* buffer, std::size_t count, std::size_t& done);
    // Cuts the file to `size` bytes.
    Result<void> truncate(std::int64_t size);
    // Pushes the written data and the file's metadata to the device.
    Result<void> sync();
    // Moves the position; answers the new one.
    Result<std::int64_t> seek(std::int64_t distance, Origin origin);
    Result<std::int64_t> getPosition() { return seek(0, Origin::Current); }
    Result<std::int64_t> getSize() const;

private:
    // Takes the locks that announce this opener's access and share mode, after checking that no
    // other open file conflicts with them.
    Result<void> claimShareMode(int access, int share, bool readable);

    int m_descriptor = -1;
};

}  // namespace tolv::os
