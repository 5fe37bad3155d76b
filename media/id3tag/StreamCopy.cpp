/*
 * Copies a known number of bytes between streams in pieces, so memory use does not grow with the
 * count.
 */
#include "media/id3tag/StreamCopy.h"

#include <algorithm>
#include <memory>

namespace id3tag {

void copyStreamData(tolv::IOutStream& output, tolv::IInStream& input, std::int64_t count) {
    constexpr std::int64_t BufferSize = 65536;
    if (count <= 0) return;
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(BufferSize);
    while (count > 0) {
        // 150000 bytes go as 65536, 65536 and 18928; the minimum also keeps the cast within 32
        // bits.
        const auto piece = static_cast<std::int32_t>(std::min(count, BufferSize));
        input.readExactly(buffer.get(), piece);
        output.write(buffer.get(), piece);
        count -= piece;
    }
}

}  // namespace id3tag
