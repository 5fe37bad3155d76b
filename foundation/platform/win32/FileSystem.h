// The file system of local paths: "file" URIs, volumes named "osfs:" followed by their mount
// point, free space, file objects and folder cursors.
#pragma once

#include <string>
#include <vector>

#include "foundation/core/FrailArray.h"
#include "foundation/core/Mutex.h"
#include "foundation/platform/FileSystem.h"

typedef struct _GSource GSource;

namespace tolv::win32 {

class IWin32FileSystemVolume : public virtual IFileSystemVolume {
public:
    // The bytes available to the calling user (getTotalFreeSpace counts what is reserved for
    // the administrator as well).
    virtual std::int64_t getFreeSpace() = 0;
};

class CFileSystemVolume : public CObject, public IWin32FileSystemVolume {
public:
    // A volume id ("osfs:" and a mount point, a final '/' added when missing) or a mount point
    // as it stands.
    explicit CFileSystemVolume(const String& text);

    // Raises CFileNotFoundError when the mount point does not exist.
    String getID() override;
    // The label of the device mounted there; empty when it has none.
    String getLabel() override;
    // Every folder where the same file system is mounted.
    P<IConstArray> getMountPointURIs() override;
    std::int64_t getTotalFreeSpace() override;
    String getDiskLocation() override;
    std::int64_t getFreeSpace() override;

    // The mount point with exactly one final '/'.
    static String normalizeRoot(const String& root);

private:
    String m_name;
};

// Watches the mount table from the main context of the thread that makes it, and tells the
// listeners, newest first, when a volume arrives or goes.
class CFileSystem : public CObject, public IFileSystem {
public:
    CFileSystem();
    ~CFileSystem() override;

    bool supportsURI(const IURI& uri) override;
    bool isVolumeID(const String& text) override;
    P<IFileSystemVolume> getVolumeForURI(const IURI& uri) override;
    P<IFileSystemVolume> getVolume(const String& id) override;
    P<IConstEnum> getVolumeIDs(const String& scheme) override;
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    std::int64_t getFreeSpace(const IURI& uri) override;
    P<IConstEnum> getRootURIs() override;
    P<IConstArray> getPathURIs(const IURI& uri) override;
    P<IFileObjectCursor> openFolderCursor(const IURI& uri) override;
    P<IFileObjectCursor> openShellFolderCursor(const IURI& uri) override;
    P<IFileObject> getFileObject(const IURI& uri) override;

    // Compares the volumes' mount points with those seen before and tells the listeners of each
    // arrival and removal. The watch calls it; so can a caller that knows the table changed.
    void mountTableChanged(std::vector<std::string> mountPoints);

private:
    // A "file" URI as it is, the path of a "shellid" URI as a "file" URI (CError "The ITEMIDLIST
    // does not refer to a path." when it has none); other schemes raise CURITypeNotSupportedError
    // without a URI.
    P<IURI> toFileURI(const IURI& uri);

    P<IMutex> m_mutex;
    TFrailArray<IFileSystemVolumeListener> m_listeners;
    std::vector<std::string> m_mountPoints;
    int m_mountTable = -1;
    GSource* m_watch = nullptr;
};

}  // namespace tolv::win32
