// Projects at and around the limits an open holds a package's texts and entries to: each opens (or
// is made in the program), has its title changed and is saved. Every save either writes a file
// that opens again with every design whole, its texts as they were, or stops with a message that
// names the text and the limit, the file on disk byte for byte as it was, nothing left beside it,
// and the project still modified.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/DataObjectGraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/XmlHelpers.h"
#include "model/XmlLoad.h"
#include "model/ZipCatalogue.h"
#include "project/Content.h"
#include "project/Project.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/TextPackages.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

constexpr std::size_t TextLimit = CZipCatalogue::MaxRichTextBytes;
constexpr std::size_t TextsLimit = CZipCatalogue::MaxPackageTextBytes;
constexpr std::size_t MiB = std::size_t{1} << 20;
static_assert(TextsLimit % TextLimit == 0 && TextsLimit >= 2 * TextLimit);

// The sizes, with texts of the limit of a text after them while `used` bytes and these fit under
// the limit of a package's texts: `used` is what the case's own texts come to at their largest.
std::vector<std::size_t> FilledUpTo(std::vector<std::size_t> sizes, std::size_t used) {
    for (; used + TextLimit <= TextsLimit; used += TextLimit) sizes.push_back(TextLimit);
    return sizes;
}

using Design = tolv::P<CGraphicDocument>;

Design JewelFront(const CProject& project) {
    return project.GetDocument(TargetJewelCase)->m_items.at(0)->GetGraphicDocument();
}

// The element's copy as a paste makes it: through the clipboard's package.
tolv::P<CGraphicElement> Pasted(const tolv::P<CGraphicElement>& element) {
    const tolv::P<CGraphicDocument> group = CGraphicDocument::NewInstance();
    group->Add(element);
    CDataObjectGraphicDocument data;
    data.SetDocument(*group);
    group->DetachAll();
    const tolv::P<CGraphicDocument> copies = CGraphicDocument::NewInstance();
    EXPECT_TRUE(data.GetDocument(*copies));
    return copies->GetElement(0);
}

std::vector<wxString> PlainTexts(const CProject& project) {
    std::vector<wxString> texts;
    for (const wxRichTextBuffer* text : testing::TextsOf(project))
        texts.push_back(text ? text->GetText() : wxString(wxS("(none)")));
    return texts;
}

// The texts after the first, up to that many, name the first one's entry, as a package that
// shares one text among elements does.
void ShareFirstText(const std::string& path, const std::vector<std::string>& entries,
                    std::size_t sharing) {
    testing::Entries package = testing::EntriesOf(path);
    std::string& xml = package.at("project.xml");
    for (std::size_t i = 1; i <= sharing; ++i) {
        const std::string own = "\"" + entries.at(i) + "\"";
        ASSERT_NE(xml.find(own), std::string::npos);
        xml.replace(xml.find(own), own.size(), "\"" + entries.front() + "\"");
        package.erase(entries.at(i));
    }
    testsupport::WriteFileBytes(path, testing::ZipOf(package));
}

class EverySavedProjectOpensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::LoadStandardFormats();
        wxInitAllImageHandlers();
    }

    testsupport::TemporaryFolder folder{"every-saved-project-opens"};
};

// The limits of entries and of cells take the longest (tens of thousands of elements, a million
// cells), and the texts at their limits long too (megabytes each): suites of their own, so that
// CTest runs them beside each other.
class EverySavedProjectEntriesTest : public EverySavedProjectOpensTest {};
class EverySavedProjectEntriesRefusedTest : public EverySavedProjectOpensTest {};
class EverySavedProjectCellsTest : public EverySavedProjectOpensTest {};
class EverySavedProjectTextsTest : public EverySavedProjectOpensTest {};
class EverySavedProjectLinesTest : public EverySavedProjectOpensTest {};
class EverySavedProjectTwoTextsTest : public EverySavedProjectOpensTest {};
// So do the counts of the texts (hundreds of thousands of runs) and the XML's elements.
class EverySavedProjectCountsTest : public EverySavedProjectOpensTest {};
class EverySavedProjectXmlTest : public EverySavedProjectOpensTest {};
class EverySavedProjectXmlRefusedTest : public EverySavedProjectOpensTest {};

