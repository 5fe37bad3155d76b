// A theme is refused exactly where the project with it applied could not be saved. The jewel
// case's front and back each hold a table of contents that the content filled; the back takes a
// theme whose design holds a table of contents, or one whose design holds a text alone, while its
// own table stays and is filled again. The texts those fills give are the texts the file holds
// already, which a save writes once: the project's other texts are padded so that the save with
// the theme applied takes the texts one byte under, exactly at or one byte past what a file's
// texts may take. Under and at the limit the theme is applied, through the project's count before
// its design is made and its check of the texts after, and the project saves (and at the limit
// opens again) with the theme's design; one byte past, it is refused. Opened from its file, the
// project's tables hold the texts read from it, which the fills name as well.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/PackageLimits.h"
#include "model/SharedRichText.h"
#include "model/ZipCatalogue.h"
#include "project/Project.h"
#include "project/Theme.h"
#include "project/ThemeApplication.h"
#include "tests/TemporaryFolder.h"
#include "tests/project/LongContent.h"
#include "tests/project/TextPackages.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

constexpr std::uint64_t TextsLimit = CZipCatalogue::MaxPackageTextBytes;
// Items of titles of 64 characters: their texts come to a few hundred kilobytes, which a count
// that takes them twice sees.
constexpr std::int32_t Items = 200;
// The theme's item of the jewel case's back (CTheme's order of items).
constexpr int ThemeJewelBack = 7;

// The bytes of the element's texts' entries.
std::uint64_t EntryBytes(const CGraphicElement& element) {
    std::uint64_t bytes = 0;
    element.ForEachText([&](const CSharedRichText& text) { bytes += RichTextEntrySize(text); });
    return bytes;
}

// The bytes of the texts of the package at the path, as its entries declare them: what a file's
// texts may take is theirs.
std::uint64_t SavedTextBytes(const std::string& path) {
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file, wxConvUTF8);
    std::uint64_t bytes = 0;
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry())) {
        if (entry->GetName().StartsWith(wxS("text"))) bytes += std::uint64_t(entry->GetSize());
    }
    return bytes;
}

std::int32_t ThemeElements(const CGraphicDocument& design) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < design.GetCount(); ++i)
        count += design.GetElement(i)->HasTag(wxS("theme")) ? 1 : 0;
    return count;
}

class ThemeRefusedOnlyWhereTheSaveWouldBeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::LoadStandardFormats(); }

    // The project: the jewel case's front and back with a table of contents each, filled from
    // the content; padded, the front holds the large texts besides and a text whose entry takes
    // `tail` bytes (none for 0).
    tolv::P<CProject> MakeProject(bool padded, std::uint64_t tail = 0) {
        const tolv::P<CProject> project = CProject::NewInstance();
        const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
        jewel->SetFormat(tolv::P<CDocumentFormat>(
            CFormatsManager::GetInstance()->FindFormat(wxS("standard.a4.jewel-case"))));
        jewel->m_used = true;
        for (const tolv::P<CItem>& item : jewel->m_items) {
            const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
            table->SetSize({100, 50});
            item->GetGraphicDocument()->Add(table);
            TranslateMarkedItem(*item);
        }
        testing::SetLongContent(*project, Items);
        project->FillFromContent();
        if (!padded) return project;
        const tolv::P<CGraphicDocument> front = jewel->m_items.at(0)->GetGraphicDocument();
        for (const CSharedRichText& large : LargeTexts()) {
            const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
            text->SetSharedText(large, wxS("Large"));
            text->SetSize({60, 10});
            front->Add(text);
        }
        if (tail > 0) {
            const std::uint64_t overhead = EntryBytes(*testing::TextOf(wxS("x"))) - 1;
            front->Add(testing::TextOf(wxString(std::size_t(tail - overhead), wxS('t'))));
        }
        return project;
    }

    // Texts of the front that take all but 2 MiB of the limit, made once and
    // shared by every padded project, so that each is written and measured once.
    const std::vector<CSharedRichText>& LargeTexts() {
        if (m_large.empty()) {
            for (const wxChar letter : {'a', 'b', 'c', 'd', 'e'}) {
                wxRichTextBuffer buffer;
                buffer.AddParagraph(wxString(LargeTextCharacters, letter));
                m_large.emplace_back(NewSkinRichTextBuffer(&buffer));
            }
        }
        return m_large;
    }
    // Each well within the limit of one text; all together 2 MiB under the limit.
    static constexpr std::size_t LargeTextCharacters = (TextsLimit - (std::size_t{2} << 20)) / 5;
    std::vector<CSharedRichText> m_large;

public:
    // A theme whose jewel case back holds the elements.
    static tolv::P<CTheme> ThemeWith(const wxString& name,
                                     const std::vector<tolv::P<CGraphicElement>>& elements) {
        const tolv::P<CTheme> theme = CTheme::NewInstance(name);
        for (const tolv::P<CGraphicElement>& element : elements)
            theme->GetItem(ThemeJewelBack)->GetGraphicDocument()->Add(element);
        return theme;
    }

