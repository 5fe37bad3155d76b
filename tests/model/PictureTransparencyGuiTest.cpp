// Pictures whose files carry transparency in a form other than a PNG's alpha: a GIF's transparent
// colour and a 32-bit BMP's alpha channel. Chosen as files, drawn on a design and printed, saved
// into a package and read back: the transparent pixels show what lies beneath at every step, and
// the package keeps the alpha (PNG, never JPEG).
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "model/EncodedImage.h"
#include "model/GraphicImage.h"
#include "model/PictureFile.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"
#include "tests/model/ImageRoundTrip.h"

namespace jek {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int pictureWidth = 12;
constexpr int pictureHeight = 8;
// The opaque block in the middle of each picture; everything around it is transparent.
const wxRect opaque(4, 2, 4, 4);
const wxColour ground(0, 160, 0);

// A GIF whose background colour is its transparent one, a red block in the middle.
Bytes TransparentGif() {
    wxImage image(pictureWidth, pictureHeight);
    image.SetRGB(wxRect(0, 0, pictureWidth, pictureHeight), 255, 0, 255);
    image.SetRGB(opaque, 230, 20, 20);
    image.SetMaskColour(255, 0, 255);
    return testing::Encoded(image, wxBITMAP_TYPE_GIF);
}

void Put16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(std::uint8_t(value));
    bytes.push_back(std::uint8_t(value >> 8));
}

void Put32(Bytes& bytes, std::uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// A 32-bit BMP with the 124-byte header and bit fields naming an alpha mask, as image editors
// write pictures with alpha: rows bottom-up, a blue block in the middle, the rest fully
// transparent black.
Bytes AlphaBmp() {
    constexpr std::uint32_t headerSize = 124;
    constexpr std::uint32_t offset = 14 + headerSize;
    constexpr std::uint32_t pixels = pictureWidth * pictureHeight * 4;
    Bytes bmp{'B', 'M'};
    Put32(bmp, offset + pixels);
    Put32(bmp, 0);
    Put32(bmp, offset);
    Put32(bmp, headerSize);
    Put32(bmp, pictureWidth);
    Put32(bmp, pictureHeight);
    Put16(bmp, 1);   // planes
    Put16(bmp, 32);  // bits per pixel
    Put32(bmp, 3);   // bit fields
    Put32(bmp, pixels);
    Put32(bmp, 2835);
    Put32(bmp, 2835);
    Put32(bmp, 0);
    Put32(bmp, 0);
    for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        Put32(bmp, mask);
    Put32(bmp, 0x73524742);  // 'sRGB'
    bmp.resize(offset, 0);
    for (int row = pictureHeight - 1; row >= 0; --row) {
        for (int x = 0; x < pictureWidth; ++x)
            Put32(bmp, opaque.Contains(x, row) ? 0xFF1414E6u : 0x00000000u);
    }
    return bmp;
}

std::string Write(const testsupport::TemporaryFolder& folder, const char* name,
                  const Bytes& bytes) {
    const std::string path = folder.path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// The picture as the Insert > Image command takes a chosen file in.
tolv::P<CGraphicImage> Inserted(const std::string& path) {
    CChosenPicture chosen = ReadPictureFile(wxString::FromUTF8(path), 2048);
    if (!chosen.image.IsOk()) return nullptr;
    const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
    image->SetBitmap(wxBitmap(chosen.image), std::move(chosen.encoded));
    image->SetSize({pictureWidth, pictureHeight});
    image->SetCenter({pictureWidth / 2.0, pictureHeight / 2.0});
    return image;
}

// The element painted over a green design at four pixels a millimetre, on the screen or for the
// printout.
wxImage Painted(CGraphicImage& image, bool print) {
    wxBitmap bitmap(4 * pictureWidth + 8, 4 * pictureHeight + 8, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(ground));
        dc.Clear();
        CDrawContext context;
        context.dc = &dc;
        context.matrix = ttm::CMatrix::Scale(4, 4);
        context.deviceRect = {0, 0, double(bitmap.GetWidth()), double(bitmap.GetHeight())};
        context.viewRect = context.deviceRect;
        int view = 0;
        context.view = &view;
        context.mode = print ? DrawModePrintout : DrawModeCanvas;
        context.flag = print ? 1 : DrawFlagScreen;
        image.Paint(context);
    }
    return bitmap.ConvertToImage();
}

// The pixel's colour as text, which a failure then shows.
std::string At(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))
        .GetAsString(wxC2S_CSS_SYNTAX)
        .utf8_string();
}

std::string Text(const wxColour& colour) {
    return colour.GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
}

struct Case {
    const char* file;
    Bytes bytes;
    wxColour colour;
};

