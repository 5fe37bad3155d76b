/*
 * Shifts the tail of a file to open or close a gap, using the seek, read, write and resize
 * operations of a derived class. Both directions go block by block through one work buffer and put
 * the position back when they finish. Lifetime is by reference count: the creator starts with one
 * reference, and the last release deletes the object.
 */
#include "app/chf/BaseStream.h"

#include <algorithm>
#include <limits>

#include "app/chf/ChunkError.h"

namespace chf {

CBaseStream::~CBaseStream() = default;

void CBaseStream::retain() {
    ++m_refCount;
}

void CBaseStream::release() {
    if (--m_refCount == 0) delete this;
}

unsigned char* CBaseStream::workBuffer() {
    if (!m_workBuffer) m_workBuffer = std::make_unique<unsigned char[]>(WorkBufferSize);
    return m_workBuffer.get();
}

void CBaseStream::insertSpace(std::uint64_t count) {
    if (count == 0) return;
    const std::uint64_t position = getPosition();
    const std::uint64_t size = getSize();
    if (count > std::numeric_limits<std::uint64_t>::max() - size) {
        throwChunkError("chunk file: the inserted space runs past the largest size");
    }
    // Taken before the file grows, so that a failed allocation leaves its length alone.
    unsigned char* buffer = workBuffer();
    extendTo(size + count);
    // From the end towards the gap, so that no block overwrites bytes still to be moved.
    std::uint64_t end = size;
    // With size 100000, position 10000 and count 50, the bytes 34464..100000 move first, then
    // 10000..34464.
    while (end > position) {
        const std::size_t block =
            static_cast<std::size_t>(std::min<std::uint64_t>(WorkBufferSize, end - position));
        seek(end - block);
        read(buffer, block);
        seek(end - block + count);
        write(buffer, block);
        end -= block;
    }
    seek(position);
}

void CBaseStream::removeSpace(std::uint64_t count) {
    if (count == 0) return;
    const std::uint64_t position = getPosition();
    const std::uint64_t size = getSize();
    if (position >= size) return;
    // A gap larger than what follows the position closes what there is.
    count = std::min(count, size - position);
    unsigned char* buffer = workBuffer();
    // Front to back here, since each block lands below its source. Removing 30 at 90 of 100 bytes
    // is cut to 10, moves nothing and only shortens the file.
    for (std::uint64_t from = position + count; from < size;) {
        const std::size_t block =
            static_cast<std::size_t>(std::min<std::uint64_t>(WorkBufferSize, size - from));
        seek(from);
        read(buffer, block);
        seek(from - count);
        write(buffer, block);
        from += block;
    }
    setLength(size - count);
    seek(position);
}

}  // namespace chf
