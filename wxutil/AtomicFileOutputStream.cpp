/*
 * An output stream that gathers bytes in a buffer and passes them to a file replacement, which
 * takes the target's place only on Commit. Failures on the way do not throw: the first one is kept
 * as text, and Commit or ThrowIfFailed turns it into an exception. A writer therefore writes, may
 * seek, and must end with Commit; a stream destroyed without it abandons the replacement.
 */
#include "wxutil/AtomicFileOutputStream.h"

#include <cstdio>

#include "foundation/platform/RegularFile.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

// A failed start is recorded and not thrown, so a caller that wants to know before writing asks
// ThrowIfFailed.
CAtomicFileOutputStream::CAtomicFileOutputStream(const wxString& target) : m_target(target) {
    const wxScopedCharBuffer buffer = target.fn_str();
    const std::string path(buffer.data(), buffer.length());
    tolv::CFileReplacement::removeStaleTemporaries(path);
    if (const std::uint32_t code = m_replacement.begin(path)) {
        // A FIFO or a device is refused as a read-only file is, but a user who sees "permission
        // denied" looks for the wrong cause: the reason is named as the open names it.
        int error = 0;
        const tolv::FileKind kind = tolv::fileKind(path, error);
        if (error == 0 && kind != tolv::FileKind::Regular && kind != tolv::FileKind::Folder) {
            Fail(TranslateToWx("jek.CAtomicFileOutputStream.NotAFile", "it is no regular file"));
        } else {
            Fail(code);
        }
    } else {
        m_buffer.reserve(kBufferSize);
    }
}

CAtomicFileOutputStream::~CAtomicFileOutputStream() {
    m_replacement.abandon();
}

// A code without a description still gives a reason: code 5 becomes "error 5" in the default
// wording.
void CAtomicFileOutputStream::Fail(std::uint32_t code) {
    wxString reason = ToWxString(tolv::CFileReplacement::describeError(code));
    if (reason.empty()) {
        reason = SubstKey(TranslateToWx("jek.CAtomicFileOutputStream.ErrorCode", "error %CODE%"),
                          wxS("CODE"), wxString::Format(wxS("%u"), code));
    }
    Fail(reason);
}

void CAtomicFileOutputStream::Fail(const wxString& reason) {
    m_lasterror = wxSTREAM_WRITE_ERROR;
    // The first reason wins, since later failures are mostly its consequences.
    if (m_errorText.empty()) m_errorText = reason;
    m_buffer.clear();
    m_replacement.abandon();
}

void CAtomicFileOutputStream::ThrowIfFailed() const {
    if (m_errorText.empty()) return;
    throw wxutil::CWXError(
        SubstKeys(TranslateToWx("jek.CAtomicFileOutputStream.SaveFailed",
                                "The file could not be saved to \"%FILENAME%\": %ERRORDESC%"),
                  wxS("FILENAME"), m_target, wxS("ERRORDESC"), m_errorText));
}

bool CAtomicFileOutputStream::FlushBuffer() {
    // With nothing to write, the result still tells whether the replacement is open, so callers
    // can use it as a check.
    if (m_buffer.empty()) return m_replacement.isOpen();
    const std::uint32_t code = m_replacement.write(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    if (code) {
        Fail(code);
        return false;
    }
    return true;
}

size_t CAtomicFileOutputStream::OnSysWrite(const void* buffer, size_t size) {
    if (!m_replacement.isOpen()) {
        m_lasterror = wxSTREAM_WRITE_ERROR;
        return 0;
    }
    // Older bytes go out first to keep the order. If the buffer held 100 bytes, with 80 waiting
    // and 30 arriving, the 80 would be written and the 30 kept. A block of the full size or more
    // thus finds the buffer empty below.
    if (m_buffer.size() + size > kBufferSize && !FlushBuffer()) return 0;
    if (size >= kBufferSize) {
        // A large block goes straight to the file instead of through the buffer.
        if (const std::uint32_t code = m_replacement.write(buffer, size)) {
            Fail(code);
            return 0;
        }
        return size;
    }
    const char* bytes = static_cast<const char*>(buffer);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    return size;
}

wxFileOffset CAtomicFileOutputStream::OnSysSeek(wxFileOffset offset, wxSeekMode mode) {
    // Waiting bytes belong at the old position, so they must be written before it moves.
    if (!FlushBuffer()) return wxInvalidOffset;
    const int whence = mode == wxFromCurrent ? SEEK_CUR : mode == wxFromEnd ? SEEK_END : SEEK_SET;
    const std::int64_t position = m_replacement.seek(offset, whence);
    return position < 0 ? wxInvalidOffset : static_cast<wxFileOffset>(position);
}

wxFileOffset CAtomicFileOutputStream::OnSysTell() const {
    const std::int64_t position = m_replacement.seek(0, SEEK_CUR);
    // Being const, this cannot flush, so it adds the waiting bytes: file position 100 with 20
    // buffered gives 120.
    return position < 0 ? wxInvalidOffset
                        : static_cast<wxFileOffset>(position + std::int64_t(m_buffer.size()));
}

void CAtomicFileOutputStream::Commit(const tolv::CFileReplacement::BeforeRename& beforeRename) {
    if (m_errorText.empty() && !m_replacement.isOpen()) {
        Fail(TranslateToWx("jek.CAtomicFileOutputStream.Closed",
                           "the file was already committed or discarded"));
    }
    if (m_errorText.empty() && FlushBuffer()) {
        Sync();
        // The stream can be in error without a recorded reason, so its state is checked before the
        // replacement is committed.
        if (!IsOk()) {
            Fail(TranslateToWx("jek.CAtomicFileOutputStream.WriteFailed", "writing failed"));
        } else if (const std::uint32_t code = m_replacement.commit(beforeRename)) {
            Fail(code);
        }
    }
    ThrowIfFailed();
    // Committed: a second Commit is refused as one after Discard is.
}

// Records no error, so only a later Commit complains.
void CAtomicFileOutputStream::Discard() {
    m_buffer.clear();
    m_replacement.abandon();
}

}  // namespace jek
