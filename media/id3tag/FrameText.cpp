/*
 * Converts between strings and the text bytes of tag frames. Reading uses decodeFrameText, with
 * terminatedTextLength telling where a following field begins. Writing goes through
 * encodeFrameText, which picks the encoding, and then appendFrameText; the encoding byte itself is
 * left to the caller.
 */
#include "media/id3tag/FrameText.h"

#include <algorithm>

namespace id3tag {

using tolv::String;

String decodeFrameText(std::uint8_t encoding, const std::uint8_t* bytes, std::size_t size) {
    if (encoding == 0) {
        const auto* text = reinterpret_cast<const char*>(bytes);
        const auto length = static_cast<int>(std::find(text, text + size, '\0') - text);
        return tolv::makeLatin1String(text, length);
    }
    if (size < 2) return String::empty();
    bool bigEndian = false;
    std::size_t start = 0;
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        start = 2;
    } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
        start = 2;
        bigEndian = true;
    }
    std::vector<char16_t> units;
    units.reserve((size - start) / 2);
    // An odd last byte is ignored. FF FE 41 00 and FE FF 00 41 both give the unit 0x0041.
    for (std::size_t i = start; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(bigEndian ? bytes[i] << 8 | bytes[i + 1]
                                                          : bytes[i + 1] << 8 | bytes[i]);
        if (unit == 0) break;
        units.push_back(unit);
    }
    if (units.empty()) return String::empty();
    return tolv::makeUTF16String(units.data(), static_cast<int>(units.size()));
}

std::size_t terminatedTextLength(std::uint8_t encoding, const std::uint8_t* bytes,
                                 std::size_t size) {
    if (encoding == 0) {
        const std::uint8_t* end = std::find(bytes, bytes + size, 0);
        return end == bytes + size ? size : static_cast<std::size_t>(end - bytes) + 1;
    }
    // Steps by whole units: in 41 00 00 01 the two zeros belong to different units and are no
    // terminator.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == 0) return i + 2;
    }
    return size;
}

EncodedText encodeFrameText(const String& text) {
    EncodedText encoded;
    // The null string keeps encoding 0 and no units, which appendFrameText writes as a lone
    // terminator.
    if (text->isNull()) return encoded;
    const String utf16 = tolv::toUTF16String(text);
    const auto* data = reinterpret_cast<const char16_t*>(utf16->getData());
    encoded.units.assign(data, data + utf16->getByteSize() / 2);
    // Characters above U+FFFF are surrogate pairs, whose units are far above 255, so they select
    // encoding 1. An empty text gets encoding 0.
    const bool latin1 = std::all_of(encoded.units.begin(), encoded.units.end(),
                                    [](char16_t unit) { return unit < 256; });
    encoded.encoding = latin1 ? 0 : 1;
    return encoded;
}

void appendFrameText(std::vector<std::uint8_t>& out, std::uint8_t encoding,
                     const std::vector<char16_t>& units) {
    if (encoding == 0) {
        // Relies on units below 256, as encodeFrameText ensures for encoding 0; the cast would cut
        // off a higher byte.
        for (const char16_t unit : units) out.push_back(static_cast<std::uint8_t>(unit));
        out.push_back(0);
        return;
    }
    // The unit 0x0100 is written as FF FE 00 01 00 00.
    out.push_back(0xFF);
    out.push_back(0xFE);
    for (const char16_t unit : units) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

}  // namespace id3tag
