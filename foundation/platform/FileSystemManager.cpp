/*
 * Routes each question about a URI or volume id to one registered file system, and merges volume
 * ids and roots from all of them. Single questions try the newest registration first, so a later
 * file system can take over URIs from an earlier one. Volume changes travel the other way: the
 * manager subscribes itself to the file systems when its first listener arrives, unsubscribes when
 * the last one is removed, and relays each event through notify. The registration list and the
 * listener list share one mutex, which stays held during the calls into file systems and
 * listeners.
 */
#include "foundation/platform/FileSystemManager.h"

#include "foundation/platform/URIError.h"

namespace tolv {

P<IFileSystemManager> IFileSystemManager::global;

CFileSystemManager::CFileSystemManager() : m_mutex(win32::CMutexImpl::create()) {}

// The file systems hold the manager without a reference; it must not stay in their lists.
CFileSystemManager::~CFileSystemManager() {
    if (m_listeners.getCount() > 0) {
        m_fileSystems.forEach([this](IFileSystem& fs) { fs.removeVolumeListener(this); });
    }
}

void CFileSystemManager::addFileSystem(IFileSystem* fileSystem) {
    CMutexLock lock(m_mutex.get());
    m_fileSystems.add(fileSystem);
    // A file system that joins while the manager is already listening must be subscribed here,
    // because listenerAdded acts only on the first listener. The subscription is frail since the
    // manager holds the file system: a counted reference back would keep both alive for good.
    if (m_listeners.getCount() > 0) fileSystem->addFrailVolumeListener(this);
}

void CFileSystemManager::removeFileSystem(IFileSystem* fileSystem) {
    CMutexLock lock(m_mutex.get());
    // The list may hold the last reference, so this one keeps the file system alive for the call
    // that follows its removal.
    P<IFileSystem> keep(fileSystem);
    if (m_fileSystems.remove(fileSystem)) fileSystem->removeVolumeListener(this);
}

bool CFileSystemManager::supportsURI(const IURI& uri) {
    CMutexLock lock(m_mutex.get());
    return m_fileSystems.firstAnswerNewestFirst(
        [&](IFileSystem& fs) { return fs.supportsURI(uri); });
}

bool CFileSystemManager::isVolumeID(const String& text) {
    CMutexLock lock(m_mutex.get());
    return m_fileSystems.firstAnswerNewestFirst(
        [&](IFileSystem& fs) { return fs.isVolumeID(text); });
}

P<IFileSystemVolume> CFileSystemManager::getVolume(const String& id) {
    CMutexLock lock(m_mutex.get());
    // The lambda answers null for a file system that does not accept the id, which passes the
    // search on to the next older one.
    P<IFileSystem> owner = m_fileSystems.firstAnswerNewestFirst(
        [&](IFileSystem& fs) { return fs.isVolumeID(id) ? P<IFileSystem>(&fs) : nullptr; });
    if (!owner) throw CInvalidVolumeIDError(id);
    return owner->getVolume(id);
}

P<IFileSystem> CFileSystemManager::fileSystemFor(const IURI& uri) {
    P<IFileSystem> owner = m_fileSystems.firstAnswerNewestFirst(
        [&](IFileSystem& fs) { return fs.supportsURI(uri) ? P<IFileSystem>(&fs) : nullptr; });
    // The error clones the URI, so lending it without a reference is enough.
    if (!owner) throw CURITypeNotSupportedError(PFrail<IURI>(const_cast<IURI*>(&uri), false));
    return owner;
}

template <class Answer>
Answer CFileSystemManager::askOwner(Answer (IFileSystem::*question)(const IURI&), const IURI& uri) {
    // The lock covers both the search and the question, so another thread cannot unregister the
    // owner in between.
    CMutexLock lock(m_mutex.get());
    return (fileSystemFor(uri).get()->*question)(uri);
}

P<IFileSystemVolume> CFileSystemManager::getVolumeForURI(const IURI& uri) {
    return askOwner(&IFileSystem::getVolumeForURI, uri);
}

std::int64_t CFileSystemManager::getFreeSpace(const IURI& uri) {
    return askOwner(&IFileSystem::getFreeSpace, uri);
}

P<IConstArray> CFileSystemManager::getPathURIs(const IURI& uri) {
    return askOwner(&IFileSystem::getPathURIs, uri);
}

P<IFileObjectCursor> CFileSystemManager::openFolderCursor(const IURI& uri) {
    return askOwner(&IFileSystem::openFolderCursor, uri);
}

P<IFileObjectCursor> CFileSystemManager::openShellFolderCursor(const IURI& uri) {
    return askOwner(&IFileSystem::openShellFolderCursor, uri);
}

P<IFileObject> CFileSystemManager::getFileObject(const IURI& uri) {
    return askOwner(&IFileSystem::getFileObject, uri);
}

template <class Gather>
P<IConstEnum> CFileSystemManager::gatherAll(Gather gather) {
    CMutexLock lock(m_mutex.get());
    // The elements are copied into a fresh array while the lock is held, so the enumerator handed
    // out does not depend on later registrations. Equal elements from two file systems both stay
    // in.
    P<IConstArray> all = newConstArray();
    m_fileSystems.forEach([&](IFileSystem& fs) {
        // A file system may answer null when it has nothing to list, and is then passed over.
        if (P<IConstEnum> elements = gather(fs)) {
            while (elements->hasMore()) all->add(elements->nextConst());
        }
    });
    return all->getConstEnum();
}

P<IConstEnum> CFileSystemManager::getVolumeIDs(const String& scheme) {
    return gatherAll([&](IFileSystem& fs) { return fs.getVolumeIDs(scheme); });
}

P<IConstEnum> CFileSystemManager::getRootURIs() {
    return gatherAll([](IFileSystem& fs) { return fs.getRootURIs(); });
}

void CFileSystemManager::listenerAdded() {
    // Runs after the listener is in the list, so a count of 1 means it was the first. With a count
    // of 2 the file systems already report to the manager, and subscribing again would deliver
    // each change twice.
    if (m_listeners.getCount() != 1) return;
    m_fileSystems.forEachNewestFirst([this](IFileSystem& fs) { fs.addFrailVolumeListener(this); });
}

void CFileSystemManager::addFrailVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_mutex.get());
    m_listeners.addFrail(listener);
    listenerAdded();
}