protected:
    // The theme applied to the jewel case's back as a design page applies it: counted before
    // its design is made, applied, and its texts checked; false when refused.
    static bool Apply(CProject& project, const tolv::P<CTheme>& theme) {
        const tolv::P<CItem> back = project.GetDocument(TargetJewelCase)->m_items.at(1);
        const tolv::P<CThemeItem> design = theme->FindItem(*back->GetFormat());
        EXPECT_TRUE(design);
        if (!design) return false;
        try {
            project.CheckThemeItem(*back, *design);
            ApplyThemeToItem(*project.GetContent(), *design, *back, theme);
            project.CheckTexts();
        } catch (const CPackageLimitError& refused) {
            EXPECT_FALSE(refused.GetLimit().empty()) << refused.GetWxMessage();
            return false;
        }
        return true;
    }

    testsupport::TemporaryFolder folder{"theme-refused-where-save"};
};

// A theme whose jewel case back holds a table of contents and a short text.
tolv::P<CTheme> ContentsTheme() {
    const tolv::P<CGraphicTableContent> contents = CGraphicTableContent::NewInstance();
    contents->SetSize({100, 40});
    return ThemeRefusedOnlyWhereTheSaveWouldBeTest::ThemeWith(
        wxS("Contents"), {contents, testing::TextOf(wxS("Side one"))});
}

TEST_F(ThemeRefusedOnlyWhereTheSaveWouldBeTest, AtUnderAndOnePastTheTextsLimit) {
    const testing::CProgramStyle style;
    const struct {
        const char* name;
        tolv::P<CTheme> theme;
    } themes[] = {
        {"a theme with a table of contents", ContentsTheme()},
        {"a theme without a table of contents",
         ThemeWith(wxS("Notes"),
                   {testing::TextOf(wxS("Liner notes: ") + wxString(300, wxS('n')))})},
    };
    for (const auto& t : themes) {
        SCOPED_TRACE(t.name);
        // What the save takes with the theme applied: without the large texts, and theirs.
        const tolv::P<CProject> probe = MakeProject(false);
        ASSERT_TRUE(Apply(*probe, t.theme));
        const std::string probed = folder.path("probe.jekprj");
        ASSERT_TRUE(probe->Save(wxString::FromUTF8(probed)));
        std::uint64_t probedBytes = SavedTextBytes(probed);
        for (const CSharedRichText& large : LargeTexts()) probedBytes += RichTextEntrySize(large);
        ASSERT_LT(probedBytes, TextsLimit - (std::uint64_t{100} << 10));

        for (const int past : {-1, 0, 1}) {
            SCOPED_TRACE(past < 0 ? "one byte under" : past == 0 ? "at the limit" : "one past");
            const tolv::P<CProject> project = MakeProject(true, TextsLimit + past - probedBytes);
            const bool applied = Apply(*project, t.theme);
            EXPECT_EQ(applied, past <= 0);
            if (!applied) continue;
            const std::string path = folder.path("applied.jekprj");
            ASSERT_TRUE(project->Save(wxString::FromUTF8(path)));
            EXPECT_EQ(SavedTextBytes(path), TextsLimit + past);
            // A file that holds what a file may hold opens: the one at the limit.
            if (past < 0) continue;
            const tolv::P<CProject> reopened = CProject::NewInstance();
            ASSERT_NO_THROW(reopened->Load(wxString::FromUTF8(path)));
            const tolv::P<CGraphicDocument> back =
                reopened->GetDocument(TargetJewelCase)->m_items.at(1)->GetGraphicDocument();
            const tolv::P<CGraphicDocument> theme =
                t.theme->GetItem(ThemeJewelBack)->GetGraphicDocument();
            EXPECT_EQ(ThemeElements(*back), theme->GetCount());
            // The back's own table of contents stays, with every item.
            EXPECT_EQ(back->GetCount(), theme->GetCount() + 1);
            for (std::int32_t i = 0; i < back->GetCount(); ++i) {
                if (const auto* table =
                        dynamic_cast<const CGraphicTableContent*>(back->GetElement(i).get()))
                    EXPECT_EQ(table->GetRowCount(), Items + 1);
            }
        }
    }
}

// Opened from its file, the project's tables of contents hold the texts read from it: the fill of
// a theme's table of contents, and the new fill of the design's own, are texts the file holds
// already, which the save names instead of writing them again, and which the count before the
// theme is made counts once: the file's texts grow by the theme's own text alone.
TEST_F(ThemeRefusedOnlyWhereTheSaveWouldBeTest, AnOpenedProjectsTextsServeTheThemesFill) {
    const testing::CProgramStyle style;
    const std::string saved = folder.path("saved.jekprj");
    ASSERT_TRUE(MakeProject(false)->Save(wxString::FromUTF8(saved)));
    const tolv::P<CProject> opened = CProject::NewInstance();
    ASSERT_NO_THROW(opened->Load(wxString::FromUTF8(saved)));
    ASSERT_TRUE(Apply(*opened, ContentsTheme()));
    const std::string applied = folder.path("applied.jekprj");
    ASSERT_TRUE(opened->Save(wxString::FromUTF8(applied)));
    const std::uint64_t added = SavedTextBytes(applied) - SavedTextBytes(saved);
    // The entry of "Side one", a few hundred bytes; the fill's texts take hundreds of kilobytes.
    EXPECT_LT(added, 2048u);
}

}  // namespace
}  // namespace jek
