// A seekable output stream that replaces a user's file (projects, themes, paper formats, tags)
// without a moment in which the file is missing or half written: the bytes go to a temporary
// file beside the target, which Commit renames over it. A stream dropped without a successful
// Commit removes its temporary file and leaves the target as it was.
#pragma once

#include <wx/stream.h>
#include <wx/string.h>

#include <cstdint>

#include "foundation/platform/FileReplacement.h"

namespace jek {

class CAtomicFileOutputStream : public wxOutputStream {
public:
    // Opens the temporary file in the target's folder with the target's mode (0666 less the
    // umask for a new file); IsOk is false when that fails, with the reason in GetErrorText.
    // Temporary files of the same target that killed writers left a minute ago or more go.
    explicit CAtomicFileOutputStream(const wxString& target);
    ~CAtomicFileOutputStream() override;

    // Flushes the bytes to the disk, renames the temporary file over the target and syncs the
    // folder. False, with the reason in GetErrorText and the target untouched, when a write
    // failed earlier or any of these steps fails; a stream commits once.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    bool IsSeekable() const override { return true; }
    const wxString& GetTarget() const { return m_target; }
    // Why the stream failed; empty while it has not.
    const wxString& GetErrorText() const { return m_errorText; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override;
    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override;
    wxFileOffset OnSysTell() const override;

private:
    void Fail(std::uint32_t code);

    wxString m_target;
    wxString m_errorText;
    // The seek moves the temporary file's position, which a const tell must read.
    mutable tolv::CFileReplacement m_replacement;
};

}  // namespace jek
