/*
 * Presents the mounted file systems as volumes and maps between "file" and "shellid" URIs. A
 * volume is just a root path with a final slash; its methods look up the mount table or ask the
 * system again at each call, so they follow mounts that come and go. CFileSystem finds the volume
 * for a URI, lists volume IDs and opens file objects and folder cursors, with toFileURI as the
 * common way to a path. It also keeps the last known mount points, and a GLib source calls
 * mountTableChanged to compare them with the new ones and tell the listeners.
 */
#include "foundation/platform/win32/FileSystem.h"

#include <sys/sysmacros.h>

#include "foundation/platform/win32/DeviceManager.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <unistd.h>

#include <algorithm>

#include "foundation/core/ConstArray.h"
#include "foundation/core/QueryInterface.h"
#include "foundation/platform/System.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/MountTable.h"
#include "foundation/platform/win32/FileSystemFileObject.h"
#include "foundation/platform/win32/FileSystemFolderCursor.h"
#include "foundation/platform/win32/ShellFileObject.h"

namespace tolv::win32 {

namespace {

// An ID is this prefix followed by the root, as in "osfs:/mnt/usb/". The volume's constructor cuts
// off 5 characters and isVolumeID tests the same text, so the three must change together.
const String VolumePrefix("osfs:");

String textOf(const std::string& bytes) {
    return makeUTF8String(bytes.data(), static_cast<int>(bytes.size()));
}

// Gives roots one spelling for comparing: "/mnt" becomes "/mnt/", "/" stays as it is, and an empty
// path becomes "/".
std::string withFinalSlash(std::string path) {
    if (!path.ends_with('/')) path += '/';
    return path;
}

P<IURI> folderURIOf(const std::string& path) {
    return ISystem::global->pathToURI(textOf(withFinalSlash(path)));
}

// The mount table; a table that cannot be read shows as no volumes and no mounts.
std::vector<os::MountEntry> mountTable() {
    return os::readMountTable().valueOr({});
}

// The mount of the volume's mount point; null when nothing is mounted there.
const os::MountEntry* mountAt(const std::vector<os::MountEntry>& table, const std::string& root) {
    // The lookup answers the mount that holds the path, which may lie higher up: for "/mnt/usb"
    // with nothing mounted there it may be "/". The comparison then fails and the answer is null.
    // Callers keep the table in a local variable while they use the entry.
    const os::MountEntry* entry = os::mountOfPath(table, root);
    if (entry && withFinalSlash(entry->mountPoint) == withFinalSlash(root)) return entry;
    return nullptr;
}

os::FreeSpace freeSpaceOf(const std::string& root) {
    const os::Result<os::FreeSpace> space = os::queryFreeSpace(root);
    if (!space.ok()) ThrowWin32Error(space.code());
    return space.value();
}

gboolean onMountTableEvent(gint, GIOCondition, gpointer self) {
    // The event does not say what changed, so the whole table is read again and compared.
    // Returning G_SOURCE_CONTINUE keeps the source attached for the next change.
    static_cast<CFileSystem*>(self)->mountTableChanged(os::volumeMountPoints(mountTable()));
    return G_SOURCE_CONTINUE;
}

}  // namespace

CFileSystemVolume::CFileSystemVolume(const String& text) {
    // Text with the prefix is an ID from outside and is normalized. Text without it is taken as it
    // stands, so such a caller must supply the final slash, as getVolumeForURI does.
    m_name = text->startsWith("osfs:", 0) ? normalizeRoot(text.mid(5)) : text;
}

// "/mnt/usb//" loses one slash and becomes "/mnt/usb/", while "/mnt/usb" gains one. One root thus
// has one name, however many slashes the ID ended with.
String CFileSystemVolume::normalizeRoot(const String& root) {
    std::string path = toStdString(root);
    while (path.size() > 1 && path.ends_with("//")) path.pop_back();
    return textOf(withFinalSlash(path));
}

String CFileSystemVolume::getID() {
    // The test is for the folder, not for a mount: an ID is still given when nothing is mounted at
    // a folder that exists.
    if (!ISystem::global->folderExists(*folderURIOf(toStdString(m_name)))) {
        ThrowWin32Error(os::ErrorPathNotFound);
    }
    return VolumePrefix + m_name;
}

String CFileSystemVolume::getLabel() {
    std::vector<os::MountEntry> table = mountTable();
    const os::MountEntry* entry = mountAt(table, toStdString(m_name));
    if (!entry) return String::empty();
    // A source that is no device (tmpfs, a network share) has no label.
    return textOf(os::deviceLabel(entry->source).valueOr(std::string()));
}

// The volume's own mount point is in the list too; without a mount at the root the list is empty.
// If device 8:1 is mounted whole at "/mnt/a" and "/mnt/b", both appear, but a bind mount of its
// folder "/docs" has another root and is left out.
P<IConstArray> CFileSystemVolume::getMountPointURIs() {
    P<CConstArray> array = newObject<CConstArray>();
    std::vector<os::MountEntry> table = mountTable();
    if (const os::MountEntry* volume = mountAt(table, toStdString(m_name))) {
        // The same file system (device and mounted folder) reachable at other places.
        for (const os::MountEntry& entry : table) {
            if (entry.major == volume->major && entry.minor == volume->minor &&
                entry.root == volume->root) {
                array->add(PC<IBase>(folderURIOf(entry.mountPoint)));
            }
        }
    }
    return array;
}

// A failed query raises the system's error, so a caller can tell it from a full disk.
std::int64_t CFileSystemVolume::getTotalFreeSpace() {
    return freeSpaceOf(toStdString(m_name)).total;
}

std::int64_t CFileSystemVolume::getFreeSpace() {
    return freeSpaceOf(toStdString(m_name)).available;
}

String CFileSystemVolume::getDiskLocation() {
    const std::vector<os::MountEntry> entries = mountTable();
    // Unlike getLabel, this takes the mount that holds the root, so a volume named by an ordinary
    // folder answers for the disk below it.
    const os::MountEntry* mount = os::mountOfPath(entries, toStdString(m_name));
    if (!mount) return String::empty();
    return CDeviceManager().getDiskLocation(makedev(mount->major, mount->minor));
}

CFileSystem::CFileSystem() : m_mutex(CMutexImpl::create()) {
    m_mountPoints = os::volumeMountPoints(mountTable());
    // The kernel marks the mount table's file exceptional (POLLPRI) whenever a mount comes or goes.
    m_mountTable = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    // Without the file the object still works, but no source is made and mount changes go
    // unreported.
    if (m_mountTable < 0) return;
    m_watch = g_unix_fd_source_new(m_mountTable, GIOCondition(G_IO_PRI | G_IO_ERR));
    // The source holds no reference: the destructor removes it before the object goes.
    g_source_set_callback(m_watch, G_SOURCE_FUNC(onMountTableEvent), this, nullptr);
    // The source joins the default context of the thread that builds this object, so listeners are
    // called from whichever loop runs that context; if none runs, no event arrives. The reference
    // taken here is given back after attaching.
    GMainContext* context = g_main_context_ref_thread_default();
    g_source_attach(m_watch, context);
    g_main_context_unref(context);
}

// Destroying the source takes it out of its context, and the unref gives up the reference from its
// creation. The descriptor is closed last because the source polls it until then.
CFileSystem::~CFileSystem() {
    if (m_watch) {
        g_source_destroy(m_watch);
        g_source_unref(m_watch);
    }
    if (m_mountTable >= 0) ::close(m_mountTable);
}

// Compares by mount point alone. From "/", "/mnt/a" to "/", "/mnt/b", "/mnt/c" it counts one
// removed and two arrived, so a listener hears one removal and then two arrivals. Another device
// at the same mount point changes neither count.
void CFileSystem::mountTableChanged(std::vector<std::string> mountPoints) {
    auto missingFrom = [](const std::vector<std::string>& points,
                          const std::vector<std::string>& other) {
        std::size_t count = 0;
        for (const std::string& point : points) {
            if (std::find(other.begin(), other.end(), point) == other.end()) ++count;
        }
        return count;
    };
    std::size_t arrived = missingFrom(mountPoints, m_mountPoints);
    std::size_t removed = missingFrom(m_mountPoints, mountPoints);
    // Both counts must be taken before this move, which replaces the old list. The new one is in
    // place before the listeners are called.
    m_mountPoints = std::move(mountPoints);
    auto tell = [this](std::size_t times, void (IFileSystemVolumeListener::*event)(IFileSystem*)) {
        for (std::size_t n = 0; n < times; ++n) {
            // Counts down so that a listener that removes itself during its event shifts only
            // places already visited. An entry that yields no listener is skipped.
            for (std::int32_t i = m_listeners.getCount() - 1; i >= 0; --i) {
                if (PFrail<IFileSystemVolumeListener> listener = m_listeners.get(i))
                    ((*listener).*event)(this);
            }
        }
    };
    tell(removed, &IFileSystemVolumeListener::onVolumeRemoved);
    tell(arrived, &IFileSystemVolumeListener::onVolumeArrived);
}

bool CFileSystem::supportsURI(const IURI& uri) {
    return uri.isScheme("file") || uri.isScheme("shellid");
}

bool CFileSystem::isVolumeID(const String& text) {
    return text->startsWith("osfs:", 0);
}

// Raises for a "shellid" URI whose object has no path, and for schemes other than the two. A
// folder URI keeps its final slash in the new form.
P<IURI> CFileSystem::toFileURI(const IURI& uri) {
    if (uri.isScheme("shellid")) {
        std::optional<std::string> path = itemIDListToPath(*parseShellIDURI(uri));
        if (!path) throw CError("The ITEMIDLIST does not refer to a path.");
        if (uri.isFolder() && !path->ends_with('/')) *path += '/';
        return ISystem::global->pathToURI(textOf(*path));
    }
    if (!uri.isScheme("file")) throw CURITypeNotSupportedError(PFrail<IURI>());
    // A "file" URI comes back as the same object, not a copy, so callers must treat the answer as
    // read-only.
    return P<IURI>(const_cast<IURI*>(&uri));
}

P<IFileSystemVolume> CFileSystem::getVolumeForURI(const IURI& uri) {
    std::string path = pathOfURI(*toFileURI(uri));
    std::vector<os::MountEntry> table = mountTable();
    const os::MountEntry* entry = os::mountOfPath(table, path);
    if (!entry) throw CURITypeNotSupportedError(PFrail<IURI>());
    // If "/home" is a mount, a file at "/home/docs/a.txt" gives the volume "/home/".
    return newObject<CFileSystemVolume>(textOf(withFinalSlash(entry->mountPoint)));
}

P<IFileSystemVolume> CFileSystem::getVolume(const String& id) {
    // Tests the form only; whether the root exists shows later, when getID or a space query is
    // called.
    if (!isVolumeID(id)) throw CInvalidVolumeIDError(id);
    return newObject<CFileSystemVolume>(id);
}

P<IConstEnum> CFileSystem::getVolumeIDs(const String& scheme) {
    P<CConstArray> array = newObject<CConstArray>();
    // No scheme or exactly "file" lists the volumes; another scheme gives an empty enumeration,
    // not an error. The IDs have the spelling that getVolume produces from them.
    if (scheme->isNull() || toStdString(scheme) == "file") {
        for (const std::string& point : os::volumeMountPoints(mountTable())) {
            array->add(PC<IBase>((VolumePrefix + textOf(withFinalSlash(point))).ptr()));
        }
    }
    return array->getConstEnum();
}

void CFileSystem::addFrailVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_mutex.get());
    m_listeners.addFrail(listener);
}

