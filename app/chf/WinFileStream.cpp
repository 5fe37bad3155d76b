#include "app/chf/WinFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "app/chf/ChunkError.h"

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

void CWinFileStream::fail(int operation) {
    static const char* const steps[] = {"reading the position of",
                                        "reading the size of",
                                        "seeking in",
                                        "writing",
                                        "reading",
                                        "setting the length of",
                                        "extending"};
    const bool known = operation >= 0 && operation < int(std::size(steps));
    std::string message =
        std::string("chunk file: ") + (known ? steps[operation] : "using") + " the file failed";
    // A short read or write leaves errno 0: the file ended or took nothing.
    if (errno != 0) message += std::string(": ") + std::strerror(errno);
    throwChunkError(message);
}

void CWinFileStream::failWithout(int operation, int reason) {
    errno = reason;
    fail(operation);
}

std::uint64_t CWinFileStream::getPosition() {
    if (m_handle < 0) failWithout(OpPosition, EBADF);
    return m_position;
}

std::uint64_t CWinFileStream::getSize() {
    struct stat info;
    if (m_handle < 0) failWithout(OpSize, EBADF);
    if (::fstat(m_handle, &info) != 0) fail(OpSize);
    return static_cast<std::uint64_t>(info.st_size);
}

void CWinFileStream::seek(std::uint64_t position) {
    if (m_handle < 0 || position > MaxOffset) failWithout(OpSeek, m_handle < 0 ? EBADF : EINVAL);
    m_position = position;
}

void CWinFileStream::write(const void* buffer, std::size_t count) {
    if (m_handle < 0 || count > MaxOffset - m_position) {
        failWithout(OpWrite, m_handle < 0 ? EBADF : EFBIG);
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        const ssize_t done = ::pwrite(m_handle, bytes, count, static_cast<off_t>(m_position));
        if (done < 0 && errno == EINTR) continue;
        if (done == 0) failWithout(OpWrite, 0);
        if (done < 0) fail(OpWrite);
        bytes += done;
        count -= static_cast<std::size_t>(done);
        m_position += static_cast<std::uint64_t>(done);
    }
}

void CWinFileStream::read(void* buffer, std::size_t count) {
    if (m_handle < 0 || count > MaxOffset - m_position) {
        failWithout(OpRead, m_handle < 0 ? EBADF : EINVAL);
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        const ssize_t done = ::pread(m_handle, bytes, count, static_cast<off_t>(m_position));
        if (done < 0 && errno == EINTR) continue;
        // The end of the file before all bytes came is a failure like any other.
        if (done == 0) failWithout(OpRead, 0);
        if (done < 0) fail(OpRead);
        bytes += done;
        count -= static_cast<std::size_t>(done);
        m_position += static_cast<std::uint64_t>(done);
    }
}

void CWinFileStream::resize(std::uint64_t size, int operation) {
    if (m_handle < 0 || size > MaxOffset) failWithout(operation, m_handle < 0 ? EBADF : EFBIG);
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
