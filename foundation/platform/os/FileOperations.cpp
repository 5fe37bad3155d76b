#include "foundation/platform/os/FileOperations.h"

#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileReplace.h"

namespace tolv::os {

namespace {

constexpr int TemporaryNameAttempts = 100;

std::uint32_t lastCode(std::uint32_t existsCode = ErrorFileExists) {
    return systemErrorCode(errno, existsCode);
}

// A name beside the path that is unlikely to exist: the path, ".~" and eight hex digits.
std::string temporarySibling(const std::string& path) {
    thread_local std::mt19937 generator{std::random_device{}()};
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".~%08X", static_cast<unsigned>(generator()));
    return path + suffix;
}

struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::uint32_t copyContents(int from, int to) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) return ErrorSuccess;
        if (got < 0) {
            if (errno == EINTR) continue;
            return lastCode();
        }
        if (const std::uint32_t code = writeAll(to, buffer.data(), static_cast<std::size_t>(got))) {
            return code;
        }
    }
}

// The absolute path without links, "." and ".."; empty when it does not resolve.
std::string realPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return std::string();
    std::string text(resolved);
    std::free(resolved);
    return text;
}

std::string joined(const std::string& folder, const char* name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::uint32_t fail(DeleteFailure& failure, std::string path, bool isFolder) {
    failure.code = lastCode();
    failure.path = std::move(path);
    failure.isFolder = isFolder;
    return failure.code;
}

// Deletes everything inside the folder open as `fd` (which it takes over); `path` names it in
// failures.
std::uint32_t emptyFolder(int fd, const std::string& path, DeleteFailure& failure) {
    DIR* folder = fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return fail(failure, path, true);
    }
    std::unique_ptr<DIR, int (*)(DIR*)> closer(folder, &closedir);
    // Names first: removing entries while the listing is read may make it skip some.
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    if (errno != 0) return fail(failure, path, true);
    const int dirFd = dirfd(folder);
    for (const std::string& name : names) {
        const std::string entryPath = joined(path, name.c_str());
        struct stat status {};
        if (fstatat(dirFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;
            return fail(failure, entryPath, false);
        }
        if (!S_ISDIR(status.st_mode)) {
            if (unlinkat(dirFd, name.c_str(), 0) != 0 && errno != ENOENT) {
                return fail(failure, entryPath, false);
            }
            continue;
        }
        // O_NOFOLLOW: had the folder been swapped for a link since it was looked at, the open
        // fails instead of walking into the link's target.
        const int child =
            openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            if (errno == ENOENT) continue;
            return fail(failure, entryPath, true);
        }
        if (const std::uint32_t code = emptyFolder(child, entryPath, failure)) return code;
        if (unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
            return fail(failure, entryPath, true);
        }
    }
    return ErrorSuccess;
}

}  // namespace

bool isFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::uint32_t getFileSize(const std::string& path, std::uint64_t& size) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return lastCode();
    size = S_ISDIR(status.st_mode) ? 0 : static_cast<std::uint64_t>(status.st_size);
    return ErrorSuccess;
}

std::uint32_t createNewFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return lastCode();
    ::close(fd);
    return ErrorSuccess;
}

std::uint32_t createNewFolder(const std::string& path, unsigned mode) {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? ErrorSuccess
                                                                 : lastCode(ErrorAlreadyExists);
}

std::uint32_t rename(const std::string& from, const std::string& to, bool replace) {
    if (replace) return ::rename(from.c_str(), to.c_str()) == 0 ? ErrorSuccess : lastCode();
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return ErrorSuccess;
    }
    if (errno != EINVAL && errno != ENOSYS) return lastCode();
    // A file system without the flag. A file can still be moved without a gap: a second link
    // fails when the name exists. A folder can only be checked first.
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0) return lastCode();
    if (!S_ISDIR(status.st_mode)) {
        if (::link(from.c_str(), to.c_str()) != 0) return lastCode();
        return ::unlink(from.c_str()) == 0 ? ErrorSuccess : lastCode();
    }
    if (::lstat(to.c_str(), &status) == 0) return ErrorFileExists;
    return ::rename(from.c_str(), to.c_str()) == 0 ? ErrorSuccess : lastCode();
}

std::uint32_t renameAside(const std::string& path, std::string& aside) {
    std::uint32_t code = ErrorFileExists;
    for (int attempt = 0; attempt < TemporaryNameAttempts && code == ErrorFileExists; ++attempt) {
        aside = temporarySibling(path);
        code = rename(path, aside, false);
    }
    return code;
}

std::uint32_t copyFile(const std::string& from, const std::string& to, bool replace) {
    Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.fd < 0) return lastCode();
    struct stat status {};
    if (fstat(source.fd, &status) != 0) return lastCode();
    if (S_ISDIR(status.st_mode)) return systemErrorCode(EISDIR);
    struct stat existing {};
    if (!replace && ::lstat(to.c_str(), &existing) == 0) return ErrorFileExists;
    FileReplacement copy;
    if (const std::uint32_t code = copy.begin(to, status.st_mode & 0777)) return code;
    const timespec times[2] = {status.st_atim, status.st_mtim};
    if (const std::uint32_t code = copyContents(source.fd, copy.descriptor())) return code;
    // The copy has the original's permissions and times, not those of a file it replaces.
    if (fchmod(copy.descriptor(), status.st_mode & 0777) != 0 ||
        futimens(copy.descriptor(), times) != 0)
        return lastCode();
    // The copy is on the disk before the caller can remove the original.
    return copy.commit(replace);
}

std::uint32_t deleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? ErrorSuccess : lastCode();
}

std::uint32_t removeFolder(const std::string& path) {
    return ::rmdir(path.c_str()) == 0 ? ErrorSuccess : lastCode();
}

std::uint32_t deleteTree(const std::string& path, DeleteFailure& failure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link, even one to a folder, is no folder to walk.
        if (errno == ELOOP) errno = ENOTDIR;
        return fail(failure, path, true);
    }
    if (const std::uint32_t code = emptyFolder(fd, path, failure)) return code;
    if (::rmdir(path.c_str()) != 0) return fail(failure, path, true);
    return ErrorSuccess;
}

std::uint32_t deleteEntry(const std::string& path, DeleteFailure& failure) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return fail(failure, path, false);
    if (S_ISDIR(status.st_mode)) return deleteTree(path, failure);
    if (::unlink(path.c_str()) != 0) return fail(failure, path, false);
    return ErrorSuccess;
}

int moveToTrash(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const gboolean trashed = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (trashed) return 0;
    const int code = error ? error->code : G_IO_ERROR_FAILED;
    if (error) g_error_free(error);
    // Some codes are 0 in their domain; a failure must not read as success.
    return code == 0 ? G_IO_ERROR_FAILED : code;
}

std::string documentPath(const std::string& path) {
    const std::string resolved = realPath(path);
    struct stat status {};
    if (resolved.empty() || ::stat(resolved.c_str(), &status) != 0) return std::string();
    const bool document =
        S_ISDIR(status.st_mode) || (S_ISREG(status.st_mode) && (status.st_mode & 0111) == 0);
    return document ? resolved : std::string();
}

std::string canonicalParentPath(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.ends_with('/')) trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : trimmed.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return realPath(trimmed);
    const std::string resolved = realPath(folder);
    return resolved.empty() ? std::string() : joined(resolved, name.c_str());
}

bool isSameOrInside(const std::string& path, const std::string& folder) {
    if (path == folder) return true;
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    return path.starts_with(prefix);
}

}  // namespace tolv::os
