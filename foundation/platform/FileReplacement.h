// The public way to replace a user's file in one step: the new contents go to a temporary file
// beside the target, which is flushed, renamed over the target and made lasting by syncing the
// folder. Until the commit the old file is untouched; an abandoned or failed replacement removes
// the temporary file. A target that is a symbolic link keeps being one: the file it leads to is
// the one replaced, as editors keep links. This is a handle on the platform's own replacement,
// for code above the foundation and for the foundation's own stores.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/core/String.h"

namespace tolv {

namespace os {
class FileReplacement;
}

class CFileReplacement {
public:
    CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;
    // Abandons a replacement still open.
    ~CFileReplacement();

    // Each answers a platform error code, 0 for success (describeError gives its text).
    // The temporary file takes the replaced file's mode, or newFileMode less the umask. Through
    // a link, the temporary file lies beside the file the link leads to (see followLinks).
    std::uint32_t begin(const std::string& target, unsigned newFileMode = 0666);
    std::uint32_t write(const void* data, std::size_t count);
    // Moves the write position as lseek does; -1 on failure.
    std::int64_t seek(std::int64_t offset, int whence);
    // Runs once the new contents are on the disk, right before they are renamed over the
    // target: the last moment to refuse the replacement, by throwing (the temporary file goes,
    // the target stays as it was, the exception passes on). It gets the temporary file's
    // descriptor, which it may ask about the file (fstat) or duplicate, never write to or close.
    using BeforeRename = std::function<void(int descriptor)>;
    std::uint32_t commit(const BeforeRename& beforeRename = {});
    void abandon() noexcept;
    bool isOpen() const noexcept;

    // The system's description of a code answered above.
    static String describeError(std::uint32_t code);
    // Removes the temporary files that killed writers left beside the target (or the file its
    // links lead to), once they are `age` old and so no live writer's; answers how many went.
    static int removeStaleTemporaries(const std::string& target,
                                      std::chrono::seconds age = std::chrono::minutes(1));
    // Replaces the file with the bytes in one step; a platform error code.
    static std::uint32_t replaceContents(const std::string& target, const void* data,
                                         std::size_t count, unsigned newFileMode = 0666);

    // The file a replacement of `target` writes: symbolic links followed one by one, a relative
    // link read against the folder of the link that holds it. A link to a name where nothing is
    // (a dangling one) leads to that name, so that the save creates the file the link names and
    // the link stays; writing through the link would do the same. A chain of links that does
    // not end fails with the system's "too many levels of symbolic links".
    static std::uint32_t followLinks(const std::string& target, std::string& file);

private:
    std::unique_ptr<os::FileReplacement> m_replacement;
};

}  // namespace tolv
