/*
 * Maps one chunk's data onto a range of the shared file, given by a start and a length. Other
 * streams move the file's position, so each read and write seeks first. Growth happens in the file
 * at once, but the header keeps the old size until the destructor writes the new one. Lists derive
 * from this class and override the space calls to carry changes to other open streams.
 */
#include "app/chf/ChunkStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "app/chf/BaseStream.h"
#include "app/chf/ChunkError.h"

namespace chf {

CChunkStream::CChunkStream(IChunkHolder* parent, CBaseStream* file, std::uint64_t start,
                           std::uint64_t length)
    : m_parent(parent), m_file(file), m_start(start), m_length(length), m_storedLength(length) {
    m_file->retain();
    if (m_parent) m_parent->retain();
}

CChunkStream::~CChunkStream() {
    // A size that cannot be written leaves the old one; a destructor has no one to tell.
    if (m_length != m_storedLength && !m_removed && m_start >= 8) {
        try {
            unsigned char field[8];
            // Lowest byte first: 300 becomes 2C 01 and six zeros.
            for (int i = 0; i < 8; ++i) field[i] = static_cast<unsigned char>(m_length >> (8 * i));
            m_file->seek(m_start - 8);
            m_file->write(field, sizeof field);
            m_storedLength = m_length;
        } catch (...) {
        }
    }
    if (m_parent) {
        // Unlink before the release, which may delete the parent.
        m_parent->removeChild(this);
        m_parent->release();
    }
    m_file->release();
}

void CChunkStream::retain() {
    ++m_refCount;
}

void CChunkStream::release() {
    if (--m_refCount == 0) delete this;
}

std::uint64_t CChunkStream::getPosition() {
    return m_position;
}

std::uint64_t CChunkStream::getSize() {
    return m_length;
}

void CChunkStream::seek(std::uint64_t position) {
    m_position = position;
}

std::uint64_t CChunkStream::filePosition(std::uint64_t offset) const {
    if (offset > std::numeric_limits<std::uint64_t>::max() - m_start) {
        throwChunkError("chunk stream: the position is out of range");
    }
    return m_start + offset;
}

void CChunkStream::read(void* buffer, std::size_t count) {
    m_file->seek(filePosition(m_position));
    m_file->read(buffer, count);
    // With length 10, reading 4 bytes at position 8 leaves the position at 10, not 12.
    m_position = std::min(m_position + count, m_length);
}

void CChunkStream::write(const void* buffer, std::size_t count) {
    if (count > std::numeric_limits<std::uint64_t>::max() - m_position) {
        throwChunkError("chunk stream: the write runs past the largest position");
    }
    // Called for its check alone, before the file is touched.
    filePosition(m_position + count);
    // With length 10, writing 5 bytes at position 8 makes room for 3 at the old end.
    if (m_position + count > m_length) {
        const std::uint64_t excess = m_position + count - m_length;
        const std::uint64_t oldEnd = m_start + m_length;
        m_file->seek(oldEnd);
        m_file->insertSpace(excess);
        // The parent skips this stream when it passes the news on, so the length is added here,
        // once.
        if (m_parent) m_parent->childInserted(this, oldEnd, excess);
        m_length += excess;
    }
    m_file->seek(m_start + m_position);
    m_file->write(buffer, count);
    m_position += count;
}

void CChunkStream::insertSpace(std::uint64_t count) {
    const std::uint64_t at = filePosition(m_position);
    m_file->seek(at);
    m_file->insertSpace(count);
    // A virtual call: in a list it also reaches the children and the parent.
    spaceInserted(this, at, count);
}

void CChunkStream::removeSpace(std::uint64_t count) {
    const std::uint64_t at = filePosition(m_position);
    m_file->seek(at);
    m_file->removeSpace(count);
    spaceRemoved(this, at, count);
}

// With start 100 and length 20, 5 bytes inserted at 99 move the start to 105, from 100 to 120 they
// make the length 25, and past 120 they change nothing.
void CChunkStream::spaceInserted(CChunkStream*, std::uint64_t position, std::uint64_t count) {
    if (position < m_start) {
        m_start += count;
    } else if (position - m_start <= m_length) {
        m_length += count;
    }
}

void CChunkStream::spaceRemoved(CChunkStream*, std::uint64_t position, std::uint64_t count) {
    if (position >= m_start) {
        // Inside the data (or at its end): the data loses what was removed of it.
        if (position - m_start <= m_length)
            m_length -= std::min(count, m_start + m_length - position);
        return;
    }
    // With start 100 and length 20, removing 30 at 80 leaves 10 bytes starting at 80, while
    // removing 40 there takes all the data and marks the chunk removed.
    const std::uint64_t removedEnd = position + count;
    if (removedEnd <= m_start) {
        m_start -= count;
    } else if (removedEnd - m_start < m_length) {
        // The range took the header and the front of the data: what is left follows it.
        m_length -= removedEnd - m_start;
        m_start = position;
    } else {
        m_removed = true;
    }
}

}  // namespace chf
