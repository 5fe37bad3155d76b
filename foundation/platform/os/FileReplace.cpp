#include "foundation/platform/os/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileOperations.h"
#include "foundation/platform/os/SystemRandom.h"

namespace tolv::os {

namespace {

// Six letters and digits, as mkostemp's, follow this marker after the target's name.
const char* const TemporaryMarker = ".~";
constexpr std::size_t TemporaryRandomCharacters = 6;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Letters and digits from the system's random source.
std::string randomCharacters(std::size_t count) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    SystemRandom random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    std::string text(count, ' ');
    for (char& c : text) c = alphabet[pick(random)];
    return text;
}

void syncFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

Result<void> writeAll(int descriptor, const void* data, std::size_t count, std::size_t& done) {
    done = 0;
    const auto* bytes = static_cast<const char*>(data);
    while (done < count) {
        const ssize_t n = ::write(descriptor, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            // No progress and no reason given: never report that as written.
            return failure(systemErrorCode(EIO));
        } else if (errno != EINTR) {
            return lastFailure();
        }
    }
    return {};
}

Result<void> writeAll(int descriptor, const void* data, std::size_t count) {
    std::size_t done = 0;
    return writeAll(descriptor, data, count, done);
}

Result<void> FileReplacement::begin(const std::string& target, unsigned newFileMode) {
    abandon();
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) return lastFailure();
    if (replacing && (!S_ISREG(old.st_mode) || (old.st_mode & S_IWUSR) == 0)) {
        return failure(S_ISDIR(old.st_mode) ? systemErrorCode(EISDIR) : ErrorAccessDenied);
    }
    // A new file is created with its final mode, less the umask, by the system itself; one that
    // replaces another starts private and takes the old file's mode once it is ours.
    const mode_t createMode = replacing ? 0600 : (static_cast<mode_t>(newFileMode) & 0777);
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = target + TemporaryMarker + randomCharacters(TemporaryRandomCharacters);
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            createMode);
        if (descriptor < 0 && errno != EEXIST) return lastFailure();
    }
    if (descriptor < 0) return failure(ErrorFileExists);
    if (replacing) {
        // Only a privileged process may give the file to its old owner; others keep it as theirs.
        // Set-user and set-group bits are never carried over to a file written here.
        if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
            // Not permitted: the new file stays the writer's own.
        }
        if (::fchmod(descriptor, old.st_mode & 0777) != 0) {
            const Failure modeRefused = lastFailure();
            ::close(descriptor);
            ::unlink(temporary.c_str());
            return modeRefused;
        }
    }
    m_target = target;
    m_temporary = std::move(temporary);
    m_descriptor = descriptor;
    return {};
}

Result<void> FileReplacement::write(const void* data, std::size_t count) {
    if (m_descriptor < 0) return failure(systemErrorCode(EBADF));
    return writeAll(m_descriptor, data, count);
}

Result<void> FileReplacement::commit(bool replaceExisting, const BeforeRename& beforeRename) {
    if (m_descriptor < 0) return failure(systemErrorCode(EBADF));
    Result<void> done;
    if (::fsync(m_descriptor) != 0) done = lastFailure();
    if (done.ok() && beforeRename) {
        try {
            beforeRename(m_descriptor);
        } catch (...) {
            abandon();
            throw;
        }
    }
    // A failing close can report a write that the device refused late.
    if (::close(m_descriptor) != 0 && done.ok()) done = lastFailure();
    m_descriptor = -1;
    if (done.ok()) done = rename(m_temporary, m_target, replaceExisting);
    if (!done.ok()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return done;
    }
    m_temporary.clear();
    // The rename itself reaches the disk only with the folder.
    syncFolder(folderOf(m_target));
    return {};
}

void FileReplacement::abandon() noexcept {
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

bool isTemporaryNameOf(const std::string& name, const std::string& target) {
    const std::string prefix = nameOf(target) + TemporaryMarker;
    return name.size() == prefix.size() + TemporaryRandomCharacters && name.starts_with(prefix);
}

int removeStaleTemporaries(const std::string& target, std::chrono::seconds age) {
    const std::string folder = folderOf(target);
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &closedir);
    if (!listing) return 0;
    const int folderDescriptor = dirfd(listing.get());
    std::vector<std::string> stale;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!isTemporaryNameOf(entry->d_name, target)) continue;
        struct stat status {};
        if (::fstatat(folderDescriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        if (now - status.st_mtime >= age.count()) stale.emplace_back(entry->d_name);
    }
    int removed = 0;
    for (const std::string& name : stale) {
        if (::unlinkat(folderDescriptor, name.c_str(), 0) == 0) ++removed;
    }
    return removed;
}

}  // namespace tolv::os