// The save stops with a message holding the words; the file is byte for byte as it was and the
// project still modified.
void ExpectSaveStops(CProject& project, const std::string& path,
                     const std::vector<std::string>& words) {
    const std::string onDisk = testsupport::ReadFileBytes(path);
    try {
        project.Save(wxString::FromUTF8(path));
        ADD_FAILURE() << "saved";
    } catch (const wxutil::CWXError& error) {
        const std::string message = error.GetWxMessage().utf8_string();
        for (const std::string& word : words)
            EXPECT_NE(message.find(word), std::string::npos) << message;
    }
    EXPECT_TRUE(testsupport::ReadFileBytes(path) == onDisk) << "byte for byte as it was";
    EXPECT_TRUE(project.IsChanged());
}

// The saved file opened; null (and a failure) when it does not open.
tolv::P<CProject> Reopened(const std::string& path) {
    const tolv::P<CProject> again = CProject::NewInstance();
    try {
        again->Load(wxString::FromUTF8(path));
    } catch (const wxutil::CWXError& error) {
        ADD_FAILURE() << "the saved file does not open: " << error.GetWxMessage();
        return nullptr;
    }
    return again;
}

struct Case {
    const char* name;
    // The project as the case leaves it: opened from the file the case wrote at the path, and
    // changed as the case says.
    std::function<tolv::P<CProject>(const std::string& path)> make;
    // Words the save's message holds when the save must stop; none when it must write.
    std::vector<std::string> refusal;
};

// The project the file holds.
tolv::P<CProject> Opened(const std::string& path) {
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(path));
    return project;
}

// Each case's project, its title changed, is saved: it writes a file that opens again with every
// design, text and item as it was, or it stops with the case's words, naming the file, and
// nothing on disk changes.
void ExpectEachSavesAndOpensOrStops(const testsupport::TemporaryFolder& folder,
                                    const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path("project.jekprj");
        tolv::P<CProject> project = c.make(path);
        if (!project) continue;
        project->GetContent()->SetTitle(wxS("A title of its own"));
        project->SetChanged(true);
        const std::vector<wxString> texts = PlainTexts(*project);
        const std::int32_t items = project->GetContent()->GetItemCount();
        const std::set<std::string> files = testing::FilesIn(folder.path());

        if (!c.refusal.empty()) {
            std::vector<std::string> words = c.refusal;
            words.push_back("project.jekprj\"");
            ExpectSaveStops(*project, path, words);
            EXPECT_EQ(testing::FilesIn(folder.path()), files);
            EXPECT_EQ(PlainTexts(*project), texts);
            continue;
        }
        project->Save(wxString::FromUTF8(path));
        const std::int32_t count = JewelFront(*project)->GetCount();
        // Let go before the file is opened again: the texts are large.
        project = nullptr;
        const tolv::P<CProject> again = Reopened(path);
        if (!again) continue;
        EXPECT_EQ(again->GetContent()->GetTitle(), wxS("A title of its own"));
        EXPECT_EQ(again->GetContent()->GetItemCount(), items);
        EXPECT_EQ(JewelFront(*again)->GetCount(), count);
        EXPECT_TRUE(PlainTexts(*again) == texts) << "every text as it was";
        EXPECT_EQ(testing::FilesIn(folder.path()), files);
    }
}

// Texts at the limit of a text and of a package's texts, each in a suite of its own: megabytes of
// text take their time on a busy machine.
TEST_F(EverySavedProjectOpensTest, OneTextOfOneParagraphAtTheLimitOfATextSavesAndOpens) {
    ExpectEachSavesAndOpensOrStops(folder, {{"one text of one paragraph at the limit of a text",
                                             [&](const std::string& path) {
                                                 testing::SaveProjectOfTexts(
                                                     path, {TextLimit},
                                                     testing::TextForm::OneParagraph);
                                                 return Opened(path);
                                             },
                                             {}}});
}

