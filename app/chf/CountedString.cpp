#include "app/chf/CountedString.h"

#include <algorithm>
#include <exception>

#include "app/chf/ChunkStream.h"
#include "model/WxString.h"

namespace wxutil {

namespace {

void ReadWithinChunk(chf::CChunkStream& stream, void* buffer, std::uint64_t count) {
    const std::uint64_t position = stream.getPosition();
    const std::uint64_t size = stream.getSize();
    if (position > size || count > size - position) throw std::exception();
    stream.read(buffer, static_cast<size_t>(count));
}

}  // namespace

std::uint32_t ReadUInt32(chf::CChunkStream& stream) {
    unsigned char bytes[4];
    ReadWithinChunk(stream, bytes, sizeof bytes);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::u16string ReadCountedString(chf::CChunkStream& stream) {
    const auto count = static_cast<std::int32_t>(ReadUInt32(stream));
    if (count < 0) throw std::exception();
    if (count == 0) return std::u16string();
    // Read in blocks, so that a chunk claiming more than the file holds fails at the file's
    // end before much memory is taken.
    const std::uint64_t byteCount = 2 * static_cast<std::uint64_t>(count);
    const std::uint64_t position = stream.getPosition();
    if (position > stream.getSize() || byteCount > stream.getSize() - position)
        throw std::exception();
    std::u16string text;
    bool ended = false;
    unsigned char block[65536];
    for (std::uint64_t done = 0; done < byteCount;) {
        const size_t part =
            static_cast<size_t>(std::min<std::uint64_t>(sizeof block, byteCount - done));
        stream.read(block, part);
        // The last unit is the terminator whatever the file holds there.
        const size_t units = (done + part == byteCount ? part - 2 : part) / 2;
        for (size_t i = 0; i < units && !ended; ++i) {
            const auto unit = static_cast<char16_t>(block[2 * i] | block[2 * i + 1] << 8);
            if (unit == 0) {
                ended = true;
            } else {
                text.push_back(unit);
            }
        }
        done += part;
    }
    return text;
}

}  // namespace wxutil

namespace wxutil {

tolv::String ToString(const std::u16string& text) {
    return tolv::makeUTF16String(text.data(), static_cast<int>(text.size()));
}

wxString ToWxString(const std::u16string& text) {
    return jek::ToWxString(ToString(text));
}

}  // namespace wxutil
