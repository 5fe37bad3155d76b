// A theme opened in the editor and saved never loses a picture its package holds. An entry the
// open leaves unread (declaring more bytes than an open reads of a picture, or damaged) stops
// the save with the picture and the file named, the file on disk byte for byte as it was and
// nothing left beside it; intact bytes that show no picture, and a thumbnail too large to show,
// are written back as they were.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "model/GraphicImage.h"
#include "model/GraphicRectangle.h"
#include "model/ZipCatalogue.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/ZipDamage.h"
#include "tests/model/EncodedPicture.h"
#include "tests/model/PaintedImage.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/UnshowablePictures.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testsupport::ReadFileBytes;
using Bytes = std::vector<std::uint8_t>;

// The design of the theme that holds the picture.
constexpr int PictureItem = 1;

// The tests follow one path: write a theme package through the program's own save, alter its
// picture entry on disk, open and change the theme with OpenAndChange, save it again, then inspect
// the file. The helpers are static and keep nothing between calls. The folder is a member, and
// since gtest builds a new fixture for each test, the tests do not share it.
class ThemePictureNeverSavedAwayTest : public ::testing::Test {
protected:
    // Saving, changing and checking all reach the design through here, so they work on the same
    // item of the theme.
    static tolv::P<CGraphicDocument> Design(const CTheme& theme) {
        return theme.GetItem(PictureItem)->GetGraphicDocument();
    }

    // Saves a theme whose design holds the picture; the name of its picture entry.
    static std::string SavePictureTheme(const std::string& path, const Bytes& picture) {
        const tolv::P<CTheme> theme = CTheme::NewInstance();
        const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(image->SetEncoded(std::make_shared<const Bytes>(picture)));
        image->SetSize({60, 40});
        image->SetCenter({35, 25});
        Design(*theme)->Add(image);
        CTheme::Save(*theme, wxFileName(wxString::FromUTF8(path)));
        // The entry's name is read back from the written package, because the damage helpers and
        // the check of the error message need it. The first name starting with "image" is taken,
        // which is enough as the design holds one picture.
        for (const auto& [name, bytes] : testing::EntriesOf(path)) {
            if (name.starts_with("image")) return name;
        }
        // The failure is not fatal and an empty name goes back, so a caller that needs the name
        // must check it before damaging the entry.
        ADD_FAILURE() << "no picture in " << path;
        return {};
    }

    // The theme opened as the editor opens it, a box added to its picture's design and the theme
    // marked changed, as the editor marks it.
    static tolv::P<CTheme> OpenAndChange(const std::string& path) {
        const tolv::P<CTheme> theme = CTheme::NewInstance();
        EXPECT_TRUE(CTheme::Load(wxFileName(wxString::FromUTF8(path)), *theme));
        // Holds for damaged packages too: an unread picture must still leave its element in the
        // design, or the later save would have nothing to stop it.
        EXPECT_EQ(Design(*theme)->GetCount(), 1);
        // The box goes in after the picture, which therefore stays element 0, where ImageOf looks
        // for it. The design then counts 2.
        Design(*theme)->Add(
            tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 1, 2, 30, 40));
        theme->m_changed = true;
        return theme;
    }

    // Null when the design is empty or its first element is no picture, so callers check before
    // use. The raw pointer belongs to the design: keep the theme alive while using it.
    static const CGraphicImage* ImageOf(const CTheme& theme) {
        if (Design(theme)->GetCount() == 0) return nullptr;
        return dynamic_cast<const CGraphicImage*>(Design(theme)->GetElement(0).get());
    }

    testsupport::TemporaryFolder folder{"theme-picture"};
};

