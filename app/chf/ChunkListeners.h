// What the open streams of one chunk file tell each other when a chunk grows or shrinks.
#pragma once

#include <cstdint>

namespace chf {

class CChunkStream;

// Told of bytes that were inserted into or removed from the file; positions are absolute
// file positions. `origin` is the stream that made the change, or null when the news is
// passed on.
class IChunkSpaceListener {
public:
    virtual void spaceInserted(CChunkStream* origin, std::uint64_t position,
                               std::uint64_t count) = 0;
    virtual void spaceRemoved(CChunkStream* origin, std::uint64_t position,
                              std::uint64_t count) = 0;

protected:
    ~IChunkSpaceListener() = default;
};

// An object that opened chunk streams and keeps them in its list of children.
class IChunkHolder {
public:
    virtual void childInserted(CChunkStream* child, std::uint64_t position,
                               std::uint64_t count) = 0;
    virtual void childRemoved(CChunkStream* child, std::uint64_t position, std::uint64_t count) = 0;
    virtual void retain() = 0;
    virtual void release() = 0;
    virtual void removeChild(CChunkStream* child) = 0;

protected:
    ~IChunkHolder() = default;
};

}  // namespace chf
