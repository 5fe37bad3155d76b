/*
 * Reads a connection's incoming bytes, with forms that wait and forms that take only what is
 * there. All reading goes through readSome, which keeps the position and notes the end of the
 * stream; readWaiting repeats it with waits between, and skipping is reading into a scratch
 * buffer.
 */
#include "foundation/platform/net/win32/SocketInStream.h"

#include <sys/socket.h>

#include <algorithm>

#include "foundation/platform/StreamErrors.h"

namespace tolv::net::win32 {

CSocketInStream::CSocketInStream(P<CSocket> socket) : m_socket(std::move(socket)) {}

CSocketInStream::~CSocketInStream() {
    CSocketInStream::close();
}

// The socket is shared with others, so the shutdown ends only the receiving side and has to come
// before this stream lets go of it. A second call finds no socket and does nothing.
void CSocketInStream::close() {
    if (!m_socket) return;
    if (m_shutdownOnClose && m_socket->getHandle() != -1) {
        ::shutdown(m_socket->getHandle(), SHUT_RD);
    }
    if (m_closeSocketOnClose) m_socket->closeHandle();
    m_socket = nullptr;
    m_skipBuffer.reset();
}

CSocket& CSocketInStream::socket() {
    if (!m_socket) throw CStreamClosedError();
    return *m_socket;
}

// A result of 0 can mean still connecting, nothing there yet or the end; only m_endOfStream tells
// the last one apart.
std::int32_t CSocketInStream::readSome(void* buffer, std::int32_t count) {
    CSocket& socket = this->socket();
    // A count of 0 must not reach receive, which would take it for the peer's close.
    if (!socket.checkConnected() || count <= 0) return 0;
    const std::int32_t received = socket.receive(buffer, count);
    if (received < 0) {
        m_endOfStream = true;
        return 0;
    }
    m_position += received;
    return received;
}

// Asked for 10 bytes that arrive as 4 and 6, it reads 4, waits, then reads 6 at offset 4. If the
// peer closes after the 4, read returns 4, while readExactly raises with those bytes already
// consumed.
std::int32_t CSocketInStream::readWaiting(void* buffer, std::int32_t count, bool exactly) {
    CSocket& socket = this->socket();
    if (count < 1) return 0;
    auto* bytes = static_cast<Byte*>(buffer);
    std::int32_t total = 0;
    for (;;) {
        total += readSome(bytes + total, count - total);
        if (total == count) return total;
        if (m_endOfStream) {
            if (exactly) throw CEndOfStreamError();
            return total;
        }
        socket.waitReadable();
    }
}

void CSocketInStream::readExactly(void* buffer, std::int32_t count) {
    readWaiting(buffer, count, true);
}

std::int32_t CSocketInStream::read(void* buffer, std::int32_t count) {
    return readWaiting(buffer, count, false);
}

template <class Read>
std::int32_t CSocketInStream::skipWith(std::int32_t count, Read read) {
    // Called for its check alone, so a closed stream raises even when count is 0.
    socket();
    if (!m_skipBuffer) m_skipBuffer = std::make_unique<Byte[]>(SkipBufferSize);
    std::int32_t total = 0;
    while (total < count) {
        const std::int32_t piece = std::min(SkipBufferSize, count - total);
        const std::int32_t got = read(m_skipBuffer.get(), piece);
        total += got;
        // A short piece means the end of the stream for skip, and for skipSome that no more is
        // there now.
        if (got < piece) break;
    }
    return total;
}

void CSocketInStream::skipExactly(std::int32_t count) {
    skipWith(count, [this](Byte* buffer, std::int32_t piece) {
        readExactly(buffer, piece);
        return piece;
    });
}

std::int32_t CSocketInStream::skip(std::int32_t count) {
    return skipWith(count,
                    [this](Byte* buffer, std::int32_t piece) { return read(buffer, piece); });
}

std::int32_t CSocketInStream::skipSome(std::int32_t count) {
    return skipWith(count,
                    [this](Byte* buffer, std::int32_t piece) { return readSome(buffer, piece); });
}

}  // namespace tolv::net::win32
