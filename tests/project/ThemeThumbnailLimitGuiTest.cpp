// Theme packages whose thumbnails are far larger than the theme list shows them: the list costs
// what its 128 x 96 images cost, measured in a child process of its own (MeasuredChild.h), and a
// thumbnail past the limit leaves the theme listed and usable without it. Bitmaps need a display.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/image.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/SheetItemFormat.h"
#include "model/GraphicRectangle.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/CapturedLog.h"
#include "tests/model/EncodedPicture.h"
#include "tests/model/MeasuredChild.h"
#include "tests/project/PackageSupport.h"

namespace jek {
namespace {

// Builds theme packages around generated pictures and checks how the theme manager loads them. The
// parent test encodes a picture per case, swaps it into a saved package and starts ChildLoad in a
// process of its own, passing the expected outcome and the folder through one environment
// variable. ChildLoad measures the growth of peak memory across the load, then checks the image
// list, the log and the theme itself. Encoding happens in the parent, so its memory does not count
// towards the child's figure.
const char* const FolderVariable = "JEK_THEME_THUMBNAIL_FOLDER";
// An 11000 x 11000 picture decoded to three bytes a pixel takes about 354,000 KiB, so decoding it
// in full breaks this bound of 102,400 KiB.
constexpr long MaxGrowthKiB = 100 * 1024;
constexpr unsigned char Red = 40, Green = 90, Blue = 160;

// Writes the length, type, data and checksum of one chunk, numbers with the high byte first. The
// length counts the data alone, while the checksum covers type and data; a reader rejects the
// chunk if either is computed over the other range.
void AppendChunk(std::string& png, const char* type, const std::string& data) {
    const auto length = static_cast<std::uint32_t>(data.size());
    for (const int shift : {24, 16, 8, 0}) png += static_cast<char>(length >> shift);
    const std::string body = std::string(type, 4) + data;
    png += body;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    for (const int shift : {24, 16, 8, 0}) png += static_cast<char>(crc >> shift);
}

// A PNG of one colour, written a row at a time so that the test never holds its pixels: the
// first row spelled out, every other one "the same as above", which packs to almost nothing.
std::string OneColourPng(int width, int height, bool alpha) {
    const int channels = alpha ? 4 : 3;
    std::string header;
    for (const int side : {width, height}) {
        // The cast keeps the low eight bits of each shift, so 11000 becomes the bytes 0, 0, 0x2A,
        // 0xF8.
        for (const int shift : {24, 16, 8, 0}) header += static_cast<char>(side >> shift);
    }
    // Eight bits a channel, colour type 6 (RGB with alpha) or 2 (RGB), then the standard
    // compression and filter methods and no interlacing.
    header += std::string{8, static_cast<char>(alpha ? 6 : 2), 0, 0, 0};
    // Each row starts with its filter byte; zero means the pixels that follow are stored as they
    // are.
    std::string first(1, '\0');
    for (int x = 0; x < width; ++x) {
        first += std::string{char(Red), char(Green), char(Blue)};
        if (alpha) first += char(200);
    }
    // Filter "up" with no change.
    std::string same(1 + static_cast<std::size_t>(width) * channels, '\0');
    same[0] = 2;
    std::string packed;
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, 9), Z_OK);
    unsigned char out[1 << 16];
    // One pass more than there are rows: at y == height there is no input left and Z_FINISH makes
    // zlib write out what it still holds and the stream's trailer.
    for (int y = 0; y <= height; ++y) {
        const std::string& row = y == 0 ? first : same;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        stream.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        // A completely filled buffer may mean that more output is pending, so deflate runs again
        // until it leaves room. Only then has it taken the whole row, and the next input may be
        // set.
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            packed.append(reinterpret_cast<char*>(out), sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", std::string());
    return png;
}

std::string OneColourJpeg(int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), Red, Green, Blue);
    const std::vector<std::uint8_t> bytes = jek::testing::Encoded(image, wxBITMAP_TYPE_JPEG);
    return std::string(bytes.begin(), bytes.end());
}

// A theme "huge" with a design for the booklet, its thumbnail the given entry.
void WriteTheme(const testsupport::TemporaryFolder& folder, const std::string& entry,
                const std::string& picture) {
    const tolv::P<CTheme> theme = CTheme::NewInstance();
    // Gives Save a thumbnail to write, so that the package has an image0.png entry and a reference
    // to it that can be replaced below.
    theme->SetThumbnail(wxBitmap(wxImage(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight)));
    theme->GetItem(1)->GetGraphicDocument()->Add(tolv::newObject<CGraphicRectangle>(
        *wxBLACK_PEN, *wxRED_BRUSH, 1.0, 2.0, 30.0, 40.0));
    const std::string path = folder.path("huge.jektheme");
    ASSERT_NO_THROW(CTheme::Save(*theme, wxFileName(wxString::FromUTF8(path))));
    testing::Entries entries = testing::EntriesOf(path);
    std::string& xml = entries.at("theme.xml");
    const std::size_t named = xml.find("image0.png");
    ASSERT_NE(named, std::string::npos);
    // 10 is the length of "image0.png"; the XML has to name the new entry, as the JPEG case
    // changes the extension.
    xml.replace(named, 10, entry);
    // Erased before the new entry is stored: in the PNG cases both have the same name, and the
    // other order would delete the new picture.
    entries.erase("image0.png");
    entries[entry] = picture;
    testsupport::WriteFileBytes(path, testing::ZipOf(entries));
}

