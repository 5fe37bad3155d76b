// The reading side of a TCP socket as an input stream. readSome and skipSome take only what has
// arrived and never wait; the other reading operations wait without time limit for more data.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/core/URI.h"
#include "foundation/platform/Stream.h"
#include "foundation/platform/net/win32/Socket.h"

namespace tolv::net::win32 {

class CSocketInStream : public CObject, public IInStream {
public:
    explicit CSocketInStream(P<CSocket> socket);
    ~CSocketInStream() override;

    // The bytes read so far.
    std::int64_t getPosition() override { return m_position; }
    // A socket stream has no size.
    std::int64_t getSize() override { return -1; }
    // True once closed.
    bool isClosed() const override { return !m_socket; }
    // Shuts down the receiving side and lets go of the socket; the handle stays open for the
    // other holders of the socket. A closed stream raises CStreamClosedError on every other
    // operation.
    void close() override;
    // A socket stream has no URI.
    P<IURI> getURI() const override { return P<IURI>(); }

    // Raises CEndOfStreamError when the peer closes before `count` bytes have come.
    void readExactly(void* buffer, std::int32_t count) override;
    // Fewer bytes than asked only when the peer has closed.
    std::int32_t read(void* buffer, std::int32_t count) override;
    // 0 when nothing has arrived, while the connect is still under way, and once the peer has
    // closed (isEndOfStream tells which).
    std::int32_t readSome(void* buffer, std::int32_t count) override;
    void skipExactly(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipSome(std::int32_t count) override;
    // The peer has closed its sending side and everything it sent has been read.
    bool isEndOfStream() override { return m_endOfStream; }

private:
    static constexpr std::int32_t SkipBufferSize = 1024;

    CSocket& socket();
    // The blocking reads; `exactly` raises at an early end instead of returning short.
    std::int32_t readWaiting(void* buffer, std::int32_t count, bool exactly);
    // Skips through the scratch buffer in pieces of at most its size with one of the reads;
    // stops after a short piece.
    template <class Read>
    std::int32_t skipWith(std::int32_t count, Read read);

    P<CSocket> m_socket;
    bool m_shutdownOnClose = true;
    bool m_closeSocketOnClose = false;
    std::int64_t m_position = 0;
    std::unique_ptr<Byte[]> m_skipBuffer;
    bool m_endOfStream = false;
};

}  // namespace tolv::net::win32
