/*
 * Wraps POSIX file calls and GIO's trash, turning their failures into results. copyFile writes
 * through FileReplacement, whose commit ends in the rename defined here, and renameAside relies on
 * that same rename refusing a name that exists. Recursive deletion passes from deleteEntry to
 * deleteTree to emptyFolder, which works relative to open folder descriptors. Most failure codes
 * come from errno, so no other call may come between the failing one and the line that reports it.
 */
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
#include <vector>

#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileReplace.h"
#include "foundation/platform/os/SystemRandom.h"

namespace tolv::os {

namespace {

constexpr int TemporaryNameAttempts = 100;

// A name beside the path that is unlikely to exist: the path, ".~" and eight hex digits drawn
// afresh from the system's random source.
std::string temporarySibling(const std::string& path) {
    // The suffix takes 10 characters and the terminating zero, so 16 bytes hold it.
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".~%08X", static_cast<unsigned>(SystemRandom()() >> 32));
    return path + suffix;
}

// Closes its descriptor on every way out of the scope. A negative value is accepted, so the result
// of open can be wrapped first and tested afterwards; copying is barred because two owners would
// close the same number twice.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Copies from the current position of `from` up to its end. A failure leaves a partial copy in
// `to`, which the caller has to discard.
Result<void> copyContents(int from, int to) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) return {};
        if (got < 0) {
            if (errno == EINTR) continue;
            return lastFailure();
        }
        Result<void> written = writeAll(to, buffer.data(), static_cast<std::size_t>(got));
        if (!written.ok()) return written;
    }
}

// The absolute path without links, "." and "..".
Result<std::string> realPath(const std::string& path) {
    // With a null buffer realpath allocates the result itself, hence the free below.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return lastFailure();
    std::string text(resolved);
    std::free(resolved);
    return text;
}

std::string joined(const std::string& folder, const char* name) {
    // A folder that already ends in a slash, such as "/", gets no second one: "/" and "a" give
    // "/a".
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// The failure of the last call, on the entry.
Failure<DeleteFailure> entryFailure(std::string path, bool isFolder) {
    return failure(DeleteFailure{lastSystemErrorCode(), std::move(path), isFolder});
}

// Deletes everything inside the folder open as `fd` (which it takes over); `path` names it in
// failures.
Result<void, DeleteFailure> emptyFolder(int fd, const std::string& path) {
    // On success the stream owns `fd` and closedir closes it; on failure it is still ours to
    // close, after the error has been recorded, since close may change errno.
    DIR* folder = fdopendir(fd);
    if (!folder) {
        const Failure failed = entryFailure(path, true);
        ::close(fd);
        return failed;
    }
    std::unique_ptr<DIR, int (*)(DIR*)> closer(folder, &closedir);
    // Names first: removing entries while the listing is read may make it skip some.
    std::vector<std::string> names;
    // readdir answers null both at the end and on an error; only an errno that was cleared
    // beforehand tells the two apart.
    errno = 0;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    if (errno != 0) return entryFailure(path, true);
    // Entries are reached through this descriptor rather than by path, so the walk stays in the
    // folder that was opened even if its path comes to name another. The stream owns it, so
    // `closer` must outlive the loop.
    const int dirFd = dirfd(folder);
    for (const std::string& name : names) {
        const std::string entryPath = joined(path, name.c_str());
        struct stat status {};
        if (fstatat(dirFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;
            return entryFailure(entryPath, false);
        }
        if (!S_ISDIR(status.st_mode)) {
            if (unlinkat(dirFd, name.c_str(), 0) != 0 && errno != ENOENT) {
                return entryFailure(entryPath, false);
            }
            continue;
        }
        // O_NOFOLLOW: had the folder been swapped for a link since it was looked at, the open
        // fails instead of walking into the link's target.
        const int child =
            openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            if (errno == ENOENT) continue;
            return entryFailure(entryPath, true);
        }
        // The call closes `child` itself. This level's stream stays open meanwhile, so a walk
        // holds one descriptor for each level of depth.
        if (Result<void, DeleteFailure> emptied = emptyFolder(child, entryPath); !emptied.ok())
            return emptied;
        if (unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
            return entryFailure(entryPath, true);
        }
    }
    return {};
}

}  // namespace

bool isFile(const std::string& path) {
    // Anything stat reaches that is no folder counts, devices and FIFOs included; a dangling link
    // fails stat and is neither file nor folder.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

Result<std::string> readTextFile(const std::string& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return lastFailure();
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got == 0) return text;
        if (got < 0) {
            if (errno == EINTR) continue;
            return lastFailure();
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

Result<std::uint64_t> getFileSize(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return lastFailure();
    return S_ISDIR(status.st_mode) ? std::uint64_t{0} : static_cast<std::uint64_t>(status.st_size);
}

Result<void> createNewFile(const std::string& path) {
    // O_EXCL makes the check and the creation one step, so of two callers racing for a name only
    // one succeeds.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return lastFailure();
    ::close(fd);
    return {};
}

Result<void> createNewFolder(const std::string& path, unsigned mode) {
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0)
        return failure(systemErrorCode(errno, ErrorAlreadyExists));
    return {};
}

Result<void> rename(const std::string& from, const std::string& to, bool replace) {
    if (replace) {
        if (::rename(from.c_str(), to.c_str()) != 0) return lastFailure();
        return {};
    }
    // The kernel checks and renames in one step here, so no other process can create the
    // destination in between.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return lastFailure();
    // A file system without the flag. A file can still be moved without a gap: a second link
    // fails when the name exists. A folder can only be checked first.
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0) return lastFailure();
    if (!S_ISDIR(status.st_mode)) {
        if (::link(from.c_str(), to.c_str()) != 0 || ::unlink(from.c_str()) != 0)
            return lastFailure();
        return {};
    }
    // lstat rather than stat, so a dangling link at the destination also counts as existing.
    if (::lstat(to.c_str(), &status) == 0) return failure(ErrorFileExists);
    if (::rename(from.c_str(), to.c_str()) != 0) return lastFailure();
    return {};
}

