// A project, and a theme opened for editing, whose file another program changes while it is open:
// overwrites in place with another package (as `cp other.jekprj` over it does: the same file, new
// bytes), cuts short, deletes or renames away. The work is kept whatever happened: a save under a
// new name writes every design whole, its pictures those the file held when it was opened (also
// the ones never shown before the change), and a save over the project's own file asks first when
// that file changed on disk (No keeps it as the other program left it), as it does for any change,
// and writes every design whole when the user agrees. A file deleted or renamed away is written
// without a question, as before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/GraphicImage.h"
#include "model/GraphicRectangle.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/PictureProjects.h"

namespace jek {
namespace {

using testsupport::ReadFileBytes;

enum class Change { OverwrittenInPlace, CutShortInPlace, Deleted, RenamedAway };

struct ChangeCase {
    const char* name;
    Change change;
    // Whether a save over the project's own file asks first.
    bool asked;
};

const ChangeCase changes[] = {
    {"overwritten in place by another package", Change::OverwrittenInPlace, true},
    {"cut short in place", Change::CutShortInPlace, true},
    {"deleted", Change::Deleted, false},
    {"renamed away", Change::RenamedAway, false},
};

// The theme's design that holds its pictures.
constexpr int ThemeItem = 1;

class SaveAfterFileOverwrittenTest : public testing::PictureProjectTest {
protected:
    static ino_t InodeOf(const std::string& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0);
        return status.st_ino;
    }

    // Changes the file at path as another program would; `other` is another package of the
    // same kind.
    void ChangeFile(const std::string& path, Change change, const std::string& other) {
        switch (change) {
            case Change::OverwrittenInPlace: {
                const ino_t before = InodeOf(path);
                const std::string bytes = ReadFileBytes(other);
                {
                    std::ofstream file(path, std::ios::binary | std::ios::trunc);
                    file.write(bytes.data(), std::streamsize(bytes.size()));
                }
                ASSERT_EQ(InodeOf(path), before) << "the same file, new bytes";
                ASSERT_TRUE(ReadFileBytes(path) == bytes);
                break;
            }
            case Change::CutShortInPlace:
                ASSERT_EQ(::truncate(path.c_str(), off_t(std::filesystem::file_size(path) / 3)), 0);
                break;
            case Change::Deleted:
                std::filesystem::remove(path);
                break;
            case Change::RenamedAway:
                std::filesystem::rename(path, folder.path("renamed.away"));
                break;
        }
    }

    // Expects the project saved at path to hold the photographs, one to a design and each shown
    // as it was, and the text added to the first design.
    void ExpectWhole(const std::string& path) {
        const tolv::P<CProject> saved = CProject::NewInstance();
        saved->Load(wxString::FromUTF8(path));
        for (std::size_t design = 0; design < photos.size(); ++design) {
            SCOPED_TRACE("design " + std::to_string(design));
            ASSERT_EQ(Design(*saved, design)->GetCount(), design == 0 ? 2 : 1);
            EXPECT_EQ(ImageOf(*saved, design).GetEncoded(), photos[design]);
            EXPECT_TRUE(SamePixels(Painted(*saved, design), shown[design]));
        }
    }

    // The project opened from path, its first design shown, a text added to it.
    tolv::P<CProject> OpenAndWork(const std::string& path) {
        PhotoProject(photos)->Save(wxString::FromUTF8(path));
        const tolv::P<CProject> project = CProject::NewInstance();
        project->Load(wxString::FromUTF8(path));
        EXPECT_TRUE(SamePixels(Painted(*project, 0), shown[0]));
        wxRichTextBuffer words;
        words.AddParagraph(wxS("The work of the session"));
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(words);
        Design(*project, 0)->Add(text);
        project->SetChanged(true);
        return project;
    }

    void SetUp() override {
        const tolv::P<CProject> made = PhotoProject(photos);
        for (std::size_t design = 0; design < photos.size(); ++design)
            shown.push_back(Painted(*made, design));
        // Another project of other photographs under the same entry names.
        PhotoProject({testing::Encoded(testing::RingsPhoto(300, 200, 2, 0), wxBITMAP_TYPE_JPEG),
                      testing::Encoded(testing::RingsPhoto(300, 200, 6, 0), wxBITMAP_TYPE_PNG)})
            ->Save(wxString::FromUTF8(other));
    }

