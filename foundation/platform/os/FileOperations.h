// Operations on files and folders named by POSIX paths (bytes, as the system takes them). Each
// answers a platform error code (os/Errors.h), 0 on success, unless it says otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/platform/os/Layer.h"

namespace tolv::os {

// Whether the path names something that is not a folder, or a folder; symbolic links are
// followed.
bool isFile(const std::string& path);
bool isFolder(const std::string& path);

// The byte count of a file; 0 for a folder.
std::uint32_t getFileSize(const std::string& path, std::uint64_t& size);

// Creates an empty file that only its owner may read and write; fails when anything (a dangling
// symbolic link included) has the name already, so an existing file is never opened.
std::uint32_t createNewFile(const std::string& path);
// Creates a folder with the mode (less the umask); fails when the name exists.
std::uint32_t createNewFolder(const std::string& path, unsigned mode);

// Renames in one step. With `replace`, an existing destination (a file, or an empty folder) is
// replaced atomically; without, an existing destination fails the rename with the "exists" code.
std::uint32_t rename(const std::string& from, const std::string& to, bool replace);

// Renames the path to a new name beside it that nothing has, which it stores in `aside`.
std::uint32_t renameAside(const std::string& path, std::string& aside);

// Copies a file's bytes, permissions and times to `to`. The copy is written under a temporary name
// beside `to`, pushed to the disk, and renamed into place, so a failure leaves `to` as it was.
std::uint32_t copyFile(const std::string& from, const std::string& to, bool replace);

// Removes a name that is not a folder (a symbolic link itself, never its target).
std::uint32_t deleteFile(const std::string& path);
// Removes an empty folder.
std::uint32_t removeFolder(const std::string& path);

// Where a recursive delete stopped.
struct DeleteFailure {
    std::uint32_t code = 0;
    std::string path;
    bool isFolder = false;
};

// Deletes the folder with everything in it. Symbolic links inside are removed as links and never
// followed, so nothing outside the folder is touched; a path that is itself a link is no folder.
// Entries that vanish meanwhile are passed over. The first other failure stops the walk and is
// described in `failure`; what was deleted until then stays deleted.
std::uint32_t deleteTree(const std::string& path, DeleteFailure& failure);

// Deletes whatever the path names: a folder with everything in it, as deleteTree does, and
// anything else (a link included) as a name.
std::uint32_t deleteEntry(const std::string& path, DeleteFailure& failure);

// Moves a file or folder into the user's trash (the freedesktop.org trash). Answers 0 or the
// failing call's error code, which need not be a platform error code.
int moveToTrash(const std::string& path);

// The absolute path of something that may be opened as a document, without anything running:
// a folder, or a file that nobody may execute. Empty for anything else.
std::string documentPath(const std::string& path);

// The path with its folder part made absolute and free of links, "." and ".."; the last name is
// kept as it is, since it may not exist yet or may be a link. Empty when the folder part does not
// resolve.
std::string canonicalParentPath(const std::string& path);

// Whether `path` is `folder` or lies inside it, both canonical.
bool isSameOrInside(const std::string& path, const std::string& folder);

}  // namespace tolv::os
