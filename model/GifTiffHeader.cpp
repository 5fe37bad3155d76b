#include "model/GifTiffHeader.h"

#include <cstring>
#include <optional>
#include <utility>

namespace jek {

namespace {

std::uint32_t LittleEndian16(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}

bool IsGif(const std::uint8_t* data, std::size_t size) {
    return size >= 6 &&
           (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

// The byte order a classic TIFF's header names; none for other bytes.
std::optional<bool> TiffBigEndian(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return std::nullopt;
    if (data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) return false;
    if (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42) return true;
    return std::nullopt;
}

struct Limits {
    std::int64_t side;
    std::int64_t pixels;
    // The sides of the first picture or screen found past the limits, for the refusal's words.
    mutable std::optional<std::pair<std::int64_t, std::int64_t>> past;

    bool TooMany(std::int64_t width, std::int64_t height) const {
        if (width <= side && height <= side && width * height <= pixels) return false;
        if (!past) past.emplace(width, height);
        return true;
    }
};

// Walks the blocks as the toolkit's decoder does before the first frame (a graphic control
// extension is six bytes whatever it says, other extensions are sub-blocks, a stray byte is
// skipped) up to that frame's code size: the decoder is given no more than the first frame.
bool GifRefused(const std::uint8_t* data, std::size_t size, const Limits& limits) {
    if (size < 13) return false;
    if (limits.TooMany(LittleEndian16(data + 6), LittleEndian16(data + 8))) return true;
    std::size_t at = 13;
    if (data[10] & 0x80) at += 3 * (std::size_t{2} << (data[10] & 7));
    while (at < size) {
        const std::uint8_t type = data[at++];
        if (type == 0x3B) break;
        if (type == 0x21) {
            if (at < size && data[at++] == 0xF9) {
                at += 6;
                continue;
            }
            while (at < size) {
                const std::size_t length = data[at++];
                if (length == 0) break;
                at += length;
            }
            continue;
        }
        if (type != 0x2C) continue;
        if (size - at < 9) break;
        const std::int64_t width = LittleEndian16(data + at + 4);
        const std::int64_t height = LittleEndian16(data + at + 6);
        const std::uint8_t flags = data[at + 8];
        at += 9;
        // The decoder asserts on a frame without pixels rather than refusing it.
        if (width < 1 || height < 1 || limits.TooMany(width, height)) return true;
        if (flags & 0x80) at += 3 * (std::size_t{2} << (flags & 7));
        // It takes any code size, a missing one too, and then runs past its tables; a picture of
        // up to 256 colours needs one of 1 to 8 bits.
        if (at >= size || data[at] < 1 || data[at] > 8) return true;
        // It overruns its buffer when the data ends where it looks for the next sub-block's
        // length: the sub-blocks must end, with an empty one, before the data does.
        for (++at; at < size; at += std::size_t{data[at]} + 1) {
            if (data[at] == 0) return false;
        }
        return true;
    }
    return false;
}

bool TiffRefused(const std::uint8_t* data, std::size_t size, bool bigEndian, const Limits& limits) {
    const auto read = [&](std::size_t at, int bytes) -> std::uint32_t {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const std::uint32_t byte = data[at + (bigEndian ? i : bytes - 1 - i)];
            value = value << 8 | byte;
        }
        return value;
    };
    const std::uint32_t directory = read(4, 4);
    if (directory < 8 || size - 2 < directory) return true;
    const std::uint32_t count = read(directory, 2);
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = std::size_t{directory} + 2 + 12 * std::size_t{i};
        if (entry > size || size - entry < 12) break;
        const std::uint32_t tag = read(entry, 2);
        const std::uint32_t type = read(entry + 2, 2);
        if (tag != 256 && tag != 257) continue;
        // A short or a long; any other type gives no size the decoder would take.
        std::optional<std::int64_t> value;
        if (type == 3) value = read(entry + 8, 2);
        if (type == 4) value = read(entry + 8, 4);
        (tag == 256 ? width : height) = value;
    }
    return !width || !height || *width < 1 || *height < 1 || limits.TooMany(*width, *height);
}

}  // namespace

wxBitmapType DetectGifOrTiff(const std::uint8_t* data, std::size_t size) {
    if (IsGif(data, size)) return wxBITMAP_TYPE_GIF;
    if (TiffBigEndian(data, size)) return wxBITMAP_TYPE_TIFF;
    return wxBITMAP_TYPE_INVALID;
}

namespace {

bool Refused(const std::uint8_t* data, std::size_t size, const Limits& limits) {
    if (IsGif(data, size)) return GifRefused(data, size, limits);
    if (const std::optional<bool> bigEndian = TiffBigEndian(data, size))
        return TiffRefused(data, size, *bigEndian, limits);
    return false;
}

}  // namespace

bool GifOrTiffRefused(const std::uint8_t* data, std::size_t size, std::int64_t maxSide,
                      std::int64_t maxPixels) {
    return Refused(data, size, Limits{maxSide, maxPixels, std::nullopt});
}

std::optional<std::pair<std::int64_t, std::int64_t>> GifOrTiffSidesPastLimits(
    const std::uint8_t* data, std::size_t size) {
    const Limits limits{MaxImageSide, MaxImagePixels, std::nullopt};
    if (!Refused(data, size, limits)) return std::nullopt;
    return limits.past;
}

}  // namespace jek
