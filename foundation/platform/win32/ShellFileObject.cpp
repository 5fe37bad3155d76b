/*
 * Describes shell items as file objects and walks the items of a shell folder. The cursor is
 * itself the current item: next calls fill to load each listed item into the same object, so the
 * per-item caches have to be reset there. Names, attributes and URIs are read at once, while size,
 * times and icons wait until they are asked for. Items with a path go through
 * CFileSystemFileObject for times and changes; items without one, like the desktop object, refuse
 * changes.
 */
#include "foundation/platform/win32/ShellFileObject.h"

#include "foundation/platform/System.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/win32/FileSystemFileObject.h"
#include "foundation/platform/win32/ShellIcons.h"

namespace tolv::win32 {

CShellFileObject::CShellFileObject(const P<CShellFolder>& folder, const CItemIDList& relative) {
    fill(folder, relative);
}

// Gathers everything into locals before the first member is written, so that if a shell call
// raises, the object still describes the item it held before.
void CShellFileObject::fill(const P<CShellFolder>& folder, const CItemIDList& relative) {
    const std::uint32_t attributes = folder->getAttributesOf(relative);
    const bool isFolder = (attributes & ShellAttributeFolder) != 0;
    String name = folder->getDisplayNameOf(relative, ShellDisplayNameInFolder);
    String path;
    if (attributes & ShellAttributeFileSystem) {
        path = folder->getDisplayNameOf(relative, ShellDisplayNameForParsing);
        // A folder's "file" URI ends with '/', as every folder URI does.
        if (isFolder && !path->endsWith("/")) path += "/";
    }
    auto relativeList = newObject<CItemIDList>(relative);
    // A new list is built from the folder's own, since append would otherwise lengthen the
    // folder's list.
    auto absoluteList = newObject<CItemIDList>(folder->getItemIDList());
    absoluteList->append(relative);
    P<IURI> shellURI = makeShellIDURI(*absoluteList, isFolder);
    P<IURI> fileURI = path->isNull() ? P<IURI>() : ISystem::global->pathToURI(path);

    m_folder = folder;
    m_type = isFolder ? 1 : 0;
    // Taken from the item being a folder, without listing it, so an empty folder also claims to
    // have sub-folders.
    m_hasSubFolders = isFolder;
    m_fileSystemAncestor = isFolder && (attributes & ShellAttributeFileSystemAncestor) != 0;
    m_flags = ((attributes & ShellAttributeHidden) ? FlagHidden : 0) |
              ((attributes & ShellAttributeReadOnly) ? FlagReadOnly : 0);
    m_name = name;
    m_relativeList = relativeList;
    m_absoluteList = absoluteList;
    m_shellURI = shellURI;
    m_fileURI = fileURI;
    // The file URI is preferred; an item without a path is known by its shell URI alone.
    m_uri = fileURI ? fileURI : shellURI;
    m_timesKnown = false;
    m_iconKnown[0] = m_iconKnown[1] = false;
    m_icon[0] = m_icon[1] = nullptr;
}

// Reads the size and all three times together, once per item. Items without a file get -1 for
// each. The flag is set last, so a read that raises is tried again on the next call.
void CShellFileObject::loadTimes() {
    if (m_timesKnown) return;
    if (m_fileURI) {
        CFileSystemFileObject file(*m_fileURI);
        m_size = file.getSize();
        m_lastAccessTime = file.getLastAccessTime();
        m_modificationTime = file.getModificationTime();
        m_creationTime = file.getCreationTime();
    } else {
        m_size = m_lastAccessTime = m_modificationTime = m_creationTime = -1;
    }
    m_timesKnown = true;
}

std::int64_t CShellFileObject::getSize() {
    loadTimes();
    return m_size;
}

std::int64_t CShellFileObject::getLastAccessTime() {
    loadTimes();
    return m_lastAccessTime;
}

std::int64_t CShellFileObject::getModificationTime() {
    loadTimes();
    return m_modificationTime;
}

std::int64_t CShellFileObject::getCreationTime() {
    loadTimes();
    return m_creationTime;
}

void CShellFileObject::setCreationTime(std::int64_t time) {
    if (!m_fileURI) throw CReadOnlyError(m_uri ? m_uri->toString() : String::empty());
    CFileSystemFileObject(*m_fileURI).setCreationTime(time);
    // Before the times are loaded there is nothing to correct, as loadTimes will read the new time
    // from the file.
    if (m_timesKnown) m_creationTime = time;
}

void CShellFileObject::setFlags(std::int32_t flags) {
    if (!m_fileURI) throw CReadOnlyError(m_uri ? m_uri->toString() : String::empty());
    CFileSystemFileObject(*m_fileURI).setFlags(flags);
    m_flags = flags;
}

P<IURI> CShellFileObject::getIcon(bool open) {
    if (!m_folder) return P<IURI>();
    // `open` serves as the index: 0 for the closed icon, 1 for the open one. The separate flag
    // lets a null icon be remembered too, so it is not looked up again.
    if (!m_iconKnown[open]) {
        m_icon[open] = m_relativeList->getIcon(*m_folder, open);
        m_iconKnown[open] = true;
    }
    return m_icon[open];
}

// A URI that gives no item list raises, but a folder that fails to list leaves the enumerator
// null, and next then answers false at once.
CShellFolderCursor::CShellFolderCursor(const IURI& folder) {
    P<CItemIDList> list = itemIDListOfURI(folder);
    if (!list) throw CURITypeNotSupportedError(folder.clone());
    m_cursorFolder = newObject<CShellFolder>(*list);
    try {
        m_enumerator = m_cursorFolder->enumObjects();
    } catch (const CException&) {
        // A folder that cannot be read lists nothing.
    }
}

// Skips items that cannot be described, so one call may consume several. At the end the object
// keeps the data of the last item filled.
bool CShellFolderCursor::next() {
    if (!m_enumerator) return false;
    while (P<CItemIDList> item = m_enumerator->next()) {
        try {
            fill(m_cursorFolder, *item);
            return true;
        } catch (const CError&) {
            // Gone since the listing, or unreadable: the shell shows what it can describe.
        }
    }
    return false;
}

// Needs a current item: before the first successful next there is no URI and the call raises.
P<IFileObjectCursor> CShellFolderCursor::openFolder() {
    P<IURI> uri = getURI();
    if (!uri) throw CInvalidObjectStateError("no current item", this);
    return newObject<CShellFolderCursor>(*uri);
}

CDesktopFileObject::CDesktopFileObject() : m_list(newObject<CItemIDList>()) {
    const Byte empty[] = {0, 0};
    m_list->assign(empty);
    // The desktop holds the file system's root.
    m_name = getDesktopDisplayName();
    m_hasSubFolders = true;
    m_fileSystemAncestor = true;
    m_uri = makeShellIDURI(*m_list, true);
}

void CDesktopFileObject::setCreationTime(std::int64_t) {
    throw CReadOnlyError("desktop");
}

void CDesktopFileObject::setFlags(std::int32_t) {
    throw CReadOnlyError("desktop");
}

// Asks the system on each call; nothing is cached here, unlike for the listed items.
P<IURI> CDesktopFileObject::getIcon(bool open) {
    return getSystemIcon(*m_list, open);
}

}  // namespace tolv::win32
