// The data of one chunk as a stream of its own. Writing past its end makes room in the file;
// the new size goes into the chunk's header when the stream is released.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/chf/ChunkListeners.h"

namespace chf {

class CBaseStream;

class CChunkStream : public IChunkSpaceListener {
public:
    CChunkStream(const CChunkStream&) = delete;
    CChunkStream& operator=(const CChunkStream&) = delete;

    // Plain counts: the streams of a file belong to one thread.
    virtual void retain();
    virtual void release();
    virtual std::uint64_t getPosition();
    // The current length of the chunk's data.
    virtual std::uint64_t getSize();
    // Any position, unchecked; a read or write there decides.
    virtual void seek(std::uint64_t position);
    // Grows the chunk when the bytes run past its end.
    virtual void write(const void* buffer, std::size_t count);
    // Reads the bytes from the file as asked, even past the chunk's end; the position stops
    // at the end.
    virtual void read(void* buffer, std::size_t count);
    // Opens or closes space at the position; only this stream is told.
    virtual void insertSpace(std::uint64_t count);
    virtual void removeSpace(std::uint64_t count);

    void spaceInserted(CChunkStream* origin, std::uint64_t position, std::uint64_t count) override;
    void spaceRemoved(CChunkStream* origin, std::uint64_t position, std::uint64_t count) override;

    // The file position of the first data byte.
    std::uint64_t getStart() const { return m_start; }
    // Whether the whole chunk was removed from the file.
    bool isRemoved() const { return m_removed; }

protected:
    // Holds a reference to the file and to the parent (null for a file's root list).
    CChunkStream(IChunkHolder* parent, CBaseStream* file, std::uint64_t start,
                 std::uint64_t length);
    virtual ~CChunkStream();

    // The file position of `offset` in the data; a position no file can have fails.
    std::uint64_t filePosition(std::uint64_t offset) const;

    IChunkHolder* m_parent;
    CBaseStream* m_file;
    std::uint64_t m_start;
    std::uint64_t m_length;
    std::uint64_t m_position = 0;
    std::uint64_t m_storedLength;
    int m_refCount = 1;
    // Links in the parent's list of open children.
    CChunkStream* m_nextSibling = nullptr;
    CChunkStream* m_previousSibling = nullptr;
    bool m_removed = false;

    friend class CChunkIterator;
};

}  // namespace chf
