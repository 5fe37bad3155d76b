// Operations on files and folders named by POSIX paths (bytes, as the system takes them). Each
// that can fail answers a result (os/Result.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

// Whether the path names something that is not a folder, or a folder; symbolic links are
// followed. A question, not an operation: a path that cannot be looked at names neither.
bool isFile(const std::string& path);
bool isFolder(const std::string& path);

// Every byte of a file, read to its end (files of /proc and /sys tell no size beforehand).
Result<std::string> readTextFile(const std::string& path);

// The byte count of a file; 0 for a folder.
Result<std::uint64_t> getFileSize(const std::string& path);

// Creates an empty file that only its owner may read and write; fails when anything (a dangling
// symbolic link included) has the name already, so an existing file is never opened.
Result<void> createNewFile(const std::string& path);
// Creates a folder with the mode (less the umask); fails when the name exists.
Result<void> createNewFolder(const std::string& path, unsigned mode);

// Renames in one step. With `replace`, an existing destination (a file, or an empty folder) is
// replaced atomically; without, an existing destination fails the rename with the "exists" code.
Result<void> rename(const std::string& from, const std::string& to, bool replace);

// Renames the path to a new name beside it that nothing has, and answers that name.
Result<std::string> renameAside(const std::string& path);

// Copies a file's bytes, permissions and times to `to`. The copy is written under a temporary name
// beside `to`, pushed to the disk, and renamed into place, so a failure leaves `to` as it was.
Result<void> copyFile(const std::string& from, const std::string& to, bool replace);

// Removes a name that is not a folder (a symbolic link itself, never its target).
Result<void> deleteFile(const std::string& path);
// Removes an empty folder.
Result<void> removeFolder(const std::string& path);

// Where a recursive delete stopped: the code and the entry that could not be deleted.
struct DeleteFailure {
    std::uint32_t code = 0;
    std::string path;
    bool isFolder = false;
};

// Deletes the folder with everything in it. Symbolic links inside are removed as links and never
// followed, so nothing outside the folder is touched; a path that is itself a link is no folder.
// Entries that vanish meanwhile are passed over. The first other failure stops the walk and
// names the entry; what was deleted until then stays deleted.
Result<void, DeleteFailure> deleteTree(const std::string& path);

// Deletes whatever the path names: a folder with everything in it, as deleteTree does, and
// anything else (a link included) as a name.
Result<void, DeleteFailure> deleteEntry(const std::string& path);

// Moves a file or folder into the user's trash (the freedesktop.org trash). A failure's code is
// GIO's error code in the platform code that carries it (gioErrorOfSystemCode).
Result<void> moveToTrash(const std::string& path);

// The absolute path of something that may be opened as a document, without anything running:
// a folder, or a file that nobody may execute. No value for anything else that exists; a failure
// when the path does not resolve.
Result<std::optional<std::string>> documentPath(const std::string& path);

// The path with its folder part made absolute and free of links, "." and ".."; the last name is
// kept as it is, since it may not exist yet or may be a link. A failure when the folder part does
// not resolve.
Result<std::string> canonicalParentPath(const std::string& path);

// Whether `path` is `folder` or lies inside it, both canonical.
bool isSameOrInside(const std::string& path, const std::string& folder);

}  // namespace tolv::os
