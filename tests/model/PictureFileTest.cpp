// The reader of chosen picture files: PNG, JPEG, BMP, GIF and TIFF decoded by their bytes whatever
// the name, other kinds and pictures larger than a package holds refused, big pictures scaled
// down with their proportions, the bytes of a PNG or JPEG taken at its own size kept, and files
// that cannot be read.
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/zstream.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/EncodedImage.h"
#include "model/PackageEntry.h"
#include "model/PictureFile.h"
#include "tests/model/EncodedPicture.h"

namespace jek {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Encoded;

wxImage Plain(int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 10, 120, 200);
    return image;
}

// A PNG signature and header claiming the size, without any pixel data.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes bytes = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
    }
    for (std::uint8_t b : {8, 2, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
    return bytes;
}

// A whole PNG of the size, one bit a pixel, every pixel black: a file any decoder reads, small
// whatever its size.
Bytes BlackPng(std::uint32_t width, std::uint32_t height) {
    Bytes bytes = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    const auto put32 = [](Bytes& to, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) to.push_back(std::uint8_t(value >> shift));
    };
    const auto chunk = [&](const char* type, const Bytes& data) {
        put32(bytes, std::uint32_t(data.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        bytes.insert(bytes.end(), typed.begin(), typed.end());
        put32(bytes, ChecksumOf(typed));
    };
    Bytes header;
    put32(header, width);
    put32(header, height);
    for (std::uint8_t b : {1, 0, 0, 0, 0}) header.push_back(b);
    chunk("IHDR", header);
    // Each row: filter type 0, then the row's bits.
    const Bytes rows(std::size_t(height) * (1 + (width + 7) / 8), 0);
    wxMemoryOutputStream packed;
    {
        wxZlibOutputStream zlib(packed, 9, wxZLIB_ZLIB);
        zlib.Write(rows.data(), rows.size());
    }
    Bytes idat(packed.GetLength());
    packed.CopyTo(idat.data(), idat.size());
    chunk("IDAT", idat);
    chunk("IEND", {});
    return bytes;
}

// A GIF's header with one frame of the size over a logical screen of the size, its image data
// the sub-blocks of a one-pixel picture.
Bytes GifHeader(std::uint16_t screenWidth, std::uint16_t screenHeight, std::uint16_t width,
                std::uint16_t height) {
    Bytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
    const auto put16 = [&bytes](std::uint16_t value) {
        bytes.push_back(std::uint8_t(value));
        bytes.push_back(std::uint8_t(value >> 8));
    };
    put16(screenWidth);
    put16(screenHeight);
    for (std::uint8_t b : {0, 0, 0, 0x2C}) bytes.push_back(b);
    for (std::uint16_t value : {std::uint16_t(0), std::uint16_t(0), width, height}) put16(value);
    for (std::uint8_t b : {0, 2, 2, 0x44, 0x01, 0, 0x3B}) bytes.push_back(b);
    return bytes;
}

// A one-pixel GIF whose frame gives the code size (a negative one: the file ends before it); at 8
// bits its image data is a clear code, the pixel and the end code.
Bytes GifCodeSize(int codeSize) {
    // Header, screen with two colours, frame of one pixel without colours of its own.
    Bytes bytes = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0};
    for (std::uint8_t b : {10, 20, 30, 40, 50, 60}) bytes.push_back(b);
    for (std::uint8_t b : {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0}) bytes.push_back(b);
    if (codeSize < 0) return bytes;
    bytes.push_back(std::uint8_t(codeSize));
    for (std::uint8_t b : {4, 0x00, 0x01, 0x04, 0x04, 0, 0x3B}) bytes.push_back(b);
    return bytes;
}

// The bytes without their last ones.
Bytes CutShort(Bytes bytes, std::size_t count) {
    bytes.resize(bytes.size() - count);
    return bytes;
}

// A classic TIFF's header and first directory giving the width and height as longs.
Bytes TiffHeader(std::uint32_t width, std::uint32_t height, bool littleEndian) {
    Bytes bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (littleEndian ? i : size - 1 - i);
            bytes.push_back(std::uint8_t(value >> shift));
        }
    };
    bytes = littleEndian ? Bytes{'I', 'I', 42, 0} : Bytes{'M', 'M', 0, 42};
    put(8, 4);
    put(2, 2);
    for (const auto& [tag, value] : {std::pair{256u, width}, std::pair{257u, height}}) {
        put(tag, 2);
        put(4, 2);
        put(1, 4);
        put(value, 4);
    }
    put(0, 4);
    return bytes;
}

