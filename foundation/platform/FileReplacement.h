// The public way to replace a user's file in one step: the new contents go to a temporary file
// beside the target, which is flushed, renamed over the target and made lasting by syncing the
// folder. Until the commit the old file is untouched; an abandoned or failed replacement removes
// the temporary file. This is a thin handle on the platform's own replacement, for code above
// the foundation.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // The temporary file takes the replaced file's mode, or newFileMode less the umask.
    std::uint32_t begin(const std::string& target, unsigned newFileMode = 0666);
    std::uint32_t write(const void* data, std::size_t count);
    // Moves the write position as lseek does; -1 on failure.
    std::int64_t seek(std::int64_t offset, int whence);
    std::uint32_t commit();
    void abandon() noexcept;
    bool isOpen() const noexcept;

    // The system's description of a code answered above.
    static String describeError(std::uint32_t code);
    // Removes the temporary files that killed writers left beside the target, once they are a
    // minute old and so no live writer's; answers how many went.
    static int removeStaleTemporaries(const std::string& target);

private:
    std::unique_ptr<os::FileReplacement> m_replacement;
};

}  // namespace tolv
