/*
 * Buffers all written bytes in memory and passes them to the target only in sendPending.
 */
#include "media/freedb/CollectingOutStream.h"

#include "foundation/core/Exception.h"

namespace freedb {

CCollectingOutStream::CCollectingOutStream(tolv::P<tolv::IOutStream> target)
    : m_target(std::move(target)) {}

bool CCollectingOutStream::sendPending() {
    while (m_sent < m_pending.size()) {
        // The target may take just a part; m_sent remembers how much, so a later call goes on from
        // there and sends no byte twice.
        const std::int32_t written = m_target->writeSome(
            m_pending.data() + m_sent, static_cast<std::int32_t>(m_pending.size() - m_sent));
        if (written <= 0) return false;
        m_sent += static_cast<std::size_t>(written);
    }
    return true;
}

void CCollectingOutStream::write(const void* data, std::int32_t count) {
    writeSome(data, count);
}

std::int32_t CCollectingOutStream::writeSome(const void* data, std::int32_t count) {
    if (count <= 0) return 0;
    const auto* bytes = static_cast<const tolv::Byte*>(data);
    // The bytes are copied, so the caller may reuse its buffer at once.
    m_pending.insert(m_pending.end(), bytes, bytes + count);
    m_collected += count;
    return count;
}

void CCollectingOutStream::flush() {
    tolv::throwMethodNotImplemented();
}

}  // namespace freedb
