// Walks the entries of one folder in name order; the cursor is the file object of its current
// entry.
#pragma once

#include <string>
#include <vector>

#include "foundation/platform/win32/FileSystemFileObject.h"

namespace tolv::win32 {

class CFileSystemFolderCursor : public CFileSnapshotObject, public IFileObjectCursor {
public:
    // The entries are read at once, sorted by name, without "." and "..". A folder that does not
    // exist raises CFileNotFoundError with the URI; one that cannot be read lists no entry.
    explicit CFileSystemFolderCursor(const IURI& folder);

    bool next() override;
    // Raises CError "The file object is not a folder." for an entry that is no folder (a link to
    // a folder included).
    P<IFileObjectCursor> openFolder() override;
    P<IURI> getURI() override;

protected:
    FileSnapshot& snapshot() override { return m_current; }

private:
    // Reads entries from the index on until one can be read; false at the end.
    bool moveTo(std::size_t index);

    P<IURI> m_folder;
    std::string m_path;
    std::vector<std::string> m_names;
    std::size_t m_index = 0;
    bool m_firstPending = true;
    bool m_valid = false;
    FileSnapshot m_current;
};

}  // namespace tolv::win32
