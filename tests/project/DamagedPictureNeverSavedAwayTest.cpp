// A project whose picture entry cannot be read (its checksum wrong, its data short of the declared
// size or running past it), whatever the picture's kind, however the entry is packed and wherever
// the picture's header lies in it: the element keeps the picture and shows nothing, and every
// save stops with the picture and the file named, the file on disk byte for byte as it was.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/ZipDamage.h"
#include "tests/model/EncodedPicture.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/PictureProjects.h"

namespace jek {
namespace {

using testsupport::ReadFileBytes;

class DamagedPictureNeverSavedAwayTest : public testing::PictureProjectTest {
protected:
    // The name of the package's one picture entry.
    static std::string PictureEntry(const std::string& path) {
        for (const auto& [name, bytes] : testing::EntriesOf(path)) {
            if (name.starts_with("image")) return name;
        }
        ADD_FAILURE() << "no picture in " << path;
        return {};
    }

    testsupport::TemporaryFolder folder{"damaged-picture"};
};

TEST_F(DamagedPictureNeverSavedAwayTest, TheSaveStopsAndTheFileStaysAsItWas) {
    const wxImage photo = testing::RingsPhoto(300, 200, 9, 16);
    const Bytes jpeg = testing::Encoded(photo, wxBITMAP_TYPE_JPEG);
    struct Kind {
        const char* name;
        Bytes bytes;
    };
    // A PNG's header is always its first chunk; a JPEG's frame may follow any amount of metadata.
    const Kind kinds[] = {
        {"PNG", testing::Encoded(photo, wxBITMAP_TYPE_PNG)},
        {"JPEG", jpeg},
        {"JPEG, its frame after 100 kB of metadata", testing::WithMetadata(jpeg, 100000)},
    };
    enum class Damage { None, Checksum, ShortData, Overrun };
    const std::pair<const char*, Damage> damages[] = {{"intact", Damage::None},
                                                      {"checksum", Damage::Checksum},
                                                      {"short data", Damage::ShortData},
                                                      {"overrun", Damage::Overrun}};
    const std::string path = folder.path("damaged.jekprj");
    const std::string target = folder.path("elsewhere.jekprj");
    for (const Kind& kind : kinds) {
        for (const bool deflated : {false, true}) {
            for (const auto& [damageName, damage] : damages) {
                SCOPED_TRACE(std::string(kind.name) + (deflated ? ", deflated, " : ", stored, ") +
                             damageName);
                std::filesystem::remove(target);
                PhotoProject({kind.bytes})->Save(wxString::FromUTF8(path));
                const std::string entry = PictureEntry(path);
                // The program stores pictures; another zip tool may deflate them.
                if (deflated)
                    testsupport::WriteFileBytes(path, testing::ZipOf(testing::EntriesOf(path)));
                if (damage == Damage::Checksum) testsupport::DamageChecksum(path, entry);
                if (damage == Damage::ShortData) testsupport::ChangeDeclaredSize(path, entry, 1);
                if (damage == Damage::Overrun) testsupport::ChangeDeclaredSize(path, entry, -1);
                const std::string onDisk = ReadFileBytes(path);

                const tolv::P<CProject> opened = CProject::NewInstance();
                opened->Load(wxString::FromUTF8(path));
                ASSERT_EQ(Design(*opened, 0)->GetCount(), 1);
                EXPECT_FALSE(ImageOf(*opened, 0).IsEmpty()) << "the picture is kept";
                EXPECT_EQ(Drawn(Painted(*opened, 0)), damage == Damage::None);
                if (damage == Damage::None) {
                    opened->Save(wxString::FromUTF8(target));
                    EXPECT_TRUE(
                        testing::SameEntries(testing::EntriesOf(path), testing::EntriesOf(target)));
                    continue;
                }
                ExpectSavesFail(*opened, {path, target},
                                {wxString::FromUTF8(entry), wxString::FromUTF8(path)});
                EXPECT_TRUE(ReadFileBytes(path) == onDisk) << "byte for byte as it was";
                EXPECT_FALSE(std::filesystem::exists(target));
                EXPECT_EQ(opened->m_path, wxString::FromUTF8(path));
            }
        }
    }
}

}  // namespace
}  // namespace jek
