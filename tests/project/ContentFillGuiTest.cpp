// Filling designs from the content: the row plans of tables of contents, texts in the style of
// their first character, the columns by content type, and the translation markers.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/PackageLimits.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "project/Content.h"
#include "project/ContentFill.h"
#include "project/Item.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/CapturedLog.h"

namespace jek {
namespace {

// Titles count from 0 ("T0", "T1"), while the index cells of a filled table count from 1, so the
// two can't be mistaken for each other. With 0 items the content still has its title.
tolv::P<CContent> ContentWith(int items, ContentType type = ContentAudio) {
    tolv::P<CContent> content = CContent::NewInstance();
    content->SetTitle(wxS("The Disc"));
    content->SetContentType(type);
    for (int i = 0; i < items; ++i) {
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->SetTitle(wxString::Format(wxS("T%d"), i));
        content->AddItem(item);
    }
    return content;
}

std::unique_ptr<wxRichTextBuffer> BufferOf(const wxString& text) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    buffer->AddParagraph(text);
    return buffer;
}

// Rows named by the text of their second cell; "$items" rows are item rows.
tolv::P<CGraphicTableContent> TableOf(const std::vector<std::string>& rows) {
    tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
    table->Init(2, static_cast<int>(rows.size()));
    for (int r = 0; r < table->GetRowCount(); ++r) {
        const std::string& name = rows[static_cast<std::size_t>(r)];
        // Any name but "header" makes an item row. The index cell carries an id, so a fill
        // replaces its "No."; the name cell carries none, so its text survives the fill and shows
        // which template row a filled row was copied from.
        const bool itemRow = name != "header";
        if (itemRow) table->GetRow(r)->SetContentId(wxS("$items"));
        table->GetCell(r, 0)->SetContentId(itemRow ? wxS("$item-index") : wxString());
        table->GetCell(r, 0)->SetText(BufferOf(wxS("No.")));
        table->GetCell(r, 1)->SetText(BufferOf(wxString::FromUTF8(name)));
    }
    return table;
}

// Each row as its name and its index cell: "A1" for row A filled for the first item, "A-"
// for row A filled for no item.
std::vector<std::string> RowsOf(const CGraphicTable& table) {
    std::vector<std::string> rows;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const std::string name = table.GetCell(r, 1)->GetText()->GetText().utf8_string();
        const std::string index = table.GetCell(r, 0)->GetText()->GetText().utf8_string();
        // A fill without an item leaves a single blank in the index cell, written here as "-". A
        // row the fill missed would still hold its placeholder and read "ANo.".
        rows.push_back(name == "header" ? name : name + (index == " " ? "-" : index));
    }
    return rows;
}

// Item rows are used in order, and the last one repeats for the items left over: rows A and B with
// 5 items give A1, then B2 to B5. Spare rows stay but are blanked, as B is for 1 item. With 0
// items a table of item rows alone loses them all, while one under a header keeps a blank row.
TEST(ContentFillGuiTest, TablesOfContentsPlanTheirRows) {
    struct Case {
        std::vector<std::string> rows;
        int items;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"header", "A"}, 0, {"header", "A-"}},
        {{"header", "A"}, 1, {"header", "A1"}},
        {{"header", "A"}, 3, {"header", "A1", "A2", "A3"}},
        {{"header", "A", "B"}, 5, {"header", "A1", "B2", "B3", "B4", "B5"}},
        {{"A", "B"}, 1, {"A1", "B-"}},
        {{"A", "B"}, 0, {}},
        {{"header"}, 2, {"header"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rows) + " " + std::to_string(c.items));
        const tolv::P<CGraphicTableContent> table = TableOf(c.rows);
        // The id on the table itself, not just on its rows, is what makes FillElementFromContent
        // take it for a table of contents.
        table->SetContentId(wxS("$items"));
        const bool filled = FillElementFromContent(*table, *ContentWith(c.items));
        EXPECT_EQ(RowsOf(*table), c.expected);
        EXPECT_EQ(table->GetColCount(), 2);
        // A cell with a content id was filled whenever a row came from an item row.
        EXPECT_EQ(filled, c.expected.size() > 0 && c.expected.back() != "header");
    }
}

