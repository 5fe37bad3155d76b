// A TCP socket handle in non-blocking mode, shared by a connection and its two streams; the last
// holder closes it.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"

namespace tolv::net::win32 {

class CSocket : public CObject {
public:
    // The bits of `poll`.
    static constexpr int Readable = 1;
    static constexpr int Writable = 2;
    static constexpr int Failed = 4;

    // Takes over the handle (-1 for none) and makes it non-blocking. A socket that is already
    // readable, writable or failed counts as connected from the start.
    explicit CSocket(int handle);
    ~CSocket() override;
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    int getHandle() const { return m_handle; }
    // Closes the handle now; the object stays, without a handle.
    void closeHandle();

    // Whether the socket is readable, writable or failed at this moment, without waiting.
    int poll() const;
    // True once the socket has been seen readable, writable or failed: a connect is no longer
    // under way, and transfers either move bytes or report the connect's failure. Looks once
    // more while it is false.
    bool checkConnected();

    // Bytes received without waiting: the count; 0 when nothing is there; -1 when the peer has
    // closed its side. Other failures raise CSocketError.
    std::int32_t receive(void* buffer, std::int32_t size);
    // Bytes handed to the system without waiting; 0 when it takes none now. Never raises
    // SIGPIPE; failures raise CSocketError.
    std::int32_t send(const void* data, std::int32_t size);

    // Waits without time limit until the socket is readable (or failed or closed by the peer).
    void waitReadable() const;
    // Waits without time limit until the socket is writable (or failed).
    void waitWritable() const;

private:
    void wait(short events) const;

    int m_handle;
    bool m_connected = false;
};

}  // namespace tolv::net::win32
