// JPEG pictures decoded with libjpeg straight into the image's own pixels, optionally reduced by
// the decoder itself (1/2, 1/4, 1/8 of each side, done in the DCT, far cheaper than decoding the
// whole picture and scaling it down). At no reduction the pixels are those the toolkit's JPEG
// handler gives (the same library with the same settings); unlike that handler it neither clears
// the new image before writing every pixel of it nor copies each row through a buffer of its own.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstddef>
#include <cstdint>

namespace jek {

// The largest reduction the decoder offers (1, 2, 4 or 8) that divides both sides of a picture of
// the given size and whose picture still covers needed on both sides; 1 when needed is not
// smaller.
int JpegReduction(const wxSize& picture, const wxSize& needed);

// The picture of the JPEG bytes with each side divided by the reduction (rounded up, as the
// decoder does), RGB without alpha; the null image when the bytes do not decode. Warnings (a
// picture cut short, say) are no failure, as with the toolkit's handler: what is missing is grey.
// Safe on any thread.
wxImage DecodeJpeg(const std::uint8_t* data, std::size_t size, int reduction);

}  // namespace jek