TEST_F(ThemePictureNeverSavedAwayTest, AnUnreadPictureStopsTheSaveAndTheFileStaysAsItWas) {
    using Damage = std::function<void(const std::string& path, const std::string& entry)>;
    // Makes a damage that declares the given size for the entry. The size is captured by value
    // because the returned function outlives this call.
    const auto declare = [](std::uint32_t size) -> Damage {
        return [size](const std::string& path, const std::string& entry) {
            testsupport::DeclareSize(path, entry, size);
        };
    };
    const Damage checksum = testsupport::DamageChecksum;
    const Damage shortData = [](const std::string& path, const std::string& entry) {
        testsupport::ChangeDeclaredSize(path, entry, 1);
    };
    const struct {
        const char* name;
        // The program stores pictures; another zip tool may deflate them.
        bool deflated;
        Damage damage;
    } cases[] = {
        {"declared one byte past the limit, stored", false,
         declare(static_cast<std::uint32_t>(CZipCatalogue::MaxImageBytes + 1))},
        {"declared one byte past the limit, deflated", true,
         declare(static_cast<std::uint32_t>(CZipCatalogue::MaxImageBytes + 1))},
        {"declared some 4 GiB, deflated", true, declare(0xFFFFFFFEu)},
        {"checksum, stored", false, checksum},
        {"checksum, deflated", true, checksum},
        {"short data, deflated", true, shortData},
    };
    // Encoded once; each case saves a fresh theme from these intact bytes over the file the
    // previous case damaged.
    const Bytes png = testing::Encoded(testing::RingsPhoto(300, 200, 9, 16), wxBITMAP_TYPE_PNG);
    const std::string path = folder.path("damaged.jektheme");
    const std::string target = folder.path("elsewhere.jektheme");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string entry = SavePictureTheme(path, png);
        ASSERT_FALSE(entry.empty());
        // Repacking writes the entries anew, so it has to come before the damage, which it would
        // otherwise have to read through and could undo.
        if (c.deflated) testsupport::WriteFileBytes(path, testing::ZipOf(testing::EntriesOf(path)));
        c.damage(path, entry);
        // Taken after the damage: the refused saves must leave the damaged file, not the intact
        // one, unchanged.
        const std::string onDisk = ReadFileBytes(path);

        const tolv::P<CTheme> theme = OpenAndChange(path);
        const CGraphicImage* image = ImageOf(*theme);
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->IsEmpty()) << "the picture is kept";
        EXPECT_EQ(image->GetBitmap(), nullptr);
        // Saving over the opened file and saving elsewhere must both be refused. In both cases the
        // message has to name the opened file, which holds the unread entry, and not the target.
        for (const std::string& to : {path, target}) {
            try {
                CTheme::Save(*theme, wxFileName(wxString::FromUTF8(to)));
                ADD_FAILURE() << "saved to " << to;
            } catch (const wxutil::CWXError& error) {
                const wxString message = error.GetWxMessage();
                EXPECT_NE(message.find(wxString::FromUTF8(entry)), wxString::npos) << message;
                EXPECT_NE(message.find(wxString::FromUTF8(path)), wxString::npos) << message;
            }
        }
        EXPECT_TRUE(ReadFileBytes(path) == onDisk) << "byte for byte as it was";
        EXPECT_FALSE(std::filesystem::exists(target));
        // Nothing left beside it.
        const auto files = std::filesystem::directory_iterator(folder.path());
        // The folder held only the damaged package, so a count of 1 rules out a leftover temporary
        // or partial file.
        EXPECT_EQ(std::distance(files, std::filesystem::directory_iterator()), 1);
        // The refused save to the other path must not have moved the theme to that name.
        EXPECT_EQ(theme->GetFileName().GetFullPath().utf8_string(), path);
        EXPECT_TRUE(theme->IsChanged()) << "the work is not on disk";
        EXPECT_EQ(Design(*theme)->GetCount(), 2);
    }
}

TEST_F(ThemePictureNeverSavedAwayTest, BytesThatShowNoPictureAreSavedAsTheyWere) {
    const wxImage photo = testing::RingsPhoto(300, 200, 9, 16);
    const std::string path = folder.path("unshowable.jektheme");
    for (const testing::UnshowablePicture& unshowable : testing::UnshowablePictures(photo)) {
        SCOPED_TRACE(unshowable.name);
        SavePictureTheme(path, testing::Encoded(photo, wxBITMAP_TYPE_PNG));
        testing::HoldInstead(path, unshowable);
        // A fatal assertion inside a helper returns only from that helper, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;

        const tolv::P<CTheme> theme = OpenAndChange(path);
        const CGraphicImage* image = ImageOf(*theme);
        EXPECT_TRUE(image && !image->IsEmpty() && !image->GetBitmap())
            << "the bytes are kept and show nothing";
        CTheme::Save(*theme, theme->GetFileName());

        const std::vector<std::string> written = testing::PictureEntriesOf(path);
        // The count is tested first, so that written[0] is not reached when no picture was
        // written.
        EXPECT_TRUE(written.size() == 1 &&
                    written[0] == std::string(unshowable.bytes.begin(), unshowable.bytes.end()))
            << written.size() << " pictures written, not the bytes as they were";
        // A fresh theme shows what the file holds, apart from anything the saved theme still has
        // in memory. Its count of 2 is the picture and the added box.
        const tolv::P<CTheme> reread = CTheme::NewInstance();
        EXPECT_TRUE(CTheme::Load(wxFileName(wxString::FromUTF8(path)), *reread));
        EXPECT_EQ(Design(*reread)->GetCount(), 2) << "the change is saved";
        const CGraphicImage* again = ImageOf(*reread);
        EXPECT_TRUE(again && again->GetEncoded() == unshowable.bytes) << "read back as they were";
    }
}

TEST_F(ThemePictureNeverSavedAwayTest, AThumbnailLeftOutForItsSizeIsSavedAsItWas) {
    const std::string path = folder.path("wide.jektheme");
    const tolv::P<CTheme> made = CTheme::NewInstance();
    // A thumbnail of ordinary size gives the package a picture entry for HoldInstead to replace.
    // The design gets only a rectangle, so the thumbnail is the sole picture and exactly one is
    // expected after the save.
    made->SetThumbnail(wxBitmap(wxImage(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight)));
    Design(*made)->Add(
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 5, 5, 10, 10));
    CTheme::Save(*made, wxFileName(wxString::FromUTF8(path)));
    // One pixel past the longest side allowed, and only 8 high, so the width alone is out of
    // range.
    const testing::UnshowablePicture wide{
        "wider than a thumbnail may be", "png",
        testing::Encoded(testing::RingsPhoto(CTheme::MaxThumbnailSide + 1, 8), wxBITMAP_TYPE_PNG)};
    testing::HoldInstead(path, wide);
    if (HasFatalFailure()) return;

    const tolv::P<CTheme> theme = OpenAndChange(path);
    EXPECT_EQ(theme->GetThumbnail(), nullptr) << "left out";
    CTheme::Save(*theme, theme->GetFileName());
    const std::vector<std::string> written = testing::PictureEntriesOf(path);
    EXPECT_TRUE(written.size() == 1 &&
                written[0] == std::string(wide.bytes.begin(), wide.bytes.end()))
        << written.size() << " pictures written, not the thumbnail as it was";
}

}  // namespace
}  // namespace jek
