#include "foundation/platform/os/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "foundation/platform/os/Errors.h"

namespace tolv::os {

namespace {

// One lock byte per fact an opener can announce, far beyond any data, so that they never meet
// the byte-range locks of programs that lock the data itself. Each opener holds a shared lock on
// the bytes of the facts that are true of it; a test for an exclusive lock then finds whether any
// other open file announces a fact.
enum Slot : off_t { Reads, Writes, DeniesRead, DeniesWrite, SlotCount };
constexpr off_t SlotBase = std::numeric_limits<off_t>::max() - 2 * SlotCount;

struct flock slotLock(short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = SlotBase + start;
    lock.l_len = length;
    return lock;  // l_pid stays 0, as locks of open file descriptions require
}

bool announce(int descriptor, Slot slot, int& error) {
    struct flock lock = slotLock(F_RDLCK, slot, 1);
    if (fcntl(descriptor, F_OFD_SETLK, &lock) == 0) return true;
    error = errno;
    return false;
}

// Whether an open file other than this one announces the fact.
bool announcedElsewhere(int descriptor, Slot slot, bool& announced) {
    struct flock lock = slotLock(F_WRLCK, slot, 1);
    if (fcntl(descriptor, F_OFD_GETLK, &lock) != 0) return false;
    announced = lock.l_type != F_UNLCK;
    return true;
}

void withdrawAll(int descriptor) {
    struct flock lock = slotLock(F_UNLCK, 0, SlotCount);
    fcntl(descriptor, F_OFD_SETLK, &lock);
}

int closeKeepingErrno(int descriptor) {
    const int saved = errno;
    ::close(descriptor);
    errno = saved;
    return saved;
}

}  // namespace

std::uint32_t File::claimShareMode(int access, int share) {
    const bool facts[SlotCount] = {(access & Read) != 0, (access & Write) != 0,
                                   (share & ShareRead) == 0, (share & ShareWrite) == 0};
    // What another opener's facts exclude: reading is excluded by a denial of reading, and so on.
    constexpr Slot excludedBy[SlotCount] = {DeniesRead, DeniesWrite, Reads, Writes};

    // Announcing before checking makes two racing openers that exclude each other never both
    // succeed: whichever checks second sees the other's announcement.
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!facts[slot]) continue;
        int error = 0;
        if (!announce(m_descriptor, static_cast<Slot>(slot), error)) {
            withdrawAll(m_descriptor);
            // Another program holds an exclusive lock over the whole file.
            if (error == EAGAIN || error == EACCES) return ErrorSharingViolation;
            // The file system keeps no such locks (or, for a file open for writing only, the
            // descriptor cannot take a shared one): the file opens without a share mode.
            return ErrorSuccess;
        }
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        bool announced = false;
        if (!facts[slot] || !announcedElsewhere(m_descriptor, excludedBy[slot], announced))
            continue;
        if (announced) {
            withdrawAll(m_descriptor);
            return ErrorSharingViolation;
        }
    }
    return ErrorSuccess;
}

std::uint32_t File::open(const std::string& path, int access, int share, Creation creation) {
    close();
    // Shared locks need a descriptor open for reading, so a writer asks for reading too where
    // the file's permissions allow it.
    const bool writes = (access & Write) != 0;
    int flags = O_CLOEXEC | O_NOCTTY;
    if (creation != Creation::OpenExisting) flags |= O_CREAT;
    int descriptor = -1;
    auto openWith = [&](int mode) {
        do {
            descriptor = ::open(path.c_str(), flags | mode, 0666);
        } while (descriptor < 0 && errno == EINTR);
    };
    if (writes) {
        openWith(O_RDWR);
        if (descriptor < 0 && errno == EACCES && !(access & Read)) openWith(O_WRONLY);
    } else {
        openWith(O_RDONLY);
    }
    if (descriptor < 0) return lastSystemErrorCode();

    struct stat status {};
    if (fstat(descriptor, &status) != 0) return systemErrorCode(closeKeepingErrno(descriptor));
    if (S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return systemErrorCode(EISDIR);
    }
    m_descriptor = descriptor;
    if (const std::uint32_t code = claimShareMode(access, share)) {
        close();
        return code;
    }
    // Devices and pipes have nothing to empty.
    if (creation == Creation::CreateOrTruncate && S_ISREG(status.st_mode) &&
        ftruncate(m_descriptor, 0) != 0) {
        const std::uint32_t code = lastSystemErrorCode();
        close();
        return code;
    }
    return ErrorSuccess;
}

void File::close() noexcept {
    if (m_descriptor < 0) return;
    // Closing releases the locks of the open file description with its last descriptor.
    ::close(m_descriptor);
    m_descriptor = -1;
}

std::uint32_t File::read(void* buffer, std::size_t count, std::size_t& done) {
    done = 0;
    auto* bytes = static_cast<char*>(buffer);
    // One call reads everything from a regular file except at its end, for counts up to the
    // system's limit of one transfer (just under 2 GiB); the loop covers the rest.
    while (done < count) {
        const ssize_t n = ::read(m_descriptor, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            return done > 0 ? ErrorSuccess : lastSystemErrorCode();
        }
    }
    return ErrorSuccess;
}

std::uint32_t File::write(const void* buffer, std::size_t count) {
    std::size_t done = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(m_descriptor, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            // No progress and no reason given: never report that as written.
            return systemErrorCode(EIO);
        } else if (errno != EINTR) {
            return lastSystemErrorCode();
        }
    }
    return ErrorSuccess;
}

std::uint32_t File::sync() {
    return fsync(m_descriptor) == 0 ? ErrorSuccess : lastSystemErrorCode();
}

std::uint32_t File::seek(std::int64_t distance, Origin origin, std::int64_t& position) {
    const int whence = origin == Origin::Begin ? SEEK_SET
                       : origin == Origin::End ? SEEK_END
                                               : SEEK_CUR;
    const off_t result = lseek(m_descriptor, static_cast<off_t>(distance), whence);
    if (result < 0) return lastSystemErrorCode();
    position = result;
    return ErrorSuccess;
}

std::uint32_t File::getSize(std::int64_t& size) const {
    struct stat status {};
    if (fstat(m_descriptor, &status) != 0) return lastSystemErrorCode();
    size = status.st_size;
    return ErrorSuccess;
}

}  // namespace tolv::os
