// A fill of the designs that a limit refuses changes nothing in the designs it names: a project
// whose tables of contents show the columns of an audio content imports a data content on the
// data page past each limit a fill can meet, and is left. The warning names the designs and the
// limit, and those designs keep their columns (which show, and how wide), headings, rows and
// texts, in memory and in the saved file.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formats/SheetItemFormat.h"
#include "model/Enumerations.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/PackageLimits.h"
#include "project/Content.h"
#include "project/ContentFill.h"
#include "project/ContentIdText.h"
#include "project/Document.h"
#include "project/Item.h"
#include "tests/TemporaryFolder.h"
#include "tests/pages/ContentPageFixture.h"
#include "tests/project/PackageSupport.h"

namespace jek {
namespace {

// The design's XML and the document of every text of it, as a package holds them.
std::string StateOf(CItem& item) {
    std::string state = testing::XmlOf(wxS("design"), [&](wxXmlNode* root) {
        item.GetGraphicDocument()->ToXml(root, nullptr, nullptr);
    });
    const tolv::P<CGraphicDocument> design = item.GetGraphicDocument();
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        design->GetElement(i)->ForEachText([&](const CSharedRichText& text) {
            const CSharedRichText::Bytes bytes = RichTextEntry(text);
            state += "\n--\n" + std::string(bytes->begin(), bytes->end());
        });
    }
    return state;
}

// The saved package's entries, its project.xml without the content, which the import changed.
testing::Entries DesignsSaved(const std::string& path) {
    testing::Entries entries = testing::EntriesOf(path);
    wxStringInputStream input(wxString::FromUTF8(entries["project.xml"]));
    wxXmlDocument document(input);
    if (!document.IsOk()) return entries;
    for (wxXmlNode* child = document.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() != wxS("content")) continue;
        document.GetRoot()->RemoveChild(child);
        delete child;
        break;
    }
    wxStringOutputStream out;
    document.Save(out);
    entries["project.xml"] = out.GetString().utf8_string();
    return entries;
}

class RefusedFillChangesNothingTest : public testing::CContentPageTest {
protected:
    // A design of the type in the document of the target: a text bound to the title and a table
    // of contents with `extra` columns more than its own, each bound to the item's title.
    tolv::P<CItem> AddDesign(int target, std::int32_t type, int extra = 0) {
        const tolv::P<CItem> item = CItem::NewInstance();
        item->SetFormat(CSheetItemFormat::NewInstance(type));
        const tolv::P<CGraphicText> title = CGraphicText::NewInstance();
        wxRichTextBuffer words;
        words.AddParagraph(wxS("Title"));
        title->SetRichTextBuffer(words);
        title->SetContentId(wxS("$title"));
        title->SetSize({60, 10});
        item->GetGraphicDocument()->Add(title);
        const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
        for (int c = 0; c < extra; ++c) {
            table->InsertCol(table->GetColCount(), 5);
            table->GetCol(table->GetColCount() - 1)->SetContentId(wxS("$item-title"));
            table->GetCell(1, table->GetColCount() - 1)->SetContentId(wxS("$item-title"));
        }
        table->SetSize({120, 40});
        table->SetCenter({70, 60});
        item->GetGraphicDocument()->Add(table);
        host.project->GetDocument(target)->m_items.push_back(item);
        return item;
    }
};

