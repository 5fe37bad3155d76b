#include "foundation/platform/FileReplacement.h"

#include <unistd.h>

#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/FileReplace.h"

namespace tolv {

CFileReplacement::CFileReplacement() : m_replacement(std::make_unique<os::FileReplacement>()) {}

CFileReplacement::~CFileReplacement() = default;

std::uint32_t CFileReplacement::begin(const std::string& target, unsigned newFileMode) {
    return m_replacement->begin(target, newFileMode).code();
}

std::uint32_t CFileReplacement::write(const void* data, std::size_t count) {
    return m_replacement->write(data, count).code();
}

std::int64_t CFileReplacement::seek(std::int64_t offset, int whence) {
    if (!m_replacement->isOpen()) return -1;
    return ::lseek(m_replacement->descriptor(), static_cast<off_t>(offset), whence);
}

std::uint32_t CFileReplacement::commit() {
    return m_replacement->commit().code();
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

int CFileReplacement::removeStaleTemporaries(const std::string& target) {
    return os::removeStaleTemporaries(target, std::chrono::minutes(1));
}

}  // namespace tolv
