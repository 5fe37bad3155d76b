// Replacing a file in one step: the new contents go to a temporary file in the target's folder,
// which is flushed to the disk and renamed over the target, and the folder is synced so that the
// rename lasts too. Until the rename the old file is untouched; a failure or an abandoned
// replacement removes the temporary file. Readers see the old file or the new one, never a
// mixture, whatever happens to the writer.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

// Writes every byte to the descriptor: a write the system takes only in part is continued and
// an interrupted one retried; a write that takes nothing is an error (EIO), never a reason to
// try again. `done` receives the bytes written, on failure too.
Result<void> writeAll(int descriptor, const void* data, std::size_t count, std::size_t& done);
Result<void> writeAll(int descriptor, const void* data, std::size_t count);

class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement() { abandon(); }

    // Creates the temporary file beside `target`. It takes the mode of the file it replaces (and
    // its owner where the process may give it), or `newFileMode` (less the umask) when there is
    // none. A target that is read-only for its owner is refused with ErrorAccessDenied, as is
    // one that is no regular file; a replacement still open is abandoned first.
    Result<void> begin(const std::string& target, unsigned newFileMode = 0666);

    Result<void> write(const void* data, std::size_t count);
    // The temporary file, for writers that take a file name or a descriptor.
    const std::string& temporaryPath() const noexcept { return m_temporary; }
    int descriptor() const noexcept { return m_descriptor; }
    bool isOpen() const noexcept { return m_descriptor >= 0; }

    // Runs once the new contents are on the disk, right before the rename: the last moment to
    // refuse the replacement, by throwing. It gets the temporary file's descriptor, which it may
    // ask about the file (fstat) or duplicate but must not write to or close.
    using BeforeRename = std::function<void(int descriptor)>;

    // Flushes the temporary file, renames it over the target and syncs the folder. On failure
    // the temporary file is removed and the target left as it was; so it is when `beforeRename`
    // throws, whose exception passes on. Without `replaceExisting` a target that exists by then
    // fails the rename with the "exists" code.
    Result<void> commit(bool replaceExisting = true, const BeforeRename& beforeRename = {});
    // Removes the temporary file; nothing when none is open.
    void abandon() noexcept;

private:
    std::string m_target;
    std::string m_temporary;
    int m_descriptor = -1;
};

// Whether the name is one that a replacement of `target` gives its temporary file.
bool isTemporaryNameOf(const std::string& name, const std::string& target);

// Removes the temporary files of replacements of `target` whose writers were killed: files of
// that name pattern in the target's folder last changed at least `age` ago. A younger one may
// belong to a writer still at work. Answers how many were removed.
int removeStaleTemporaries(const std::string& target, std::chrono::seconds age);

}  // namespace tolv::os
