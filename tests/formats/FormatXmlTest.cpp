/*
 * Checks how sheet items, sheets and document formats turn into XML and back. Reading tests parse
 * a short XML text, pass its root to FromXml on an object that already holds defaults or preset
 * values, and compare the fields afterwards. Writing tests fill an object by hand, let ToXml add
 * to a bare node and compare the node's text byte for byte. The last test chains both directions.
 * The fixture sets the locale before each test body, so numbers must read and write the same
 * whichever decimal point the locale has.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/DocumentFormat.h"
#include "tests/formats/XmlSupport.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

using testing::ElementText;
using testing::ParseXml;
using testing::Utf8;

// Every case runs under the C locale and under the German one, whose decimal point is a comma.
class FormatXmlTest : public ::testing::TestWithParam<bool> {
protected:
    // A fatal failure here makes gtest skip the test body, so without the German locale installed
    // that half of the runs fails instead of passing under the wrong locale.
    void SetUp() override {
        if (GetParam()) {
            m_locale = std::make_unique<testing::ScopedGermanLocale>();
            ASSERT_TRUE(m_locale->IsActive()) << "de_DE.UTF-8 is not installed";
        }
    }
    // Held as a member so that the locale outlasts SetUp and covers the test body; it stays null
    // in the C runs.
    std::unique_ptr<testing::ScopedGermanLocale> m_locale;
};

// NewInstance fills in the defaults of the kind first and FromXml reads over them, so whatever the
// attributes leave out shows up as that default. The attributes are pasted in as they are and must
// be well-formed.
tolv::P<CSheetItemFormat> ReadItem(ItemType type, const std::string& attributes) {
    const auto document = ParseXml("<item " + attributes + "/>");
    auto item = CSheetItemFormat::NewInstance(type);
    item->FromXml(document->GetRoot());
    return item;
}

// The node has no parent or document to free it, so it is deleted here, after its text has been
// copied. An item writes no type attribute by itself; that appears only when its sheet is written.
std::string WrittenItem(const CSheetItemFormat& item) {
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("item"));
    item.ToXml(node);
    const std::string text = ElementText(node);
    delete node;
    return text;
}

TEST_P(FormatXmlTest, ItemMeasuresReadForgivingly) {
    struct Case {
        std::string attributes;
        double width;
        bool folded;
    };
    // Comma and point both count as the decimal point. A measure that is present but not wholly a
    // number gives 0, not the default of 121: "12a" is not read as 12. For the flag, only "true"
    // in any letter case sets it.
    const Case cases[] = {
        {R"(width="121,5")", 121.5, false}, {R"(width="121.5")", 121.5, false},
        {R"(width="12a")", 0, false},       {R"(width="")", 0, false},
        {R"(height="3")", 121, false},  // absent keeps the kind's default
        {R"(folded="TRUE")", 121, true},    {R"(folded="True")", 121, true},
        {R"(folded="yes")", 121, false},    {R"(folded="1")", 121, false},
    };
    for (const Case& c : cases) {
        const auto item = ReadItem(ItemSlimCase, c.attributes);
        EXPECT_EQ(item->m_width, c.width) << c.attributes;
        EXPECT_EQ(item->m_folded, c.folded) << c.attributes;
    }
    // A present "false" clears a flag that was set.
    const auto document = ParseXml(R"(<item folded="false" top-distance="1,25e1"/>)");
    // The comma also works together with an exponent: "1,25e1" is 1.25 times 10, so 12.5.
    const auto item = CSheetItemFormat::NewInstance(ItemBooklet);
    item->m_folded = true;
    item->FromXml(document->GetRoot());
    EXPECT_FALSE(item->m_folded);
    EXPECT_EQ(item->m_topDistance, 12.5);
}

TEST_P(FormatXmlTest, ItemMeasuresWriteInTheirOrderWithSixDigits) {
    struct Case {
        double inner, fold, width;
        bool folded;
        std::string written;
    };
    // The first two cases enclose the limit below which a slim case leaves out its inner diameter:
    // 0.00005 is dropped, 0.0001 is written. Six significant digits turn 1234.5678 into 1234.57,
    // and the folded flag is written only when set.
    const Case cases[] = {
        {0.00005, 0, 117, false,
         R"(<item top-distance="1.5" left-distance="2" width="117" height="121" )"
         R"(background-overlap="0.2"/>)"},
        {0.0001, 0.0001, 117, false,
         R"(<item top-distance="1.5" left-distance="2" width="117" height="121" )"
         R"(inner-diameter="0.0001" width-fold="0.0001" background-overlap="0.2"/>)"},
        {41, 110, 1234.5678, true,
         R"(<item top-distance="1.5" left-distance="2" width="1234.57" height="121" )"
         R"(inner-diameter="41" width-fold="110" folded="true" background-overlap="0.2"/>)"},
    };
    for (const Case& c : cases) {
        const auto item = CSheetItemFormat::NewInstance(ItemSlimCase);
        item->m_topDistance = 1.5;
        item->m_leftDistance = 2;
        item->m_backgroundOverlap = 0.2;
        item->m_innerDiameter = c.inner;
        item->m_widthFold = c.fold;
        item->m_width = c.width;
        item->m_folded = c.folded;
        EXPECT_EQ(WrittenItem(*item), c.written);
    }
}

TEST_P(FormatXmlTest, AZeroMeasureReadsBackAsZeroWhereTheKindsDefaultIsNot) {
    struct Case {
        ItemType type;
        double inner, fold;
        std::string written;
    };
    // For these kinds a zero has to be written out, because an absent attribute would bring the
    // default back on reading. A disc's inner diameter of 0.00005 is written as a plain "0", while
    // its fold, zero by default, is left out.
    const Case cases[] = {
        {ItemDVDCase, 0, 0,
         R"(<item top-distance="0" left-distance="0" width="273" height="183" width-fold="0" )"
         R"(background-overlap="0"/>)"},
        {ItemDisc, 0.00005, 0,
         R"(<item top-distance="0" left-distance="0" width="117" height="117" )"
         R"(inner-diameter="0" background-overlap="0"/>)"},
        {ItemJewelCaseBack, 0, 0,
         R"(<item top-distance="0" left-distance="0" width="151" height="118" width-fold="0" )"
         R"(background-overlap="0"/>)"},
    };
    for (const Case& c : cases) {
        const auto item = CSheetItemFormat::NewInstance(c.type);
        item->m_innerDiameter = c.inner;
        item->m_widthFold = c.fold;
        const std::string written = WrittenItem(*item);
        EXPECT_EQ(written, c.written);
        const auto document = ParseXml(written);
        // A fresh item of the same kind starts with its own defaults again, so a zero found after
        // reading can only come from the written attribute.
        const auto read = CSheetItemFormat::NewInstance(c.type);
        read->FromXml(document->GetRoot());
        EXPECT_EQ(read->m_widthFold, 0) << written;
        EXPECT_EQ(read->m_innerDiameter, 0) << written;
        EXPECT_EQ(read->HasFold(), 0) << written;
    }
}

TEST_P(FormatXmlTest, SheetsReadOrientationPaperAndItems) {
    struct Case {
        std::string xml;
        Orientation orientation;
        std::int32_t paperId;
        std::vector<ItemType> items;
    };
    // Without attributes a sheet reads as landscape on paper 3. Orientation ignores letter case
    // but not a trailing blank. The paper id is read more loosely than a measure: "12abc" gives
    // 12, and "x1" gives 0 rather than 3. An item whose type is missing or unknown becomes a DVD
    // case.
    const Case cases[] = {
        {R"(<sheet/>)", OrientationLandscape, 3, {}},
        {R"(<sheet orientation="PORTRAIT" wx-format="9"/>)", OrientationPortrait, 9, {}},
        {R"(<sheet orientation="portrait " wx-format="12abc"/>)", OrientationLandscape, 12, {}},
        {R"(<sheet wx-format="x1"/>)", OrientationLandscape, 0, {}},
        {R"(<sheet><item type="BLU-RAY-CASE"/><item/><item type="tray"/></sheet>)",
         OrientationLandscape,
         3,
         {ItemBluRayCase, ItemDVDCase, ItemDVDCase}},
        // Only elements are items; any element is one, whatever its name.
        {R"(<sheet> <!-- two discs --> <item type="disc"/> text <label type="Disc"/></sheet>)",
         OrientationLandscape,
         3,
         {ItemDisc, ItemDisc}},
    };
    for (const Case& c : cases) {
        const auto document = ParseXml(c.xml);
        const auto sheet = CSheetFormat::Create();
        // No case expects a booklet, so this one shows that reading replaces the items a sheet
        // already had instead of adding to them.
        sheet->AddItem(CSheetItemFormat::NewInstance(ItemBooklet));
        sheet->FromXml(document->GetRoot());
        EXPECT_EQ(sheet->m_orientation, c.orientation) << c.xml;
        EXPECT_EQ(sheet->m_paperId, c.paperId) << c.xml;
        std::vector<ItemType> types;
        for (const auto& item : sheet->m_items) types.push_back(item->GetType());
        EXPECT_EQ(types, c.items) << c.xml;
    }
}

TEST_P(FormatXmlTest, FormatsReadTheirAttributesAndSheets) {
    const auto document =
        ParseXml(R"(<format id="a.1" name="%labels" vendor="V" printer-name="P" default="TRUE" )"
                 R"(standard="yes" media-type="DISC"><!-- note --><sheet/>x<page/></format>)");
    const auto format = CDocumentFormat::Create();
    // Set beforehand so that standard="yes" has something to clear: a present value other than
    // "true" means false.
    format->m_standard = true;
    format->FromXml(document->GetRoot());
    EXPECT_EQ(Utf8(format->m_id), "a.1");
    EXPECT_EQ(Utf8(format->m_name), "%labels");
    EXPECT_EQ(Utf8(format->m_vendor), "V");
    EXPECT_EQ(Utf8(format->m_printerName), "P");
    EXPECT_TRUE(format->m_default);
    EXPECT_FALSE(format->m_standard);
    EXPECT_EQ(format->m_mediaType, MediaDisc);
    // The sheet and page elements count; the comment and the loose "x" between them do not.
    EXPECT_EQ(format->GetSheetCount(), 2);

    // Absent attributes keep the fields; an empty media type keeps it, an unknown one is paper.
    const auto second = ParseXml(R"(<format media-type=""/>)");
    // The same object is read into again. Its attributes survive when absent, but its sheets are
    // replaced, so the count drops from 2 to 0.
    format->FromXml(second->GetRoot());
    EXPECT_EQ(Utf8(format->m_id), "a.1");
    EXPECT_TRUE(format->m_default);
    EXPECT_EQ(format->m_mediaType, MediaDisc);
    EXPECT_EQ(format->GetSheetCount(), 0);
    const auto third = ParseXml(R"(<format media-type="film"/>)");
    format->FromXml(third->GetRoot());
    EXPECT_EQ(format->m_mediaType, MediaPaper);
}

TEST_P(FormatXmlTest, WritingReadingAndWritingAgainGivesTheSameBytes) {
    const auto format = CDocumentFormat::Create();
    format->m_id = wxS("user.7");
    format->m_name = wxString::FromUTF8("Étiquettes %labels <&>");
    format->m_mediaType = MediaLabel;
    format->m_default = true;
    // Creates the sheets that GetSheet reaches below, so it has to come first. The second sheet's
    // own fields stay untouched, which puts the defaults into the expected text: portrait, paper
    // 3, 210 by 297.
    format->SetSheetCount(2);
    format->GetSheet(0)->m_orientation = OrientationLandscape;
    format->GetSheet(0)->m_paperId = 1;
    format->GetSheet(0)->m_width = 215.9;
    format->GetSheet(0)->m_height = 279.4;
    // AddItem hands back the item the sheet holds, so changes made through it afterwards still
    // reach the output.
    auto booklet = format->GetSheet(0)->AddItem(CSheetItemFormat::NewInstance(ItemBooklet));
    booklet->m_folded = true;
    booklet->m_widthFold = 110;
    booklet->m_width = 220;
    booklet->m_topDistance = 17.95;
    auto disc = format->GetSheet(1)->AddItem(CSheetItemFormat::NewInstance(ItemDisc));
    disc->m_backgroundOverlap = 1.25;

    auto* first = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("format"));
    format->ToXml(first);
    const std::string written = ElementText(first);
    // The unset vendor and printer name and the false standard flag leave no attribute. The hex
    // escape for the accented letter ends at the "t" only because that is no hex digit; a letter
    // from a to f there would be taken into it.
    EXPECT_EQ(
        written,
        "<format id=\"user.7\" name=\"\xC3\x89tiquettes %labels &lt;&amp;&gt;\" "
        "media-type=\"label\" default=\"true\">\n"
        " <sheet orientation=\"Landscape\" wx-format=\"1\" width=\"215.9\" height=\"279.4\">\n"
        "  <item type=\"booklet\" top-distance=\"17.95\" left-distance=\"0\" width=\"220\" "
        "height=\"180\" width-fold=\"110\" folded=\"true\" background-overlap=\"0\"/>\n"
        " </sheet>\n"
        " <sheet orientation=\"Portrait\" wx-format=\"3\" width=\"210\" height=\"297\">\n"
        "  <item type=\"disc\" top-distance=\"0\" left-distance=\"0\" width=\"117\" "
        "height=\"117\" inner-diameter=\"41\" background-overlap=\"1.25\"/>\n"
        " </sheet>\n"
        "</format>");
    delete first;

    const auto document = ParseXml(written);
    const auto read = CDocumentFormat::Create();
    read->FromXml(document->GetRoot());
    auto* again = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("format"));
    read->ToXml(again);
    // Comparing text instead of fields covers everything that was written, including attribute
    // order and number format.
    EXPECT_EQ(ElementText(again), written);
    delete again;
}

// The generator's names become part of the test names, so they must differ and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Locales, FormatXmlTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("German") : std::string("C");
                         });

}  // namespace
}  // namespace jek