Result<std::string> renameAside(const std::string& path) {
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        std::string aside = temporarySibling(path);
        const Result<void> renamed = rename(path, aside, false);
        if (renamed.ok()) return aside;
        // Only a name that is taken is worth another draw; any other failure would meet the next
        // name too.
        if (renamed.code() != ErrorFileExists) return renamed.failure();
    }
    return failure(ErrorFileExists);
}

Result<void> copyFile(const std::string& from, const std::string& to, bool replace) {
    Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.fd < 0) return lastFailure();
    struct stat status {};
    if (fstat(source.fd, &status) != 0) return lastFailure();
    if (S_ISDIR(status.st_mode)) return failure(systemErrorCode(EISDIR));
    struct stat existing {};
    // An early answer that saves copying for nothing. The destination may still appear during the
    // copy, so commit gets `replace` as well and the rename decides.
    if (!replace && ::lstat(to.c_str(), &existing) == 0) return failure(ErrorFileExists);
    FileReplacement copy;
    if (Result<void> begun = copy.begin(to, status.st_mode & 0777); !begun.ok()) return begun;
    // Taken from the fstat before the first read, so the access time is the one from before this
    // copy. They are set only after the contents, because writing would change the modification
    // time again.
    const timespec times[2] = {status.st_atim, status.st_mtim};
    if (Result<void> copied = copyContents(source.fd, copy.descriptor()); !copied.ok())
        return copied;
    // The copy has the original's permissions and times, not those of a file it replaces.
    if (fchmod(copy.descriptor(), status.st_mode & 0777) != 0 ||
        futimens(copy.descriptor(), times) != 0)
        return lastFailure();
    // The copy is on the disk before the caller can remove the original.
    return copy.commit(replace);
}

Result<void> deleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return lastFailure();
    return {};
}

Result<void> removeFolder(const std::string& path) {
    if (::rmdir(path.c_str()) != 0) return lastFailure();
    return {};
}

Result<void, DeleteFailure> deleteTree(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link, even one to a folder, is no folder to walk.
        if (errno == ELOOP) errno = ENOTDIR;
        return entryFailure(path, true);
    }
    if (Result<void, DeleteFailure> emptied = emptyFolder(fd, path); !emptied.ok()) return emptied;
    // The folder itself goes last, since rmdir takes only an empty one; an entry added during the
    // walk makes it fail.
    if (::rmdir(path.c_str()) != 0) return entryFailure(path, true);
    return {};
}

Result<void, DeleteFailure> deleteEntry(const std::string& path) {
    struct stat status {};
    // lstat looks at the name itself, so a link to a folder goes to unlink below and not to
    // deleteTree.
    if (::lstat(path.c_str(), &status) != 0) return entryFailure(path, false);
    if (S_ISDIR(status.st_mode)) return deleteTree(path);
    if (::unlink(path.c_str()) != 0) return entryFailure(path, false);
    return {};
}

Result<void> moveToTrash(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const gboolean trashed = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (trashed) return {};
    const int code = error ? error->code : G_IO_ERROR_FAILED;
    if (error) g_error_free(error);
    // Some codes are 0 in their domain; a failure must not read as success.
    return failure(systemCodeOfGioError(code == 0 ? G_IO_ERROR_FAILED : code));
}

Result<std::optional<std::string>> documentPath(const std::string& path) {
    Result<std::string> resolved = realPath(path);
    if (!resolved.ok()) return resolved.failure();
    struct stat status {};
    if (::stat(resolved.value().c_str(), &status) != 0) return lastFailure();
    // Any one execute bit rules a file out: 0644 & 0111 is 0 and passes, 0744 & 0111 is 0100 and
    // does not. Devices, FIFOs and sockets get no value either.
    const bool document =
        S_ISDIR(status.st_mode) || (S_ISREG(status.st_mode) && (status.st_mode & 0111) == 0);
    if (!document) return std::optional<std::string>();
    return std::optional<std::string>(std::move(resolved).value());
}

Result<std::string> canonicalParentPath(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.ends_with('/')) trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    // "/a/b" splits into "/a" and "b". A slash at index 0 is kept, so "/b" gives "/" and "b", and
    // a bare "b" is looked up in ".".
    const std::string folder =
        slash == std::string::npos ? std::string(".") : trimmed.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    // These names cannot be kept as a last part: "/" leaves none, and "." or ".." would stay in
    // the answer. The whole path is resolved instead and must therefore exist.
    if (name.empty() || name == "." || name == "..") return realPath(trimmed);
    const Result<std::string> resolved = realPath(folder);
    if (!resolved.ok()) return resolved.failure();
    return joined(resolved.value(), name.c_str());
}

bool isSameOrInside(const std::string& path, const std::string& folder) {
    if (path == folder) return true;
    // The closing slash keeps siblings apart: "/a/bc" starts with "/a/b" but not with "/a/b/".
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    return path.starts_with(prefix);
}

}  // namespace tolv::os
