/*
 * Sends bytes over a socket shared with other holders. Both transfer calls fetch it through
 * socket(), which raises once close has dropped the reference. write is a loop over writeSome, so
 * m_position advances in one place.
 */
#include "foundation/platform/net/win32/SocketOutStream.h"

#include <sys/socket.h>

#include "foundation/core/Exception.h"
#include "foundation/platform/StreamErrors.h"

namespace tolv::net::win32 {

CSocketOutStream::CSocketOutStream(P<CSocket> socket) : m_socket(std::move(socket)) {}

CSocketOutStream::~CSocketOutStream() {
    CSocketOutStream::close();
}

void CSocketOutStream::close() {
    if (!m_socket) return;
    // Shutdown acts on the connection itself, so the peer learns of the end although others still
    // hold the handle.
    if (m_disconnectOnClose && m_socket->getHandle() != -1) {
        ::shutdown(m_socket->getHandle(), SHUT_WR);
    }
    if (m_closeSocketOnClose) m_socket->closeHandle();
    m_socket = nullptr;
}

CSocket& CSocketOutStream::socket() {
    if (!m_socket) throw CStreamClosedError();
    return *m_socket;
}

std::int32_t CSocketOutStream::writeSome(const void* data, std::int32_t count) {
    CSocket& socket = this->socket();
    if (!socket.checkConnected() || count <= 0) return 0;
    const std::int32_t sent = socket.send(data, count);
    m_position += sent;
    return sent;
}

void CSocketOutStream::write(const void* data, std::int32_t count) {
    // Fetched before the loop so that a closed stream raises even for a count of 0.
    CSocket& socket = this->socket();
    const auto* bytes = static_cast<const Byte*>(data);
    while (count > 0) {
        const std::int32_t sent = writeSome(bytes, count);
        bytes += sent;
        count -= sent;
        // If 4 of 10 bytes went out, this waits for room before offering the other 6.
        if (count > 0) socket.waitWritable();
    }
}

void CSocketOutStream::flush() {
    throwMethodNotImplemented();
}

}  // namespace tolv::net::win32
