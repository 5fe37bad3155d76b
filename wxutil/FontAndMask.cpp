#include "wxutil/FontAndMask.h"

#include <wx/image.h>

#include <algorithm>

namespace jek {

wxFont CreateFontNoAntialias(int pointSize, wxFontFamily family, wxFontStyle style,
                             wxFontWeight weight, bool underlined, const wxString& faceName,
                             wxFontEncoding encoding) {
    return wxFont(pointSize, family, style, weight, underlined, faceName, encoding);
}

wxFont CopyFont(const wxFont& font) {
    if (!font.IsOk()) return wxFont();
    return CreateFontNoAntialias(font.GetPointSize(), font.GetFamily(), font.GetStyle(),
                                 font.GetWeight(), font.GetUnderlined(), font.GetFaceName(),
                                 font.GetEncoding());
}

wxBitmap ApplyAlphaMask(const wxBitmap& bitmap, const wxBitmap& mask, int limit) {
    if (!bitmap.IsOk() || !mask.IsOk()) return wxBitmap();
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();

    wxImage image = bitmap.ConvertToImage();
    const wxImage maskImage = mask.ConvertToImage();
    // A mask colour of the picture would make the pixels of that colour vanish on top of the
    // alpha; the alpha alone decides.
    image.SetMask(false);
    if (!image.HasAlpha()) image.InitAlpha();
    const unsigned char cap = static_cast<unsigned char>(std::clamp(limit, 0, 255));
    unsigned char* alpha = image.GetAlpha();
    const unsigned char* maskRgb = maskImage.GetData();
    const int maskWidth = maskImage.GetWidth();
    const int maskHeight = maskImage.GetHeight();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A mask smaller than the picture leaves the rest of it transparent.
            const unsigned char red = x < maskWidth && y < maskHeight
                                          ? maskRgb[3 * (static_cast<size_t>(y) * maskWidth + x)]
                                          : 0;
            alpha[static_cast<size_t>(y) * width + x] = std::min(cap, red);
        }
    }
    return wxBitmap(image);
}

}  // namespace jek
