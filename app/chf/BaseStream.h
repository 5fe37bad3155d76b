// A stream over a whole file that can open a gap in the file or close one, moving everything
// behind it: the chunk streams grow and shrink their chunks through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace chf {

class CBaseStream {
public:
    CBaseStream() = default;
    CBaseStream(const CBaseStream&) = delete;
    CBaseStream& operator=(const CBaseStream&) = delete;

    // Plain counts: a stream belongs to one thread.
    virtual void retain();
    virtual void release();
    virtual std::uint64_t getPosition() = 0;
    virtual std::uint64_t getSize() = 0;
    virtual void seek(std::uint64_t position) = 0;
    // Writes or reads all of the bytes or fails.
    virtual void write(const void* buffer, std::size_t count) = 0;
    virtual void read(void* buffer, std::size_t count) = 0;
    // Opens `count` bytes at the current position; the bytes there keep their old content.
    virtual void insertSpace(std::uint64_t count);
    // Closes `count` bytes at the current position.
    virtual void removeSpace(std::uint64_t count);

protected:
    virtual ~CBaseStream();
    virtual void setLength(std::uint64_t size) = 0;
    virtual void extendTo(std::uint64_t size) = 0;

    static constexpr std::size_t WorkBufferSize = 65536;

private:
    unsigned char* workBuffer();

    int m_refCount = 1;
    // One buffer for every move, made on first use and kept.
    std::unique_ptr<unsigned char[]> m_workBuffer;
};

}  // namespace chf
