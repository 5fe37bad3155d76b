/*
 * Builds a file's identity from one stat call, on an open descriptor or on a path, so that two
 * identities can be compared field by field.
 */
#include "project/FileIdentity.h"

#include <sys/stat.h>

#include <cerrno>

namespace jek {

namespace {

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size), Nanoseconds(status.st_mtim),
            Nanoseconds(status.st_ctim)};
}

}  // namespace

std::optional<FileIdentity> FileIdentity::OfDescriptor(int descriptor) {
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0) return std::nullopt;
    return IdentityOf(status);
}

std::optional<FileIdentity> FileIdentity::AtPath(const char* path, bool& missing) {
    struct stat status {};
    missing = false;
    if (::stat(path, &status) != 0) {
        // ENOTDIR counts as missing too: a parent in the path is no directory, so nothing can have
        // the name. Other errors leave the question open.
        missing = errno == ENOENT || errno == ENOTDIR;
        return std::nullopt;
    }
    return IdentityOf(status);
}

}  // namespace jek
