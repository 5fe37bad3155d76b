// A project whose picture entry holds intact bytes that show no picture (of no picture's kind,
// claiming far too many pixels, or not decoding): the open keeps them in their element, which
// draws nothing, and a save after a text was added writes them back as they were.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"
#include "tests/project/PictureProjects.h"
#include "tests/project/UnshowablePictures.h"

namespace jek {
namespace {

class UnshowablePictureSavedBackTest : public testing::PictureProjectTest {
protected:
    testsupport::TemporaryFolder folder{"unshowable-picture"};
};

TEST_F(UnshowablePictureSavedBackTest, TheBytesAreSavedAsTheyWere) {
    const wxImage photo = testing::RingsPhoto(300, 200, 9, 16);
    const std::string path = folder.path("unshowable.jekprj");
    const std::string target = folder.path("saved.jekprj");
    for (const testing::UnshowablePicture& unshowable : testing::UnshowablePictures(photo)) {
        SCOPED_TRACE(unshowable.name);
        PhotoProject({testing::Encoded(photo, wxBITMAP_TYPE_PNG)})->Save(wxString::FromUTF8(path));
        testing::HoldInstead(path, unshowable);
        if (HasFatalFailure()) return;

        const tolv::P<CProject> opened = OpenUnshownAndAddText(path);
        opened->Save(wxString::FromUTF8(target));

        const std::vector<std::string> written = testing::PictureEntriesOf(target);
        EXPECT_TRUE(written.size() == 1 &&
                    written[0] == std::string(unshowable.bytes.begin(), unshowable.bytes.end()))
            << written.size() << " pictures written, not the bytes as they were";
        const tolv::P<CProject> reread = CProject::NewInstance();
        reread->Load(wxString::FromUTF8(target));
        ASSERT_EQ(Design(*reread, 0)->GetCount(), 2) << "the text is saved";
        const auto* again =
            dynamic_cast<const CGraphicImage*>(Design(*reread, 0)->GetElement(0).get());
        EXPECT_TRUE(again && again->GetEncoded() == unshowable.bytes) << "read back as they were";
    }
}

}  // namespace
}  // namespace jek
