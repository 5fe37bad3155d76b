// A list of chunks over a stream's data: steps from chunk to chunk and opens the current one
// as a stream or as a nested list. The streams it opened are its children; a change of size
// in one of them reaches every other open stream of the file.
#pragma once

#include <string_view>

#include "app/chf/ChunkStream.h"

namespace chf {

class CChunkIterator : public CChunkStream, public IChunkHolder {
public:
    static constexpr std::uint64_t HeaderSize = 12;

    // Steps to the next chunk; false at the end of the list (also when a size would carry the
    // step past any position a file can have, so a broken size never makes the list loop).
    bool next();
    void rewind();
    // Steps on until the current chunk has the tag (four bytes).
    bool find(std::string_view tag);
    // The current chunk's four tag bytes (four zero bytes when there is none).
    std::string_view getTag() const { return std::string_view(m_tag, sizeof m_tag); }
    std::uint64_t getChunkSize() const { return m_size; }
    bool isPositioned() const { return m_positioned; }

    // The current chunk's data as a stream or as a nested list, each with one reference
    // owned by the caller. Fails when there is no current chunk.
    CChunkStream* openStream();
    CChunkIterator* openIterator();

    void retain() override { CChunkStream::retain(); }
    void release() override { CChunkStream::release(); }
    void spaceInserted(CChunkStream* origin, std::uint64_t position, std::uint64_t count) override;
    void spaceRemoved(CChunkStream* origin, std::uint64_t position, std::uint64_t count) override;
    void childInserted(CChunkStream* child, std::uint64_t position, std::uint64_t count) override;
    void childRemoved(CChunkStream* child, std::uint64_t position, std::uint64_t count) override;
    void removeChild(CChunkStream* child) override;

protected:
    using CChunkStream::CChunkStream;
    ~CChunkIterator() override = default;

private:
    using ListenerCall = void (IChunkSpaceListener::*)(CChunkStream*, std::uint64_t, std::uint64_t);
    using HolderCall = void (IChunkHolder::*)(CChunkStream*, std::uint64_t, std::uint64_t);

    void linkChild(CChunkStream* child);
    // Whether a position (from this list's start) lies in the current chunk's data, its end
    // included.
    bool isInCurrentData(std::uint64_t at) const;
    void passOn(CChunkStream* origin, ListenerCall toChildren, HolderCall toParent,
                std::uint64_t position, std::uint64_t count);
    void dropCurrent();

    // The newest open child first.
    CChunkStream* m_children = nullptr;
    char m_tag[4] = {0, 0, 0, 0};
    std::uint64_t m_size = 0;
    // The current chunk's header, from the start of this list's data.
    std::uint64_t m_offset = 0;
    bool m_positioned = false;
};

}  // namespace chf
