// URIs and paths, the user's folders and unique names.
#include <glib.h>

#include "foundation/core/RandomNumberGenerator.h"
#include "foundation/core/StringFormat.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/FilePath.h"
#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/UserFolders.h"
#include "foundation/platform/win32/System.h"

namespace tolv::win32 {

namespace {

bool isLocalFileURI(const IURI& uri) {
    return !uri.isEmpty() && isFileSchemeURI(uri);
}

String textOf(const std::string& bytes) {
    return makeUTF8String(bytes.data(), static_cast<int>(bytes.size()));
}

// The folder that user-dirs.dirs gives for a kind of documents, if the kind has one.
const char* userDirectoryOfKind(std::int32_t kind) {
    switch (kind) {
        case ISystem::MusicFolder:
            return "MUSIC";
        case ISystem::VideosFolder:
            return "VIDEOS";
        case ISystem::PicturesFolder:
            return "PICTURES";
        // Linux has no folder of pictures shared by all users.
        case ISystem::SharedPicturesFolder:
            return nullptr;
        default:
            return "DOCUMENTS";
    }
}

// The user's folder of the kind; none when user-dirs.dirs names none or cannot be read, and
// then the conventional default applies.
std::optional<std::string> configuredFolder(const char* name) {
    return os::userDirectory(name).valueOr(std::nullopt);
}

}  // namespace

std::optional<std::string> CSystem::pathOf(const IURI& uri) {
    if (!isLocalFileURI(uri)) return std::string();
    return localPathOfURI(uri);
}

String CSystem::convertURIToPath(const IURI& uri, bool textWhenNoFile) {
    if (uri.isEmpty()) return String::empty();
    if (!isLocalFileURI(uri)) return textWhenNoFile ? uri.toDisplayString() : String::empty();
    if (const std::optional<std::string> path = pathOf(uri)) return textOf(*path);
    return textWhenNoFile ? uri.toDisplayString() : String();
}

String CSystem::uriToPath(const IURI& uri, bool textWhenNoFile) {
    return convertURIToPath(uri, textWhenNoFile);
}

P<IURI> CSystem::uriOfPath(const std::string& path) {
    // Bytes that are no UTF-8 text have no URI: a URI holds characters, and the characters that
    // the bytes would be read as name another file.
    if (!g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) return nullptr;
    if (!path.starts_with('/')) return newURI(textOf(path));
    // Runs of "/" mean one on Linux; kept, they would read as an empty authority.
    std::string collapsed;
    for (const char c : path) {
        if (c != '/' || !collapsed.ends_with('/')) collapsed += c;
    }
    return newObject<CURI>(String("file"), textOf(collapsed), String::empty(), String(), String(),
                           String(), String());
}

P<IURI> CSystem::folderURIOfPath(const std::string& path) {
    return uriOfPath(path.ends_with('/') ? path : path + "/");
}

P<IURI> CSystem::pathToURI(const String& path) {
    if (P<IURI> uri = uriOfPath(toStdString(path))) return uri;
    throw CInvalidArgError("path", "tolv::win32::CSystem::pathToURI");
}

P<IURI> CSystem::getAppDataFolder() {
    return folderURIOfPath(os::dataHome());
}

P<IURI> CSystem::getDesktopFolder() {
    return folderURIOfPath(configuredFolder("DESKTOP").value_or(os::homeFolder() + "/Desktop"));
}

P<IURI> CSystem::getDocumentsFolder(std::int32_t kind) {
    std::optional<std::string> folder;
    if (const char* name = userDirectoryOfKind(kind)) folder = configuredFolder(name);
    // Music, videos and pictures without a folder of their own go with the documents, and the
    // documents without one are the home folder, as the user-dirs tools have it.
    if (!folder) folder = configuredFolder("DOCUMENTS");
    return folderURIOfPath(folder.value_or(os::homeFolder()));
}

P<IURI> CSystem::getWindowsFolder() {
    return folderURIOfPath("/");
}

P<IURI> CSystem::getTempFolder() {
    if (P<IURI> folder = folderURIOfPath(os::temporaryFolder())) return folder;
    return folderURIOfPath("/tmp");
}

String CSystem::getUserName() {
    const os::Result<std::string> name = os::userName();
    if (!name.ok()) ThrowWin32Error(name.code());
    return textOf(name.value());
}

P<IURI> CSystem::createUniqueTempFile(const String& prefix, const String& suffix) {
    return createUniqueFile(*getTempFolder(), prefix, suffix);
}

P<IURI> CSystem::createUniqueFile(const IURI& folder, const String& prefix, const String& suffix) {
    return createUnique(folder, prefix, suffix, false);
}

P<IURI> CSystem::createUniqueTempFolder(const String& prefix, const String& suffix) {
    return createUniqueFolder(*getTempFolder(), prefix, suffix);
}

P<IURI> CSystem::createUniqueFolder(const IURI& folder, const String& prefix,
                                    const String& suffix) {
    return createUnique(folder, prefix, suffix, true);
}

std::uint32_t CSystem::nextRandomNumber() {
    // The process-wide generator keeps no lock of its own.
    CMutexLock lock(m_mutex.get());
    return CMersenneTwisterRandomNumberGenerator::getInstance()->next();
}

P<IURI> CSystem::createUnique(const IURI& folder, const String& prefix, const String& suffix,
                              bool isFolder) {
    std::uint32_t code = os::ErrorPathNotFound;
    for (int attempt = 0; attempt < UniqueNameAttempts; ++attempt) {
        CStringFormat name(isFolder ? String("%s%08X%s/") : String("%s%08X%s"));
        name.pushString(prefix).pushUInt(nextRandomNumber()).pushString(suffix);
        P<IURI> uri = newURIFromText(name.result());
        uri->resolve(folder);
        const std::optional<std::string> path = pathOf(*uri);
        if (!path || path->empty()) {
            code = os::ErrorPathNotFound;
            break;
        }
        // Private to the user, and never an existing file or a link planted under the name.
        const os::Result<void> created =
            isFolder ? os::createNewFolder(*path, 0700) : os::createNewFile(*path);
        if (created.ok()) return uri;
        code = created.code();
        // Only a name that is taken is worth another try; any other failure would repeat.
        if (code != os::ErrorFileExists && code != os::ErrorAlreadyExists) break;
    }
    const String failed = isFolder ? Translate("tolv.CSystem.CreateUniqueFolderFailed",
                                               "Error creating unique folder name.")
                                   : Translate("tolv.CSystem.CreateUniqueFileFailed",
                                               "Error creating unique file name.");
    ThrowWin32Error(code, failed + " %ERRORDESC%");
}

}  // namespace tolv::win32