// Run in the child: the value is "shown" or "left-out", a colon, then the themes folder.
TEST(ThemeThumbnailLimitTest, ChildLoad) {
    const char* value = std::getenv(FolderVariable);
    if (!value) GTEST_SKIP() << "run by the parent's test only";
    const std::string setting(value);
    const bool shown = setting.starts_with("shown:");
    // Splits at the first colon, so a folder path that contains colons itself stays whole.
    const wxString folder = wxString::FromUTF8(setting.substr(setting.find(':') + 1));
    jek::testing::CapturedLog log;

    const tolv::P<CThemeManager> manager = tolv::newObject<CThemeManager>();
    // The manager is built before the reset, so the growth covers the load and not the
    // construction.
    jek::testing::ResetPeak();
    const long before = jek::testing::PeakKiB();
    manager->Load(wxFileName::DirName(folder));
    const long growth = jek::testing::PeakKiB() - before;
    std::printf("peak growth of the theme list: %ld KiB\n", growth);
    EXPECT_LT(growth, MaxGrowthKiB);

    ASSERT_EQ(manager->GetThemeCount(), 1u);
    const tolv::P<CTheme> theme = manager->GetTheme(0);
    // The list holds an image of full size for the theme even when its thumbnail was left out.
    ASSERT_EQ(manager->GetImageList()->GetImageCount(), 1);
    const wxImage image = manager->GetImageList()->GetBitmap(0).ConvertToImage();
    EXPECT_EQ(image.GetSize(), wxSize(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight));
    bool named = false;
    for (const auto& entry : log.capture->entries) {
        // Both words must be in the same message; two separate entries with one each do not count.
        named = named || (entry.message.find("huge.jektheme") != std::string::npos &&
                          entry.message.find("thumbnail") != std::string::npos);
    }
    if (shown) {
        // Held at the list's size, never at the picture's own.
        ASSERT_NE(theme->GetThumbnail(), nullptr);
        EXPECT_EQ(theme->GetThumbnail()->GetSize(),
                  wxSize(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight));
        // Samples the centre of the 128 x 96 image. The tolerance of 3 accepts a red of 37 to 43,
        // leaving room for JPEG loss and rescaling.
        EXPECT_NEAR(image.GetRed(64, 48), Red, 3);
        EXPECT_NEAR(image.GetBlue(64, 48), Blue, 3);
        EXPECT_FALSE(named);
    } else {
        EXPECT_EQ(theme->GetThumbnail(), nullptr);
        EXPECT_TRUE(named) << "no log line names the theme";
    }

    // The theme stays usable: its design applies, and the editor opens it.
    const tolv::P<CTheme> applied = CTheme::NewInstance();
    ASSERT_TRUE(CTheme::Load(theme->GetFileName(), *applied,
                             theme->GetItem(1)->GetFormat().get(), false));
    EXPECT_EQ(applied->GetItem(1)->GetGraphicDocument()->GetCount(), 1);
    const tolv::P<CTheme> edited = CTheme::NewInstance();
    ASSERT_TRUE(CTheme::Load(theme->GetFileName(), *edited));
    EXPECT_EQ(edited->GetItem(1)->GetGraphicDocument()->GetCount(), 1);
    // Loading the theme in full must come to the same decision about the thumbnail as the list
    // did.
    EXPECT_EQ(edited->GetThumbnail() != nullptr, shown);
}

TEST(ThemeThumbnailLimitTest, TheListCostsItsOwnSizeWhateverTheThumbnailsSize) {
    // Keeps the cases true if the limit changes: 11000 must stay past it, and 2000 within it so
    // that the second case exceeds it on one side only.
    static_assert(CTheme::MaxThumbnailSide >= 2048 && CTheme::MaxThumbnailSide < 11000);
    struct Case {
        const char* name;
        const char* entry;
        std::string picture;
        bool shown;
    };
    const Case cases[] = {
        {"PNG of 11000 x 11000, past the limit", "image0.png", OneColourPng(11000, 11000, false),
         false},
        {"PNG of 11000 x 2000, one side past the limit", "image0.png",
         OneColourPng(11000, 2000, true), false},
        {"PNG with transparency at the limit", "image0.png",
         OneColourPng(CTheme::MaxThumbnailSide, CTheme::MaxThumbnailSide * 3 / 4, true), true},
        {"JPEG at the limit", "image0.jpg",
         OneColourJpeg(CTheme::MaxThumbnailSide, CTheme::MaxThumbnailSide), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, since ChildLoad expects exactly one theme in it.
        testsupport::TemporaryFolder folder{"theme-thumbnail"};
        WriteTheme(folder, c.entry, c.picture);
        // The filter must match the name of the child test, and the prefix before the colon is
        // what ChildLoad parses.
        jek::testing::RunInChild("ThemeThumbnailLimitTest.ChildLoad", FolderVariable,
                                 std::string(c.shown ? "shown:" : "left-out:") + folder.path());
    }
}

}  // namespace
}  // namespace jek