// A count of a table's fill takes what the texts the fill then makes take in a package, for values
// the writer escapes, quotes, writes as symbols or as paragraphs, in the default style and in a
// bold one: each value in each style once, the same bytes, and counted into a package's texts the
// same documents.
TEST(ContentFillGuiTest, AFillCountedTakesWhatTheTextsItMakesTake) {
    // "plain title" stands here twice on purpose: the second must not be counted again. The empty
    // string covers a title with nothing to write.
    const wxString values[] = {
        wxS("plain title"),
        wxS(" leading blank"),
        wxS("trailing blank "),
        wxS("\"quoted\""),
        wxS("a < b & c > d"),
        wxS("tab\there"),
        wxString::FromUTF8("\xC3\xA9 \xE2\x98\x83 \xF0\x9D\x84\x9E"),
        wxS("control") + wxString(wxUniChar(0x01)) + wxS("char"),
        wxS("two\nlines"),
        wxS("carriage\rreturn"),
        wxString(),
        wxS("plain title"),
    };
    const tolv::P<CContent> content = CContent::NewInstance();
    content->SetContentType(ContentData);
    for (const wxString& value : values) {
        const tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->SetItemType(ContentData);
        item->SetTitle(value);
        // The suffix keeps the file names different from the titles, so both columns contribute
        // texts of their own; the empty value still gives ".txt".
        item->SetDisplayFileName(value + wxS(".txt"));
        content->AddItem(item);
    }
    const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // Bolding one cell of the item row gives its column a second style, so equal values in
    // different styles have to be counted as different documents.
    wxRichTextBuffer* template1 = table->GetCell(1, 1)->GetText();
    template1->SetStyle(template1->GetOwnRange(), bold, wxRICHTEXT_SETSTYLE_NONE);

    CFilledTexts count;
    CPackageTexts counted;
    // The count has to come before the fill, as it reads the template rows that
    // FillTableFromContent then replaces with filled ones.
    count.Count(*table, *content, &counted);
    FillTableFromContent(*content, *table);
    std::set<std::vector<std::uint8_t>> made;
    std::uint64_t madeBytes = 0;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        for (int c = 0; c < table->GetColCount(); ++c) {
            const CGraphicTable::CCell& cell = *table->GetCell(r, c);
            // Cells without a "$" id, such as the headings, are not made by the fill, so their
            // texts must stay out of the sum.
            if (!cell.GetContentId().StartsWith(wxS("$"))) continue;
            const CSharedRichText::Bytes document = RichTextEntry(*cell.ReadText());
            // The set compares whole documents byte for byte, and insert reports true only for a
            // new one. The repeated title therefore adds its bytes once, the way the count is
            // expected to take it.
            if (made.insert(*document).second) madeBytes += document->size();
        }
    }
    // Both totals must agree with the texts really made: the one the counter keeps itself and the
    // one it added to the package's texts.
    EXPECT_EQ(count.CountedBytes(), madeBytes);
    EXPECT_EQ(counted.GetTextBytes(), madeBytes);
}

TEST(ContentFillGuiTest, TextsTakeTheValueInTheirFirstCharactersStyle) {
    const tolv::P<CContent> content = ContentWith(0);
    struct Case {
        const char* id;
        bool filled;
        const char* text;
    };
    // An id without "$" is not a content id, so the old text stays. A "$" id whose value is empty
    // still counts as filled and leaves one blank, which can carry the style.
    const Case cases[] = {
        {"$title", true, "The Disc"},
        {"title", false, "old text"},
        {"$subtitle", true, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxS("old text"));
        // Just the opening characters become bold and the end of the text stays plain. A bold last
        // character after the fill thus proves that the value took the style of the first.
        buffer.SetStyle(wxRichTextRange(0, 2), wxRichTextAttr(), wxRICHTEXT_SETSTYLE_NONE);
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        buffer.SetStyle(wxRichTextRange(0, 1), bold, wxRICHTEXT_SETSTYLE_NONE);
        text->SetRichTextBuffer(buffer);
        text->SetContentId(wxString::FromUTF8(c.id));
        EXPECT_EQ(FillElementFromContent(*text, *content), c.filled);
        // The element hands out a const buffer, but GetStyle is not a const method in wxWidgets.
        // The buffer is only read here.
        wxRichTextBuffer* result = const_cast<wxRichTextBuffer*>(text->GetRichTextBuffer());
        EXPECT_EQ(result->GetText().utf8_string(), c.text);
        wxRichTextAttr last;
        // The range's last position belongs to the paragraph's end, so the last character lies one
        // before it.
        ASSERT_TRUE(result->GetStyle(result->GetOwnRange().GetEnd() - 1, last));
        EXPECT_EQ(last.GetFontWeight() == wxFONTWEIGHT_BOLD, c.filled);
        // The element's own name follows the text it shows, both when filled and when left alone.
        EXPECT_EQ(text->GetOwnName().utf8_string(), c.text);
    }
}

