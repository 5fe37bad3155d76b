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
std::uint32_t copyAndRemove(const std::string& from, const std::string& to, bool overwrite) {
    if (const std::uint32_t code = os::copyFile(from, to, overwrite)) return code;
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
    std::uint64_t size = 0;
    if (!path || path->empty() || os::getFileSize(*path, size) != os::ErrorSuccess) {
        throw CFileNotFoundError(uri.clone());
    }
    return size;
}

void CSystem::moveFile(const IURI& source, const IURI& destination, bool overwrite) {
    const auto [from, to] = movePaths(pathOf(source), pathOf(destination));
    std::uint32_t code =
        from.empty() || to.empty() ? os::ErrorPathNotFound : os::rename(from, to, overwrite);
    // Another file system: the file is copied over and then removed, as a move there must be.
    if (code == os::systemErrorCode(EXDEV)) code = copyAndRemove(from, to, overwrite);
    if (code != os::ErrorSuccess) throwMoveError(false, source, destination);
}

void CSystem::moveFileAcrossVolumes(const IURI& source, const IURI& destination, bool overwrite) {
    const auto [from, to] = movePaths(pathOf(source), pathOf(destination));
    const std::uint32_t code =
        from.empty() || to.empty() ? os::ErrorPathNotFound : copyAndRemove(from, to, overwrite);
    if (code != os::ErrorSuccess) throwMoveError(false, source, destination);
}

void CSystem::moveFolder(const IURI& source, const IURI& destination, bool overwrite) {
    const auto [from, to] = movePaths(pathOf(source), pathOf(destination));
    if (from.empty() || to.empty()) throwMoveError(true, source, destination);
    // A folder moved into itself would vanish; and replacing a folder that holds the source
    // would delete the source first.
    const std::string fromPath = os::canonicalParentPath(from);
    const std::string toPath = os::canonicalParentPath(to);
    if (!fromPath.empty() && !toPath.empty() &&
        (os::isSameOrInside(toPath, fromPath) ||
         (overwrite && os::isSameOrInside(fromPath, toPath)))) {
        throwMoveError(true, source, destination);
    }
    const std::uint32_t code = overwrite ? replaceFolder(from, to) : os::rename(from, to, false);
    if (code != os::ErrorSuccess) throwMoveError(true, source, destination);
}

std::uint32_t CSystem::replaceFolder(const std::string& from, const std::string& to) {
    std::string aside;
    const std::uint32_t asideCode = os::renameAside(to, aside);
    if (isNotFound(asideCode)) return os::rename(from, to, false);
    if (asideCode != os::ErrorSuccess) return asideCode;
    if (const std::uint32_t code = os::rename(from, to, false)) {
        os::rename(aside, to, false);
        return code;
    }
    // The move is done; only the replaced folder is left to go.
    os::DeleteFailure failure;
    if (os::deleteEntry(aside, failure) != os::ErrorSuccess) throwDeleteError(failure);
    return os::ErrorSuccess;
}

bool CSystem::deleteFile(const IURI& uri) {
    const std::optional<std::string> path = pathOf(uri);
    if (!path || path->empty()) return false;
    const std::uint32_t code = os::deleteFile(*path);
    if (code == os::ErrorSuccess) return true;
    if (isNotFound(code)) return false;
    throwDeleteError(os::DeleteFailure{code, *path, false});
}

bool CSystem::deleteFolder(const IURI& uri) {
    const std::optional<std::string> path = pathOf(uri);
    if (!path || path->empty()) return false;
    const std::uint32_t code = os::removeFolder(*path);
    if (code == os::ErrorSuccess) return true;
    if (isNotFound(code)) return false;
    throwDeleteError(os::DeleteFailure{code, *path, true});
}

bool CSystem::deleteFolderRecursive(const IURI& uri) {
    const std::optional<std::string> path = pathOf(uri);
    if (!path || path->empty()) return false;
    os::DeleteFailure failure;
    const std::uint32_t code = os::deleteTree(*path, failure);
    if (code == os::ErrorSuccess) return true;
    if (isNotFound(code)) return false;
    throwDeleteError(failure);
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
    const int result = os::moveToTrash(*path);
    if (result == 0) return true;
    if (!(isFolder ? folderExists(uri) : fileExists(uri))) return false;
    const String message =
        isFolder ? replaceAll(Translate("tolv.CSystem.DeleteFolderFailed",
                                        "Error deleting the folder '%FOLDER%' (%MSG%)."),
                              String("%FOLDER%"), uriToPath(uri, true))
                 : replaceAll(Translate("tolv.CSystem.DeleteFileFailed",
                                        "Error deleting the file '%FILE%' (%MSG%)."),
                              String("%FILE%"), uriToPath(uri, true));
    CStringFormat reason(String("shell error %d"));
    reason.pushInt(result);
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
            if (slash + 1 < path->size()) os::createNewFolder(path->substr(0, slash), 0777);
        }
        code = os::createNewFolder(*path, 0777);
        if (code == os::ErrorAlreadyExists && !failIfExists && os::isFolder(*path)) return;
        if (code == os::ErrorSuccess) return;
    }
    throw CError(replaceAll(replaceAll(Translate("tolv.CSystem.CreateFolderFailed",
                                                 "Error creating the folder '%DIR%' (%MSG%)."),
                                       String("%DIR%"), uri.toString()),
                            String("%MSG%"), FormatWin32Error(code)));
}

}  // namespace tolv::win32
