// An output stream that collects what is written and hands it on to another stream when asked,
// in as few writes as that stream allows: a request's header and body then leave together
// instead of as two packets, the second held back until the first is acknowledged.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/CharEncoding.h"
#include "foundation/core/URI.h"
#include "foundation/platform/Stream.h"

namespace freedb {

class CCollectingOutStream : public tolv::CObject, public tolv::IOutStream {
public:
    explicit CCollectingOutStream(tolv::P<tolv::IOutStream> target);

    // Writes what the target takes now; true once nothing is left.
    bool sendPending();

    // Bytes collected so far.
    std::int64_t getPosition() override { return m_collected; }
    std::int64_t getSize() override { return -1; }
    bool isClosed() const override { return m_target->isClosed(); }
    void close() override { m_target->close(); }
    tolv::P<tolv::IURI> getURI() const override { return tolv::P<tolv::IURI>(); }
    // Both take every byte at once.
    void write(const void* data, std::int32_t count) override;
    std::int32_t writeSome(const void* data, std::int32_t count) override;
    // Nothing to flush to before sendPending: raises CMethodNotImplementedError.
    void flush() override;

private:
    tolv::P<tolv::IOutStream> m_target;
    std::vector<tolv::Byte> m_pending;
    std::size_t m_sent = 0;
    std::int64_t m_collected = 0;
};

}  // namespace freedb
