// The process-wide file system: answers for every URI and volume id through the file systems
// registered with it, and passes their volume changes on to its own listeners.
#pragma once

#include "foundation/core/FrailArray.h"
#include "foundation/core/Mutex.h"
#include "foundation/platform/FileSystem.h"
#include "foundation/platform/RegistrationList.h"

namespace tolv {

class IFileSystemManager : public virtual IFileSystem {
public:
    // The manager holds a reference to the file system.
    virtual void addFileSystem(IFileSystem* fileSystem) = 0;
    // Removes the first registration of this very file system; nothing when it has none.
    virtual void removeFileSystem(IFileSystem* fileSystem) = 0;

    // Set while the core package is loaded.
    static P<IFileSystemManager> global;
};

// A question about one URI or volume id is answered by the newest file system that accepts it
// (CURITypeNotSupportedError or CInvalidVolumeIDError when none does); lists are gathered from
// all, in registration order. The manager listens to its file systems only while it has
// listeners of its own, and reports their changes as its own. Everything runs under the
// manager's lock.
class CFileSystemManager : public CObject,
                           public IFileSystemManager,
                           public IFileSystemVolumeListener {
public:
    CFileSystemManager();
    ~CFileSystemManager() override;

    void addFileSystem(IFileSystem* fileSystem) override;
    void removeFileSystem(IFileSystem* fileSystem) override;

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

    void onVolumeArrived(IFileSystem* fileSystem) override;
    void onVolumeRemoved(IFileSystem* fileSystem) override;

private:
    // The newest file system that supports the URI; raises when none does.
    P<IFileSystem> fileSystemFor(const IURI& uri);
    // The newest file system that supports the URI answers the question.
    template <class Answer>
    Answer askOwner(Answer (IFileSystem::*question)(const IURI&), const IURI& uri);
    void listenerAdded();
    void notify(void (IFileSystemVolumeListener::*event)(IFileSystem*));
    template <class Gather>
    P<IConstEnum> gatherAll(Gather gather);

    P<IMutex> m_mutex;
    TRegistrationList<IFileSystem> m_fileSystems;
    TFrailArray<IFileSystemVolumeListener> m_listeners;
};

}  // namespace tolv