TEST_F(EverySavedProjectLinesTest, OneTextOfLinesAtTheLimitOfATextSavesAndOpens) {
    ExpectEachSavesAndOpensOrStops(folder, {{"one text of lines at the limit of a text",
                                             [&](const std::string& path) {
                                                 testing::SaveProjectOfTexts(
                                                     path, {TextLimit}, testing::TextForm::Lines);
                                                 return Opened(path);
                                             },
                                             {}}});
}

TEST_F(EverySavedProjectTwoTextsTest, TextsAtTheLimitOfAPackagesTextsSaveAndOpen) {
    ExpectEachSavesAndOpensOrStops(
        folder, {{"texts of 2 and 2 MiB beside others, at the limit of a package's texts",
                  [&](const std::string& path) {
                      testing::SaveProjectOfTexts(path, FilledUpTo({2 * MiB, 2 * MiB}, 4 * MiB),
                                                  testing::TextForm::OneParagraph);
                      return Opened(path);
                  },
                  {}}});
}

// The same for a package's texts: shared, pasted, made in the program.
TEST_F(EverySavedProjectTextsTest, EachSaveWritesAFileThatOpensOrStopsNamingTheTextsAndLimit) {
    const std::string textLimit = " " + std::to_string(TextLimit >> 20) + " MiB";
    const std::string textsLimit = " " + std::to_string(TextsLimit >> 20) + " MiB";
    const std::vector<Case> cases = {
        {"three elements sharing a text of 4 MiB beside another of 4 MiB",
         [&](const std::string& path) {
             const std::vector<std::string> entries = testing::SaveProjectOfTexts(
                 path, FilledUpTo({4 * MiB, 256, 256}, 4 * MiB), testing::TextForm::OneParagraph);
             ShareFirstText(path, entries, 2);
             return Opened(path);
         },
         {}},
        {"a text of 3 MiB pasted once",
         [&](const std::string& path) {
             testing::SaveProjectOfTexts(path, FilledUpTo({3 * MiB}, 6 * MiB),
                                         testing::TextForm::OneParagraph);
             const tolv::P<CProject> project = Opened(path);
             JewelFront(*project)->Add(Pasted(JewelFront(*project)->GetElement(0)));
             return project;
         },
         {}},
        {"a text of 3 MiB pasted twice, past the limit of a package's texts",
         [&](const std::string& path) {
             testing::SaveProjectOfTexts(path, FilledUpTo({3 * MiB}, 6 * MiB),
                                         testing::TextForm::OneParagraph);
             const tolv::P<CProject> project = Opened(path);
             const Design design = JewelFront(*project);
             design->Add(Pasted(design->GetElement(0)));
             design->Add(Pasted(design->GetElement(0)));
             return project;
         },
         {textsLimit, "\"xxxxxxxxxxxxxxxxxxxx"}},
        {"a text made in the program past the limit of a text",
         [&](const std::string& path) {
             testing::SaveProjectWithTexts(path, {wxS("Hello")});
             const tolv::P<CProject> project = Opened(path);
             wxRichTextBuffer large;
             large.AddParagraph(wxS("Liner notes ") + wxString(TextLimit, wxS('y')));
             const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
             text->SetRichTextBuffer(large);
             JewelFront(*project)->Add(text);
             return project;
         },
         {textLimit, "\"Liner notes yyy"}},
    };
    ExpectEachSavesAndOpensOrStops(folder, cases);
}