void CFileSystemManager::addVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_mutex.get());
    m_listeners.add(listener);
    listenerAdded();
}

void CFileSystemManager::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_mutex.get());
    // Both conditions matter: an unknown listener changes nothing, and with two listeners the
    // first removal leaves a count of 1, so the manager stays subscribed for the other.
    if (m_listeners.remove(listener) && m_listeners.getCount() == 0) {
        m_fileSystems.forEachNewestFirst(
            [this](IFileSystem& fs) { fs.removeVolumeListener(this); });
    }
}

// Each listener hears of the change from the manager, as if the manager had seen it.
void CFileSystemManager::notify(void (IFileSystemVolumeListener::*event)(IFileSystem*)) {
    CMutexLock lock(m_mutex.get());
    // Counting down means that a listener removing itself during the call shifts only entries that
    // were already told, so none is skipped.
    for (std::int32_t i = m_listeners.getCount() - 1; i >= 0; --i) {
        // The entry can be null, as a frail listener is not kept alive by the list; the local
        // reference is taken before the call.
        if (PFrail<IFileSystemVolumeListener> listener = m_listeners.get(i)) {
            (listener.get()->*event)(this);
        }
    }
}

void CFileSystemManager::onVolumeArrived(IFileSystem* /*fileSystem*/) {
    notify(&IFileSystemVolumeListener::onVolumeArrived);
}

void CFileSystemManager::onVolumeRemoved(IFileSystem* /*fileSystem*/) {
    notify(&IFileSystemVolumeListener::onVolumeRemoved);
}

}  // namespace tolv
