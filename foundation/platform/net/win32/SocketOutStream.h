// The sending side of a TCP socket as an output stream. writeSome hands over only what the
// system takes at once and never waits; write waits without time limit until every byte is
// handed over.
#pragma once

#include <cstdint>

#include "foundation/core/URI.h"
#include "foundation/platform/Stream.h"
#include "foundation/platform/net/win32/Socket.h"

namespace tolv::net::win32 {

class CSocketOutStream : public CObject, public IOutStream {
public:
    explicit CSocketOutStream(P<CSocket> socket);
    ~CSocketOutStream() override;

    // The bytes written so far.
    std::int64_t getPosition() override { return m_position; }
    // A socket stream has no size.
    std::int64_t getSize() override { return -1; }
    // True once closed.
    bool isClosed() const override { return !m_socket; }
    // Tells the peer that nothing more will be sent and lets go of the socket; the handle stays
    // open for the other holders of the socket. A closed stream raises CStreamClosedError on
    // every other operation.
    void close() override;
    // A socket stream has no URI.
    P<IURI> getURI() const override { return P<IURI>(); }

    void write(const void* data, std::int32_t count) override;
    // 0 while the connect is still under way and while the send buffer is full.
    std::int32_t writeSome(const void* data, std::int32_t count) override;
    // Nothing to flush to: raises CMethodNotImplementedError.
    void flush() override;

private:
    CSocket& socket();

    P<CSocket> m_socket;
    bool m_disconnectOnClose = true;
    bool m_closeSocketOnClose = false;
    std::int64_t m_position = 0;
};

}  // namespace tolv::net::win32
