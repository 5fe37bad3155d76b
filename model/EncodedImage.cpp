#include "model/EncodedImage.h"

#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace jek {

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t BigEndian16(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 8 | p[1];
}

std::int64_t LittleEndian32(const std::uint8_t* p) {
    const std::uint32_t u =
        std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    return static_cast<std::int32_t>(u);
}

struct Limits {
    std::int64_t side;
    std::int64_t pixels;

    bool TooMany(std::int64_t width, std::int64_t height) const {
        if (width < 0) width = -width;
        if (height < 0) height = -height;
        return width > side || height > side || width * height > pixels;
    }
};

bool IsStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The width and height the first start-of-frame segment claims; none when no frame comes before
// the scan. Markers are found as the JPEG decoder finds them: bytes that are no marker are
// skipped, as are fill bytes and stuffed zeros, so garbage cannot hide a frame from the checks
// that the decoder then reads.
std::optional<std::pair<std::int64_t, std::int64_t>> JpegFrameSize(const std::uint8_t* data,
                                                                   std::size_t size) {
    std::size_t at = 2;
    for (;;) {
        while (at < size && data[at] != 0xFF) ++at;
        while (at < size && data[at] == 0xFF) ++at;
        if (at >= size) return std::nullopt;
        const std::uint8_t marker = data[at++];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (marker == 0xD9 || marker == 0xDA || at + 2 > size) return std::nullopt;
        const std::size_t length = BigEndian16(data + at);
        if (IsStartOfFrame(marker)) {
            if (length < 7 || at + 7 > size) return std::nullopt;
            return std::make_pair(std::int64_t{BigEndian16(data + at + 5)},
                                  std::int64_t{BigEndian16(data + at + 3)});
        }
        // A length below two skips nothing but itself, as the decoder does with such a segment.
        at += length < 2 ? 2 : length;
    }
}

// The sides a BMP's header claims: the old core header keeps 16-bit sides, every later one
// 32-bit ones. None when the header is too short to hold them.
std::optional<std::pair<std::int64_t, std::int64_t>> BmpSize(const std::uint8_t* data,
                                                             std::size_t size) {
    if (size < 26) return std::nullopt;
    if (LittleEndian32(data + 14) == 12)
        return std::make_pair(std::int64_t{data[18] | data[19] << 8},
                              std::int64_t{data[20] | data[21] << 8});
    return std::make_pair(LittleEndian32(data + 18), LittleEndian32(data + 22));
}

// Whether a chunk before IEND runs past the end of the data. A file that simply stops between
// chunks is left to the decoder: it reads no claimed length it cannot back.
bool PngChunkOverruns(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 8;
    while (size - at >= 8) {
        const std::uint64_t length = BigEndian32(data + at);
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return false;
        const std::uint64_t rest = size - at - 8;
        if (length + 4 > rest) return true;  // the data and its checksum
        at += 8 + static_cast<std::size_t>(length) + 4;
    }
    return false;
}

}  // namespace

EncodedImageKind DetectImageKind(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof png && std::memcmp(data, png, sizeof png) == 0) {
        return EncodedImageKind::Png;
    }
    // The decoder asks only for the start-of-image marker; what follows may be garbage it skips.
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        return EncodedImageKind::Jpeg;
    }
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return EncodedImageKind::Bmp;
    return EncodedImageKind::Unknown;
}

bool ClaimsTooMuch(const std::uint8_t* data, std::size_t size, std::int64_t maxSide,
                   std::int64_t maxPixels) {
    const Limits limits{maxSide, maxPixels};
    switch (DetectImageKind(data, size)) {
        case EncodedImageKind::Png:
            if (PngChunkOverruns(data, size)) return true;
            if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
            return limits.TooMany(BigEndian32(data + 16), BigEndian32(data + 20));
        case EncodedImageKind::Jpeg: {
            const auto frame = JpegFrameSize(data, size);
            return frame && limits.TooMany(frame->first, frame->second);
        }
        case EncodedImageKind::Bmp: {
            const auto sides = BmpSize(data, size);
            if (!sides) return false;
            // Only the height may be negative (rows stored top-down); the toolkit's decoder
            // asserts on an image it cannot make rather than failing quietly.
            return sides->first < 1 || sides->second == 0 ||
                   limits.TooMany(sides->first, sides->second);
        }
        case EncodedImageKind::Unknown:
            break;
    }
    return false;
}

