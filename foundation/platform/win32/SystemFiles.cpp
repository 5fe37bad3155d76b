// Tests and operations on files and folders.
#include <cerrno>

#include "foundation/core/StringFormat.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/Errors.h"
#include "foundation/platform/win32/System.h"

namespace tolv::win32 {

namespace {

bool isNotFound(std::uint32_t code) {
    return code == os::ErrorFileNotFound || code == os::ErrorPathNotFound;
}

String textOf(const std::string& bytes) {
    return makeUTF8String(bytes.data(), static_cast<int>(bytes.size()));
}

[[noreturn]] void throwMoveError(bool isFolder, const IURI& source, const IURI& destination) {
    const String message =
        isFolder
            ? Translate("tolv.CSystem.MoveFolderFailed", "Error moving folder '%SRC%' to '%DEST%'.")
            : Translate("tolv.CSystem.MoveFileFailed", "Error moving file '%SRC%' to '%DEST%'.");
    throw CFileError(replaceAll(replaceAll(message, String("%SRC%"), source.toString()),
                                String("%DEST%"), destination.toString()),
                     PFrail<IURI>());
}

// A copy followed by the removal of the source; the move fails when either does.
os::Result<void> copyAndRemove(const std::string& from, const std::string& to, bool overwrite) {
    if (os::Result<void> copied = os::copyFile(from, to, overwrite); !copied.ok()) return copied;
    return os::deleteFile(from);
}

// Both paths of a move; CInvalidArgError where either URI names no possible file.
std::pair<std::string, std::string> movePaths(const std::optional<std::string>& from,
                                              const std::optional<std::string>& to) {
    if (!from || !to) throw CInvalidArgError(String(), String());
    return {*from, *to};
}

}  // namespace

void throwDeleteError(const os::DeleteFailure& failure) {
    const String message =
        failure.isFolder ? replaceAll(Translate("tolv.CSystem.DeleteFolderFailed",
                                                "Error deleting the folder '%FOLDER%' (%MSG%)."),
                                      String("%FOLDER%"), textOf(failure.path))
                         : replaceAll(Translate("tolv.CSystem.DeleteFileFailed",
                                                "Error deleting the file '%FILE%' (%MSG%)."),
                                      String("%FILE%"), textOf(failure.path));
    throw CError(replaceAll(message, String("%MSG%"), FormatWin32Error(failure.code)));
}

bool CSystem::fileExists(const IURI& uri) {
    const std::optional<std::string> path = pathOf(uri);
    return path && !path->empty() && os::isFile(*path);
}

bool CSystem::folderExists(const IURI& uri) {
    const std::optional<std::string> path = pathOf(uri);
    return path && !path->empty() && os::isFolder(*path);
}

std::uint64_t CSystem::getFileSize(const IURI& uri) {
    const std::optional<std::string> path = pathOf(uri);
    if (!path || path->empty()) throw CFileNotFoundError(uri.clone());
    const os::Result<std::uint64_t> size = os::getFileSize(*path);
    if (!size.ok()) throw CFileNotFoundError(uri.clone());
    return size.value();
}

void CSystem::moveFile(const IURI& source, const IURI& destination, bool overwrite) {
    const auto [from, to] = movePaths(pathOf(source), pathOf(destination));
    if (from.empty() || to.empty()) throwMoveError(false, source, destination);
    os::Result<void> moved = os::rename(from, to, overwrite);
    // Another file system: the file is copied over and then removed, as a move there must be.
    if (moved.code() == os::systemErrorCode(EXDEV)) moved = copyAndRemove(from, to, overwrite);
    if (!moved.ok()) throwMoveError(false, source, destination);
}

void CSystem::moveFileAcrossVolumes(const IURI& source, const IURI& destination, bool overwrite) {
    const auto [from, to] = movePaths(pathOf(source), pathOf(destination));
    if (from.empty() || to.empty() || !copyAndRemove(from, to, overwrite).ok())
        throwMoveError(false, source, destination);
}

void CSystem::moveFolder(const IURI& source, const IURI& destination, bool overwrite) {
    const auto [from, to] = movePaths(pathOf(source), pathOf(destination));
    if (from.empty() || to.empty()) throwMoveError(true, source, destination);
    // A folder moved into itself would vanish; and replacing a folder that holds the source
    // would delete the source first.
    // Paths whose folders do not resolve cannot be compared; the move itself then fails.
    const os::Result<std::string> fromPath = os::canonicalParentPath(from);
    const os::Result<std::string> toPath = os::canonicalParentPath(to);
    if (fromPath.ok() && toPath.ok() &&
        (os::isSameOrInside(toPath.value(), fromPath.value()) ||
         (overwrite && os::isSameOrInside(fromPath.value(), toPath.value())))) {
        throwMoveError(true, source, destination);
    }
    const os::Result<void> moved =
        overwrite ? replaceFolder(from, to) : os::rename(from, to, false);
    if (!moved.ok()) throwMoveError(true, source, destination);
}

os::Result<void> CSystem::replaceFolder(const std::string& from, const std::string& to) {
    const os::Result<std::string> aside = os::renameAside(to);
    if (isNotFound(aside.code())) return os::rename(from, to, false);
    if (!aside.ok()) return aside.failure();
    if (os::Result<void> moved = os::rename(from, to, false); !moved.ok()) {
        // The replaced folder goes back; should that fail too, it stays under the name beside.
        if (!os::rename(aside.value(), to, false).ok())
            g_warning("the folder %s stays at %s", to.c_str(), aside.value().c_str());
        return moved;
    }
    // The move is done; only the replaced folder is left to go.
    const os::Result<void, os::DeleteFailure> deleted = os::deleteEntry(aside.value());
    if (!deleted.ok()) throwDeleteError(deleted.failure().error());
    return {};
}

bool CSystem::deleteFile(const IURI& uri) {
    const std::optional<std::string> path = pathOf(uri);
    if (!path || path->empty()) return false;
    const os::Result<void> deleted = os::deleteFile(*path);
    if (deleted.ok()) return true;
    if (isNotFound(deleted.code())) return false;
    throwDeleteError(os::DeleteFailure{deleted.code(), *path, false});
}

bool CSystem::deleteFolder(const IURI& uri) {
    const std::optional<std::string> path = pathOf(uri);
    if (!path || path->empty()) return false;
    const os::Result<void> removed = os::removeFolder(*path);
    if (removed.ok()) return true;
    if (isNotFound(removed.code())) return false;
    throwDeleteError(os::DeleteFailure{removed.code(), *path, true});
}

bool CSystem::deleteFolderRecursive(const IURI& uri) {
    const std::optional<std::string> path = pathOf(uri);
    if (!path || path->empty()) return false;
    const os::Result<void, os::DeleteFailure> deleted = os::deleteTree(*path);
    if (deleted.ok()) return true;
    if (isNotFound(deleted.code())) return false;
    throwDeleteError(deleted.failure().error());
}

bool CSystem::deleteFileToRecycleBin(const IURI& uri) {
    return moveToRecycleBin(uri, false);
}

bool CSystem::deleteFolderToRecycleBin(const IURI& uri) {
    return moveToRecycleBin(uri, true);
}

bool CSystem::moveToRecycleBin(const IURI& uri, bool isFolder) {
    const std::optional<std::string> path = pathOf(uri);
    // An empty path would be read relative to the current folder, and trash that.
    if (!path || path->empty()) return false;
    const os::Result<void> trashed = os::moveToTrash(*path);
    if (trashed.ok()) return true;
    if (!(isFolder ? folderExists(uri) : fileExists(uri))) return false;
    const String message =
        isFolder ? replaceAll(Translate("tolv.CSystem.DeleteFolderFailed",
                                        "Error deleting the folder '%FOLDER%' (%MSG%)."),
                              String("%FOLDER%"), uriToPath(uri, true))
                 : replaceAll(Translate("tolv.CSystem.DeleteFileFailed",
                                        "Error deleting the file '%FILE%' (%MSG%)."),
                              String("%FILE%"), uriToPath(uri, true));
    CStringFormat reason(String("shell error %d"));
    reason.pushInt(os::gioErrorOfSystemCode(trashed.code()));
    throw CError(replaceAll(message, String("%MSG%"), reason.result()));
}

void CSystem::createFolder(const IURI& uri, bool failIfExists) {
    const std::optional<std::string> path = pathOf(uri);
    std::uint32_t code = os::ErrorPathNotFound;
    if (path && !path->empty()) {
        // The parents from the top down; a failure among them shows in the last step. A final
        // "/" separates nothing, so a folder made here is not found existing by the last step.
        for (std::size_t slash = path->find('/', 1); slash != std::string::npos;
             slash = path->find('/', slash + 1)) {
            if (slash + 1 < path->size()) {
                // What keeps a parent from being made fails the last step too, which reports it.
                [[maybe_unused]] const os::Result<void> parent =
                    os::createNewFolder(path->substr(0, slash), 0777);
            }
        }
        const os::Result<void> created = os::createNewFolder(*path, 0777);
        if (created.ok()) return;
        code = created.code();
        if (code == os::ErrorAlreadyExists && !failIfExists && os::isFolder(*path)) return;
    }
    throw CError(replaceAll(replaceAll(Translate("tolv.CSystem.CreateFolderFailed",
                                                 "Error creating the folder '%DIR%' (%MSG%)."),
                                       String("%DIR%"), uriToPath(uri, true)),
                            String("%MSG%"), FormatWin32Error(code)));
}

}  // namespace tolv::win32
