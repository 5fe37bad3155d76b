#include "app/chf/WinFileStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include "app/chf/ChunkError.h"
#include "foundation/core/URI.h"
#include "foundation/platform/RegularFile.h"
#include "foundation/platform/StreamFactory.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/URIError.h"

namespace chf {

namespace {

constexpr std::uint64_t MaxOffset = std::numeric_limits<std::int64_t>::max();
// The platform streams move at most this many bytes per call.
constexpr std::size_t MaxPiece = std::numeric_limits<std::int32_t>::max();

// What the user reads of a platform error: the system's description, which a missing file does
// not carry in its message.
std::string reasonOf(const tolv::CException& error) {
    if (dynamic_cast<const tolv::CFileNotFoundError*>(&error)) return std::strerror(ENOENT);
    return tolv::toStdString(error.getMessage());
}

tolv::P<tolv::IURI> uriOfPath(const std::string& path) {
    const tolv::String text = tolv::makeUTF8String(path.data(), static_cast<int>(path.size()));
    return tolv::newObject<tolv::CURI>(tolv::String("file"), text, tolv::String(), tolv::String(),
                                       tolv::String(), tolv::String(), tolv::String());
}

}  // namespace

TRef<CWinFileStream> openFileForReading(const std::string& path, const std::string& what) {
    std::string reason = "the platform's streams are not started";
    // Without the platform package nothing can be opened: an error, not a crash.
    if (!tolv::IStreamManager::global) throwChunkError(what + " \"" + path + "\": " + reason);
    // Only a regular file is opened, without waiting: a FIFO under the name would keep the
    // reader waiting for a writer. The stream then opens the very file that was looked at,
    // through its descriptor, whatever has taken the name meanwhile.
    int error = 0;
    tolv::FileKind kind = tolv::FileKind::Regular;
    const int descriptor = tolv::openRegularFile(path, error, kind);
    if (descriptor < 0)
        throwChunkError(what + " \"" + path + "\": " + tolv::describeRefusal(error, kind));
    try {
        const tolv::P<tolv::ISeekableInStream> stream =
            tolv::IStreamManager::global->openSeekableInStream(
                *uriOfPath("/proc/self/fd/" + std::to_string(descriptor)), tolv::ShareRead);
        ::close(descriptor);
        return TRef<CWinFileStream>(new CWinFileStream(stream.get()));
    } catch (const tolv::CException& error) {
        reason = reasonOf(error);
    }
    ::close(descriptor);
    throwChunkError(what + " \"" + path + "\": " + reason);
}

CWinFileStream::CWinFileStream(tolv::ISeekableIOStream* stream) : m_io(stream) {}

CWinFileStream::CWinFileStream(tolv::ISeekableInStream* stream) : m_reader(stream) {}

CWinFileStream::~CWinFileStream() {
    try {
        if (m_io) m_io->close();
        if (m_reader) m_reader->close();
    } catch (const tolv::CException&) {
        // Nothing was buffered, so nothing is lost when closing fails.
    }
}

void CWinFileStream::fail(int operation, const std::string& reason) {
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
    if (!reason.empty()) message += ": " + reason;
    throwChunkError(message);
}

template <class Call>
auto CWinFileStream::attempt(int operation, Call call) {
    std::string reason;
    try {
        return call();
    } catch (const tolv::CException& error) {
        reason = reasonOf(error);
    }
    fail(operation, reason);
    // fail() never returns, but a compiler cannot rely on that through a virtual call: an override
    // that broke the promise ends here instead of handing the caller no value.
    throwChunkError("chunk file: a failure was not raised");
}

std::uint64_t CWinFileStream::getPosition() {
    const std::int64_t position = attempt(
        OpPosition, [this] { return m_io ? m_io->getPosition() : m_reader->getPosition(); });
    return static_cast<std::uint64_t>(position);
}

std::uint64_t CWinFileStream::getSize() {
    const std::int64_t size =
        attempt(OpSize, [this] { return m_io ? m_io->getSize() : m_reader->getSize(); });
    return static_cast<std::uint64_t>(size);
}

void CWinFileStream::seek(std::uint64_t position) {
    if (position > MaxOffset) fail(OpSeek, std::strerror(EINVAL));
    const auto offset = static_cast<std::int64_t>(position);
    attempt(OpSeek, [&] {
        if (m_io) {
            m_io->seekFromBegin(offset);
        } else {
            m_reader->seekFromBegin(offset);
        }
    });
}

void CWinFileStream::write(const void* buffer, std::size_t count) {
    if (!m_io) fail(OpWrite, std::strerror(EBADF));
    if (count > MaxOffset - getPosition()) fail(OpWrite, std::strerror(EFBIG));
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        const std::size_t piece = std::min(count, MaxPiece);
        attempt(OpWrite, [&] { m_io->write(bytes, static_cast<std::int32_t>(piece)); });
        bytes += piece;
        count -= piece;
    }
}

void CWinFileStream::read(void* buffer, std::size_t count) {
    if (count > MaxOffset - getPosition()) fail(OpRead, std::strerror(EINVAL));
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        const auto piece = static_cast<std::int32_t>(std::min(count, MaxPiece));
        const std::int32_t done = attempt(OpRead, [&] {
            return m_io ? m_io->read(bytes, piece) : m_reader->read(bytes, piece);
        });
        // The end of the file before all bytes came is a failure like any other.
        if (done < piece) fail(OpRead);
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
}

void CWinFileStream::resize(std::uint64_t size, int operation) {
    if (!m_io) fail(operation, std::strerror(EBADF));
    if (size > MaxOffset) fail(operation, std::strerror(EFBIG));
    attempt(operation, [&] { m_io->setSize(static_cast<std::int64_t>(size)); });
}

void CWinFileStream::setLength(std::uint64_t size) {
    resize(size, OpSetLength);
}

void CWinFileStream::extendTo(std::uint64_t size) {
    resize(size, OpExtend);
}

}  // namespace chf
