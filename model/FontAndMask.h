// Font and bitmap helpers of the effect drawing: a font copy that can be changed without touching
// the original, and a bitmap whose transparency comes from a mask picture.
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>

namespace jek {

// A new font with the point size, family, style, weight, underline flag, face name and encoding
// of the given one.
wxFont CopyFont(const wxFont& font);

// A new bitmap with the colours of `bitmap` and, at each pixel, the alpha min(limit, red level of
// `mask` at that pixel). The mask must be at least as large as the bitmap; the inputs are left as
// they are. An invalid bitmap or a smaller mask gives an invalid bitmap.
wxBitmap ApplyAlphaMask(const wxBitmap& bitmap, const wxBitmap& mask, int limit);

}  // namespace jek
