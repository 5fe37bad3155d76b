// What a content takes in a project's XML is counted without writing it, and the count is what
// the writer makes of it: for items of every field, type and kind of character, the project's XML
// beside its content and the content counted come to the elements and attributes, and the bytes,
// of the whole XML as a save writes it. The data page's table keeps that count through every
// change of its rows, and tells it for a value before the value is set; the count of a disc's
// items before the import reads them is the count of the content the import makes, an MP3
// file's never above it, and stops where it is told to, the disc read no further.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "media/disc/Ferrok.h"
#include "media/disc/FerrokDrive.h"
#include "model/GraphicImage.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/PackageFile.h"
#include "model/XmlHelpers.h"
#include "model/XmlLoad.h"
#include "pages/ContentGridTable.h"
#include "project/Content.h"
#include "project/Project.h"
#include "tests/TemporaryFolder.h"
#include "tests/media/disc/FakeTrux.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/ProjectFormats.h"

namespace jek {

// Printed by the failures.
void PrintTo(const CXmlCost& cost, std::ostream* out) {
    *out << cost.nodes << " elements and attributes, " << cost.bytes << " bytes";
}

namespace {

// The whole XML of the project as a save writes it, counted by the writer itself.
CXmlCost Written(CProject& project) {
    return CountPackageXml(wxS("project"), [&](wxXmlNode* root, CZipResources& resources) {
        project.ToXml(root, nullptr, &resources);
    });
}

// A project whose jewel case is used, its front holding a table and a text of the title: what
// the XML holds beside the content.
tolv::P<CProject> ProjectWithADesign() {
    const tolv::P<CProject> project = CProject::NewInstance();
    const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
    jewel->SetFormat(tolv::P<CDocumentFormat>(testing::Register(testing::FormatXml(
        "test.counted.jewel", testing::ItemXml("jewel-case-front", 121, 121) +
                                  testing::ItemXml("jewel-case-back", 151, 118)))));
    jewel->m_used = true;
    const tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
    table->Init(3, 2);
    jewel->m_items.at(0)->GetGraphicDocument()->Add(table);
    return project;
}

tolv::P<CContentItem> ItemOf(const std::function<void(CContentItem&)>& set) {
    const tolv::P<CContentItem> item = CContentItem::NewInstance();
    set(*item);
    return item;
}

// Texts with what a writer escapes or replaces and with characters of every UTF-8 length.
const wxString Awkward = wxString::FromUTF8("a<b>c&d\"e'f\tg\nh\ri ") + wxString(wxUniChar(0x01)) +
                         wxString(wxUniChar(0xFFFE)) +
                         wxString::FromUTF8("\xC3\xA9\xE2\x98\x83\xF0\x9D\x84\x9E");

std::vector<tolv::P<CContentItem>> EveryKindOfItem() {
    wxImage picture(4, 3);
    picture.SetRGB(wxRect(0, 0, 4, 3), 200, 40, 10);
    const wxBitmap thumbnail(picture);
    return {
        ItemOf([](CContentItem&) {}),
        ItemOf([](CContentItem& i) { i.SetTitle(wxString()); }),
        ItemOf([](CContentItem& i) { i.SetTitle(Awkward); }),
        ItemOf([](CContentItem& i) {
            i.SetItemType(ContentData);
            i.SetDisplayFileName(Awkward);
            i.SetFileName(wxFileName(wxS("/media/disc/") + Awkward + wxS(".txt")));
            i.SetSize(std::int64_t{5} << 40);
        }),
        ItemOf([](CContentItem& i) {
            i.SetItemType(ContentVideo);
            i.SetTitle(wxS("Long"));
            i.SetDuration(1234567.5);
        }),
        ItemOf([](CContentItem& i) {
            i.SetItemType(ContentBackup);
            i.SetDuration(0.000012);
            i.SetSize(-3);
            i.SetFileName(wxFileName(wxS("relative/name")));
        }),
        ItemOf([](CContentItem& i) { i.SetDisplayFileName(wxS("only a file name.ogg")); }),
        ItemOf([&](CContentItem& i) {
            i.SetTitle(wxS("With a picture"));
            i.SetDuration(61);
            i.SetThumbnail(&thumbnail);
        }),
    };
}

TEST(ContentCountedAsWrittenTest, AContentCountedIsTheContentWritten) {
    const tolv::P<CProject> project = ProjectWithADesign();
    const CXmlCost beside = project->GetXmlCostBesideContent();
    const std::vector<tolv::P<CContentItem>> items = EveryKindOfItem();
    struct Case {
        const char* name;
        wxString title;
        std::vector<tolv::P<CContentItem>> items;
    };
    const Case cases[] = {
        {"no items", wxS("Nothing"), {}},
        {"no items, texts to escape", Awkward, {}},
        {"every kind of item", Awkward, items},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CContent& content = *project->GetContent();
        content.Clear();
        content.SetTitle(c.title);
        content.SetSubTitle(c.title);
        content.SetContentType(ContentVideo);
        for (const tolv::P<CContentItem>& item : c.items) content.AddItem(item);
        EXPECT_EQ(beside + content.GetXmlCost(), Written(*project));
    }
    // Read back from a file, an item keeps what it has: AddItem would title it by its display
    // file name.
    wxXmlNode read(wxXML_ELEMENT_NODE, wxS("content"));
    SetXmlAttrText(AddXmlChild(AddXmlChild(&read, wxS("items")), wxS("data")),
                   wxS("display-filename"), Awkward);
    project->GetContent()->FromXml(&read, nullptr);
    ASSERT_EQ(project->GetContent()->GetItemCount(), 1);
    EXPECT_FALSE(project->GetContent()->GetItem(0)->IsPresent(DataTitle));
    EXPECT_EQ(beside + project->GetContent()->GetXmlCost(), Written(*project));
}

// The content that the table's rows make, stored as the data page stores them, counted by the
// writer, and as the table keeps it.
class CStoredRows {
public:
    explicit CStoredRows(CContentGridTable& table) : m_table(table) {
        m_beside = m_project->GetXmlCostBesideContent();
    }
    CXmlCost Written() {
        m_table.StoreInto(*m_project->GetContent());
        return jek::Written(*m_project);
    }
    CXmlCost Kept() const {
        return m_beside + CContent::XmlCost(wxString(), wxString(), ContentAudio,
                                            m_table.GetItemsXmlCost(), m_table.GetNumberRows() > 0);
    }

private:
    CContentGridTable& m_table;
    tolv::P<CProject> m_project = ProjectWithADesign();
    CXmlCost m_beside;
};

TEST(ContentCountedAsWrittenTest, TheDataPagesTableKeepsItsCountThroughEveryChange) {
    const tolv::P<CContent> content = CContent::NewInstance();
    for (const tolv::P<CContentItem>& item : EveryKindOfItem()) content->AddItem(item);
    CContentGridTable table;
    CStoredRows stored(table);
    table.SetColumnsForType(ContentData);
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // Each column of each layout gets a value of its own, as the grid sets it.
    const auto typed = [&](int type, int row, int col, const wxString& value) {
        table.SetColumnsForType(type);
        // Told before the value is set, as the page asks before the grid sets it.
        const CXmlCost told = table.GetItemsXmlCostWith(row, col, value);
        table.SetValue(row, col, value);
        EXPECT_EQ(table.GetItemsXmlCost(), told) << "told for \"" << value << "\"";
    };
    const Step steps[] = {
        {"loaded", [&] { table.LoadFrom(*content); }},
        {"a title typed", [&] { typed(ContentAudio, 2, 0, Awkward + Awkward); }},
        {"a title emptied", [&] { typed(ContentAudio, 3, 0, wxString()); }},
        {"a duration typed", [&] { typed(ContentAudio, 0, 1, wxS("12:34")); }},
        {"a duration that is none", [&] { typed(ContentAudio, 4, 1, wxS("soon")); }},
        {"a file name typed", [&] { typed(ContentData, 1, 0, wxS("renamed & moved.txt")); }},
        {"a size typed", [&] { typed(ContentData, 5, 1, wxS("3 GB")); }},
        {"a size that is none", [&] { typed(ContentData, 3, 1, wxS("big")); }},
        {"rows inserted", [&] { table.InsertRows(2, 3); }},
        {"rows appended", [&] { table.AppendRows(2); }},
        {"a row edited in place",
         [&] {
             const tolv::P<CContentItem> item = table.GetRowItem(2);
             item->SetTitle(wxS("Title 3"));
             item->SetDuration(0);
             item->SetSize(0);
             table.RowChanged(2);
         }},
        {"rows swapped", [&] { table.SwapRows(0, 6); }},
        {"rows deleted", [&] { table.DeleteRows(1, 4); }},
        {"the last row deleted", [&] { table.DeleteRows(table.GetNumberRows() - 1, 1); }},
        {"cleared", [&] { table.Clear(); }},
        {"loaded again", [&] { table.LoadFrom(*content); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(stored.Kept(), stored.Written());
    }
}

// A data disc of the fake layer whose entries are these.
tolv::P<CFerrokDisc> FakeDisc(const tolv::P<CFerrok>& drives,
                              std::vector<faketrux::Entry> entries) {
    faketrux::Drive drive{"Drive", "/media/disc", true, {}};
    drive.disc.components = {trux::ComponentData};
    drive.disc.dataTitle = "BACKUP & <MORE>";
    drive.disc.entries = std::move(entries);
    faketrux::Reset({drive});
    drives->ReleaseDrives();
    return drives->GetDrive(0)->OpenDisc();
}

TEST(ContentCountedAsWrittenTest, ADiscsItemsCountedAreTheItemsImported) {
    faketrux::Reset();
    const tolv::P<CFerrok> drives = CFerrok::NewInstance(faketrux::Functions());
    const tolv::P<CProject> project = ProjectWithADesign();
    const std::vector<faketrux::Entry> plain = {
        {"AUDIO_TS", 0, true}, {"a < b & \"c\".txt", 12, false},
        {"folder", 0, true},   {"\xC3\xA9t\xC3\xA9.dat", 123456789012, false},
        {"VIDEO_TS", 0, true}, {"noextension", 7, false},
        {"last.", 0, false},
    };
    struct Case {
        const char* name;
        std::vector<faketrux::Entry> entries;
        // Whether an MP3 file's tags may make the import's items more than the count.
        bool atLeast;
    };
    std::vector<faketrux::Entry> withMp3 = plain;
    withMp3.push_back({"song.mp3", 4000, false});
    const Case cases[] = {{"plain files and folders", plain, false},
                          {"an MP3 file among them", withMp3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXmlCost counted;
        std::int32_t items = 0;
        ASSERT_TRUE(CContent::CountDiscItems(*FakeDisc(drives, c.entries),
                                             [&](std::int32_t n, const CXmlCost& cost) {
                                                 items = n;
                                                 counted = cost;
                                                 return true;
                                             }));
        const tolv::P<CContent> imported = CContent::NewFromDisc(*FakeDisc(drives, c.entries));
        ASSERT_EQ(items, imported->GetItemCount());
        project->GetContent()->CopyFrom(*imported);
        const CXmlCost beside = project->GetXmlCostBesideContent();
        const CXmlCost whole = Written(*project);
        const CXmlCost countedWhole =
            beside + CContent::XmlCost(imported->GetTitle(), imported->GetSubTitle(),
                                       imported->GetContentType(), counted, items > 0);
        if (c.atLeast) {
            EXPECT_LE(countedWhole.nodes, whole.nodes);
            EXPECT_LE(countedWhole.bytes, whole.bytes);
        } else {
            EXPECT_EQ(countedWhole, whole);
        }
    }
    // Stopped at the third item, the disc's layer was asked for no entry after it.
    FakeDisc(drives, plain);
    std::int32_t last = 0;
    EXPECT_FALSE(CContent::CountDiscItems(*drives->GetDrive(0)->OpenDisc(),
                                          [&](std::int32_t n, const CXmlCost&) {
                                              last = n;
                                              return n < 3;
                                          }));
    EXPECT_EQ(last, 3);
    // AUDIO_TS, two items, the folder (the third item).
    EXPECT_EQ(faketrux::Count("DataCursorNext"), 4);
    drives->ReleaseDrives();
}

// The XML entry of the package at the path, as an open counts it: its elements and attributes,
// and its bytes.
CXmlCost XmlOfPackage(const std::string& path) {
    const testing::Entries entries = testing::EntriesOf(path);
    const auto xml = entries.find("project.xml");
    if (xml == entries.end()) return {};
    wxMemoryInputStream bytes(xml->second.data(), xml->second.size());
    const wxXmlDocument document(bytes);
    if (!document.IsOk()) return {};
    return {CountXmlNodes(*document.GetRoot()), xml->second.size()};
}

std::vector<std::uint8_t> PngOf(const wxImage& image) {
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::vector<std::uint8_t> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// What an import counts of the project beside the content it brings, with that content, is the
// XML a save then writes, the names of the texts' and pictures' entries included: for a design of
// more than ten texts and pictures (names of one and of two digits), table cells of the same
// document (one entry), and a content of items of every kind (a thumbnail among them, the first
// entry of the file) or a disc's import; again once the project is opened from its file, its texts
// and pictures read from there, the cells of one entry sharing its text, with a copy of a picture
// added (which names the entry of the first).
TEST(ContentCountedAsWrittenTest, WhatAnImportCountsIsTheFileASaveWrites) {
    faketrux::Reset();
    const tolv::P<CFerrok> drives = CFerrok::NewInstance(faketrux::Functions());
    const tolv::P<CContent> imported = CContent::NewFromDisc(*FakeDisc(
        drives, {{"a < b & \"c\".txt", 12, false}, {"\xC3\xA9t\xC3\xA9.dat", 1234, false}}));
    drives->ReleaseDrives();
    const tolv::P<CContent> everyKind = CContent::NewInstance();
    everyKind->SetTitle(Awkward);
    for (const tolv::P<CContentItem>& item : EveryKindOfItem()) everyKind->AddItem(item);

    testsupport::TemporaryFolder folder("counted-as-written");
    const std::string path = folder.path("project.jekprj");
    tolv::P<CProject> project = ProjectWithADesign();
    const tolv::P<CGraphicDocument> design =
        project->GetDocument(TargetJewelCase)->m_items.at(0)->GetGraphicDocument();
    auto* table = dynamic_cast<CGraphicTable*>(design->GetElement(0).get());
    ASSERT_NE(table, nullptr);
    for (int r = 0; r < table->GetRowCount(); ++r) {
        for (int c = 0; c < table->GetColCount(); ++c)
            table->GetCell(r, c)->SetText(NewCellText(c == 0 ? wxS("Same") : Awkward, false));
    }
    for (int i = 0; i < 9; ++i) {
        wxRichTextBuffer words;
        words.AddParagraph(wxString::Format(wxS("Text %d"), i));
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(words);
        design->Add(text);
    }
    for (const unsigned char red : {10, 200}) {
        wxImage picture(6, 4);
        picture.SetRGB(wxRect(0, 0, 6, 4), red, 90, 30);
        const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
        ASSERT_TRUE(
            image->SetEncoded(std::make_shared<const std::vector<std::uint8_t>>(PngOf(picture))));
        image->SetSize({20, 10});
        design->Add(image);
    }

    const auto expectCounted = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const tolv::P<CContent>& brought : {everyKind, imported}) {
            project->GetContent()->CopyFrom(*brought);
            // Beside the content's pictures, the package's first entries.
            const CXmlCost content = project->GetContent()->GetXmlCost();
            const CXmlCost counted = project->GetXmlCostBesideContent(content.entries) + content;
            ASSERT_TRUE(project->Save(wxString::FromUTF8(path)));
            const CXmlCost written = XmlOfPackage(path);
            EXPECT_EQ(counted.nodes, written.nodes);
            EXPECT_EQ(counted.bytes, written.bytes);
            EXPECT_GT(counted.entries, 10u);
        }
    };
    expectCounted("made in the program");
    project = CProject::NewInstance();
    ASSERT_NO_THROW(project->Load(wxString::FromUTF8(path)));
    const tolv::P<CGraphicDocument> opened =
        project->GetDocument(TargetJewelCase)->m_items.at(0)->GetGraphicDocument();
    const tolv::P<CGraphicElement> picture = opened->GetElement(opened->GetCount() - 1);
    const tolv::P<CGraphicImage> copy = CGraphicImage::NewInstance();
    copy->CopyFrom(*picture);
    opened->Add(copy);
    expectCounted("opened from the file");
}

}  // namespace
}  // namespace jek
