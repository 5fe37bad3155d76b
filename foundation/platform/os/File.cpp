#include "foundation/platform/os/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <random>

#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileReplace.h"
#include "foundation/platform/os/SystemRandom.h"

namespace tolv::os {

namespace {

// One lock range per fact an opener can announce, far beyond any data, so that they never meet
// the byte-range locks of programs that lock the data itself. An opener that may read holds a
// shared lock on the first byte of the range of each fact that is true of it. A descriptor open
// for writing only cannot take a shared lock, so such an opener holds an exclusive lock on a
// byte of its own further into the range instead. A test for an exclusive lock over a whole
// range then finds whether any other open file announces the fact.
enum Slot : off_t { Reads, Writes, DeniesRead, DeniesWrite, SlotCount };
constexpr off_t SlotSpan = off_t(1) << 32;
constexpr off_t SlotBase = off_t(1) << 60;
constexpr int OwnByteAttempts = 16;

struct flock slotLock(short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;  // l_pid stays 0, as locks of open file descriptions require
}

off_t slotStart(int slot) {
    return SlotBase + static_cast<off_t>(slot) * SlotSpan;
}

int setLock(int descriptor, struct flock& lock) {
    int result = 0;
    do {
        result = fcntl(descriptor, F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Announces the fact: 0, or the error of the lock that could not be taken.
int announce(int descriptor, Slot slot, bool readable) {
    if (readable) {
        struct flock lock = slotLock(F_RDLCK, slotStart(slot), 1);
        return setLock(descriptor, lock);
    }
    // Drawn afresh from the system: openers forked from one process draw different bytes.
    SystemRandom random;
    std::uniform_int_distribution<off_t> pick(1, SlotSpan - 1);
    int error = EAGAIN;
    for (int attempt = 0; attempt < OwnByteAttempts && (error == EAGAIN || error == EACCES);
         ++attempt) {
        struct flock lock = slotLock(F_WRLCK, slotStart(slot) + pick(random), 1);
        error = setLock(descriptor, lock);
        if (error != EAGAIN && error != EACCES) break;
        // Another opener drew the same byte, or a program locks the whole file: only the first
        // is worth another draw.
        struct flock holder = slotLock(F_WRLCK, lock.l_start, 1);
        if (fcntl(descriptor, F_OFD_GETLK, &holder) == 0 && holder.l_type != F_UNLCK &&
            (holder.l_len != 1 || holder.l_start != lock.l_start))
            break;
    }
    return error;
}

// Whether an open file other than this one announces the fact.
bool announcedElsewhere(int descriptor, Slot slot, bool& announced) {
    struct flock lock = slotLock(F_WRLCK, slotStart(slot), SlotSpan);
    if (fcntl(descriptor, F_OFD_GETLK, &lock) != 0) return false;
    announced = lock.l_type != F_UNLCK;
    return true;
}

void withdrawAll(int descriptor) {
    struct flock lock = slotLock(F_UNLCK, SlotBase, SlotCount * SlotSpan);
    fcntl(descriptor, F_OFD_SETLK, &lock);
}

int closeKeepingErrno(int descriptor) {
    const int saved = errno;
    ::close(descriptor);
    errno = saved;
    return saved;
}

}  // namespace

Result<void> File::claimShareMode(int access, int share, bool readable) {
    const bool facts[SlotCount] = {(access & Read) != 0, (access & Write) != 0,
                                   (share & ShareRead) == 0, (share & ShareWrite) == 0};
    // What another opener's facts exclude: reading is excluded by a denial of reading, and so on.
    constexpr Slot excludedBy[SlotCount] = {DeniesRead, DeniesWrite, Reads, Writes};

    // Announcing before checking makes two racing openers that exclude each other never both
    // succeed: whichever checks second sees the other's announcement.
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!facts[slot]) continue;
        if (const int error = announce(m_descriptor, static_cast<Slot>(slot), readable)) {
            withdrawAll(m_descriptor);
            // Another program holds a lock over the whole file.
            if (error == EAGAIN || error == EACCES) return failure(ErrorSharingViolation);
            // The file system keeps no such locks: the file opens without a share mode.
            if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) return {};
            // Any other failure: opening unshared would break the share mode's promise.
            return failure(ErrorSharingViolation);
        }
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        bool announced = false;
        if (!facts[slot] || !announcedElsewhere(m_descriptor, excludedBy[slot], announced))
            continue;
        if (announced) {
            withdrawAll(m_descriptor);
            return failure(ErrorSharingViolation);
        }
    }
    return {};
}

Result<void> File::open(const std::string& path, int access, int share, Creation creation) {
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
    bool readable = true;
    if (writes) {
        openWith(O_RDWR);
        if (descriptor < 0 && errno == EACCES && !(access & Read)) {
            openWith(O_WRONLY);
            readable = false;
        }
    } else {
        openWith(O_RDONLY);
    }
    if (descriptor < 0) return lastFailure();

    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return failure(systemErrorCode(closeKeepingErrno(descriptor)));
    if (S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return failure(systemErrorCode(EISDIR));
    }
    m_descriptor = descriptor;
    if (const Result<void> claimed = claimShareMode(access, share, readable); !claimed.ok()) {
        close();
        return claimed;
    }
    // Devices and pipes have nothing to empty.
    if (creation == Creation::CreateOrTruncate && S_ISREG(status.st_mode) &&
        ftruncate(m_descriptor, 0) != 0) {
        const Failure emptying = lastFailure();
        close();
        return emptying;
    }
    return {};
}

void File::close() noexcept {
    if (m_descriptor < 0) return;
    // Closing releases the locks of the open file description with its last descriptor.
    ::close(m_descriptor);
    m_descriptor = -1;
}

Result<std::size_t> File::read(void* buffer, std::size_t count) {
    std::size_t done = 0;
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
            if (done == 0) return lastFailure();
            break;
        }
    }
    return done;
}

Result<void> File::write(const void* buffer, std::size_t count, std::size_t& done) {
    return writeAll(m_descriptor, buffer, count, done);
}

Result<void> File::truncate(std::int64_t size) {
    int result = 0;
    do {
        result = ::ftruncate(m_descriptor, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    if (result != 0) return lastFailure();
    return {};
}

Result<void> File::sync() {
    if (fsync(m_descriptor) != 0) return lastFailure();
    return {};
}

Result<std::int64_t> File::seek(std::int64_t distance, Origin origin) {
    const int whence = origin == Origin::Begin ? SEEK_SET
                       : origin == Origin::End ? SEEK_END
                                               : SEEK_CUR;
    const off_t result = lseek(m_descriptor, static_cast<off_t>(distance), whence);
    if (result < 0) return lastFailure();
    return std::int64_t{result};
}

Result<std::int64_t> File::getSize() const {
    struct stat status {};
    if (fstat(m_descriptor, &status) != 0) return lastFailure();
    return std::int64_t{status.st_size};
}

}  // namespace tolv::os
