/*
 * Lists a folder's names once, then reads the status of one entry at a time while moving through
 * them. The constructor already stands on the first readable entry, so the first next() only
 * reports it and later calls advance. Each move overwrites the one snapshot from which the base
 * class answers.
 */
#include "foundation/platform/win32/FileSystemFolderCursor.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>

#include "foundation/core/Exception.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/Errors.h"

namespace tolv::win32 {

CFileSystemFolderCursor::CFileSystemFolderCursor(const IURI& folder) : m_folder(folder.clone()) {
    m_path = pathOfURI(folder);
    // moveTo() appends names directly to this path.
    if (!m_path.ends_with('/')) m_path += '/';
    DIR* dir = ::opendir(m_path.c_str());
    if (!dir) {
        // Missing is missing, not an empty folder; other failures list nothing.
        if (errno == ENOENT || errno == ENOTDIR) {
            ThrowWin32Error(os::ErrorPathNotFound, String(), m_folder.get());
        }
        // m_valid is still false, so next() answers false from the first call.
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") m_names.push_back(std::move(name));
    }
    ::closedir(dir);
    // The system lists in no useful order; callers show and walk entries by name.
    std::sort(m_names.begin(), m_names.end());
    m_valid = moveTo(0);
}

bool CFileSystemFolderCursor::moveTo(std::size_t index) {
    // Without this the base class would go on answering with the previous entry's icons.
    forgetIcons();
    // An entry removed since the listing is skipped.
    for (m_index = index; m_index < m_names.size(); ++m_index) {
        if (m_current.read(m_path + m_names[m_index], m_names[m_index])) return true;
    }
    return false;
}

bool CFileSystemFolderCursor::next() {
    if (m_firstPending) {
        m_firstPending = false;
        return m_valid;
    }
    // Once the end is reached the cursor stays there; it never starts again.
    if (m_valid) m_valid = moveTo(m_index + 1);
    return m_valid;
}

P<IURI> CFileSystemFolderCursor::getURI() {
    String text = getName();
    // The slash matters to a cursor opened on this URI: "c" resolved against "/a/b/" gives
    // "/a/b/c", against "/a/b" it gives "/a/c".
    if (isFolder()) text += "/";
    P<IURI> uri = newURI(text);
    uri->resolve(*m_folder);
    return uri;
}

P<IFileObjectCursor> CFileSystemFolderCursor::openFolder() {
    if (!isFolder()) {
        throw CError(Translate("tolv.win32.CFileSystemFolderCursor.notAFolder",
                               "The file object is not a folder."));
    }
    return newObject<CFileSystemFolderCursor>(*getURI());
}

}  // namespace tolv::win32
