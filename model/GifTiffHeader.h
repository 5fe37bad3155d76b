// What the header of a GIF or a TIFF claims, read before the toolkit's handlers decode one. These
// kinds come only from picture files the user chooses (packages hold PNG, JPEG and BMP) and are
// converted when chosen; they are checked against the limits of a package's pictures first, so
// that a small file claiming a gigantic picture never allocates one, and a GIF against what
// would crash the toolkit's decoder.
#pragma once

#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "model/EncodedImage.h"

namespace jek {

// wxBITMAP_TYPE_GIF or wxBITMAP_TYPE_TIFF by the signature alone (a classic TIFF, either byte
// order); wxBITMAP_TYPE_INVALID for other bytes.
wxBitmapType DetectGifOrTiff(const std::uint8_t* data, std::size_t size);

// True when a GIF's logical screen or first frame claims more than maxSide pixels on a side or
// maxPixels in all, or that frame has no pixels, a code size the toolkit's decoder cannot take or
// image data cut short; when a TIFF's first image claims as much, or gives no width or height;
// false for other bytes.
// Only the first picture of either is decoded (DecodeGifOrTiff).
bool GifOrTiffRefused(const std::uint8_t* data, std::size_t size,
                      std::int64_t maxSide = MaxImageSide, std::int64_t maxPixels = MaxImagePixels);

// The width and height of the GIF's screen or first frame, or the TIFF's first image, that passes
// a package picture's limits (MaxImageSide, MaxImagePixels); none when the bytes are refused for
// another reason or not at all.
std::optional<std::pair<std::int64_t, std::int64_t>> GifOrTiffSidesPastLimits(
    const std::uint8_t* data, std::size_t size);

}  // namespace jek