// What costs memory however few its bytes, as an open counts it: the texts' paragraphs and runs,
// a control character a run of its own and the empty piece of text between two such a run too,
// whether a text was read from a file or made in the program; each up to what an open reads and
// one past it.
TEST_F(EverySavedProjectCountsTest, TextsUpToTheParagraphsAndRunsAnOpenReadsSaveAndOneMoreStops) {
    constexpr std::uint64_t Paragraphs = CZipCatalogue::MaxPackageParagraphs;
    constexpr std::uint64_t Runs = CZipCatalogue::MaxPackageRuns;
    using Make = std::function<tolv::P<CProject>(const std::string&)>;
    // "Hello" (a paragraph and a run), and beside it texts read from those documents.
    const auto withDocuments = [&](std::vector<std::string> documents) -> Make {
        return [&, documents](const std::string& path) {
            std::vector<wxString> words = {wxS("Hello")};
            for (std::size_t i = 0; i < documents.size(); ++i)
                words.push_back(wxString::Format(wxS("D%zu"), i));
            const std::vector<std::string> entries = testing::SaveProjectWithTexts(path, words);
            testing::Entries replaced;
            for (std::size_t i = 0; i < documents.size(); ++i)
                replaced[entries.at(i + 1)] = documents[i];
            testing::ReplaceEntries(path, replaced);
            return Opened(path);
        };
    };
    // The case's project with a text of those words added in the program.
    const auto plus = [](Make make, const wxString& words) -> Make {
        return [make, words](const std::string& path) {
            const tolv::P<CProject> project = make(path);
            wxRichTextBuffer buffer;
            buffer.AddParagraph(words);
            const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
            text->SetRichTextBuffer(buffer);
            JewelFront(*project)->Add(text);
            return project;
        };
    };
    // "Hello", and a text of that many U+0001 made in the program.
    const auto controls = [&](std::size_t count) -> Make {
        return plus(
            [&](const std::string& path) {
                testing::SaveProjectWithTexts(path, {wxS("Hello")});
                return Opened(path);
            },
            wxString(count, wxUniChar(1)));
    };
    const Make paragraphs =
        withDocuments({testing::CountedDocument(Paragraphs / 2, 0),
                       testing::CountedDocument(Paragraphs - Paragraphs / 2 - 1, 0)});
    const Make runs = withDocuments({testing::CountedDocument(1, Runs - 1)});
    const std::string design =
        "in the design \"" + ItemTypeToStr(ItemJewelCaseFront).utf8_string() + "\"";
    const std::string paragraphsLimit = std::to_string(Paragraphs) + " paragraphs";
    const std::string runsLimit = std::to_string(Runs) + " runs";
    static_assert(Runs % 2 == 0);
    const std::vector<Case> cases = {
        {"paragraphs read from files, at what an open reads", paragraphs, {}},
        {"one paragraph more", plus(paragraphs, wxS("Coda")), {paragraphsLimit, "\"Coda\""}},
        {"empty runs read from a file, at what an open reads", runs, {}},
        {"one run more", plus(runs, wxS("Coda")), {runsLimit, "\"Coda\"", design}},
        // Each control character a symbol, and an empty piece of text between two.
        {"control characters at what an open reads", controls(Runs / 2), {}},
        {"one control character more", controls(Runs / 2 + 1), {runsLimit, design}},
    };
    ExpectEachSavesAndOpensOrStops(folder, cases);
}

// The project's XML as an open counts it, every element and attribute: the content's items each
// an element with an attribute per field, up to what an open reads, and one past it in the
// content, which the refusal names. Each a suite of its own: hundreds of thousands of elements
// take their time on a busy machine.
constexpr std::uint64_t Nodes = CZipCatalogue::MaxXmlNodes;

