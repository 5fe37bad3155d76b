#include "foundation/platform/net/win32/SocketConnection.h"

#include <utility>

namespace tolv::net::win32 {

namespace {

// The stream's closing, then one report to its connection, which may let go of the stream: the
// caller of close holds it, and nothing of the stream is touched after the report.
template <class Stream, class Base>
void closeAndReport(Stream& stream, CSocketConnection*& connection) {
    stream.Base::close();
    if (CSocketConnection* owner = std::exchange(connection, nullptr)) {
        owner->streamClosed(&stream);
    }
}

}  // namespace

CSocketConnection::CSocketConnection(P<CSocket> socket, const INetAddress* localAddress,
                                     const INetAddress* remoteAddress)
    : m_socket(std::move(socket)),
      m_localAddress(cloneAddress(localAddress)),
      m_remoteAddress(cloneAddress(remoteAddress)),
      m_inStream(newObject<CInStream>(m_socket, this)),
      m_outStream(newObject<COutStream>(m_socket, this)) {}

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

void CSocketConnection::setAddresses(P<INetAddress> localAddress, P<INetAddress> remoteAddress) {
    m_localAddress = std::move(localAddress);
    m_remoteAddress = std::move(remoteAddress);
}

CSocketConnection::CInStream::CInStream(P<CSocket> socket, CSocketConnection* connection)
    : CSocketInStream(std::move(socket)), m_connection(connection) {}

CSocketConnection::CInStream::~CInStream() {
    CInStream::close();
}

void CSocketConnection::CInStream::close() {
    closeAndReport<CInStream, CSocketInStream>(*this, m_connection);
}

CSocketConnection::COutStream::COutStream(P<CSocket> socket, CSocketConnection* connection)
    : CSocketOutStream(std::move(socket)), m_connection(connection) {}

CSocketConnection::COutStream::~COutStream() {
    COutStream::close();
}

void CSocketConnection::COutStream::close() {
    closeAndReport<COutStream, CSocketOutStream>(*this, m_connection);
}

}  // namespace tolv::net::win32
