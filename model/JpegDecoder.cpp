#include "model/JpegDecoder.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "model/EncodedImage.h"

namespace jek {

namespace {

struct CJpegErrors {
    jpeg_error_mgr library;
    std::jmp_buf failed;
};

[[noreturn]] void Fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<CJpegErrors*>(info->err)->failed, 1);
}

void Silent(j_common_ptr) {}

// What the library made: pixels from malloc (the image takes them over), or why there are none.
struct CDecoded {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Ink colours, which the toolkit's handler converts its own way.
    bool ink = false;
};

// Plain C-style code between setjmp and the library's calls: nothing that a longjmp out of the
// library would skip needs destroying.
bool DecodeInto(const std::uint8_t* data, std::size_t size, int reduction, CDecoded& out) {
    jpeg_decompress_struct info;
    CJpegErrors errors;
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = Fail;
    errors.library.output_message = Silent;
    unsigned char* volatile pixels = nullptr;
    if (setjmp(errors.failed)) {
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        out.ink = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(reduction);
    jpeg_start_decompress(&info);
    const std::int64_t width = info.output_width;
    const std::int64_t height = info.output_height;
    if (info.output_components != 3 || width < 1 || height < 1 || width > MaxImageSide ||
        height > MaxImageSide || width * height > MaxImagePixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const std::size_t stride = std::size_t(width) * 3;
    pixels = static_cast<unsigned char*>(std::malloc(stride * std::size_t(height)));
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // The library writes each row where it belongs in the image.
        JSAMPROW rows[8];
        const JDIMENSION left = info.output_height - info.output_scanline;
        const JDIMENSION count = left < 8 ? left : 8;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels + stride * (info.output_scanline + i);
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.pixels = pixels;
    out.width = int(width);
    out.height = int(height);
    return true;
}

}  // namespace

int JpegReduction(const wxSize& picture, const wxSize& needed) {
    // Only reductions that divide both sides: otherwise the last reduced row and column stand for
    // a part of a block padded by the decoder, and the picture scaled from it would be stretched.
    int reduction = 1;
    for (int by = 2; by <= 8; by *= 2) {
        if (picture.x % by != 0 || picture.y % by != 0 || picture.x / by < needed.x ||
            picture.y / by < needed.y)
            break;
        reduction = by;
    }
    return reduction;
}

wxImage DecodeJpeg(const std::uint8_t* data, std::size_t size, int reduction) {
    if (!data || size == 0) return wxImage();
    if (reduction != 2 && reduction != 4 && reduction != 8) reduction = 1;
    CDecoded decoded;
    if (DecodeInto(data, size, reduction, decoded))
        return wxImage(decoded.width, decoded.height, decoded.pixels);
    if (!decoded.ink) return wxImage();
    // Ink colours are rare in photographs: the toolkit's handler decodes them whole.
    EnsureImageHandler(wxBITMAP_TYPE_JPEG);
    wxLogNull quiet;
    wxMemoryInputStream in(data, size);
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_JPEG) || !image.IsOk()) return wxImage();
    if (reduction > 1) {
        image.Rescale((image.GetWidth() + reduction - 1) / reduction,
                      (image.GetHeight() + reduction - 1) / reduction, wxIMAGE_QUALITY_HIGH);
    }
    return image;
}

}  // namespace jek
