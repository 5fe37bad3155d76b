/*
 * Ties two streams and one socket into a connection whose handle closes when the second stream
 * does. The connection owns its streams, while they point back to it with a plain pointer;
 * streamClosed and detach cut that link from either side.
 */
#include "foundation/platform/net/win32/SocketConnection.h"

#include <utility>

namespace tolv::net::win32 {

CSocketConnection::CSocketConnection(P<CSocket> socket, const INetAddress* localAddress,
                                     const INetAddress* remoteAddress)
    : m_socket(std::move(socket)),
      m_localAddress(cloneAddress(localAddress)),
      m_remoteAddress(cloneAddress(remoteAddress)),
      m_inStream(newObject<CInStream>(m_socket, this)),
      m_outStream(newObject<COutStream>(m_socket, this)) {}

// Streams still held elsewhere would otherwise report to a destroyed connection when they close
// later.
CSocketConnection::~CSocketConnection() {
    if (m_inStream) m_inStream->detach();
    if (m_outStream) m_outStream->detach();
}

P<IInStream> CSocketConnection::getInStream() {
    return m_inStream;
}

P<IOutStream> CSocketConnection::getOutStream() {
    return m_outStream;
}

void CSocketConnection::close() {
    // Each stream drops the connection's reference while it reports; these keep it alive.
    if (const P<CInStream> in = m_inStream) in->close();
    if (const P<COutStream> out = m_outStream) out->close();
}

// Clearing the member may drop the last reference to the stream, so whoever closes it must hold
// one of its own.
void CSocketConnection::streamClosed(const IStreamBase* stream) {
    if (m_inStream && stream == static_cast<const IStreamBase*>(m_inStream.get())) {
        m_inStream = nullptr;
    } else if (m_outStream && stream == static_cast<const IStreamBase*>(m_outStream.get())) {
        m_outStream = nullptr;
    }
    if (!m_inStream && !m_outStream && m_socket) {
        m_socket->closeHandle();
        m_socket = nullptr;
    }
}

// Takes the given objects over as they are, whereas the constructor clones its addresses.
void CSocketConnection::setAddresses(P<INetAddress> localAddress, P<INetAddress> remoteAddress) {
    m_localAddress = std::move(localAddress);
    m_remoteAddress = std::move(remoteAddress);
}

}  // namespace tolv::net::win32
