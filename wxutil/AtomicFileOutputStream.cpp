#include "wxutil/AtomicFileOutputStream.h"

#include <cstdio>

#include "wxutil/WxString.h"

namespace jek {

CAtomicFileOutputStream::CAtomicFileOutputStream(const wxString& target) : m_target(target) {
    const wxScopedCharBuffer buffer = target.fn_str();
    const std::string path(buffer.data(), buffer.length());
    tolv::CFileReplacement::removeStaleTemporaries(path);
    if (const std::uint32_t code = m_replacement.begin(path)) Fail(code);
}

CAtomicFileOutputStream::~CAtomicFileOutputStream() {
    m_replacement.abandon();
}

void CAtomicFileOutputStream::Fail(std::uint32_t code) {
    m_lasterror = wxSTREAM_WRITE_ERROR;
    m_errorText = ToWxString(tolv::CFileReplacement::describeError(code));
    if (m_errorText.empty()) m_errorText = wxString::Format(wxS("error %u"), code);
    m_replacement.abandon();
}

size_t CAtomicFileOutputStream::OnSysWrite(const void* buffer, size_t size) {
    if (!m_replacement.isOpen()) {
        m_lasterror = wxSTREAM_WRITE_ERROR;
        return 0;
    }
    if (const std::uint32_t code = m_replacement.write(buffer, size)) {
        Fail(code);
        return 0;
    }
    return size;
}

wxFileOffset CAtomicFileOutputStream::OnSysSeek(wxFileOffset offset, wxSeekMode mode) {
    const int whence = mode == wxFromCurrent ? SEEK_CUR : mode == wxFromEnd ? SEEK_END : SEEK_SET;
    const std::int64_t position = m_replacement.seek(offset, whence);
    return position < 0 ? wxInvalidOffset : static_cast<wxFileOffset>(position);
}

wxFileOffset CAtomicFileOutputStream::OnSysTell() const {
    const std::int64_t position = m_replacement.seek(0, SEEK_CUR);
    return position < 0 ? wxInvalidOffset : static_cast<wxFileOffset>(position);
}

bool CAtomicFileOutputStream::Commit() {
    if (!m_replacement.isOpen()) {
        if (m_errorText.empty()) m_errorText = wxS("the file was already committed or discarded");
        return false;
    }
    Sync();
    if (!IsOk()) {
        if (m_errorText.empty()) m_errorText = wxS("writing failed");
        m_replacement.abandon();
        return false;
    }
    if (const std::uint32_t code = m_replacement.commit()) {
        Fail(code);
        return false;
    }
    return true;
}

void CAtomicFileOutputStream::Discard() {
    m_replacement.abandon();
}

}  // namespace jek
