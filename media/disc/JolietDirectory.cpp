#include "media/disc/JolietDirectory.h"

#include <algorithm>
#include <cstdint>

namespace jek::trux {

namespace {

constexpr std::size_t SectorBytes = 2048;
// The fixed part of a directory record, up to its name.
constexpr std::size_t RecordHeaderBytes = 33;
constexpr unsigned char FlagFolder = 0x02;
constexpr unsigned char FlagAssociated = 0x04;
constexpr unsigned char FlagMoreExtents = 0x80;

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string JolietNameToUtf8(std::string_view bytes) {
    std::string text;
    const std::size_t units = bytes.size() / 2;
    const auto unitAt = [&](std::size_t i) {
        return static_cast<char32_t>((static_cast<unsigned char>(bytes[2 * i]) << 8) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 &&
            unitAt(i + 1) <= 0xDFFF) {
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if ((unit >= 0xD800 && unit <= 0xDFFF) || unit == 0) {
            // A NUL would cut the name short wherever it passes as a C string.
            AppendUtf8(text, 0xFFFD);
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

std::vector<DataEntry> ParseJolietDirectory(std::string_view extent) {
    std::vector<DataEntry> entries;
    std::uint64_t earlierExtents = 0;
    std::size_t at = 0;
    while (at < extent.size()) {
        const std::size_t sectorEnd = std::min(extent.size(), (at / SectorBytes + 1) * SectorBytes);
        const std::size_t length = static_cast<unsigned char>(extent[at]);
        // A zero length pads the rest of the sector: records never cross a sector's end.
        if (length == 0) {
            at = sectorEnd;
            continue;
        }
        if (length < RecordHeaderBytes || at + length > sectorEnd) break;
        const std::string_view record = extent.substr(at, length);
        at += length;
        const std::size_t nameLength = static_cast<unsigned char>(record[32]);
        if (RecordHeaderBytes + nameLength > length) break;
        const auto flags = static_cast<unsigned char>(record[25]);
        const std::uint32_t size = LittleEndian32(record, 10);
        if (flags & FlagMoreExtents) {
            earlierExtents += size;
            continue;
        }
        const std::uint64_t wholeSize = earlierExtents + size;
        earlierExtents = 0;
        const std::string_view name = record.substr(RecordHeaderBytes, nameLength);
        // "." and ".." are the single bytes 0 and 1.
        if (nameLength <= 1 || (flags & FlagAssociated)) continue;
        DataEntry entry;
        entry.name = JolietNameToUtf8(name);
        // A damaged or hostile record spelling "." or ".." in UCS-2 would name the folder itself
        // or its parent as a child: a listing that never ends when walked.
        if (entry.name.empty() || entry.name == "." || entry.name == "..") continue;
        entry.folder = (flags & FlagFolder) != 0;
        entry.size = entry.folder ? 0 : static_cast<std::int64_t>(wholeSize);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace jek::trux