// "Hello", and data items of as many elements and attributes as the function of the file's XML
// without them gives.
std::function<tolv::P<CProject>(const std::string&)> ProjectOfItems(
    std::function<std::uint64_t(const wxXmlNode& root)> itemNodes) {
    // A data disc's item as an import makes it, but for its path: an element and four
    // attributes.
    static constexpr std::uint64_t ItemNodes = 5;
    return [itemNodes](const std::string& path) -> tolv::P<CProject> {
        testing::SaveProjectWithTexts(path, {wxS("Hello")});
        const tolv::P<CProject> project = CProject::NewInstance();
        project->Load(wxString::FromUTF8(path));
        // A new title changes no element or attribute of it.
        wxXmlDocument xml;
        wxString error;
        const std::string bytes = testing::EntriesOf(path).at("project.xml");
        if (!LoadXml(xml, bytes.data(), bytes.size(), error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        CContent& content = *project->GetContent();
        content.SetContentType(ContentData);
        for (std::uint64_t i = 0, left = itemNodes(*xml.GetRoot()); left > 0; ++i) {
            const tolv::P<CContentItem> item = CContentItem::NewInstance();
            item->SetItemType(ContentData);
            // The last item takes what is left: its element, and as many attributes.
            const std::uint64_t fields = std::min(left, ItemNodes) - 1;
            const wxString name = wxString::Format(wxS("%llu"), (unsigned long long)i);
            if (fields > 0) item->SetTitle(name);
            if (fields > 1) item->SetDisplayFileName(name);
            if (fields > 2) item->SetSize(std::int64_t(i));
            if (fields > 3) item->SetDuration(double(i % 600));
            content.AddItem(item);
            left -= fields + 1;
        }
        return project;
    };
}

TEST_F(EverySavedProjectXmlTest, ContentItemsUpToTheElementsAnOpenReadsSaveAndOpen) {
    ExpectEachSavesAndOpensOrStops(
        folder, {{"items at what an open reads",
                  ProjectOfItems([](const wxXmlNode& root) { return Nodes - CountXmlNodes(root); }),
                  {}}});
}

TEST_F(EverySavedProjectXmlRefusedTest, OneAttributeMoreInTheContentStopsTheSaveNamingTheItems) {
    const std::string limit = std::to_string(Nodes) + " elements and attributes";
    ExpectEachSavesAndOpensOrStops(folder,
                                   {{"one attribute more, in the content",
                                     ProjectOfItems([](const wxXmlNode& root) {
                                         return Nodes + 1 - XmlElementNodes(root) -
                                                CountXmlNodes(*FindXmlChild(&root, wxS("content")));
                                     }),
                                     {limit, "the ", " items of the data page"}}});
}

// Texts that elements share are written once, and open shared again.
TEST_F(EverySavedProjectOpensTest, ASharedTextIsWrittenOnceAndEveryElementNamesIt) {
    const std::string path = folder.path("shared.jekprj");
    const std::vector<std::string> entries =
        testing::SaveProjectOfTexts(path, {3 * MiB, 256, 256}, testing::TextForm::OneParagraph);
    ShareFirstText(path, entries, 2);
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(path));
    project->Save(wxString::FromUTF8(path));
    std::size_t texts = 0;
    for (const auto& [name, bytes] : testing::EntriesOf(path)) {
        if (name.starts_with("text")) ++texts;
    }
    EXPECT_EQ(texts, 1u);
    const tolv::P<CProject> again = CProject::NewInstance();
    again->Load(wxString::FromUTF8(path));
    const std::vector<const wxRichTextBuffer*> shared = testing::TextsOf(*again);
    ASSERT_EQ(shared.size(), 3u);
    EXPECT_EQ(shared[1], shared[0]);
    EXPECT_EQ(shared[2], shared[0]);
}

// A design of that many one-pixel pictures besides the project's XML and a text, in the file at
// the path.
tolv::P<CProject> ProjectOfPictures(const std::string& path, std::size_t pictures) {
    testing::SaveProjectWithTexts(path, {wxS("Hello")});
    const tolv::P<CProject> project = Opened(path);
    const auto dot = std::make_shared<const std::vector<std::uint8_t>>(
        testing::Encoded(wxImage(1, 1), wxBITMAP_TYPE_PNG));
    const Design design = JewelFront(*project);
    for (std::size_t i = 0; i < pictures; ++i) {
        const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
        EXPECT_TRUE(image->SetEncoded(dot));
        image->SetSize({1, 1});
        design->Add(image);
    }
    return project;
}

// One picture more than the entries an open reads beside the project's XML stops the save.
TEST_F(EverySavedProjectEntriesRefusedTest, PicturesPastTheEntriesAnOpenReadsStopTheSave) {
    const std::string path = folder.path("pictures.jekprj");
    const tolv::P<CProject> project = ProjectOfPictures(path, CZipCatalogue::MaxEntries - 1);
    const std::string onDisk = testsupport::ReadFileBytes(path);
    try {
        project->Save(wxString::FromUTF8(path));
        ADD_FAILURE() << "saved";
    } catch (const wxutil::CWXError& error) {
        EXPECT_NE(error.GetWxMessage().find(std::to_string(CZipCatalogue::MaxEntries - 1)),
                  wxString::npos)
            << error.GetWxMessage();
    }
    EXPECT_TRUE(testsupport::ReadFileBytes(path) == onDisk);
}

// As many as an open reads save, and open again: the text and the pictures beside the XML. A
// suite of its own beside the refusal, both long.
TEST_F(EverySavedProjectEntriesTest, AsManyPicturesAsAnOpenReadsSaveAndOpen) {
    const std::string path = folder.path("pictures.jekprj");
    const tolv::P<CProject> project = ProjectOfPictures(path, CZipCatalogue::MaxEntries - 2);
    project->Save(wxString::FromUTF8(path));
    const tolv::P<CProject> again = Opened(path);
    EXPECT_EQ(JewelFront(*again)->GetCount(), JewelFront(*project)->GetCount());
}

// Tables of as many cells as an open reads save and open again; one cell more, in one table or in
// all of them together, stops the save naming the cells, the limit and the design.
TEST_F(EverySavedProjectCellsTest, TablesPastTheCellsAnOpenReadsStopTheSave) {
    struct TableCase {
        const char* name;
        // Rows of 1,000 columns, of a table on the front and of one on the back (0: none).
        int frontRows;
        int backRows;
        // The design the refusal names; none when the save must write.
        std::int32_t refusedIn;
    };
    constexpr int tableRows = int(CZipCatalogue::MaxTableCells / 1000);
    constexpr int fileRows = int(CZipCatalogue::MaxPackageCells / 1000);
    const TableCase cases[] = {
        {"one table at the cells of a file", fileRows, 0, -1},
        {"one table a row past them", fileRows + 1, 0, ItemJewelCaseFront},
        {"one table a row past the cells of a table", tableRows + 1, 0, ItemJewelCaseFront},
        {"two tables at the cells of a file", fileRows / 2, fileRows - fileRows / 2, -1},
        {"two tables a row past them", fileRows / 2, fileRows - fileRows / 2 + 1,
         ItemJewelCaseBack},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path("tables.jekprj");
        testing::SaveProjectWithTexts(path, {wxS("Hello")});
        tolv::P<CProject> project = CProject::NewInstance();
        project->Load(wxString::FromUTF8(path));
        const auto add = [&](std::size_t item, int rows) {
            if (rows == 0) return;
            const tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
            table->Init(1000, rows);
            project->GetDocument(TargetJewelCase)
                ->m_items.at(item)
                ->GetGraphicDocument()
                ->Add(table);
        };
        add(0, c.frontRows);
        add(1, c.backRows);
        project->SetChanged(true);
        if (c.refusedIn >= 0) {
            ExpectSaveStops(
                *project, path,
                {"cells", "tables.jekprj\"",
                 std::to_string(c.frontRows > tableRows ? CZipCatalogue::MaxTableCells
                                                        : CZipCatalogue::MaxPackageCells),
                 "\"" + ItemTypeToStr(c.refusedIn).utf8_string() + "\""});
            continue;
        }
        project->Save(wxString::FromUTF8(path));
        project = nullptr;
        const tolv::P<CProject> again = Reopened(path);
        if (!again) continue;
        const tolv::P<CDocument> jewel = again->GetDocument(TargetJewelCase);
        EXPECT_EQ(jewel->m_items.at(0)->GetGraphicDocument()->GetCount(), 2);
        EXPECT_EQ(jewel->m_items.at(1)->GetGraphicDocument()->GetCount(), c.backRows ? 1 : 0);
    }
}

}  // namespace
}  // namespace jek
