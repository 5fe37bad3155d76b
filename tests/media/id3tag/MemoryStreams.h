// Streams over bytes in memory: a seekable input over a copy of the bytes and an output that
// collects what is written. Tests, fuzz targets and benchmarks feed the tag classes with them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/core/QueryInterface.h"
#include "foundation/core/URI.h"
#include "foundation/platform/Stream.h"
#include "foundation/platform/StreamErrors.h"

namespace id3tag::testing {

// Serves a fixed run of bytes as a seekable input stream and gathers written bytes in a growing
// vector. The input stream keeps a single index into bytes it owns: reads and skips clamp their
// count to what is left, seeks go through one range check, and a marker stores a copy of the
// index. The Exactly forms wrap the plain ones and turn a short count into an end-of-stream
// exception. The output stream appends only, so its position equals its size.
class CMemoryInStream : public tolv::CObject, public tolv::ISeekableInStream {
public:
    explicit CMemoryInStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    CMemoryInStream(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes, bytes + size) {}

    std::int64_t getPosition() override { return static_cast<std::int64_t>(m_position); }
    std::int64_t getSize() override { return static_cast<std::int64_t>(m_bytes.size()); }
    bool isClosed() const override { return m_closed; }
    void close() override { m_closed = true; }
    tolv::P<tolv::IURI> getURI() const override { return tolv::P<tolv::IURI>(); }

    void readExactly(void* buffer, std::int32_t count) override {
        // When too few bytes are left, they have already been copied and the position is at the
        // end by the time this throws.
        if (read(buffer, count) != count) throw tolv::CEndOfStreamError();
    }
    std::int32_t read(void* buffer, std::int32_t count) override {
        // With 10 bytes, position 8 and count 5, n is 2. A negative count becomes 0 before the
        // conversion to an unsigned type, which would make it huge.
        const std::size_t n = std::min<std::size_t>(count < 0 ? 0 : count, left());
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (n > 0) std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return static_cast<std::int32_t>(n);
    }
    std::int32_t readSome(void* buffer, std::int32_t count) override { return read(buffer, count); }
    void skipExactly(std::int32_t count) override {
        if (skip(count) != count) throw tolv::CEndOfStreamError();
    }
    std::int32_t skip(std::int32_t count) override {
        const std::size_t n = std::min<std::size_t>(count < 0 ? 0 : count, left());
        m_position += n;
        return static_cast<std::int32_t>(n);
    }
    std::int32_t skipSome(std::int32_t count) override { return skip(count); }
    bool isEndOfStream() override { return left() == 0; }

    tolv::P<tolv::IStreamMarker> createMarker() override {
        return tolv::newObject<CMarker>(m_position);
    }
    void resetToMarker(tolv::IStreamMarker* marker) override {
        // The cast to a reference throws std::bad_cast for a marker of another class.
        m_position = dynamic_cast<CMarker&>(*marker).position;
    }
    void seekFromBegin(std::int64_t offset) override { moveTo(offset); }
    void seekFromEnd(std::int64_t offset) override { moveTo(getSize() + offset); }
    void seekFromCurrent(std::int64_t distance) override { moveTo(getPosition() + distance); }

private:
    struct CMarker : public tolv::CObject, public tolv::IStreamMarker {
        explicit CMarker(std::size_t at) : position(at) {}
        void discard() override {}
        std::size_t position;
    };
    // The subtraction is unsigned, so it relies on the position not exceeding the size.
    std::size_t left() const { return m_bytes.size() - m_position; }
    void moveTo(std::int64_t position) {
        // The size itself is a valid target, the end of the stream. For 10 bytes, seekFromEnd(-3)
        // goes to 7, while seekFromEnd(1) asks for 11 and throws with the position unchanged.
        if (position < 0 || position > getSize()) throw tolv::CEndOfStreamError();
        m_position = static_cast<std::size_t>(position);
    }

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    bool m_closed = false;
};

class CMemoryOutStream : public tolv::CObject, public tolv::IOutStream {
public:
    std::int64_t getPosition() override { return static_cast<std::int64_t>(bytes.size()); }
    std::int64_t getSize() override { return static_cast<std::int64_t>(bytes.size()); }
    bool isClosed() const override { return false; }
    void close() override {}
    tolv::P<tolv::IURI> getURI() const override { return tolv::P<tolv::IURI>(); }
    void write(const void* buffer, std::int32_t count) override {
        const auto* first = static_cast<const std::uint8_t*>(buffer);
        bytes.insert(bytes.end(), first, first + count);
    }
    std::int32_t writeSome(const void* buffer, std::int32_t count) override {
        write(buffer, count);
        return count;
    }
    void flush() override {}

    std::vector<std::uint8_t> bytes;
};

}  // namespace id3tag::testing
