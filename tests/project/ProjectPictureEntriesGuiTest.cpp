// A project's pictures read from its package when first needed: opening reads and decodes none,
// a picture never shown is never read, saving over the opened file keeps every picture, and a
// file changed under the open project (replaced whole, deleted, cut short or overwritten in
// place) changes nothing: every picture shows and saves as the file held it when it was opened.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

using Bytes = std::vector<std::uint8_t>;
using testing::Encoded;
using testing::Entries;
using testing::EntriesOf;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProjectPictureEntriesGuiTest : public testing::PictureProjectTest {
protected:
    // The jewel case's two designs, each with one photograph of its own at the top left.
    tolv::P<CProject> TwoPhotos() { return PhotoProject({photos[0], photos[1]}); }

    testsupport::TemporaryFolder folder{"picture-entries"};
    const Bytes photos[2] = {Encoded(testing::RingsPhoto(300, 200, 9, 16), wxBITMAP_TYPE_JPEG),
                             Encoded(testing::RingsPhoto(300, 200, 4, 0), wxBITMAP_TYPE_JPEG)};
};

TEST_F(ProjectPictureEntriesGuiTest, APictureNeverShownIsNeverRead) {
    const std::string path = folder.path("two.jekprj");
    TwoPhotos()->Save(wxString::FromUTF8(path));
    const std::uint64_t read = PackageEntryReadCount();
    const std::uint64_t decoded = DecodedPictureCount();
    const tolv::P<CProject> opened = CProject::NewInstance();
    opened->Load(wxString::FromUTF8(path));
    EXPECT_EQ(PackageEntryReadCount(), read) << "opening reads no picture";
    EXPECT_EQ(DecodedPictureCount(), decoded);
    EXPECT_EQ(ImageOf(*opened, 1).GetPictureSize(), wxSize(300, 200)) << "from the header";

    EXPECT_TRUE(Drawn(Painted(*opened, 0)));
    EXPECT_EQ(PackageEntryReadCount(), read + 1);
    EXPECT_EQ(DecodedPictureCount(), decoded + 1);
    Painted(*opened, 0);
    EXPECT_EQ(PackageEntryReadCount(), read + 1) << "a repaint reads nothing";
    EXPECT_EQ(ImageOf(*opened, 1).GetKeptSize(), wxSize());

    // Saving reads each picture once more and decodes none; the entries are the ones opened.
    const std::string copy = folder.path("copy.jekprj");
    opened->Save(wxString::FromUTF8(copy));
    EXPECT_EQ(PackageEntryReadCount(), read + 3);
    EXPECT_EQ(DecodedPictureCount(), decoded + 1);
    EXPECT_TRUE(testing::SameEntries(EntriesOf(path), EntriesOf(copy)));
}

TEST_F(ProjectPictureEntriesGuiTest, SavingOverTheOpenedFileKeepsEveryPicture) {
    const std::string path = folder.path("self.jekprj");
    TwoPhotos()->Save(wxString::FromUTF8(path));
    const Entries original = EntriesOf(path);
    const tolv::P<CProject> opened = CProject::NewInstance();
    opened->Load(wxString::FromUTF8(path));
    const wxImage first = Painted(*opened, 0);
    // Twice: the second save reads the pictures while the file it opened is gone from the path.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        opened->Save(wxString::FromUTF8(path));
        EXPECT_TRUE(testing::SameEntries(original, EntriesOf(path)));
    }
    const tolv::P<CProject> again = CProject::NewInstance();
    again->Load(wxString::FromUTF8(path));
    for (std::size_t design = 0; design < 2; ++design) {
        SCOPED_TRACE(design);
        const wxImage fresh = Painted(*again, design);
        EXPECT_TRUE(Drawn(fresh));
        // The design never shown before the saves is read from the file last saved.
        const wxImage kept = design == 0 ? first : Painted(*opened, design);
        EXPECT_EQ(0, std::memcmp(fresh.GetData(), kept.GetData(),
                                 std::size_t(3) * fresh.GetWidth() * fresh.GetHeight()));
    }
}

TEST_F(ProjectPictureEntriesGuiTest, AFileChangedUnderTheProjectNeverSavesAWrongPicture) {
    // The first design is shown before the change, the second only after it.
    enum class Change { ReplacedWhole, Deleted, CutShortInPlace, OverwrittenInPlace };
    struct Case {
        const char* name;
        Change change;
    };
    const Case cases[] = {
        {"replaced whole by another file", Change::ReplacedWhole},
        {"deleted", Change::Deleted},
        {"cut short in place", Change::CutShortInPlace},
        {"overwritten in place", Change::OverwrittenInPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path("changed.jekprj");
        const std::string target = folder.path("elsewhere.jekprj");
        std::filesystem::remove(target);
        TwoPhotos()->Save(wxString::FromUTF8(path));
        const Entries original = EntriesOf(path);
        const tolv::P<CProject> opened = CProject::NewInstance();
        opened->Load(wxString::FromUTF8(path));
        EXPECT_TRUE(Drawn(Painted(*opened, 0)));

        const std::string content = FileBytes(path);
        const std::size_t second = content.find(std::string(photos[1].begin(), photos[1].end()));
        ASSERT_NE(second, std::string::npos) << "pictures are stored as they are";
        switch (c.change) {
            case Change::ReplacedWhole: {
                const std::string other = folder.path("other.jekprj");
                CProject::NewInstance()->Save(wxString::FromUTF8(other));
                std::filesystem::rename(other, path);
                break;
            }
            case Change::Deleted:
                std::filesystem::remove(path);
                break;
            case Change::CutShortInPlace:
                ASSERT_EQ(::truncate(path.c_str(), off_t(second + photos[1].size() / 2)), 0);
                break;
            case Change::OverwrittenInPlace: {
                std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
                file.seekp(std::streamoff(second + photos[1].size() / 2));
                file.put(char(content[second + photos[1].size() / 2] ^ 0x5A));
                break;
            }
        }
        const std::string onDisk = FileBytes(path);

        EXPECT_TRUE(Drawn(Painted(*opened, 1)));
        opened->Save(wxString::FromUTF8(target));
        EXPECT_TRUE(testing::SameEntries(original, EntriesOf(target)));
        EXPECT_EQ(FileBytes(path), onDisk) << "the changed file is left as it is";
    }
}

}  // namespace
}  // namespace jek
