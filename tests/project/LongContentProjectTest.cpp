// The largest design the program's own commands make from a long disc content: a table of contents
// on every cover of a project, filled from 5,000 items whose file names take 64 characters. The
// fill takes the whole content, the project saves, and the file reopens with every row of every
// table as it was filled.
//
// Under the sanitizers the content is 2,000 items: at 5,000 the case alone took most of the test
// script's limit per test on a busy machine. The Release build's benchmark (bench/LongContentBench:
// BM_FillContent, BM_SaveLongContent, BM_OpenLongContent) fills, saves and opens the 5,000 items,
// and ends with the refusal's message where one of them is refused.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <string>
#include <vector>

#include "model/GraphicTable.h"
#include "project/Project.h"
#include "tests/TemporaryFolder.h"
#include "tests/project/LongContent.h"
#include "tests/project/TextPackages.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLUMOR_LONG_CONTENT_SANITIZED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define VELLUMOR_LONG_CONTENT_SANITIZED 1
#endif
#ifdef VELLUMOR_LONG_CONTENT_SANITIZED
constexpr std::int32_t Items = 2000;
#else
constexpr std::int32_t Items = 5000;
#endif
// The columns the insert command gives a table of contents, and the title's among them.
constexpr int Columns = 5;
constexpr int TitleColumn = 1;

std::vector<tolv::P<CGraphicTable>> ContentTables(const CProject& project) {
    std::vector<tolv::P<CGraphicTable>> tables;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        for (const tolv::P<CItem>& item : project.GetDocument(target)->m_items) {
            const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
            for (std::int32_t i = 0; i < design->GetCount(); ++i) {
                if (design->GetElement(i)->GetType() == GraphicTypeTableContent)
                    tables.emplace_back(static_cast<CGraphicTable*>(design->GetElement(i).get()));
            }
        }
    }
    return tables;
}

// Every table has the header and one row an item; with `cells`, each cell a text, the title's the
// item's.
void ExpectEveryRow(const CProject& project, std::size_t tables, bool cells) {
    const std::vector<tolv::P<CGraphicTable>> found = ContentTables(project);
    ASSERT_EQ(found.size(), tables);
    for (const tolv::P<CGraphicTable>& table : found) {
        ASSERT_EQ(table->GetRowCount(), Items + 1);
        ASSERT_EQ(table->GetColCount(), Columns);
        for (std::int32_t item = 0; cells && item < Items; ++item) {
            for (int c = 0; c < Columns; ++c) {
                const wxRichTextBuffer* text = table->GetCell(item + 1, c)->ReadText();
                ASSERT_TRUE(text) << "row " << item + 1 << ", column " << c;
                if (c == TitleColumn) {
                    ASSERT_EQ(text->GetText(), testing::LongItemName(item)) << "row " << item + 1;
                } else {
                    ASSERT_FALSE(text->GetText().empty()) << "row " << item + 1 << ", column " << c;
                }
            }
        }
    }
}

class LongContentProjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::LoadStandardFormats(); }

    const testing::CProgramStyle style;
    testsupport::TemporaryFolder folder{"long-content-project"};
};

TEST_F(LongContentProjectTest, ALongContentOnEveryCoverFillsSavesAndReopensWithEveryRow) {
    const tolv::P<CProject> project = testing::ProjectWithContentTables();
    // The jewel case has a front and a back; every other target one cover.
    const std::size_t covers = 7;
    ASSERT_EQ(std::size_t(testing::ContentTableCount(*project)), covers);
    testing::SetLongContent(*project, Items);
    try {
        project->FillFromContent();
    } catch (const wxutil::CWXError& error) {
        FAIL() << "the fill was refused: " << error.GetWxMessage();
    }
    // The cells are read in the reopened project, which has them from these.
    ExpectEveryRow(*project, covers, false);

    const std::string path = folder.path("long.jekprj");
    try {
        project->Save(wxString::FromUTF8(path));
    } catch (const wxutil::CWXError& error) {
        FAIL() << "the save was refused: " << error.GetWxMessage();
    }
    const tolv::P<CProject> again = CProject::NewInstance();
    try {
        again->Load(wxString::FromUTF8(path));
    } catch (const wxutil::CWXError& error) {
        FAIL() << "the saved project does not open: " << error.GetWxMessage();
    }
    ASSERT_EQ(again->GetContent()->GetItemCount(), Items);
    ExpectEveryRow(*again, covers, true);
}

}  // namespace
}  // namespace jek