void CFileSystem::addVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_mutex.get());
    m_listeners.add(listener);
}

void CFileSystem::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CMutexLock lock(m_mutex.get());
    m_listeners.remove(listener);
}

std::int64_t CFileSystem::getFreeSpace(const IURI& uri) {
    P<IFileSystemVolume> volume = getVolumeForURI(uri);
    // The query is needed because getVolumeForURI answers the general volume interface, while the
    // space is asked through the win32 one.
    return mustQueryInterface<IWin32FileSystemVolume>(volume.get())->getFreeSpace();
}

P<IConstEnum> CFileSystem::getRootURIs() {
    P<CConstArray> array = newObject<CConstArray>();
    array->add(PC<IBase>(newURIFromText("shellid:/")));
    return array->getConstEnum();
}

// A list of three items gives four URIs: the desktop for the empty list, then the lists of one,
// two and three items.
P<IConstArray> CFileSystem::getPathURIs(const IURI& uri) {
    P<CItemIDList> list = itemIDListOfURI(uri);
    if (!list) throw CURITypeNotSupportedError(PFrail<IURI>());
    P<CConstArray> array = newObject<CConstArray>();
    CItemIDList steps;
    array->add(PC<IBase>(makeShellIDURI(steps, true)));
    // Each ancestor from the desktop down, and the object last, each written as a folder; one
    // without a path keeps its "shellid" URI.
    for (const Byte* item : list->getItems()) {
        steps.appendItem(item);
        P<IURI> step = makeShellIDURI(steps, true);
        try {
            // If this raises, step still holds the "shellid" URI set above, so the path keeps its
            // full length.
            step = toFileURI(*step);
        } catch (const CException&) {
        }
        array->add(PC<IBase>(step));
    }
    return array;
}

P<IFileObjectCursor> CFileSystem::openFolderCursor(const IURI& uri) {
    // Needs a real path, so a "shellid" folder without one raises here; openShellFolderCursor
    // takes the URI unconverted.
    return newObject<CFileSystemFolderCursor>(*toFileURI(uri));
}

P<IFileObjectCursor> CFileSystem::openShellFolderCursor(const IURI& uri) {
    return newObject<CShellFolderCursor>(uri);
}

// A "file" URI goes straight to its object; what remains must parse as a "shellid" URI. A list
// with no parent is the desktop, and otherwise the object is built from its parent folder and the
// last item.
P<IFileObject> CFileSystem::getFileObject(const IURI& uri) {
    if (uri.isScheme("file")) return newObject<CFileSystemFileObject>(uri);
    ItemIDListSplit split = splitItemIDList(*parseShellIDURI(uri));
    if (!split.parent) return newObject<CDesktopFileObject>();
    return newObject<CShellFileObject>(newObject<CShellFolder>(*split.parent), *split.last);
}

}  // namespace tolv::win32
