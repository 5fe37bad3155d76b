// A file or folder of a path, as a snapshot taken when the object is made.
#pragma once

#include <sys/stat.h>

#include <string>

#include "foundation/core/Object.h"
#include "foundation/platform/FileObject.h"

namespace tolv::win32 {

// What the plain file objects know of one entry: its name and its own status (a link is
// described as the link, so that a walk never follows a link to a folder).
struct FileSnapshot {
    std::string name;
    struct stat status {};
    std::int64_t creationTime = -1;

    // Reads the entry at the path; false, with errno set, when it cannot be read.
    bool read(const std::string& path, std::string entryName);
    bool isFolder() const { return S_ISDIR(status.st_mode); }
    std::int64_t size() const { return isFolder() ? 0 : std::int64_t(status.st_size); }
    std::int32_t flags() const;
    // Hidden cannot be set or cleared (it is the name's leading dot); read-only changes the
    // write permissions of the entry at the path.
    void setFlags(const std::string& path, std::int32_t flags, const IBase* context);
};

// The parts of a file object that read a snapshot, shared by the plain object and the cursor.
class CFileSnapshotObject : public CObject, public virtual IFileObject {
public:
    std::int32_t getType() override { return isFolder() ? 1 : 0; }
    bool isFile() override { return !snapshot().isFolder(); }
    bool isFolder() override { return snapshot().isFolder(); }
    bool hasSubFolders() override { return isFolder(); }
    bool isFileSystemAncestor() override { return isFolder(); }
    String getName() override;
    std::int64_t getSize() override { return snapshot().size(); }
    std::int64_t getLastAccessTime() override;
    std::int64_t getModificationTime() override;
    std::int64_t getCreationTime() override { return snapshot().creationTime; }
    // Linux has no way to set a file's creation time: raises CMethodNotImplementedError.
    void setCreationTime(std::int64_t time) override;
    std::int32_t getFlags() override { return snapshot().flags(); }
    void setFlags(std::int32_t flags) override;
    // The icon of the path, looked up once per state; null when none can be told.
    P<IURI> getIcon(bool open) override;

protected:
    virtual FileSnapshot& snapshot() = 0;
    // Another entry is described: its icons are looked up afresh.
    void forgetIcons() { m_iconKnown[0] = m_iconKnown[1] = false; }

private:
    bool m_iconKnown[2] = {false, false};
    P<IURI> m_icon[2];
};

class CFileSystemFileObject : public CFileSnapshotObject {
public:
    // A missing object raises CFileNotFoundError with the URI.
    explicit CFileSystemFileObject(const IURI& uri);
    P<IURI> getURI() override { return m_uri; }

protected:
    FileSnapshot& snapshot() override { return m_snapshot; }

private:
    P<IURI> m_uri;
    FileSnapshot m_snapshot;
};

// The operating-system path of a "file" URI.
std::string pathOfURI(const IURI& uri);

}  // namespace tolv::win32
