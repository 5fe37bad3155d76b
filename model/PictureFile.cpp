#include "model/PictureFile.h"

#include <wx/file.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cmath>

#include "model/EncodedImage.h"
#include "model/Geometry.h"

namespace jek {

namespace {

wxBitmapType TypeOf(EncodedImageKind kind) {
    switch (kind) {
        case EncodedImageKind::Png:
            return wxBITMAP_TYPE_PNG;
        case EncodedImageKind::Jpeg:
            return wxBITMAP_TYPE_JPEG;
        case EncodedImageKind::Bmp:
            return wxBITMAP_TYPE_BMP;
        case EncodedImageKind::Unknown:
            break;
    }
    return wxBITMAP_TYPE_INVALID;
}

}  // namespace

wxImage DecodePicture(const std::uint8_t* data, std::size_t size, int maxSide) {
    if (!data || size == 0 || size > MaxPictureFileBytes) return wxImage();
    const wxBitmapType type = TypeOf(DetectImageKind(data, size));
    if (type == wxBITMAP_TYPE_INVALID || ClaimsTooMuch(data, size)) return wxImage();
    EnsureImageHandler(type);
    wxLogNull quiet;
    wxMemoryInputStream in(data, size);
    wxImage image;
    if (!image.LoadFile(in, type) || !image.IsOk()) return wxImage();
    // A decoder may give a size other than the header claimed: the limits hold for the result.
    const std::int64_t width = image.GetWidth();
    const std::int64_t height = image.GetHeight();
    if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide ||
        width * height > MaxImagePixels) {
        return wxImage();
    }
    if (maxSide > 0 && (width > maxSide || height > maxSide)) {
        const CDoubleSize fitted =
            ScaleToFit({double(width), double(height)}, {double(maxSide), double(maxSide)});
        const int newWidth = std::max(1, int(fitted.width));
        const int newHeight = std::max(1, int(fitted.height));
        image.Rescale(newWidth, newHeight, wxIMAGE_QUALITY_HIGH);
    }
    return image;
}

wxImage LoadPictureFile(const wxString& path, int maxSide) {
    wxLogNull quiet;
    wxFile file;
    if (!wxFile::Exists(path) || !file.Open(path, wxFile::read)) return wxImage();
    const wxFileOffset length = file.Length();
    if (length <= 0 || std::uint64_t(length) > MaxPictureFileBytes) return wxImage();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        return wxImage();
    }
    return DecodePicture(bytes.data(), bytes.size(), maxSide);
}

}  // namespace jek
