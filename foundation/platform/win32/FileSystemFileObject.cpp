/*
 * Answers questions about a file from a snapshot of its status. One read fills the snapshot from
 * the disk, and the name, times and flags come from it, so they can be older than the file.
 * Changing the flags goes back to the disk through the object's URI and then corrects the
 * snapshot, so that later answers agree. The shared object gets both URI and snapshot from its
 * subclass.
 */
#include "foundation/platform/win32/FileSystemFileObject.h"

#include <fcntl.h>

#include <cerrno>

#include "foundation/platform/System.h"
#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/Time.h"
#include "foundation/platform/win32/ShellIcons.h"

namespace tolv::win32 {

namespace {

std::int64_t timeOf(const struct timespec& stamp) {
    return os::timeFromUnix(stamp.tv_sec, stamp.tv_nsec);
}

constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

}  // namespace

std::string pathOfURI(const IURI& uri) {
    return toStdString(ISystem::global->uriToPath(uri, false));
}

bool FileSnapshot::read(const std::string& path, std::string entryName) {
    if (::lstat(path.c_str(), &status) != 0) return false;
    name = std::move(entryName);
    // The same snapshot may be read again for another entry, so an earlier creation time must not
    // survive when this one has none.
    creationTime = -1;
    struct statx extended {};
    // The call can succeed on a file system that keeps no creation time, so the mask is tested
    // too.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME)) {
        creationTime = os::timeFromUnix(extended.stx_btime.tv_sec, extended.stx_btime.tv_nsec);
    }
    return true;
}

std::int32_t FileSnapshot::flags() const {
    std::int32_t flags = 0;
    if (name.starts_with('.')) flags |= IFileObject::FlagHidden;
    // One write bit is enough to count as writable: 0444 is read-only, 0464 is not.
    if ((status.st_mode & WriteBits) == 0) flags |= IFileObject::FlagReadOnly;
    return flags;
}

void FileSnapshot::setFlags(const std::string& path, std::int32_t flags, const IBase* context) {
    // Only a difference raises, so flags obtained from flags() can be passed back for a dot file.
    if (((flags ^ this->flags()) & IFileObject::FlagHidden) != 0) {
        throw CMethodNotImplementedError("tolv::IFileObject::setFlags (hidden)");
    }
    struct stat current {};
    // Both stat and chmod follow a link, so the new mode starts from the target's present one, not
    // from the snapshot.
    if (::stat(path.c_str(), &current) != 0)
        ThrowWin32Error(os::lastSystemErrorCode(), String(), context);
    mode_t mode = current.st_mode & 07777;
    if (flags & IFileObject::FlagReadOnly) {
        // Setting and then clearing read-only is no round trip: 0664 becomes 0444, then 0644.
        mode &= ~WriteBits;
    } else if ((mode & WriteBits) == 0) {
        mode |= S_IWUSR;  // writable for the owner, as a new file would be
    }
    if (::chmod(path.c_str(), mode) != 0)
        ThrowWin32Error(os::lastSystemErrorCode(), String(), context);
    // The file type bits stay, since isFolder() reads them.
    status.st_mode = (status.st_mode & ~mode_t(07777)) | mode;
}

String CFileSnapshotObject::getName() {
    const std::string& name = snapshot().name;
    return makeUTF8String(name.data(), static_cast<int>(name.size()));
}

std::int64_t CFileSnapshotObject::getLastAccessTime() {
    return timeOf(snapshot().status.st_atim);
}

std::int64_t CFileSnapshotObject::getModificationTime() {
    return timeOf(snapshot().status.st_mtim);
}

void CFileSnapshotObject::setCreationTime(std::int64_t) {
    throw CMethodNotImplementedError("tolv::IFileObject::setCreationTime");
}

void CFileSnapshotObject::setFlags(std::int32_t flags) {
    P<IURI> uri = getURI();
    snapshot().setFlags(pathOfURI(*uri), flags, uri.get());
}

P<IURI> CFileSnapshotObject::getIcon(bool open) {
    // A separate mark lets a null icon be remembered as well.
    if (!m_iconKnown[open]) {
        m_icon[open] = getPathIcon(*getURI(), open);
        m_iconKnown[open] = true;
    }
    return m_icon[open];
}

CFileSystemFileObject::CFileSystemFileObject(const IURI& uri) : m_uri(uri.clone()) {
    std::string path = pathOfURI(uri);
    // A folder URI names the folder itself.
    if (path.size() > 1 && path.ends_with('/')) path.pop_back();
    // "/a/b/" has become "/a/b" and gives "b"; the root "/" gives an empty name.
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!m_snapshot.read(path, name))
        ThrowWin32Error(os::lastSystemErrorCode(), String(), m_uri.get());
}

}  // namespace tolv::win32
