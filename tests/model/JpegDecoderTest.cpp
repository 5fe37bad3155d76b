// The JPEG decoder the pictures share: at full size the toolkit handler's very pixels (print
// output depends on it), reduced in the DCT within the golden pictures' tolerance of the whole
// picture scaled down, the reduction the smallest that still covers the size asked for, and
// damaged bytes refused.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/EncodedImage.h"
#include "model/JpegDecoder.h"
#include "model/PictureFile.h"
#include "tests/model/EncodedPicture.h"
#include "tests/model/PaintedImage.h"
#include "tests/support/PictureDifference.h"

namespace jek {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Encoded;

class JpegDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureImageHandler(wxBITMAP_TYPE_JPEG); }
};

wxImage Photo(int width, int height) {
    return testing::RingsPhoto(width, height, 9, 16);
}

wxImage ByTheToolkit(const Bytes& bytes) {
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return wxImage(in, wxBITMAP_TYPE_JPEG);
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() && !a.HasAlpha() && !b.HasAlpha() &&
           std::memcmp(a.GetData(), b.GetData(), std::size_t(3) * a.GetWidth() * a.GetHeight()) ==
               0;
}

// The picture as a JPEG of ink colours (four components), which photographs from print work
// sometimes are.
Bytes InkJpeg(const wxImage& image) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(image.GetWidth());
    info.image_height = JDIMENSION(image.GetHeight());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(4) * image.GetWidth());
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < image.GetWidth(); ++x) {
            row[4 * x] = image.GetRed(x, y);
            row[4 * x + 1] = image.GetGreen(x, y);
            row[4 * x + 2] = image.GetBlue(x, y);
            row[4 * x + 3] = static_cast<unsigned char>(x % 64);
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

TEST_F(JpegDecoderTest, AtFullSizeGivesTheToolkitHandlersPixels) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"colour", Encoded(Photo(321, 203), wxBITMAP_TYPE_JPEG)},
        {"grey", Encoded(Photo(160, 90).ConvertToGreyscale(), wxBITMAP_TYPE_JPEG)},
        {"ink colours", InkJpeg(Photo(120, 80))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage expected = ByTheToolkit(c.bytes);
        ASSERT_TRUE(expected.IsOk());
        EXPECT_TRUE(SamePixels(DecodeJpeg(c.bytes.data(), c.bytes.size(), 1), expected));
        // The whole-picture path every caller takes: printing, clipboard, background.
        EXPECT_TRUE(SamePixels(DecodePicture(c.bytes.data(), c.bytes.size(), 0), expected));
        EXPECT_TRUE(SamePixels(DecodePictureScaled(c.bytes.data(), c.bytes.size(), 1), expected));
    }
}

TEST_F(JpegDecoderTest, ReducedDecodesMatchTheWholePictureScaledDown) {
    // Each target against the whole picture scaled to it as before, with the golden pictures'
    // tolerance; the reduction is the decoder's largest that divides the sides and still covers
    // the target (a picture of odd sides is decoded whole).
    const Bytes colour = Encoded(Photo(400, 296), wxBITMAP_TYPE_JPEG);
    const Bytes odd = Encoded(Photo(401, 299), wxBITMAP_TYPE_JPEG);
    const Bytes ink = InkJpeg(Photo(240, 160));
    struct Case {
        const Bytes* bytes;
        wxSize target;
        int reduction;
    };
    const Case cases[] = {
        {&colour, {400, 290}, 1}, {&colour, {201, 148}, 1}, {&colour, {200, 148}, 2},
        {&colour, {150, 100}, 2}, {&colour, {100, 74}, 4},  {&colour, {90, 40}, 4},
        {&colour, {50, 37}, 8},   {&colour, {7, 5}, 8},     {&odd, {50, 37}, 1},
        {&ink, {60, 40}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.target.x << " x " << c.target.y);
        const std::optional<wxSize> claimed = ClaimedSize(c.bytes->data(), c.bytes->size());
        ASSERT_TRUE(claimed);
        EXPECT_EQ(JpegReduction(*claimed, c.target), c.reduction);
        const wxImage reduced = DecodeJpeg(c.bytes->data(), c.bytes->size(), c.reduction);
        EXPECT_EQ(reduced.GetSize(), wxSize((claimed->x + c.reduction - 1) / c.reduction,
                                            (claimed->y + c.reduction - 1) / c.reduction));
        wxImage expected = ByTheToolkit(*c.bytes);
        expected.Rescale(c.target.x, c.target.y, wxIMAGE_QUALITY_HIGH);
        const wxImage sized = DecodePictureSized(c.bytes->data(), c.bytes->size(), c.target);
        ASSERT_EQ(sized.GetSize(), c.target);
        const testing::CPictureDifference difference = testing::ComparePictures(expected, sized);
        EXPECT_EQ(difference.large, 0);
        EXPECT_LE(difference.slight, c.target.x * c.target.y / 100);
        if (c.reduction == 1) EXPECT_TRUE(SamePixels(sized, expected));
    }
    // A scale gives the sizes it gave before: each side rounded.
    const wxImage fifth = DecodePictureScaled(colour.data(), colour.size(), 0.2);
    EXPECT_EQ(fifth.GetSize(), wxSize(80, 59));
}

TEST_F(JpegDecoderTest, DamagedBytesGiveNoPicture) {
    const Bytes whole = Encoded(Photo(64, 48), wxBITMAP_TYPE_JPEG);
    Bytes beforeScan = whole;
    for (std::size_t at = 2; at + 1 < beforeScan.size(); ++at) {
        if (beforeScan[at] == 0xFF && beforeScan[at + 1] == 0xDA) {
            beforeScan.resize(at);
            break;
        }
    }
    const Bytes noFrame = {0xFF, 0xD8, 0xFF, 0xD9};
    const Bytes garbage = {0xFF, 0xD8, 0x01, 0x02, 0x03, 0x04, 0x05};
    for (const Bytes* bytes : {static_cast<const Bytes*>(&beforeScan), &noFrame, &garbage}) {
        for (const int reduction : {1, 4}) {
            EXPECT_FALSE(DecodeJpeg(bytes->data(), bytes->size(), reduction).IsOk());
        }
    }
    // Cut in the middle of its scan, the picture still comes, as the toolkit gives it: the rest
    // is grey.
    const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 2 / 3));
    EXPECT_TRUE(SamePixels(DecodeJpeg(cut.data(), cut.size(), 1), ByTheToolkit(cut)));
}

}  // namespace
}  // namespace jek
