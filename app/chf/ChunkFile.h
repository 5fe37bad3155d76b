// A chunked file: an eight-character type and the length of the chunk region, then the chunks.
// The file's region is the root chunk list.
#pragma once

#include <string>

#include "app/chf/ChunkIterator.h"

namespace chf {

class CChunkFile : public CChunkIterator {
public:
    static constexpr std::uint64_t HeaderSize = 16;

    // Reads the header at the stream's current position; the file holds its own reference to
    // the stream. The caller owns the one reference of the result.
    static CChunkFile* open(CBaseStream* stream);

    // The type, without the zero bytes that pad a shorter one.
    const char* getType() const { return m_type; }

private:
    CChunkFile(CBaseStream* stream, std::uint64_t start, std::uint64_t length);
    ~CChunkFile() override = default;

    char m_type[9] = {};
};

}  // namespace chf