// The same with the width alone, as a short.
Bytes TiffWidthOnly(std::uint16_t width) {
    return {'I',
            'I',
            42,
            0,
            8,
            0,
            0,
            0,
            1,
            0,
            0,
            1,
            3,
            0,
            1,
            0,
            0,
            0,
            std::uint8_t(width),
            std::uint8_t(width >> 8),
            0,
            0,
            0,
            0,
            0,
            0};
}

class PictureFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureImageHandler(wxBITMAP_TYPE_PNG);
        EnsureImageHandler(wxBITMAP_TYPE_JPEG);
        // For writing the suite's GIF and TIFF files: the reader adds them itself.
        EnsureImageHandler(wxBITMAP_TYPE_GIF);
        EnsureImageHandler(wxBITMAP_TYPE_TIFF);
    }
    // The bytes as a file named so; a name that does not say what the bytes are changes nothing.
    wxString File(const std::string& name, const Bytes& bytes) {
        const wxString path = wxFileName(wxFileName::GetTempDir(),
                                         wxString::Format("picture-%lu-", wxGetProcessId()) + name)
                                  .GetFullPath();
        wxFFile file(path, "wb");
        EXPECT_TRUE(file.IsOpened());
        if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
        file.Close();
        created.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const wxString& path : created) wxRemoveFile(path);
    }
    std::vector<wxString> created;
};

