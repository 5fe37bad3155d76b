/*
 * Copies the rest of a chunk into memory, then hands out numbers and strings from it in file order
 * by moving one position forward. Each read checks the bytes left before it touches them, and a
 * failed check throws a plain std::exception. Strings come out as UTF-16 units, which the two free
 * functions turn into the string types of the foundation and the toolkit.
 */
#include "app/chf/CountedString.h"

#include <algorithm>
#include <exception>

#include "app/chf/ChunkStream.h"
#include "wxutil/WxString.h"

namespace wxutil {

CChunkData::CChunkData(chf::CChunkStream& stream) {
    const std::uint64_t position = stream.getPosition();
    const std::uint64_t size = stream.getSize();
    // With nothing left the data stays empty, and the first number read from it fails.
    if (position >= size) return;
    constexpr std::size_t Block = 65536;
    for (std::uint64_t left = size - position; left > 0;) {
        const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(Block, left));
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + part);
        stream.read(m_bytes.data() + at, part);
        left -= part;
    }
}

std::uint32_t CChunkData::ReadUInt32() {
    if (Left() < 4) throw std::exception();
    // Read as unsigned char, since a signed char above 127 would spread its sign into the upper
    // bytes.
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_position);
    m_position += 4;
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::u16string CChunkData::ReadCountedString() {
    const auto count = static_cast<std::int32_t>(ReadUInt32());
    if (count < 0) throw std::exception();
    if (count == 0) return std::u16string();
    // Widened to 64 bits before doubling, so a huge count can't wrap past the check.
    if (static_cast<std::uint64_t>(count) * 2 > Left()) throw std::exception();
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_position);
    // The whole count is skipped, even when a zero ends the text early, so the next value is read
    // from its right place. A count of 4 takes 8 bytes and gives at most 3 units.
    m_position += 2 * static_cast<std::size_t>(count);
    // The last unit is the terminator whatever the file holds there.
    std::size_t length = 0;
    const std::size_t units = static_cast<std::size_t>(count) - 1;
    while (length < units && (bytes[2 * length] | bytes[2 * length + 1])) ++length;
    std::u16string text(length, u'\0');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return text;
}

tolv::String ToString(const std::u16string& text) {
    // Keys and most texts are Latin-1, which the foundation hashes and compares fastest.
    if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x100; })) {
        const std::string bytes(text.begin(), text.end());
        return tolv::makeLatin1String(bytes.data(), static_cast<int>(bytes.size()));
    }
    return tolv::makeUTF16String(text.data(), static_cast<int>(text.size()));
}

wxString ToWxString(const std::u16string& text) {
    return jek::ToWxString(ToString(text));
}

}  // namespace wxutil
