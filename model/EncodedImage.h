// What the bytes of an encoded image tell before anything is decoded: its kind, the pixel size its
// header claims and, for a PNG, whether its chunks claim more bytes than follow them. Images from
// packages are checked with this before they are decoded, so a small file that claims a gigantic
// picture, or a gigantic chunk, never allocates one.
#pragma once

#include <wx/gdicmn.h>

class wxImage;

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace jek {

enum class EncodedImageKind { Unknown, Png, Jpeg, Bmp };

// By the signature alone.
EncodedImageKind DetectImageKind(const std::uint8_t* data, std::size_t size);

inline constexpr std::int64_t MaxImageSide = 32767;
inline constexpr std::int64_t MaxImagePixels = std::int64_t{1} << 27;

// True when the header of a PNG (IHDR), a JPEG (the first start-of-frame) or a BMP claims more
// than maxSide pixels on a side or more than maxPixels in all; when a BMP claims no width, a
// negative width or no height; or when a PNG chunk before IEND claims more bytes than the data
// holds after it (the PNG decoder allocates a chunk's claimed length before it finds the data
// short). Bytes of another kind, or whose header cannot be read, are left to the decoder, which
// refuses what it cannot read.
bool ClaimsTooMuch(const std::uint8_t* data, std::size_t size, std::int64_t maxSide = MaxImageSide,
                   std::int64_t maxPixels = MaxImagePixels);

// The sides a PNG's, a JPEG's or a BMP's header claims, whatever they are (a BMP's height without
// its sign); none when the header cannot be read.
std::optional<std::pair<std::int64_t, std::int64_t>> ClaimedSides(const std::uint8_t* data,
                                                                  std::size_t size);

// The pixel size the header claims, without decoding: none when the header cannot be read or
// claims no picture (a side below one or above MaxImageSide).
std::optional<wxSize> ClaimedSize(const std::uint8_t* data, std::size_t size);

// Gives a 32-bit BMP whose header names an alpha mask the alpha its pixels hold, which the
// toolkit's decoder drops (it keeps alpha only from the oldest header). The image is the one
// the toolkit decoded from the same bytes; it is left as it is when it has alpha already, when
// the bytes hold no such mask or too few pixels, or when every pixel's alpha is 0 (writers that
// fill the unused byte with zeros mean an opaque picture).
void TakeBmpAlpha(const std::uint8_t* data, std::size_t size, wxImage& image);

// A picture whose transparency is a mask colour (a GIF's, a PNG's colour key) gets it as alpha:
// drawing, scaling and saving then keep it alike.
void MaskToAlpha(wxImage& image);

// Adds the toolkit's PNG, JPEG, GIF or TIFF handler when the program has not added it yet.
void EnsureImageHandler(wxBitmapType type);

}  // namespace jek
