// Font and bitmap helpers of the effect drawing: a font copy that can be changed without touching
// the original, and a bitmap whose transparency comes from a mask picture.
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>

namespace jek {

// A font with these attributes for small, sharp labels. The toolkit here has no per-font quality:
// the font draws with the context's grey-level anti-aliasing like any other.
wxFont CreateFontNoAntialias(int pointSize, wxFontFamily family, wxFontStyle style,
                             wxFontWeight weight, bool underlined, const wxString& faceName,
                             wxFontEncoding encoding);

// CreateFontNoAntialias with the point size, family, style, weight, underline flag, face name and
// encoding of the given font.
wxFont CopyFont(const wxFont& font);

// A new bitmap with the colours of `bitmap` and, at each pixel, the alpha min(limit, red level of
// `mask` at that pixel); where a smaller mask has no pixel its red level counts as 0. The inputs
// are left as they are; an invalid bitmap or mask gives an invalid bitmap.
wxBitmap ApplyAlphaMask(const wxBitmap& bitmap, const wxBitmap& mask, int limit);

}  // namespace jek
