// File objects of the shell's view: an item of a shell folder, a cursor over the items of one,
// and the desktop at the root. An item in the file system answers with its "file" URI and can be
// changed through its path; any other item is read-only.
#pragma once

#include "foundation/platform/FileObject.h"
#include "foundation/platform/win32/ShellFolder.h"

namespace tolv::win32 {

class CShellFileObject : public CObject, public virtual IFileObject {
public:
    // A blank object: type -1, an empty name, no URI.
    CShellFileObject() = default;
    // The item that the relative list names in the folder; an item that the folder cannot
    // describe raises its CError.
    CShellFileObject(const P<CShellFolder>& folder, const CItemIDList& relative);

    std::int32_t getType() override { return m_type; }
    bool isFile() override { return m_type == 0; }
    bool isFolder() override { return m_type == 1; }
    bool hasSubFolders() override { return m_hasSubFolders; }
    bool isFileSystemAncestor() override { return m_fileSystemAncestor; }
    String getName() override { return m_name; }
    // Sizes and times are read once, on first use, through the item's path; an item without a
    // path answers -1.
    std::int64_t getSize() override;
    std::int64_t getLastAccessTime() override;
    std::int64_t getModificationTime() override;
    std::int64_t getCreationTime() override;
    // Changed through the item's path as a plain file object changes it; an item without a path
    // raises CReadOnlyError naming its URI.
    void setCreationTime(std::int64_t time) override;
    std::int32_t getFlags() override { return m_flags; }
    void setFlags(std::int32_t flags) override;
    // The "file" URI of an item with a path, else its "shellid" URI.
    P<IURI> getURI() override { return m_uri; }
    P<IURI> getIcon(bool open) override;

protected:
    // Describes the item; on an error the object stays as it was.
    void fill(const P<CShellFolder>& folder, const CItemIDList& relative);

private:
    void loadTimes();

    P<CShellFolder> m_folder;
    std::int32_t m_type = -1;
    P<CItemIDList> m_absoluteList;
    P<CItemIDList> m_relativeList;
    P<IURI> m_shellURI;
    P<IURI> m_fileURI;
    P<IURI> m_uri;
    String m_name = String::empty();
    std::int32_t m_flags = 0;
    bool m_hasSubFolders = false;
    bool m_fileSystemAncestor = false;
    std::int64_t m_size = -1;
    std::int64_t m_lastAccessTime = -1;
    std::int64_t m_modificationTime = -1;
    std::int64_t m_creationTime = -1;
    bool m_timesKnown = false;
    bool m_iconKnown[2] = {false, false};
    P<IURI> m_icon[2];
};

class CShellFolderCursor : public CShellFileObject, public IFileObjectCursor {
public:
    // The folder of a "file" or "shellid" URI; another scheme raises CURITypeNotSupportedError, a
    // URI that names no folder CError "Error binding to shell folder.". A folder that cannot be
    // read lists nothing.
    explicit CShellFolderCursor(const IURI& folder);

    // Items the shell cannot describe are skipped.
    bool next() override;
    // A cursor over the current item; one that is no folder raises CError "Error binding to
    // shell folder.".
    P<IFileObjectCursor> openFolder() override;

private:
    P<CShellFolder> m_cursorFolder;
    P<CShellItemEnumerator> m_enumerator;
};

class CDesktopFileObject : public CObject, public IFileObject {
public:
    CDesktopFileObject();

    std::int32_t getType() override { return 1; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool hasSubFolders() override { return m_hasSubFolders; }
    bool isFileSystemAncestor() override { return m_fileSystemAncestor; }
    String getName() override { return m_name; }
    std::int64_t getSize() override { return -1; }
    std::int64_t getLastAccessTime() override { return -1; }
    std::int64_t getModificationTime() override { return -1; }
    std::int64_t getCreationTime() override { return -1; }
    // The desktop cannot be changed: CReadOnlyError with the description "desktop".
    void setCreationTime(std::int64_t time) override;
    std::int32_t getFlags() override { return 0; }
    void setFlags(std::int32_t flags) override;
    P<IURI> getURI() override { return m_uri; }
    P<IURI> getIcon(bool open) override;

private:
    P<CItemIDList> m_list;
    String m_name;
    P<IURI> m_uri;
    bool m_hasSubFolders = false;
    bool m_fileSystemAncestor = false;
};

}  // namespace tolv::win32
