/*
 * Reads the header of a chunked file and builds the root list behind it. That list has no parent,
 * so news of size changes stops there. Its length field sits eight bytes before its data, just
 * where the stream destructor writes a changed length.
 */
#include "app/chf/ChunkFile.h"

#include <cstring>
#include <limits>

#include "app/chf/BaseStream.h"
#include "app/chf/ChunkError.h"

namespace chf {

CChunkFile::CChunkFile(CBaseStream* stream, std::uint64_t start, std::uint64_t length)
    : CChunkIterator(nullptr, stream, start, length) {}

CChunkFile* CChunkFile::open(CBaseStream* stream) {
    const std::uint64_t position = stream->getPosition();
    if (position > std::numeric_limits<std::uint64_t>::max() - HeaderSize) {
        throwChunkError("chunk file: the header position is out of range");
    }
    unsigned char header[HeaderSize];
    stream->read(header, sizeof header);
    std::uint64_t length = 0;
    // Lowest byte first: 10 01 and six zeros give 0x110, or 272.
    for (int i = 7; i >= 0; --i) length = (length << 8) | header[8 + i];
    auto* file = new CChunkFile(stream, position + HeaderSize, length);
    // The ninth byte stays zero and ends the text.
    std::memcpy(file->m_type, header, 8);
    return file;
}

}  // namespace chf