// Data content hides the duration column and video shows it again, so the step works in both
// directions. A column the theme hid stays hidden even for audio. The table must be in the item's
// graphic document, as UpdateColumnsForContent is given just the item and the content.
TEST(ContentFillGuiTest, DurationColumnFollowsTheContentTypeUnlessTheThemeHidIt) {
    tolv::P<CItem> item = CItem::NewInstance();
    const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
    // A corner away from the origin makes any shift visible when the column goes and the table is
    // sized again.
    table->SetTopLeft(CDoublePoint{12, 34});
    item->GetGraphicDocument()->Add(table);
    // The column is looked up by its content id, so the test doesn't depend on the order of the
    // default columns. The -1 catches a table without one before it is used as an index.
    int duration = -1;
    for (int c = 0; c < table->GetColCount(); ++c) {
        if (table->GetCol(c)->GetContentId() == wxS("$item-duration")) duration = c;
    }
    ASSERT_GE(duration, 0);
    const CDoubleSize size = table->GetSize();

    UpdateColumnsForContent(*item, *ContentWith(2, ContentData));
    EXPECT_FALSE(table->GetCol(duration)->IsVisible());
    // Hiding a column must not shrink the table: its width and top left corner stay as the
    // designer set them.
    EXPECT_NEAR(table->GetSize().width, size.width, 1e-9);
    EXPECT_NEAR(table->GetTopLeft().x, 12, 1e-9);
    EXPECT_NEAR(table->GetTopLeft().y, 34, 1e-9);
    UpdateColumnsForContent(*item, *ContentWith(2, ContentVideo));
    EXPECT_TRUE(table->GetCol(duration)->IsVisible());
    table->GetCol(duration)->SetHiddenByTheme(true);
    UpdateColumnsForContent(*item, *ContentWith(2, ContentAudio));
    EXPECT_FALSE(table->GetCol(duration)->IsVisible());
}

// The answer tells whether the text could be read, not whether it changed: "plain" gives true. An
// unclosed marker gives false, logs one line and leaves the whole text alone, even the complete
// "_(Title)" before it. Empty text gives false without a log line. A word with no translation is
// replaced by a visible notice instead.
TEST(ContentFillGuiTest, TranslationMarkers) {
    struct Case {
        const char* text;
        bool answer;
        const char* expected;
        std::size_t logLines;
    };
    const Case cases[] = {
        {"_(Title) - _(Size)", true, "Title - Size", 0},
        {"_(title)/_(title)", true, "Title/Title", 0},
        {"_(Frobnicate)", true, "Missing translation: Frobnicate", 0},
        {"plain", true, "plain", 0},
        {"_(Title) and _(oops", false, "_(Title) and _(oops", 1},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a fresh capture, so its count of log lines starts at 0.
        testing::CapturedLog log;
        wxRichTextPlainText run(wxString::FromUTF8(c.text));
        EXPECT_EQ(TranslateMarkedText(run), c.answer);
        EXPECT_EQ(run.GetText().utf8_string(), c.expected);
        EXPECT_EQ(log.capture->entries.size(), c.logLines);
    }

    // A buffer without markers is not touched; a text element is renamed after its new text.
    const std::unique_ptr<wxRichTextBuffer> plain = BufferOf(wxS("no markers"));
    // Unlike TranslateMarkedText, which answers true for a plain run, the buffer's answer is false
    // when it holds no marker.
    EXPECT_FALSE(TranslateMarkedBuffer(*plain));
    const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("_(Title)"));
    buffer.AddParagraph(wxS("_(Size)"));
    text->SetRichTextBuffer(buffer);
    EXPECT_TRUE(TranslateMarkedElement(*text));
    // Paragraphs are translated one by one and stay apart in the text, while the name joins them
    // with a blank to fit on one line.
    EXPECT_EQ(text->GetRichTextBuffer()->GetText(), wxS("Title\nSize"));
    EXPECT_EQ(text->GetOwnName(), wxS("Title Size"));
    const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
    // A new table of contents comes with markers in its headings, so it has something to translate
    // before any fill.
    EXPECT_TRUE(TranslateMarkedElement(*table));
    EXPECT_EQ(table->GetCell(0, 1)->GetText()->GetText(), wxS("Title"));
}