TEST_F(PictureFileTest, DecodesByTheBytesAndRefusesWhatAPackageWouldNot) {
    struct Case {
        const char* what;
        std::string name;
        Bytes bytes;
        int maxSide;
        wxSize expected;  // (0, 0): refused
    };
    const Case cases[] = {
        {"png", "a.png", Encoded(Plain(40, 30), wxBITMAP_TYPE_PNG), 3000, {40, 30}},
        {"jpeg named png", "k.png", Encoded(Plain(16, 8), wxBITMAP_TYPE_JPEG), 3000, {16, 8}},
        {"bmp without extension", "picture", Encoded(Plain(7, 5), wxBITMAP_TYPE_BMP), 3000, {7, 5}},
        {"scaled to fit, proportions kept",
         "b.png",
         Encoded(Plain(600, 400), wxBITMAP_TYPE_PNG),
         300,
         {300, 200}},
        {"tall scaled by its height",
         "c.png",
         Encoded(Plain(100, 500), wxBITMAP_TYPE_PNG),
         300,
         {60, 300}},
        {"no limit keeps the size",
         "d.png",
         Encoded(Plain(600, 400), wxBITMAP_TYPE_PNG),
         0,
         {600, 400}},
        {"a gif cut short", "e.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, 3000, {}},
        {"gif", "l.gif", Encoded(Plain(12, 9), wxBITMAP_TYPE_GIF), 3000, {12, 9}},
        {"gif scaled to fit", "m.gif", Encoded(Plain(60, 20), wxBITMAP_TYPE_GIF), 30, {30, 10}},
        {"tiff", "n.tif", Encoded(Plain(13, 7), wxBITMAP_TYPE_TIFF), 3000, {13, 7}},
        {"tiff named jpeg", "o.jpeg", Encoded(Plain(5, 6), wxBITMAP_TYPE_TIFF), 3000, {5, 6}},
        {"gif frame too wide", "p.gif", GifHeader(8, 8, 40000, 2), 3000, {}},
        {"gif screen too wide", "q.gif", GifHeader(40000, 2, 8, 8), 3000, {}},
        {"gif of too many pixels", "r.gif", GifHeader(20000, 20000, 20000, 20000), 3000, {}},
        {"gif without a code size", "w.gif", GifCodeSize(-1), 3000, {}},
        {"gif of a code size past 8 bits", "x.gif", GifCodeSize(12), 3000, {}},
        {"gif of a code size of 8 bits", "y.gif", GifCodeSize(8), 3000, {1, 1}},
        {"gif whose image data is cut short", "z.gif", CutShort(GifCodeSize(8), 3), 3000, {}},
        {"gif frame without pixels", "v.gif", GifHeader(6, 4, 0, 4), 3000, {}},
        {"tiff too wide", "s.tif", TiffHeader(40000, 2, true), 3000, {}},
        {"big-endian tiff of too many pixels", "t.tif", TiffHeader(20000, 20000, false), 3000, {}},
        {"tiff without a height", "u.tif", TiffWidthOnly(8), 3000, {}},
        {"text", "f.png", {'h', 'e', 'l', 'l', 'o'}, 3000, {}},
        {"empty", "g.png", {}, 3000, {}},
        {"claims more than a side may hold", "h.png", PngHeader(40000, 2), 3000, {}},
        {"claims more pixels than a package holds", "i.png", PngHeader(20000, 20000), 3000, {}},
        {"a png cut short", "j.png", PngHeader(4, 4), 3000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxImage picture = LoadPictureFile(File(c.name, c.bytes), c.maxSide);
        if (c.expected == wxSize()) {
            EXPECT_FALSE(picture.IsOk());
        } else {
            ASSERT_TRUE(picture.IsOk());
            EXPECT_EQ(picture.GetSize(), c.expected);
        }
    }
}

TEST_F(PictureFileTest, APictureRefusedForItsSizeSaysItsSizeAndTheLimit) {
    struct Case {
        const char* what;
        Bytes bytes;
        // Words of the reason; empty when the file is not refused for its size.
        std::vector<std::string> reason;
    };
    const std::string limit = std::to_string(MaxImageSide);
    const std::string pixels = std::to_string(MaxImagePixels);
    Bytes wideJpeg = Encoded(Plain(16, 8), wxBITMAP_TYPE_JPEG);
    // The frame's sides, height then width, after its marker, length and precision.
    for (std::size_t at = 2; at + 9 < wideJpeg.size(); ++at) {
        if (wideJpeg[at] == 0xFF && wideJpeg[at + 1] == 0xC0) {
            wideJpeg[at + 5] = 0;
            wideJpeg[at + 6] = 200;
            wideJpeg[at + 7] = 40000 >> 8;
            wideJpeg[at + 8] = 40000 & 0xFF;
            break;
        }
    }
    const Case cases[] = {
        {"12000 x 12000", BlackPng(12000, 12000), {"12000 x 12000 pixels", limit, pixels}},
        {"40000 x 200", BlackPng(40000, 200), {"40000 x 200 pixels", limit, pixels}},
        {"a jpeg 40000 wide", wideJpeg, {"40000 x 200 pixels", limit}},
        {"a header alone", PngHeader(20000, 20000), {"20000 x 20000 pixels", pixels}},
        {"a gif's frame 40000 wide", GifHeader(8, 8, 40000, 2), {"40000 x 2 pixels", limit}},
        {"a gif's screen 40000 wide", GifHeader(40000, 2, 8, 8), {"40000 x 2 pixels", limit}},
        {"a tiff 40000 wide", TiffHeader(40000, 2, true), {"40000 x 2 pixels", limit}},
        {"a big-endian tiff of too many pixels",
         TiffHeader(20000, 20000, false),
         {"20000 x 20000 pixels", pixels}},
        {"a gif within the limits", Encoded(Plain(12, 9), wxBITMAP_TYPE_GIF), {}},
        {"a gif refused for its code size", GifCodeSize(12), {}},
        {"a tiff without a height", TiffWidthOnly(8), {}},
        {"at the limit of a side", BlackPng(32767, 2), {}},
        {"within the limits", BlackPng(300, 200), {}},
        {"a png cut short", PngHeader(4, 4), {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CChosenPicture chosen = ReadPictureFile(File("big.png", c.bytes), 3000);
        const std::string reason = chosen.tooLarge.utf8_string();
        EXPECT_EQ(reason, PictureTooLargeReason(c.bytes.data(), c.bytes.size()).utf8_string());
        if (c.reason.empty()) {
            EXPECT_EQ(reason, "");
            continue;
        }
        EXPECT_FALSE(chosen.image.IsOk());
        for (const std::string& words : c.reason)
            EXPECT_NE(reason.find(words), std::string::npos) << reason;
    }
}

TEST_F(PictureFileTest, KeepsTheBytesOfAPngOrJpegTakenAtItsOwnSize) {
    struct Case {
        const char* what;
        std::string name;
        Bytes bytes;
        int maxSide;
        bool kept;
    };
    const Case cases[] = {
        {"png", "a.png", Encoded(Plain(40, 30), wxBITMAP_TYPE_PNG), 3000, true},
        {"jpeg", "b.jpg", Encoded(Plain(40, 30), wxBITMAP_TYPE_JPEG), 3000, true},
        {"png named jpg", "c.jpg", Encoded(Plain(40, 30), wxBITMAP_TYPE_PNG), 3000, true},
        {"jpeg without limit", "d.jpeg", Encoded(Plain(600, 400), wxBITMAP_TYPE_JPEG), 0, true},
        {"exactly the limit", "e.png", Encoded(Plain(300, 200), wxBITMAP_TYPE_PNG), 300, true},
        {"png scaled", "f.png", Encoded(Plain(600, 400), wxBITMAP_TYPE_PNG), 300, false},
        {"jpeg scaled", "g.jpg", Encoded(Plain(600, 400), wxBITMAP_TYPE_JPEG), 300, false},
        {"bmp", "h.bmp", Encoded(Plain(7, 5), wxBITMAP_TYPE_BMP), 3000, false},
        {"gif", "i.gif", Encoded(Plain(7, 5), wxBITMAP_TYPE_GIF), 3000, false},
        {"tiff", "j.tiff", Encoded(Plain(7, 5), wxBITMAP_TYPE_TIFF), 3000, false},
        {"text", "k.png", {'h', 'e', 'l', 'l', 'o'}, 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CChosenPicture chosen = ReadPictureFile(File(c.name, c.bytes), c.maxSide);
        if (c.kept) {
            EXPECT_EQ(chosen.encoded, c.bytes);
            // The bytes are what is shown: the picture at their own size.
            EXPECT_EQ(chosen.image.GetSize(),
                      DecodePicture(c.bytes.data(), c.bytes.size(), 0).GetSize());
        } else {
            EXPECT_TRUE(chosen.encoded.empty());
        }
    }
}

TEST_F(PictureFileTest, AddsTheHandlersOfTheKindsItReads) {
    const wxString gif = File("a.gif", Encoded(Plain(6, 4), wxBITMAP_TYPE_GIF));
    const wxString tiff = File("b.tif", Encoded(Plain(6, 4), wxBITMAP_TYPE_TIFF));
    for (const wxBitmapType type : {wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_TIFF}) {
        ASSERT_TRUE(wxImage::RemoveHandler(wxImage::FindHandler(type)->GetName()));
    }
    EXPECT_EQ(LoadPictureFile(gif, 3000).GetSize(), wxSize(6, 4));
    EXPECT_EQ(LoadPictureFile(tiff, 3000).GetSize(), wxSize(6, 4));
}

TEST_F(PictureFileTest, AFileThatCannotBeReadGivesNoPicture) {
    EXPECT_FALSE(LoadPictureFile(wxS("/nonexistent/folder/picture.png"), 3000).IsOk());
    EXPECT_FALSE(LoadPictureFile(wxFileName::GetTempDir(), 3000).IsOk());
}

}  // namespace
}  // namespace jek