TEST(PictureTransparencyTest, GifAndAlphaBmpAreTransparentFromTheInsertOnAndAfterAReopen) {
    testsupport::TemporaryFolder folder;
    const Case cases[] = {
        {"trans.gif", TransparentGif(), wxColour(230, 20, 20)},
        {"alpha32.bmp", AlphaBmp(), wxColour(20, 20, 230)},
    };
    // The GIF really has its transparent colour: the toolkit reads it as a mask.
    {
        wxImage gif;
        EnsureImageHandler(wxBITMAP_TYPE_GIF);
        wxMemoryInputStream in(cases[0].bytes.data(), cases[0].bytes.size());
        ASSERT_TRUE(gif.LoadFile(in, wxBITMAP_TYPE_GIF));
        ASSERT_TRUE(gif.HasMask());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const tolv::P<CGraphicImage> image = Inserted(Write(folder, c.file, c.bytes));
        ASSERT_TRUE(image);
        std::vector<wxString> entries;
        const tolv::P<CGraphicImage> reopened = testing::RoundTrip(
            *image, folder.path(std::string(c.file) + ".zip"), nullptr, &entries);
        // Alpha that the file did not keep in a PNG's own bytes is stored as a PNG.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].EndsWith(wxS(".png"))) << entries[0];
        ASSERT_FALSE(reopened->IsEmpty());
        const struct {
            const char* when;
            CGraphicImage& element;
            bool print;
        } steps[] = {
            {"inserted, on the design", *image, false},
            {"inserted, printed", *image, true},
            {"reopened, on the design", *reopened, false},
            {"reopened, printed", *reopened, true},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.when);
            const wxImage painted = Painted(step.element, step.print);
            // The corners and the edges around the block show the design beneath.
            for (const wxPoint& p : {wxPoint(1, 1), wxPoint(46, 1), wxPoint(1, 30), wxPoint(46, 30),
                                     wxPoint(10, 16), wxPoint(38, 16)})
                EXPECT_EQ(At(painted, p.x, p.y), Text(ground)) << p.x << "," << p.y;
            // The block is drawn in its colour.
            EXPECT_EQ(At(painted, 24, 16), Text(c.colour));
            // Clicks pass through where the picture is transparent.
            CDrawContext context;
            context.matrix = ttm::CMatrix::Scale(4, 4);
            context.deviceRect = {0, 0, 56, 40};
            int view = 0;
            context.view = &view;
            EXPECT_TRUE(step.element.IsTransparentAt(0.5, 0.5, context));
            EXPECT_FALSE(step.element.IsTransparentAt(6, 4, context));
        }
    }
}

TEST(PictureTransparencyTest, BmpAlphaIsReadOnlyWhereTheHeaderNamesIt) {
    // Without an alpha mask in the header the fourth byte is padding: the picture is opaque, and
    // so is one whose alpha bytes are all zero.
    Bytes noMask = AlphaBmp();
    for (int i = 66; i < 70; ++i) noMask[i] = 0;
    Bytes allZero = AlphaBmp();
    for (std::size_t at = 138; at + 3 < allZero.size(); at += 4) allZero[at + 3] = 0;
    for (const Bytes* bytes : {&noMask, &allZero}) {
        const wxImage image = DecodePicture(bytes->data(), bytes->size(), 0);
        ASSERT_TRUE(image.IsOk());
        EXPECT_FALSE(image.HasAlpha());
    }
    const Bytes alpha = AlphaBmp();
    const wxImage image = DecodePicture(alpha.data(), alpha.size(), 0);
    ASSERT_TRUE(image.IsOk());
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetAlpha(0, 0), 0);
    EXPECT_EQ(image.GetAlpha(5, 2), 255);  // the top of the block: rows run bottom-up
    EXPECT_EQ(image.GetAlpha(5, 6), 0);
    EXPECT_EQ(At(image, 5, 3), Text(wxColour(20, 20, 230)));
}

TEST(PictureTransparencyTest, ABitmapWithAMaskIsDrawnThroughItsMask) {
    // A picture handed over as a bitmap whose transparency is a mask (not read from a file here).
    wxImage image(pictureWidth, pictureHeight);
    image.SetRGB(wxRect(0, 0, pictureWidth, pictureHeight), 255, 0, 255);
    image.SetRGB(opaque, 230, 20, 20);
    image.SetMaskColour(255, 0, 255);
    const wxBitmap bitmap(image);
    ASSERT_TRUE(bitmap.GetMask());
    const tolv::P<CGraphicImage> element =
        tolv::newObject<CGraphicImage>(bitmap, 0, 0, pictureWidth, pictureHeight);
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print ? "printed" : "on the design");
        const wxImage painted = Painted(*element, print);
        EXPECT_EQ(At(painted, 1, 1), Text(ground));
        EXPECT_EQ(At(painted, 10, 16), Text(ground));
        EXPECT_EQ(At(painted, 24, 16), Text(wxColour(230, 20, 20)));
    }
}

}  // namespace
}  // namespace jek