// Titles such as "Live_(Paris)" are the user's content: translating the design's markers after a
// fill (as adding an element to a page does) must leave them as they are.
TEST(ContentFillGuiTest, FilledContentIsNotReadAsMarkers) {
    tolv::P<CContent> content = ContentWith(0);
    content->SetTitle(wxS("Best_(Remix)"));
    tolv::P<CContentItem> item = CContentItem::NewInstance();
    item->SetTitle(wxS("Live_(Paris)"));
    content->AddItem(item);

    const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
    table->SetContentId(wxS("$items"));
    // The order is the point of the test: the fill puts the user's title in first, and the
    // translation then runs over the same table. It still answers true because the headings hold
    // markers of the design.
    ASSERT_TRUE(FillElementFromContent(*table, *content));
    EXPECT_TRUE(TranslateMarkedElement(*table));
    int title = -1;
    for (int c = 0; c < table->GetColCount(); ++c) {
        if (table->GetCol(c)->GetContentId() == wxS("$item-title")) title = c;
    }
    ASSERT_GE(title, 0);
    // Row 0 is the heading, whose marker is translated; row 1 was filled, so its "_(Paris)" stays.
    EXPECT_EQ(table->GetCell(0, title)->GetText()->GetText().utf8_string(), "Title");
    EXPECT_EQ(table->GetCell(1, title)->GetText()->GetText().utf8_string(), "Live_(Paris)");

    struct Case {
        const char* id;
        bool translated;
        const char* text;
    };
    // The same text is treated by where it came from. With "$title" it is the disc's title and
    // stays; without an id it is the design's own, so "_(Remix)" is read as a marker and, having
    // no translation, turns into the notice right behind "Best".
    const Case cases[] = {
        {"$title", false, "Best_(Remix)"},
        {"", true, "BestMissing translation: Remix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxS("Best_(Remix)"));
        text->SetRichTextBuffer(buffer);
        text->SetContentId(wxString::FromUTF8(c.id));
        EXPECT_EQ(FillElementFromContent(*text, *content), !c.translated);
        EXPECT_EQ(TranslateMarkedElement(*text), c.translated);
        EXPECT_EQ(text->GetRichTextBuffer()->GetText().utf8_string(), c.text);
    }
}

// Cells loaded from one package entry share its buffer: a translation without markers leaves them
// sharing it, one with markers gives every cell its translated text.
TEST(ContentFillGuiTest, TranslatingSharedCellsCopiesOnlyWhatItChanges) {
    // The first text has no marker and must leave the sharing intact; the second has one and must
    // end it.
    for (const wxString& stored : {wxString(wxS("no markers")), wxString(wxS("_(Title)"))}) {
        testsupport::TemporaryFolder folder;
        const std::string path = folder.path("cells.zip");
        // The node lives outside the writing block because the same tree, edited in between, is
        // what FromXml reads afterwards.
        wxXmlNode node(wxXML_ELEMENT_NODE, wxS("element"));
        {
            const tolv::P<CGraphicTable> written = CGraphicTable::NewInstance();
            written->Init(2, 1);
            for (int c = 0; c < 2; ++c) written->GetCell(0, c)->SetText(BufferOf(stored));
            wxFileOutputStream file(path);
            wxZipOutputStream zip(file, -1, wxConvUTF8);
            const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
            written->ToXml(&node, &zip, resources.get());
            // Close writes the zip's directory, and the end of the block then closes the file.
            // Both must happen before the path is opened for reading below.
            ASSERT_TRUE(zip.Close());
        }
        // Both cells name the first cell's entry.
        for (wxXmlNode* list = node.GetChildren(); list; list = list->GetNext()) {
            if (list->GetName() != wxS("cells")) continue;
            for (wxXmlNode* cell = list->GetChildren(); cell; cell = cell->GetNext()) {
                for (wxXmlNode* child = cell->GetChildren(); child; child = child->GetNext()) {
                    if (child->HasAttribute(wxS("name"))) {
                        // AddAttribute appends without looking for an existing one, so the old
                        // name has to go first or the node would carry two.
                        child->DeleteAttribute(wxS("name"));
                        child->AddAttribute(wxS("name"), wxS("text0.xml"));
                    }
                }
            }
        }
        wxFileInputStream file(path);
        wxZipInputStream zip(file, wxConvUTF8);
        const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
        const tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
        table->FromXml(&node, &zip, catalogue.get());
        const CGraphicTable::CCell& first = *table->GetCell(0, 0);
        const CGraphicTable::CCell& second = *table->GetCell(0, 1);
        // Two missing buffers would compare equal too, so the first is checked before the
        // comparison can mean anything.
        ASSERT_TRUE(first.ReadText());
        EXPECT_EQ(first.ReadText(), second.ReadText());
        const bool marked = stored.Contains(wxS("_("));
        EXPECT_EQ(TranslateMarkedElement(*table), marked);
        // ReadText is asked again after the translation instead of being kept from before, since a
        // translated cell gets a new buffer. The handles are equal exactly when there was nothing
        // to translate.
        EXPECT_EQ(first.ReadText() == second.ReadText(), !marked);
        EXPECT_EQ(first.ReadText()->GetText(), marked ? wxS("Title") : stored);
        EXPECT_EQ(second.ReadText()->GetText(), marked ? wxS("Title") : stored);
    }
}

// A paragraph holds texts and pictures side by side: the texts around a picture are translated
// and the picture is left as it was.
TEST(ContentFillGuiTest, APictureInsideAParagraphIsLeftAlone) {
    wxImage picture(3, 2);
    picture.SetRGB(wxRect(0, 0, 3, 2), 200, 30, 40);
    wxRichTextImageBlock block;
    ASSERT_TRUE(block.MakeImageBlockDefaultQuality(picture, wxBITMAP_TYPE_PNG));
    // The paragraph gets three children, text, picture and text, and belongs to the buffer once
    // appended. UpdateRanges comes last, as children added by hand have no valid positions until
    // then.
    const auto pictureParagraph = [&](wxRichTextBuffer& buffer) {
        auto* paragraph = new wxRichTextParagraph(wxS("_(Title) "), &buffer);
        paragraph->AppendChild(new wxRichTextImage(block, paragraph));
        paragraph->AppendChild(new wxRichTextPlainText(wxS(" _(Size)"), paragraph));
        buffer.AppendChild(paragraph);
        buffer.UpdateRanges();
        return paragraph;
    };
    // An ASSERT in here leaves just this lambda, not the test. The count of 3 guards the casts
    // that follow: a translation that merged the texts or dropped the picture would fail there
    // first.
    const auto expectPictureKept = [&](wxRichTextParagraph& paragraph) {
        ASSERT_EQ(paragraph.GetChildCount(), 3u);
        auto* image = dynamic_cast<wxRichTextImage*>(paragraph.GetChild(1));
        ASSERT_NE(image, nullptr);
        // Equal sizes are asserted first, so memcmp doesn't run past the end of the shorter block.
        ASSERT_EQ(image->GetImageBlock().GetDataSize(), block.GetDataSize());
        EXPECT_EQ(
            std::memcmp(image->GetImageBlock().GetData(), block.GetData(), block.GetDataSize()), 0);
        const auto* before = dynamic_cast<wxRichTextPlainText*>(paragraph.GetChild(0));
        const auto* after = dynamic_cast<wxRichTextPlainText*>(paragraph.GetChild(2));
        ASSERT_TRUE(before && after);
        EXPECT_EQ(before->GetText(), wxS("Title "));
        EXPECT_EQ(after->GetText(), wxS(" Size"));
    };

    wxRichTextBuffer buffer;
    wxRichTextParagraph* paragraph = pictureParagraph(buffer);
    EXPECT_TRUE(TranslateMarkedParagraph(*paragraph));
    expectPictureKept(*paragraph);

    // The same through a text element, whose buffer is laid out again with the picture in it.
    wxRichTextBuffer design;
    pictureParagraph(design);
    const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetRichTextBuffer(design);
    EXPECT_TRUE(TranslateMarkedElement(*text));
    ASSERT_EQ(text->GetRichTextBuffer()->GetChildCount(), 1u);
    // The paragraph is fetched from the element's buffer, since that is the one the translation
    // works on; the one in design was just the source.
    auto* translated = dynamic_cast<wxRichTextParagraph*>(text->GetRichTextBuffer()->GetChild(0));
    ASSERT_NE(translated, nullptr);
    expectPictureKept(*translated);
}

}  // namespace
}  // namespace jek
