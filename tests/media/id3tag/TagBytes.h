// Builds ID3v2 tags byte by byte, for the cases no encoder writes: version 2.2, unsynchronised
// bodies, extended headers, compressed and encrypted frames, stray padding, bad frame ids.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace id3tag::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

inline Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline Bytes bigEndian(std::uint32_t value, int width) {
    Bytes bytes;
    for (int i = width - 1; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return bytes;
}

// The ten-byte header for a body of the given size.
inline Bytes tagHeader(std::uint8_t version, std::uint8_t flags, std::size_t bodySize) {
    Bytes header = bytesOf("ID3");
    header.push_back(version);
    header.push_back(0);
    header.push_back(flags);
    for (int shift = 21; shift >= 0; shift -= 7) {
        header.push_back(static_cast<std::uint8_t>((bodySize >> shift) & 0x7F));
    }
    return header;
}

inline Bytes tag(std::uint8_t version, std::uint8_t flags, const Bytes& body) {
    return tagHeader(version, flags, body.size()) + body;
}

// A tag whose body is unsynchronised: a zero behind every FF that is followed by a byte of E0 or
// above or by a zero, and behind a last FF. Units with the byte order mark FF FE always need it.
inline Bytes unsynchronisedTag(std::uint8_t version, const Bytes& body) {
    Bytes escaped;
    for (std::size_t i = 0; i < body.size(); ++i) {
        escaped.push_back(body[i]);
        if (body[i] == 0xFF && (i + 1 == body.size() || body[i + 1] >= 0xE0 || body[i + 1] == 0)) {
            escaped.push_back(0);
        }
    }
    return tag(version, 0x80, escaped);
}

// A version 2.3 frame (four-character id, 32-bit size, two flag bytes).
inline Bytes frame23(const std::string& id, const Bytes& content, std::uint8_t flags2 = 0) {
    return bytesOf(id) + bigEndian(static_cast<std::uint32_t>(content.size()), 4) +
           Bytes{0, flags2} + content;
}

// A version 2.2 frame (three-character id, 24-bit size).
inline Bytes frame22(const std::string& id, const Bytes& content) {
    return bytesOf(id) + bigEndian(static_cast<std::uint32_t>(content.size()), 3) + content;
}

// Text contents: ISO-8859-1, or 16-bit units with the given byte order mark (none, "FFFE" or
// "FEFF") in the order the mark announces (little-endian without one).
inline Bytes latin1Text(const std::string& text) {
    return Bytes{0} + bytesOf(text) + Bytes{0};
}

inline Bytes utf16Text(const std::u16string& text, const std::string& mark) {
    Bytes content{1};
    const bool big = mark == "FEFF";
    if (mark == "FFFE") content = content + Bytes{0xFF, 0xFE};
    if (big) content = content + Bytes{0xFE, 0xFF};
    for (const char16_t unit : text + u'\0') {
        const auto low = static_cast<std::uint8_t>(unit & 0xFF);
        const auto high = static_cast<std::uint8_t>(unit >> 8);
        content = content + (big ? Bytes{high, low} : Bytes{low, high});
    }
    return content;
}

// A comment: encoding 0, language, description and text.
inline Bytes latin1Comment(const std::string& description, const std::string& text) {
    return Bytes{0} + bytesOf("eng") + bytesOf(description) + Bytes{0} + bytesOf(text);
}

// A compressed content: the inflated size, then the zlib data.
inline Bytes compressed(const Bytes& content) {
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    Bytes packed(size);
    compress(packed.data(), &size, content.data(), static_cast<uLong>(content.size()));
    packed.resize(size);
    return bigEndian(static_cast<std::uint32_t>(content.size()), 4) + packed;
}

}  // namespace id3tag::testing
