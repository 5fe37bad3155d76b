// The reader of chosen picture files: PNG, JPEG and BMP decoded by their bytes whatever the name,
// other kinds and pictures larger than a package holds refused, big pictures scaled down with
// their proportions, and files that cannot be read.
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/EncodedImage.h"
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

class PictureFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureImageHandler(wxBITMAP_TYPE_PNG);
        EnsureImageHandler(wxBITMAP_TYPE_JPEG);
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
        {"scaled to fit, proportions kept", "b.png", Encoded(Plain(600, 400), wxBITMAP_TYPE_PNG),
         300, {300, 200}},
        {"tall scaled by its height", "c.png", Encoded(Plain(100, 500), wxBITMAP_TYPE_PNG), 300,
         {60, 300}},
        {"no limit keeps the size", "d.png", Encoded(Plain(600, 400), wxBITMAP_TYPE_PNG), 0,
         {600, 400}},
        {"a gif is not read", "e.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, 3000, {}},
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

TEST_F(PictureFileTest, AFileThatCannotBeReadGivesNoPicture) {
    EXPECT_FALSE(LoadPictureFile(wxS("/nonexistent/folder/picture.png"), 3000).IsOk());
    EXPECT_FALSE(LoadPictureFile(wxFileName::GetTempDir(), 3000).IsOk());
}

}  // namespace
}  // namespace jek
