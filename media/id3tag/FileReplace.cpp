/*
 * Replaces a file by writing a complete sibling and moving it over the original. The new content
 * comes from a callback, and the original stays untouched until the final move. The file must
 * already exist, because its permission bits are read before that move.
 */
#include "media/id3tag/FileReplace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/platform/StreamManager.h"
#include "foundation/platform/System.h"

namespace id3tag {

using tolv::IURI;
using tolv::P;
using tolv::String;

namespace {

std::string pathOf(tolv::ISystem& system, const IURI& uri) {
    return tolv::toStdString(system.uriToPath(uri, false));
}

// The file a symbolic link ends at, so that the link stays a link; the URI itself otherwise.
P<IURI> resolveLinks(tolv::ISystem& system, const IURI& file) {
    const std::string path = pathOf(system, file);
    // With a null buffer realpath allocates the result, which std::free must release. It fails for
    // a missing file, and the plain URI is used then.
    std::unique_ptr<char, decltype(&std::free)> real(
        path.empty() ? nullptr : realpath(path.c_str(), nullptr), &std::free);
    if (!real) return file.clone();
    return system.pathToURI(tolv::makeUTF8String(real.get(), -1));
}

void copyPermissions(tolv::ISystem& system, const IURI& from, const IURI& to) {
    struct stat status {};
    if (stat(pathOf(system, from).c_str(), &status) != 0 ||
        chmod(pathOf(system, to).c_str(), status.st_mode & 07777) != 0) {
        throw tolv::CError(tolv::makeUTF8String(std::strerror(errno), -1));
    }
}

}  // namespace

void replaceFileContents(const IURI& file, const String& prefix, const String& suffix,
                         const std::function<void(tolv::IOutStream& output)>& writeContent) {
    tolv::ISystem& system = *tolv::ISystem::global;
    const P<IURI> target = resolveLinks(system, file);
    // Made in the target's own folder, so the move need not cross file systems. It stands before
    // the try, as a failure here leaves nothing to delete.
    const P<IURI> temporary = system.createUniqueFile(*target->getParent(), prefix, suffix);
    try {
        P<tolv::IOutStream> output =
            tolv::IStreamManager::global->openOutStream(*temporary, 0, tolv::CreateOrTruncate);
        writeContent(*output);
        output->flush();
        // Closed before the move, so that a late write error surfaces while the original is still
        // in place.
        output->close();
        // Set before the move, so the file does not appear under its name with other permissions.
        copyPermissions(system, *target, *temporary);
        system.moveFile(*temporary, *target, true);
    } catch (...) {
        try {
            system.deleteFile(*temporary);
        } catch (...) {
            // The first failure is the one to report.
        }
        // The inner handler has ended by now, so this rethrows the original error and not one from
        // deleteFile.
        throw;
    }
}

}  // namespace id3tag
