/*
 * Replaces a file through a temporary one: begin resolves the target's links and opens the
 * temporary file, write and seek fill it, and commit renames it into place. The object keeps one
 * os::FileReplacement for its whole life and reuses it, so a new begin drops whatever was still
 * open. Both begin and the stale-file cleanup go through followLinks, so they look in the same
 * folder.
 */
#include "foundation/platform/FileReplacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileReplace.h"

namespace tolv {

namespace {

// As many links as the system itself follows in one path before it gives up.
constexpr int MaxLinkHops = 40;

// The text of the link at the path; false when it is no link or cannot be read.
bool readLink(const std::string& path, std::string& text) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) return false;
        // readlink cuts a long text short without an error and adds no NUL. A full buffer may
        // therefore hold a cut text: 256 bytes in the first buffer count as unfinished and are
        // read again with 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

CFileReplacement::CFileReplacement() : m_replacement(std::make_unique<os::FileReplacement>()) {}

CFileReplacement::~CFileReplacement() = default;

std::uint32_t CFileReplacement::begin(const std::string& target, unsigned newFileMode) {
    // Comes before the links are resolved, so a begin that fails there has still ended the earlier
    // replacement.
    m_replacement->abandon();
    std::string file;
    if (const std::uint32_t code = followLinks(target, file)) return code;
    return m_replacement->begin(file, newFileMode).code();
}

std::uint32_t CFileReplacement::write(const void* data, std::size_t count) {
    return m_replacement->write(data, count).code();
}

std::int64_t CFileReplacement::seek(std::int64_t offset, int whence) {
    if (!m_replacement->isOpen()) return -1;
    return ::lseek(m_replacement->descriptor(), static_cast<off_t>(offset), whence);
}

std::uint32_t CFileReplacement::commit(const BeforeRename& beforeRename) {
    return m_replacement->commit(true, beforeRename).code();
}

void CFileReplacement::abandon() noexcept {
    m_replacement->abandon();
}

bool CFileReplacement::isOpen() const noexcept {
    return m_replacement->isOpen();
}

String CFileReplacement::describeError(std::uint32_t code) {
    return FormatWin32Error(code);
}

int CFileReplacement::removeStaleTemporaries(const std::string& target, std::chrono::seconds age) {
    std::string file;
    // Without a resolved file there is no folder to search, so an endless chain of links counts as
    // nothing removed.
    if (followLinks(target, file)) return 0;
    return os::removeStaleTemporaries(file, age);
}

std::uint32_t CFileReplacement::replaceContents(const std::string& target, const void* data,
                                                std::size_t count, unsigned newFileMode) {
    // A return on a failed begin or write destroys this local, which abandons the temporary file
    // and leaves the target untouched.
    CFileReplacement replacement;
    if (const std::uint32_t code = replacement.begin(target, newFileMode)) return code;
    if (const std::uint32_t code = replacement.write(data, count)) return code;
    return replacement.commit();
}

std::uint32_t CFileReplacement::followLinks(const std::string& target, std::string& file) {
    std::string path = target;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat status {};
        std::string link;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode) ||
            !readLink(path, link)) {
            // Not a link (or nothing at all): the replacement itself meets whatever is there.
            file = std::move(path);
            return os::ErrorSuccess;
        }
        if (!link.starts_with('/')) {
            const std::size_t slash = path.rfind('/');
            // The link /home/a/conf with the text ../b/conf becomes /home/a/../b/conf. A path
            // without a slash lies in the working folder, so its link text already reads correctly
            // as it is.
            if (slash != std::string::npos) link.insert(0, path, 0, slash + 1);
        }
        path = std::move(link);
    }
    return os::systemErrorCode(ELOOP);
}

}  // namespace tolv
