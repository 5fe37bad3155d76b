// After a save, the project's pictures never depend on the file the project was opened from: that
// file may then be changed in place, cut short or emptied, and saves go on; nor on the file saved
// to, which may be changed in place in its turn.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/PictureProjects.h"

namespace jek {
namespace {

class SaveAsReadsTheNewFileTest : public testing::PictureProjectTest {
protected:
    // Changes a byte in the middle of each photograph where the file holds it.
    void OverwritePhotos(const std::string& path) {
        const std::string content = testsupport::ReadFileBytes(path);
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        for (const Bytes& photo : photos) {
            const std::size_t at = content.find(std::string(photo.begin(), photo.end()));
            ASSERT_NE(at, std::string::npos) << "pictures are stored as they are";
            file.seekp(std::streamoff(at + photo.size() / 2));
            file.put(char(content[at + photo.size() / 2] ^ 0x5A));
        }
    }

    testsupport::TemporaryFolder folder{"save-as"};
    const std::vector<Bytes> photos = {
        testing::Encoded(testing::RingsPhoto(300, 200, 9, 16), wxBITMAP_TYPE_JPEG),
        testing::Encoded(testing::RingsPhoto(300, 200, 4, 0), wxBITMAP_TYPE_JPEG)};
};

TEST_F(SaveAsReadsTheNewFileTest, TheFirstFileChangedInPlaceNoLongerMatters) {
    enum class Change { OverwrittenInPlace, CutShort, Emptied };
    const std::pair<const char*, Change> changes[] = {
        {"overwritten in place", Change::OverwrittenInPlace},
        {"cut short", Change::CutShort},
        {"emptied", Change::Emptied},
    };
    const std::string first = folder.path("first.jekprj");
    const std::string second = folder.path("second.jekprj");
    PhotoProject(photos)->Save(wxString::FromUTF8(first));
    const testing::Entries original = testing::EntriesOf(first);
    const tolv::P<CProject> shown = CProject::NewInstance();
    shown->Load(wxString::FromUTF8(first));
    const wxImage expected[2] = {Painted(*shown, 0), Painted(*shown, 1)};
    ASSERT_TRUE(Drawn(expected[0]) && Drawn(expected[1]));
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        PhotoProject(photos)->Save(wxString::FromUTF8(first));
        const tolv::P<CProject> project = CProject::NewInstance();
        project->Load(wxString::FromUTF8(first));
        // The first design is shown before the Save As, the second only after it.
        EXPECT_TRUE(Drawn(Painted(*project, 0)));
        project->Save(wxString::FromUTF8(second));
        switch (change) {
            case Change::OverwrittenInPlace:
                OverwritePhotos(first);
                break;
            case Change::CutShort:
                ASSERT_EQ(::truncate(first.c_str(), off_t(std::filesystem::file_size(first) / 2)),
                          0);
                break;
            case Change::Emptied:
                ASSERT_EQ(::truncate(first.c_str(), 0), 0);
                break;
        }
        EXPECT_TRUE(SamePixels(Painted(*project, 1), expected[1]));
        project->Save(wxString::FromUTF8(second));
        EXPECT_TRUE(testing::SameEntries(original, testing::EntriesOf(second)));
        const tolv::P<CProject> again = CProject::NewInstance();
        again->Load(wxString::FromUTF8(second));
        for (std::size_t design = 0; design < 2; ++design) {
            SCOPED_TRACE(design);
            EXPECT_TRUE(SamePixels(Painted(*again, design), expected[design]));
        }
    }
}

TEST_F(SaveAsReadsTheNewFileTest, AChangeToTheFileSavedToChangesNothing) {
    const std::string first = folder.path("first.jekprj");
    const std::string second = folder.path("second.jekprj");
    const std::string third = folder.path("third.jekprj");
    PhotoProject(photos)->Save(wxString::FromUTF8(first));
    const testing::Entries original = testing::EntriesOf(first);
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(first));
    project->Save(wxString::FromUTF8(second));
    OverwritePhotos(second);
    const std::string onDisk = testsupport::ReadFileBytes(second);
    project->Save(wxString::FromUTF8(third));
    EXPECT_TRUE(testing::SameEntries(original, testing::EntriesOf(third)));
    EXPECT_TRUE(testsupport::ReadFileBytes(second) == onDisk);
}

// A picture of a kind the program does not keep (a BMP from another program's package) is encoded
// anew by the save; its element reads what the save wrote.
TEST_F(SaveAsReadsTheNewFileTest, APictureEncodedAnewIsReadFromTheNewFile) {
    const std::string first = folder.path("first.jekprj");
    const std::string second = folder.path("second.jekprj");
    PhotoProject({photos[0]})->Save(wxString::FromUTF8(first));
    testing::Entries entries = testing::EntriesOf(first);
    std::string& xml = entries.at("project.xml");
    const std::size_t named = xml.find("image0.jpg");
    ASSERT_NE(named, std::string::npos);
    xml.replace(named, 10, "image0.bmp");
    entries.erase("image0.jpg");
    const Bytes bmp = testing::Encoded(testing::RingsPhoto(300, 200, 9, 16), wxBITMAP_TYPE_BMP);
    entries["image0.bmp"] = std::string(bmp.begin(), bmp.end());
    testsupport::WriteFileBytes(first, testing::ZipOf(entries));

    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(first));
    project->Save(wxString::FromUTF8(second));
    ASSERT_EQ(::truncate(first.c_str(), 0), 0);
    EXPECT_TRUE(Drawn(Painted(*project, 0)));
    project->Save(wxString::FromUTF8(second));
    const tolv::P<CProject> again = CProject::NewInstance();
    again->Load(wxString::FromUTF8(second));
    EXPECT_TRUE(Drawn(Painted(*again, 0)));
}

}  // namespace
}  // namespace jek