std::optional<std::pair<std::int64_t, std::int64_t>> ClaimedSides(const std::uint8_t* data,
                                                                  std::size_t size) {
    std::optional<std::pair<std::int64_t, std::int64_t>> sides;
    switch (DetectImageKind(data, size)) {
        case EncodedImageKind::Png:
            if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0)
                sides = std::make_pair(std::int64_t{BigEndian32(data + 16)},
                                       std::int64_t{BigEndian32(data + 20)});
            break;
        case EncodedImageKind::Jpeg:
            sides = JpegFrameSize(data, size);
            break;
        case EncodedImageKind::Bmp:
            sides = BmpSize(data, size);
            // Rows stored top-down give a negative height.
            if (sides) sides->second = sides->second < 0 ? -sides->second : sides->second;
            break;
        case EncodedImageKind::Unknown:
            break;
    }
    return sides;
}

std::optional<wxSize> ClaimedSize(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::pair<std::int64_t, std::int64_t>> sides = ClaimedSides(data, size);
    if (!sides || sides->first < 1 || sides->second < 1 || sides->first > MaxImageSide ||
        sides->second > MaxImageSide)
        return std::nullopt;
    return wxSize(int(sides->first), int(sides->second));
}

void TakeBmpAlpha(const std::uint8_t* data, std::size_t size, wxImage& image) {
    if (!image.IsOk() || image.HasAlpha() || DetectImageKind(data, size) != EncodedImageKind::Bmp)
        return;
    // The file header (14 bytes), then the info header; its masks follow the 40 bytes every
    // later header begins with, the alpha mask fourth, at 66.
    constexpr std::size_t alphaMaskAt = 66;
    if (size < alphaMaskAt + 4) return;
    const std::int64_t headerSize = LittleEndian32(data + 14);
    const std::int64_t width = LittleEndian32(data + 18);
    const std::int64_t height = LittleEndian32(data + 22);
    const unsigned bits = data[28] | data[29] << 8;
    const std::int64_t compression = LittleEndian32(data + 30);
    constexpr std::int64_t bitFields = 3;
    constexpr std::int64_t alphaBitFields = 6;
    const bool masks =
        compression == alphaBitFields || (compression == bitFields && headerSize >= 56);
    if (bits != 32 || headerSize < 40 || !masks) return;
    const std::uint32_t mask = static_cast<std::uint32_t>(LittleEndian32(data + alphaMaskAt));
    if (mask == 0) return;
    const std::int64_t rows = height < 0 ? -height : height;
    if (width != image.GetWidth() || rows != image.GetHeight()) return;
    const std::int64_t offset = static_cast<std::uint32_t>(LittleEndian32(data + 10));
    const std::int64_t stride = width * 4;
    if (offset < 0 || offset > std::int64_t(size) || stride * rows > std::int64_t(size) - offset)
        return;
    int shift = 0;
    while (!(mask >> shift & 1u)) ++shift;
    const std::uint32_t most = mask >> shift;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(width * rows));
    bool any = false;
    for (std::int64_t row = 0; row < rows; ++row) {
        const std::uint8_t* pixel = data + offset + row * stride;
        // Rows run bottom-up unless the height is negative.
        const std::int64_t y = height < 0 ? row : rows - 1 - row;
        unsigned char* out = alpha.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x, pixel += 4) {
            const std::uint32_t value =
                (static_cast<std::uint32_t>(LittleEndian32(pixel)) & mask) >> shift;
            out[x] = static_cast<unsigned char>((std::uint64_t{value} * 255 + most / 2) / most);
            any = any || out[x] != 0;
        }
    }
    if (!any) return;
    image.InitAlpha();
    std::copy(alpha.begin(), alpha.end(), image.GetAlpha());
}

void MaskToAlpha(wxImage& image) {
    if (image.IsOk() && image.HasMask() && !image.HasAlpha()) image.InitAlpha();
}

void EnsureImageHandler(wxBitmapType type) {
    if (wxImage::FindHandler(type)) return;
    if (type == wxBITMAP_TYPE_PNG) wxImage::AddHandler(new wxPNGHandler);
    if (type == wxBITMAP_TYPE_JPEG) wxImage::AddHandler(new wxJPEGHandler);
    if (type == wxBITMAP_TYPE_GIF) wxImage::AddHandler(new wxGIFHandler);
    if (type == wxBITMAP_TYPE_TIFF) wxImage::AddHandler(new wxTIFFHandler);
}

}  // namespace jek
