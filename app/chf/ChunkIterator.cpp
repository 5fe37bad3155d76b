/*
 * Walks the chunks of a list by their headers, each a four-byte tag and an eight-byte size, and
 * keeps its place while open streams change the file. The place is a header offset plus a flag:
 * with the flag clear, the offset names the header the next step tries to read. Opened children
 * hold a reference to the list, while the list keeps plain links to them. A size change climbs
 * from the changed child through the parents, and each list on the way sends it down its other
 * branches.
 */
#include "app/chf/ChunkIterator.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "app/chf/BaseStream.h"
#include "app/chf/ChunkError.h"

namespace chf {

// A chunk at offset 0 with 20 data bytes puts the next header at 32. In a list of 100 bytes that
// leaves 68, enough for a header; fewer than 12 left over end the list.
bool CChunkIterator::next() {
    std::uint64_t position = m_offset;
    bool representable = true;
    if (m_positioned) {
        position = m_offset + HeaderSize;
        if (m_size > std::numeric_limits<std::uint64_t>::max() - position) {
            representable = false;
        } else {
            position += m_size;
        }
    }
    // A header no file position can hold ends the list as well.
    constexpr std::uint64_t Last = std::numeric_limits<std::uint64_t>::max() - HeaderSize;
    // m_start is tested first so that Last - m_start can't wrap below zero.
    if (representable && (m_start > Last || position > Last - m_start)) {
        representable = false;
    }
    if (!representable || position > m_length || m_length - position < HeaderSize) {
        dropCurrent();
        // Past the end even when the list grows later, so the list ends for good.
        m_offset = representable ? position : m_length;
        return false;
    }
    m_offset = position;
    unsigned char header[HeaderSize];
    m_file->seek(filePosition(m_offset));
    m_file->read(header, sizeof header);
    std::memcpy(m_tag, header, sizeof m_tag);
    m_size = 0;
    for (int i = 7; i >= 0; --i) m_size = (m_size << 8) | header[4 + i];
    // A chunk that is open as a stream may have grown since its header was written.
    const std::uint64_t dataStart = m_start + m_offset + HeaderSize;
    for (CChunkStream* child = m_children; child; child = child->m_nextSibling) {
        if (child->m_start == dataStart) {
            m_size = child->m_length;
            break;
        }
    }
    m_positioned = true;
    return true;
}

void CChunkIterator::rewind() {
    m_position = 0;
    m_offset = 0;
    dropCurrent();
}

void CChunkIterator::dropCurrent() {
    m_positioned = false;
    std::memset(m_tag, 0, sizeof m_tag);
    m_size = 0;
}

// The search begins behind the current chunk, so repeating it finds the next chunk of the same
// tag; rewind first to cover the whole list. A miss leaves no current chunk.
bool CChunkIterator::find(std::string_view tag) {
    while (next()) {
        if (getTag() == tag) return true;
    }
    return false;
}

void CChunkIterator::linkChild(CChunkStream* child) {
    child->m_nextSibling = m_children;
    if (m_children) m_children->m_previousSibling = child;
    m_children = child;
}

// Called from the child's destructor, so that the list keeps no link to a deleted stream.
void CChunkIterator::removeChild(CChunkStream* child) {
    if (child->m_previousSibling) {
        child->m_previousSibling->m_nextSibling = child->m_nextSibling;
    } else if (m_children == child) {
        m_children = child->m_nextSibling;
    }
    if (child->m_nextSibling) child->m_nextSibling->m_previousSibling = child->m_previousSibling;
    child->m_nextSibling = child->m_previousSibling = nullptr;
}

CChunkStream* CChunkIterator::openStream() {
    if (!m_positioned) throwChunkError("chunk iterator: no chunk to open a stream on");
    auto* stream = new CChunkStream(this, m_file, filePosition(m_offset + HeaderSize), m_size);
    linkChild(stream);
    return stream;
}

CChunkIterator* CChunkIterator::openIterator() {
    if (!m_positioned) throwChunkError("chunk iterator: no chunk to open an iterator on");
    auto* iterator = new CChunkIterator(this, m_file, filePosition(m_offset + HeaderSize), m_size);
    linkChild(iterator);
    return iterator;
}

void CChunkIterator::spaceInserted(CChunkStream* origin, std::uint64_t position,
                                   std::uint64_t count) {
    // The base call may move m_start, while the offset counts from where it was.
    const std::uint64_t oldStart = m_start;
    CChunkStream::spaceInserted(origin, position, count);
    if (position >= oldStart) {
        const std::uint64_t at = position - oldStart;
        // With the header at 32 and data 44..64, 10 bytes inserted at 32 move the header to 42,
        // while at 64 they grow the chunk to 30. The first case is also the previous chunk growing
        // at its end.
        if (at <= m_offset) {
            m_offset += count;
        } else if (isInCurrentData(at)) {
            m_size += count;
        }
    }
    passOn(origin, &IChunkSpaceListener::spaceInserted, &IChunkHolder::childInserted, position,
           count);
}

void CChunkIterator::spaceRemoved(CChunkStream* origin, std::uint64_t position,
                                  std::uint64_t count) {
    const std::uint64_t oldStart = m_start;
    CChunkStream::spaceRemoved(origin, position, count);
    if (position >= oldStart) {
        const std::uint64_t at = position - oldStart;
        if (at < m_offset) {
            // With the header at 32, removing 10 at 5 moves it to 22. Removing 40 at 5 reaches
            // into it, so the place becomes 5 with no current chunk.
            if (count <= m_offset - at) {
                m_offset -= count;
            } else {
                // The range took the current chunk's header with it.
                m_offset = at;
                if (m_positioned) dropCurrent();
            }
        } else if (m_positioned && at == m_offset) {
            // The offset stays, so the next step reads the header now standing there.
            dropCurrent();
        } else if (isInCurrentData(at)) {
            // Only bytes inside the chunk count: with data 44..64, removing 30 at 54 takes 10.
            m_size -= std::min(count, m_size - (at - (m_offset + HeaderSize)));
        }
    }
    passOn(origin, &IChunkSpaceListener::spaceRemoved, &IChunkHolder::childRemoved, position,
           count);
}

bool CChunkIterator::isInCurrentData(std::uint64_t at) const {
    return m_positioned && at >= m_offset + HeaderSize && at - (m_offset + HeaderSize) <= m_size;
}

// Children get a null origin, so they pass the news only downward. The parent gets this list as
// origin and skips it, so nothing comes back. A change the list made itself names it as origin and
// goes both ways.
void CChunkIterator::passOn(CChunkStream* origin, ListenerCall toChildren, HolderCall toParent,
                            std::uint64_t position, std::uint64_t count) {
    // Down into every other open branch, and up when the change began below this list.
    for (CChunkStream* child = m_children; child; child = child->m_nextSibling) {
        if (child != origin) (child->*toChildren)(nullptr, position, count);
    }
    if (origin && m_parent) (m_parent->*toParent)(this, position, count);
}

void CChunkIterator::childInserted(CChunkStream* child, std::uint64_t position,
                                   std::uint64_t count) {
    spaceInserted(child, position, count);
}

void CChunkIterator::childRemoved(CChunkStream* child, std::uint64_t position,
                                  std::uint64_t count) {
    spaceRemoved(child, position, count);
}

}  // namespace chf
