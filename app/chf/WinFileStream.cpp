#include "app/chf/WinFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <limits>

namespace chf {

namespace {

constexpr std::uint64_t MaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());

}  // namespace

int openFileForReading(const char* path) {
    int handle;
    do {
        handle = ::open(path, O_RDONLY | O_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

CWinFileStream::CWinFileStream(int handle) : m_handle(handle) {}

CWinFileStream::~CWinFileStream() {
    if (m_handle >= 0) ::close(m_handle);
}

void CWinFileStream::fail(int) {
    throw std::exception();
}

std::uint64_t CWinFileStream::getPosition() {
    if (m_handle < 0) fail(OpPosition);
    return m_position;
}

std::uint64_t CWinFileStream::getSize() {
    struct stat info;
    if (m_handle < 0 || ::fstat(m_handle, &info) != 0) fail(OpSize);
    return static_cast<std::uint64_t>(info.st_size);
}

void CWinFileStream::seek(std::uint64_t position) {
    if (m_handle < 0 || position > MaxOffset) fail(OpSeek);
    m_position = position;
}

void CWinFileStream::write(const void* buffer, std::size_t count) {
    if (m_handle < 0 || count > MaxOffset - m_position) fail(OpWrite);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        const ssize_t done = ::pwrite(m_handle, bytes, count, static_cast<off_t>(m_position));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) fail(OpWrite);
        bytes += done;
        count -= static_cast<std::size_t>(done);
        m_position += static_cast<std::uint64_t>(done);
    }
}

void CWinFileStream::read(void* buffer, std::size_t count) {
    if (m_handle < 0 || count > MaxOffset - m_position) fail(OpRead);
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        const ssize_t done = ::pread(m_handle, bytes, count, static_cast<off_t>(m_position));
        if (done < 0 && errno == EINTR) continue;
        // The end of the file before all bytes came is a failure like any other.
        if (done <= 0) fail(OpRead);
        bytes += done;
        count -= static_cast<std::size_t>(done);
        m_position += static_cast<std::uint64_t>(done);
    }
}

void CWinFileStream::resize(std::uint64_t size, int operation) {
    if (m_handle < 0 || size > MaxOffset) fail(operation);
    int result;
    do {
        result = ::ftruncate(m_handle, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    if (result != 0) fail(operation);
}

void CWinFileStream::setLength(std::uint64_t size) {
    resize(size, OpSetLength);
}

void CWinFileStream::extendTo(std::uint64_t size) {
    resize(size, OpExtend);
}

}  // namespace chf