    testsupport::TemporaryFolder folder{"overwritten"};
    const std::string other = folder.path("other.jekprj");
    // One to each design of the jewel case; the second is never shown before the change.
    const std::vector<Bytes> photos = {
        testing::Encoded(testing::RingsPhoto(300, 200, 9, 16), wxBITMAP_TYPE_JPEG),
        testing::Encoded(testing::RingsPhoto(300, 200, 4, 0), wxBITMAP_TYPE_PNG)};
    std::vector<wxImage> shown;
};

TEST_F(SaveAfterFileOverwrittenTest, SaveAsWritesEveryDesignWhole) {
    for (const ChangeCase& c : changes) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path("disc.jekprj");
        const std::string target = folder.path("kept.jekprj");
        std::filesystem::remove(target);
        const tolv::P<CProject> project = OpenAndWork(path);
        ChangeFile(path, c.change, other);
        const std::string changed =
            std::filesystem::exists(path) ? ReadFileBytes(path) : std::string();

        EXPECT_TRUE(project->Save(wxString::FromUTF8(target)));
        EXPECT_EQ(project->m_path, wxString::FromUTF8(target));
        ExpectWhole(target);
        EXPECT_TRUE(ReadFileBytes(path) == changed) << "the changed file is left as it is";
        // The file saved as is the project's file now; its next save asks nothing.
        EXPECT_TRUE(project->Save(wxString::FromUTF8(target)));
        ExpectWhole(target);
        std::filesystem::remove(folder.path("renamed.away"));
    }
}

TEST_F(SaveAfterFileOverwrittenTest, SaveOverTheOwnFileAsksWhenItChangedAndWritesItWhole) {
    for (const ChangeCase& c : changes) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path("disc.jekprj");
        const tolv::P<CProject> project = OpenAndWork(path);
        ChangeFile(path, c.change, other);
        std::vector<wxString> asked;
        if (c.asked) {
            const std::string changed = ReadFileBytes(path);
            EXPECT_FALSE(project->Save(wxString::FromUTF8(path), [&](const wxString& file) {
                asked.push_back(file);
                return false;
            }));
            EXPECT_EQ(asked, std::vector<wxString>{wxString::FromUTF8(path)});
            EXPECT_TRUE(ReadFileBytes(path) == changed) << "No keeps the other program's file";
            EXPECT_TRUE(project->IsChanged());
            asked.clear();
        }
        EXPECT_TRUE(project->Save(wxString::FromUTF8(path), [&](const wxString& file) {
            asked.push_back(file);
            return true;
        }));
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
        ExpectWhole(path);
        std::filesystem::remove(folder.path("renamed.away"));
    }
}

// A theme opened in the editor reads its pictures when they are first needed, as a project does:
// a save under a new name after its file was overwritten in place writes its designs whole.
TEST_F(SaveAfterFileOverwrittenTest, AThemeOpenedForEditingSavesWhole) {
    const auto save = [](const std::vector<Bytes>& pictures, const std::string& path) {
        const tolv::P<CTheme> theme = CTheme::NewInstance();
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
            EXPECT_TRUE(image->SetEncoded(std::make_shared<const Bytes>(pictures[i])));
            image->SetSize({40, 30});
            image->SetCenter({25 + 45 * double(i), 20});
            theme->GetItem(ThemeItem)->GetGraphicDocument()->Add(image);
        }
        CTheme::Save(*theme, wxFileName(wxString::FromUTF8(path)));
    };
    const std::vector<Bytes> pngs = {
        testing::Encoded(testing::RingsPhoto(300, 200, 9, 16), wxBITMAP_TYPE_PNG),
        testing::Encoded(testing::RingsPhoto(300, 200, 4, 0), wxBITMAP_TYPE_PNG)};
    const std::string path = folder.path("theme.jektheme");
    const std::string otherTheme = folder.path("other.jektheme");
    const std::string target = folder.path("kept.jektheme");
    save(pngs, path);
    save({testing::Encoded(testing::RingsPhoto(300, 200, 2, 0), wxBITMAP_TYPE_PNG),
          testing::Encoded(testing::RingsPhoto(300, 200, 3, 0), wxBITMAP_TYPE_PNG)},
         otherTheme);
    const tolv::P<CTheme> theme = CTheme::NewInstance();
    ASSERT_TRUE(CTheme::Load(wxFileName(wxString::FromUTF8(path)), *theme));
    const tolv::P<CGraphicDocument> design = theme->GetItem(ThemeItem)->GetGraphicDocument();
    design->Add(tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 5, 50, 20, 10));
    theme->m_changed = true;
    ChangeFile(path, Change::OverwrittenInPlace, otherTheme);

    CTheme::Save(*theme, wxFileName(wxString::FromUTF8(target)));
    const tolv::P<CTheme> saved = CTheme::NewInstance();
    ASSERT_TRUE(CTheme::Load(wxFileName(wxString::FromUTF8(target)), *saved));
    const tolv::P<CGraphicDocument> again = saved->GetItem(ThemeItem)->GetGraphicDocument();
    ASSERT_EQ(again->GetCount(), 3);
    for (std::int32_t i = 0; i < 2; ++i) {
        const auto* image = dynamic_cast<const CGraphicImage*>(again->GetElement(i).get());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetEncoded(), pngs[std::size_t(i)]) << i;
    }
}

}  // namespace
}  // namespace jek
