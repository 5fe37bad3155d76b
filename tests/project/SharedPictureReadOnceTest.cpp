// Many image elements of a project naming one picture entry: the picture is read and decoded
// once for all of them when their design is shown, the elements share what was decoded, and a
// save reads and writes the entry once, every element naming it.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "model/PackageEntry.h"
#include "model/PictureFile.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/PictureProjects.h"

namespace jek {
namespace {

constexpr std::int32_t Elements = 32;

class SharedPictureReadOnceTest : public testing::PictureProjectTest {
protected:
    testsupport::TemporaryFolder folder{"shared-picture"};
};

TEST_F(SharedPictureReadOnceTest, ThirtyTwoElementsOfOneEntryReadAndDecodeItOnce) {
    const std::string single = folder.path("single.jekprj");
    const std::string shared = folder.path("shared.jekprj");
    PhotoProject({testing::Encoded(testing::RingsPhoto(300, 200, 9, 16), wxBITMAP_TYPE_JPEG)})
        ->Save(wxString::FromUTF8(single));
    // The opened picture copied into 32 elements of 9 x 6 mm, 8 by 4 in the shown view, all of
    // them with the one entry.
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(single));
    const tolv::P<CGraphicDocument> design = Design(*project, 0);
    const tolv::P<CGraphicElement> first = design->GetElement(0);
    for (std::int32_t i = 1; i < Elements; ++i) {
        const tolv::P<CGraphicImage> copy = CGraphicImage::NewInstance();
        copy->CopyFrom(*first);
        design->Add(copy);
    }
    for (std::int32_t i = 0; i < Elements; ++i) {
        design->GetElement(i)->SetSize({9, 6});
        design->GetElement(i)->SetCenter({4.5 + 10.0 * (i % 8), 3 + 7.0 * (i / 8)});
    }
    std::uint64_t read = PackageEntryReadCount();
    project->Save(wxString::FromUTF8(shared));
    EXPECT_EQ(PackageEntryReadCount(), read + 1) << "saving reads the entry once";
    std::size_t pictures = 0;
    for (const auto& [name, bytes] : testing::EntriesOf(shared))
        pictures += name.starts_with("image");
    EXPECT_EQ(pictures, 1u) << "and writes it once";

    const tolv::P<CProject> opened = CProject::NewInstance();
    opened->Load(wxString::FromUTF8(shared));
    ASSERT_EQ(Design(*opened, 0)->GetCount(), Elements);
    read = PackageEntryReadCount();
    const std::uint64_t decoded = DecodedPictureCount();
    const wxImage painted = Painted(*opened, 0);
    EXPECT_EQ(PackageEntryReadCount(), read + 1);
    EXPECT_EQ(DecodedPictureCount(), decoded + 1);
    for (std::int32_t i = 0; i < Elements; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ImageOf(*opened, 0, i).GetKeptSize(), ImageOf(*opened, 0, 0).GetKeptSize());
        // Its 18 x 12 pixels in the painting.
        int shown = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 18; ++x) {
                const int px = 20 * (i % 8) + x;
                const int py = 14 * (i / 8) + y;
                shown +=
                    painted.GetRed(px, py) + painted.GetGreen(px, py) + painted.GetBlue(px, py) <
                    3 * 250;
            }
        }
        EXPECT_GT(shown, 18 * 12 / 2);
    }
    Painted(*opened, 0);
    EXPECT_EQ(PackageEntryReadCount(), read + 1) << "a repaint reads nothing";
    EXPECT_EQ(DecodedPictureCount(), decoded + 1);
}

}  // namespace
}  // namespace jek
