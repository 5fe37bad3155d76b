// A project whose picture entry declares more bytes than an open reads of a picture (a deflate
// bomb declaring some 4 GiB, or one byte past the limit), stored or deflated: the open reads none
// of it, the element keeps the picture and shows nothing, and a save after a text was added stops
// with the picture and the file named, the file on disk byte for byte as it was.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "model/GraphicText.h"
#include "model/ZipCatalogue.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/ZipDamage.h"
#include "tests/model/EncodedPicture.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/PictureProjects.h"

namespace jek {
namespace {

using testsupport::ReadFileBytes;

// Makes the named entry declare that many bytes unpacked, in both its headers.
void DeclareSize(const std::string& path, const std::string& name, std::uint32_t size) {
    testsupport::ChangeHeaders(path, name, [size](std::string& bytes, std::size_t at, bool local) {
        const std::size_t sizeAt = at + (local ? 22 : 24);
        for (int i = 0; i < 4; ++i) bytes[sizeAt + i] = static_cast<char>(size >> (8 * i));
    });
}

class OversizedPictureNeverSavedAwayTest : public testing::PictureProjectTest {
protected:
    testsupport::TemporaryFolder folder{"oversized-picture"};
};

TEST_F(OversizedPictureNeverSavedAwayTest, TheSaveStopsAndTheFileStaysAsItWas) {
    const wxImage photo = testing::RingsPhoto(300, 200, 9, 16);
    const std::uint32_t declared[] = {
        static_cast<std::uint32_t>(CZipCatalogue::MaxImageBytes + 1),
        // Just below the value that calls for the archive's 64-bit sizes.
        0xFFFFFFFEu,
    };
    const std::string path = folder.path("oversized.jekprj");
    const std::string target = folder.path("elsewhere.jekprj");
    for (const wxBitmapType type : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG}) {
        for (const bool deflated : {false, true}) {
            for (const std::uint32_t size : declared) {
                SCOPED_TRACE(std::string(type == wxBITMAP_TYPE_PNG ? "PNG" : "JPEG") +
                             (deflated ? ", deflated, " : ", stored, ") + std::to_string(size));
                std::filesystem::remove(target);
                PhotoProject({testing::Encoded(photo, type)})->Save(wxString::FromUTF8(path));
                std::string entry;
                for (const auto& [name, bytes] : testing::EntriesOf(path)) {
                    if (name.starts_with("image")) entry = name;
                }
                ASSERT_FALSE(entry.empty());
                // The program stores pictures; another zip tool may deflate them.
                if (deflated)
                    testsupport::WriteFileBytes(path, testing::ZipOf(testing::EntriesOf(path)));
                DeclareSize(path, entry, size);
                const std::string onDisk = ReadFileBytes(path);

                const tolv::P<CProject> opened = CProject::NewInstance();
                opened->Load(wxString::FromUTF8(path));
                ASSERT_EQ(Design(*opened, 0)->GetCount(), 1);
                EXPECT_FALSE(ImageOf(*opened, 0).IsEmpty()) << "the picture is kept";
                EXPECT_FALSE(Drawn(Painted(*opened, 0)));

                wxRichTextBuffer words;
                words.AddParagraph(wxS("Side one"));
                const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
                text->SetRichTextBuffer(words);
                Design(*opened, 0)->Add(text);
                ExpectSavesFail(*opened, {path, target},
                                {wxString::FromUTF8(entry), wxString::FromUTF8(path)});
                EXPECT_TRUE(ReadFileBytes(path) == onDisk) << "byte for byte as it was";
                EXPECT_FALSE(std::filesystem::exists(target));
                // Nothing left beside it.
                const auto files = std::filesystem::directory_iterator(folder.path());
                EXPECT_EQ(std::distance(files, std::filesystem::directory_iterator()), 1);
                EXPECT_EQ(opened->m_path, wxString::FromUTF8(path));
                EXPECT_EQ(Design(*opened, 0)->GetCount(), 2);
            }
        }
    }
}

}  // namespace
}  // namespace jek
