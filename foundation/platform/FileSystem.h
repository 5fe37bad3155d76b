// A file system answers for a family of URIs: which volumes exist, which volume holds an object,
// how much room is left there, and the file objects and folder listings of its URIs. The
// file-system manager asks the registered file systems in turn.
#pragma once

#include <cstdint>

#include "foundation/core/IArray.h"
#include "foundation/platform/FileObject.h"

namespace tolv {

class IFileSystem;

class IFileSystemVolumeListener : public virtual IBase {
public:
    // The argument is the file system that saw the change, not the volume.
    virtual void onVolumeArrived(IFileSystem* fileSystem) = 0;
    virtual void onVolumeRemoved(IFileSystem* fileSystem) = 0;
};

class IFileSystemVolume : public virtual IBase {
public:
    virtual String getID() = 0;
    virtual String getLabel() = 0;
    // The "file" URIs of the folders where the volume is reachable.
    virtual P<IConstArray> getMountPointURIs() = 0;
    virtual std::int64_t getTotalFreeSpace() = 0;
    // The location of the device under the volume; empty when unknown.
    virtual String getDiskLocation() = 0;
};

class IFileSystem : public virtual IBase {
public:
    virtual bool supportsURI(const IURI& uri) = 0;
    virtual bool isVolumeID(const String& text) = 0;
    virtual P<IFileSystemVolume> getVolumeForURI(const IURI& uri) = 0;
    // An id this file system does not accept raises CInvalidVolumeIDError.
    virtual P<IFileSystemVolume> getVolume(const String& id) = 0;
    // An enumerator over the String ids of the volumes of a scheme (all for the null string).
    virtual P<IConstEnum> getVolumeIDs(const String& scheme) = 0;
    // A listener that the file system does not keep alive: it must remove itself before it goes.
    virtual void addFrailVolumeListener(IFileSystemVolumeListener* listener) = 0;
    virtual void addVolumeListener(IFileSystemVolumeListener* listener) = 0;
    virtual void removeVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // The bytes available to the calling user on the volume of the URI.
    virtual std::int64_t getFreeSpace(const IURI& uri) = 0;
    // An enumerator over the IURI elements at the top of the file system.
    virtual P<IConstEnum> getRootURIs() = 0;
    // The URIs from the top of the file system down to the object.
    virtual P<IConstArray> getPathURIs(const IURI& uri) = 0;
    virtual P<IFileObjectCursor> openFolderCursor(const IURI& uri) = 0;
    virtual P<IFileObjectCursor> openShellFolderCursor(const IURI& uri) = 0;
    virtual P<IFileObject> getFileObject(const IURI& uri) = 0;
};

}  // namespace tolv
