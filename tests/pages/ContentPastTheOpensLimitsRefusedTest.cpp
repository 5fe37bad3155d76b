// A content the project's file could not hold within what an open reads is refused where it comes
// in, naming the limit: an import whose items would take the file's XML past the elements and
// attributes an open reads leaves the data page as it was; one up to the limit comes in, and a
// value typed into the grid that would take it one past is not taken. (That a project at the limit
// saves and opens again is the package suites' to show.)
#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

#include <cstdint>
#include <string>

#include "model/XmlLoad.h"
#include "model/ZipCatalogue.h"
#include "pages/ContentGridTable.h"
#include "tests/pages/ContentPageFixture.h"

namespace jek {
namespace {

// Items with every field, as an import from a disc gives them, but for the last ones, which have
// no size: an element and five attributes an item, four for one without a size.
class CItemsProvider : public IContentProvider {
public:
    CItemsProvider(std::int32_t count, std::int32_t sizeless)
        : m_count(count), m_sizeless(sizeless) {}
    std::int32_t GetContentType() override { return ContentData; }
    const wchar_t* GetProjectName() override { return L"Archive"; }
    const wchar_t* GetTitle() override { return L"Archive"; }
    const wchar_t* GetSubTitle() override { return L""; }
    std::int32_t GetItemCount() override { return m_count; }
    void Reserved() override {}
    const wchar_t* GetItemTitle(std::int32_t) override { return L"t"; }
    const wchar_t* GetItemFileName(std::int32_t) override { return L""; }
    const wchar_t* GetItemDisplayFileName(std::int32_t) override { return L"d"; }
    double GetItemDuration(std::int32_t) override { return 1; }
    std::int64_t GetItemSize(std::int32_t index) override {
        return index >= m_count - m_sizeless ? 0 : 1;
    }

private:
    std::int32_t m_count;
    std::int32_t m_sizeless;
};

// The file's elements and attributes without items, and the items that come to the limit with
// them, as many of the last without a size (one at least) as make it exact.
class ContentPastTheOpensLimitsRefusedTest : public testing::CContentPageTest {
protected:
    static constexpr std::uint64_t Nodes = CZipCatalogue::MaxXmlNodes;
    static constexpr std::uint64_t ItemNodes = 6;

    void SetUp() override {
        testing::CContentPageTest::SetUp();
        std::uint64_t empty = 0;
        {
            wxXmlNode root(wxXML_ELEMENT_NODE, wxS("project"));
            host.project->ToXml(&root, nullptr, nullptr);
            empty = CountXmlNodes(root);
        }
        sizeless = std::int32_t(ItemNodes - (Nodes - empty) % ItemNodes);
        count = std::int32_t((Nodes - empty + std::uint64_t(sizeless)) / ItemNodes);
        page->Enter(host.project.get());
    }

    const std::string limit = std::to_string(Nodes) + " elements and attributes";
    std::int32_t sizeless = 0;
    std::int32_t count = 0;
};

// Each a suite of its own: hundreds of thousands of items take their time on a busy machine.
class ContentAtTheOpensLimitsTest : public ContentPastTheOpensLimitsRefusedTest {};

TEST_F(ContentPastTheOpensLimitsRefusedTest, ItemsPastWhatAnOpenReadsAreRefusedWhereTheyComeIn) {
    CItemsProvider provider(count + 1, sizeless);
    host.provider = &provider;
    page->Enter(host.project.get());
    Press("ImportLastProjectButton");
    ASSERT_EQ(prompts.messages.size(), 1u);
    const std::string& message = prompts.messages.back().text;
    EXPECT_NE(message.find(limit), std::string::npos) << message;
    EXPECT_NE(message.find(std::to_string(count + 1) + " items"), std::string::npos) << message;
    EXPECT_EQ(page->GetGrid()->GetNumberRows(), 0) << "the data page as it was";
    EXPECT_FALSE(page->IsChanged());
}

// As many as the file holds come in; a value typed past them is not taken.
TEST_F(ContentAtTheOpensLimitsTest, ItemsUpToWhatAnOpenReadsComeInAndAValuePastThemIsRefused) {
    CItemsProvider provider(count, sizeless);
    host.provider = &provider;
    page->Enter(host.project.get());
    Press("ImportLastProjectButton");
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().text;
    wxGrid* grid = page->GetGrid();
    ASSERT_EQ(grid->GetNumberRows(), count);

    // A size typed for the last item, which has none, would be one attribute more.
    int sizes = -1;
    for (int col = 0; col < grid->GetNumberCols(); ++col) {
        if (page->GetTable()->GetColumnType(col) == DataSize) sizes = col;
    }
    ASSERT_GE(sizes, 0);
    grid->SetGridCursor(count - 1, sizes);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlEnabled());
    wxGridCellEditor* editor = grid->GetCellEditor(count - 1, sizes);
    auto* text = wxDynamicCast(editor->GetControl(), wxTextCtrl);
    editor->DecRef();
    ASSERT_NE(text, nullptr);
    text->SetValue(wxS("4096"));
    page->CommitCellEdit();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages.back().text.find(limit), std::string::npos)
        << prompts.messages.back().text;
    EXPECT_EQ(grid->GetCellValue(count - 1, sizes), wxString()) << "the value is not taken";
}

}  // namespace
}  // namespace jek
