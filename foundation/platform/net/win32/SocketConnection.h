// A connection over one socket with its two streams. Each stream may be closed on its own; when
// both are closed the connection closes the socket's handle. Streams that outlive the connection
// keep working on the socket they hold.
#pragma once

#include <utility>

#include "foundation/platform/net/Connection.h"
#include "foundation/platform/net/win32/SocketInStream.h"
#include "foundation/platform/net/win32/SocketOutStream.h"

namespace tolv::net::win32 {

class CSocketConnection : public CObject, public tolv::net::IConnection {
public:
    class CInStream;
    class COutStream;

    // The addresses (either may be null) are copied.
    CSocketConnection(P<CSocket> socket, const INetAddress* localAddress,
                      const INetAddress* remoteAddress);
    ~CSocketConnection() override;

    bool isOpen() const override { return static_cast<bool>(m_socket); }
    P<IInStream> getInStream() override;
    P<IOutStream> getOutStream() override;
    P<INetAddress> getLocalAddress() override { return m_localAddress; }
    P<INetAddress> getRemoteAddress() override { return m_remoteAddress; }
    void close() override;

    // Called once by each of its streams when it is closed or destroyed: the connection lets go
    // of the stream, and of the socket's handle once both streams are gone.
    virtual void streamClosed(const IStreamBase* stream);

protected:
    void setAddresses(P<INetAddress> localAddress, P<INetAddress> remoteAddress);

private:
    P<CSocket> m_socket;
    P<INetAddress> m_localAddress;
    P<INetAddress> m_remoteAddress;
    P<CInStream> m_inStream;
    P<COutStream> m_outStream;
};

// A stream of a connection: tells its connection once, when it is closed or destroyed, and the
// connection lets go of it then. Nothing of the stream is touched after that report: the caller
// of close holds the stream.
template <class Stream>
class TConnectionStream : public Stream {
public:
    TConnectionStream(P<CSocket> socket, CSocketConnection* connection)
        : Stream(std::move(socket)), m_connection(connection) {}
    ~TConnectionStream() override { TConnectionStream::close(); }

    void close() override {
        Stream::close();
        if (CSocketConnection* owner = std::exchange(m_connection, nullptr)) {
            owner->streamClosed(this);
        }
    }
    // The connection is gone: nothing to tell any more.
    void detach() { m_connection = nullptr; }

private:
    CSocketConnection* m_connection;
};

class CSocketConnection::CInStream : public TConnectionStream<CSocketInStream> {
public:
    using TConnectionStream::TConnectionStream;
};

class CSocketConnection::COutStream : public TConnectionStream<CSocketOutStream> {
public:
    using TConnectionStream::TConnectionStream;
};

}  // namespace tolv::net::win32
