// A seekable output stream that replaces a user's file (projects, themes, paper formats, tags)
// without a moment in which the file is missing or half written: the bytes go to a temporary
// file beside the target, which Commit renames over it. A stream dropped without a successful
// Commit removes its temporary file and leaves the target as it was. Writes gather in a 64 KiB
// buffer: an XML writer hands over many small pieces, and a system call for each cost most of a
// save. A failure to write the buffer out is told as any failed write, at the latest by Commit.
#pragma once

#include <wx/stream.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "foundation/platform/FileReplacement.h"

namespace jek {

class CAtomicFileOutputStream : public wxOutputStream {
public:
    // Opens the temporary file in the target's folder with the target's mode (0666 less the
    // umask for a new file); IsOk is false when that fails (a read-only target is refused,
    // and so is one that is no regular file, which the reason names).
    // Temporary files of the same target that killed writers left a minute ago or more go.
    explicit CAtomicFileOutputStream(const wxString& target);
    ~CAtomicFileOutputStream() override;

    // Flushes the bytes to the disk, renames the temporary file over the target and syncs the
    // folder. When a write failed earlier or any of these steps fails: wxutil::CWXError naming
    // the target and the reason, the target untouched. A stream commits once. `beforeRename`
    // runs right before the rename and may refuse it by throwing: what it throws passes on, the
    // temporary file gone and the target untouched.
    void Commit(const tolv::CFileReplacement::BeforeRename& beforeRename = {});
    // Throws what Commit would throw for a failure so far; nothing while all went well. For
    // writers that stop early instead of writing into a stream that failed.
    void ThrowIfFailed() const;
    // Removes the temporary file; the target stays as it was.
    void Discard();

    static constexpr size_t kBufferSize = 64 * 1024;

    bool IsSeekable() const override { return true; }
    const wxString& GetTarget() const { return m_target; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override;
    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override;
    wxFileOffset OnSysTell() const override;

private:
    // Writes the gathered bytes to the temporary file; false after a failure.
    bool FlushBuffer();
    void Fail(std::uint32_t code);
    // The reason is kept for the error that Commit throws.
    void Fail(const wxString& reason);

    wxString m_target;
    // Why the stream failed; empty while it has not.
    wxString m_errorText;
    // The seek moves the temporary file's position, which a const tell must read.
    mutable tolv::CFileReplacement m_replacement;
    // Bytes written but not yet handed to the file; they belong after the file's position.
    std::vector<char> m_buffer;
};

}  // namespace jek