TEST_F(RefusedFillChangesNothingTest, EachLimitLeavesTheDesignsItNamesAsTheyWere) {
    const struct {
        const char* name;
        std::int32_t items;
        std::function<std::wstring(std::int32_t)> title;
        // Columns more in the table of contents of the booklet's design, which is not used; no
        // such design when negative.
        int booklet;
        const char* limit;
        std::vector<std::string> refused;
        // Whether the saved file is compared too: a content of megabytes takes its time to save.
        bool saved;
    } cases[] = {
        {"cells in one file: two tables of 25000 rows",
         25000,
         [](std::int32_t i) { return L"Item " + std::to_wstring(i); },
         -1,
         "250000 table cells in one file",
         {"Jewel Case (Front)", "Jewel Case (Back)"},
         true},
        {"cells in one table: 1000 columns of 1000 rows in a design not used",
         1000,
         [](std::int32_t i) { return L"Item " + std::to_wstring(i); },
         995,
         "1000000 cells in one table",
         {"DVD Booklet"},
         false},
        // Each value of each column is a text of its own, of some hundred bytes at least.
        {"the texts, counted before they are made: 20000 items of four values each",
         20000,
         [](std::int32_t i) { return L"Item " + std::to_wstring(i); },
         -1,
         "12 MiB of texts in one file",
         {"Jewel Case (Front)", "Jewel Case (Back)"},
         true},
        {"a text, once it is made: a title of more than 4 MiB",
         1,
         [](std::int32_t) { return std::wstring((std::size_t{4} << 20) + 1000, L't'); },
         -1,
         "4 MiB in one text",
         {"Jewel Case (Front)", "Jewel Case (Back)"},
         false},
    };
    testsupport::TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.project = CProject::NewInstance();
        std::vector<tolv::P<CItem>> designs = {AddDesign(TargetJewelCase, ItemJewelCaseFront),
                                               AddDesign(TargetJewelCase, ItemJewelCaseBack)};
        host.project->GetDocument(TargetJewelCase)->m_used = true;
        if (c.booklet >= 0) designs.push_back(AddDesign(TargetBooklet, ItemBooklet, c.booklet));

        // The designs filled from an audio content: the tables show No., Title and Duration.
        CContent& content = *host.project->GetContent();
        content.SetTitle(wxS("Songs"));
        content.SetContentType(ContentAudio);
        for (const char* song : {"One", "Two", "Three"}) {
            const tolv::P<CContentItem> track = CContentItem::NewInstance();
            track->SetTitle(wxString::FromUTF8(song));
            track->SetDuration(200);
            track->SetPresent(DataTitle, true);
            track->SetPresent(DataDuration, true);
            content.AddItem(track);
        }
        for (const tolv::P<CItem>& design : designs) {
            UpdateColumnsForContent(*design, content);
            FillElementsFromContent(*design, content);
        }
        std::map<std::string, std::string> before;
        for (const tolv::P<CItem>& design : designs) {
            before[ItemTypeToStr(design->GetFormat()->GetType()).utf8_string()] = StateOf(*design);
        }
        const std::string beforeFile = folder.path() + "/before.jekprj";
        if (c.saved) ASSERT_TRUE(host.project->Save(wxString::FromUTF8(beforeFile)));

        // The import of the data content on the data page, and Next.
        testing::CItemsProvider provider;
        provider.count = c.items;
        provider.title = c.title;
        host.provider = &provider;
        page->Enter(host.project.get());
        prompts.messages.clear();
        prompts.answers = {wxID_YES};
        Press("ImportLastProjectButton");
        ASSERT_EQ(page->GetGrid()->GetNumberRows(), c.items);
        page->Leave(host.project.get());
        host.provider = nullptr;

        // Told once, naming the designs and the limit; the data page keeps the whole content.
        ASSERT_EQ(prompts.messages.size(), 2u);
        const std::string& warning = prompts.messages[1].text;
        EXPECT_EQ(prompts.messages[1].caption, "Warning");
        std::string names;
        for (const std::string& name : c.refused) names += (names.empty() ? "" : ", ") + name;
        EXPECT_EQ(warning.rfind(names + ": the content of the data page (" +
                                    std::to_string(c.items) + " items) was not filled in",
                                0),
                  0u)
            << warning;
        EXPECT_NE(warning.find(std::string("as it would take more than ") + c.limit + "."),
                  std::string::npos)
            << warning;
        EXPECT_EQ(host.project->GetContent()->GetItemCount(), c.items);
        EXPECT_EQ(host.project->GetContent()->GetContentType(), ContentData);

        // The designs named show what they showed; the others took the content.
        for (const tolv::P<CItem>& design : designs) {
            const std::string name = ItemTypeToStr(design->GetFormat()->GetType()).utf8_string();
            const bool refused =
                std::find(c.refused.begin(), c.refused.end(), name) != c.refused.end();
            if (refused) {
                EXPECT_EQ(StateOf(*design), before[name]) << name;
            } else {
                EXPECT_NE(StateOf(*design), before[name]) << name;
            }
        }
        // Saved, the file holds the designs as the last save wrote them.
        if (c.saved) {
            const std::string afterFile = folder.path() + "/after.jekprj";
            ASSERT_TRUE(host.project->Save(wxString::FromUTF8(afterFile)));
            EXPECT_TRUE(testing::SameEntries(DesignsSaved(beforeFile), DesignsSaved(afterFile)));
        }

        // A data content that fits, imported later: the designs take it, and their tables show
        // the columns of data at last, though the type is the same as the refused content's.
        provider.count = 10;
        provider.title = [](std::int32_t i) { return L"Fits " + std::to_wstring(i); };
        host.provider = &provider;
        page->Enter(host.project.get());
        prompts.messages.clear();
        prompts.answers = {wxID_YES};
        Press("ImportLastProjectButton");
        page->Leave(host.project.get());
        host.provider = nullptr;
        EXPECT_EQ(prompts.messages.size(), 1u) << "one question, no warning";
        for (const tolv::P<CItem>& design : designs) {
            const std::string name = ItemTypeToStr(design->GetFormat()->GetType()).utf8_string();
            const tolv::P<CGraphicDocument> elements = design->GetGraphicDocument();
            for (std::int32_t i = 0; i < elements->GetCount(); ++i) {
                const auto* table =
                    dynamic_cast<const CGraphicTable*>(elements->GetElement(i).get());
                if (!table) continue;
                EXPECT_EQ(table->GetRowCount(), 11) << name;
                for (int col = 0; col < table->GetColCount(); ++col) {
                    const wxString& id = table->GetCol(col)->GetContentId();
                    EXPECT_EQ(table->GetCol(col)->IsVisible(),
                              IsContentIdApplicable(*host.project->GetContent(), id))
                        << name << " " << id;
                }
            }
        }
    }
}

}  // namespace
}  // namespace jek
