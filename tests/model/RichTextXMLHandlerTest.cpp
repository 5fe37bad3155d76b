// The rich-text XML document: the bytes the writer lays down, every attribute through a save and
// a load, generated runs that must survive the parser's white-space and quote rules, and what
// the reader makes of documents it did not write.
#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/RichTextXMLHandler.h"
#include "model/XmlTree.h"

namespace {

using namespace jek;

// Writes the buffer through a fresh handler into memory and hands back the raw bytes. A failed
// save is reported by the non-fatal expectation and the bytes written so far are still returned,
// so the caller goes on. An empty stream skips the copy and gives an empty string.
std::string Save(wxRichTextBuffer& buffer) {
    wxMemoryOutputStream out;
    CRichTextXMLHandler handler;
    EXPECT_TRUE(handler.SaveFile(&buffer, out));
    std::string bytes(out.GetLength(), '\0');
    if (!bytes.empty()) out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Reads a document held in a string and returns the handler's verdict, leaving it to the caller
// whether a refusal is right. The stream only refers to the string's memory, so the string has to
// outlive the call.
bool Load(const std::string& bytes, wxRichTextBuffer& buffer) {
    wxMemoryInputStream in(bytes.data(), bytes.size());
    CRichTextXMLHandler handler;
    return handler.LoadFile(&buffer, in);
}

// Wraps paragraph markup in the smallest complete document. The argument goes in as it stands,
// without escaping, so that a case can supply elements and attributes the writer would not
// produce.
std::string Document(const std::string& paragraphs) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\">"
           "<paragraphlayout>" +
           paragraphs + "</paragraphlayout></richtext>\n";
}

// Appends a paragraph directly as a child, past the buffer's own editing methods, so nothing but
// the given attributes is set on it. The buffer owns the paragraph from then on and the returned
// pointer is only borrowed. Text ranges are not updated here; a test that reads text by range must
// call UpdateRanges first.
wxRichTextParagraph* AddParagraph(wxRichTextBuffer& buffer, const wxRichTextAttr& attr = {}) {
    auto* paragraph = new wxRichTextParagraph(&buffer);
    paragraph->SetAttributes(attr);
    buffer.AppendChild(paragraph);
    return paragraph;
}

// The attributes come by value because the run's constructor wants a pointer to a non-const
// object; it copies them, so the address of the parameter is good enough. The paragraph owns the
// new run. An empty text still makes a run.
void AddRun(wxRichTextParagraph* paragraph, const wxString& text, wxRichTextAttr attr = {}) {
    paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &attr));
}

// Gives null for a child that is not a paragraph. Callers dereference the result at once, so they
// check the child count first.
wxRichTextParagraph* Paragraph(wxRichTextBuffer& buffer, size_t index) {
    return dynamic_cast<wxRichTextParagraph*>(buffer.GetChild(index));
}

// Joins the texts of the plain-text children and skips others, such as images. How the text is
// divided into runs does not show in the result, which lets a run that was split on loading
// compare equal to the one saved.
wxString ParagraphText(const wxRichTextParagraph& paragraph) {
    wxString text;
    for (const wxRichTextObject* child : paragraph.GetChildren()) {
        if (const auto* run = dynamic_cast<const wxRichTextPlainText*>(child))
            text += run->GetText();
    }
    return text;
}

// Binary mode keeps line ends as they are on disk, which a comparison byte for byte needs. A file
// that cannot be opened gives an empty string, so the comparison fails rather than the reading.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VELLUMOR_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(RichTextXMLHandler, WritesTheGoldenDocumentByteForByte) {
    wxRichTextBuffer buffer;
    wxRichTextAttr basic;
    basic.SetFontSize(11);
    basic.SetFontFaceName(wxS("Liberation Sans"));
    buffer.SetBasicStyle(basic);

    wxRichTextAttr layout;
    layout.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    // A left indent of 20 and a sub-indent of 5: one call that sets two values.
    layout.SetLeftIndent(20, 5);
    wxArrayInt tabs;
    tabs.Add(100);
    tabs.Add(200);
    layout.SetTabs(tabs);
    wxRichTextParagraph* first = AddParagraph(buffer, layout);
    wxRichTextAttr red;
    red.SetTextColour(*wxRED);
    red.SetFontWeight(wxFONTWEIGHT_BOLD);
    AddRun(first, wxString(L"Caf\u00e9 <b> & \"q\" \U0001F600!"), red);
    // The literal is cut before the b because a hex escape takes in every hex digit that follows:
    // \x02b in one piece would be the single character 0x2B, a plus sign.
    AddRun(first, wxString(L"a\x01\x02"
                           L"b"));
    // Blanks at both ends of a run are what a reader that trims text would lose; the expected text
    // below has all four of them.
    AddRun(first, wxS("  edge  "));
    AddRun(first, wxS("tab\tand\nfeed"));
    // An empty run adds no character to the text read back, but the writer has to cope with it.
    AddRun(first, wxString());
    // A paragraph without runs has to come back as a paragraph of its own; the checks for three
    // children and for zero runs in the second rest on it.
    AddParagraph(buffer);
    wxRichTextParagraph* third = AddParagraph(buffer);
    wxRichTextImageBlock block;
    // The block takes over the array and frees it with delete[], so it has to come from new[] and
    // must not be freed here. Only the type calls these five bytes a PNG; they are no picture, and
    // they show that the data passes through undecoded.
    auto* data = new unsigned char[5]{0xDE, 0xAD, 0xBE, 0xEF, 0x01};
    block.SetData(data);
    block.SetDataSize(5);
    block.SetImageType(wxBITMAP_TYPE_PNG);
    third->AppendChild(new wxRichTextImage(block, third));

    const std::string written = Save(buffer);
    EXPECT_EQ(written, ReadFixture("richtext/golden.xml"));

    // What was written reads back to the same texts, with a\1\2b as five runs.
    wxRichTextBuffer again;
    ASSERT_TRUE(Load(written, again));
    ASSERT_EQ(again.GetChildCount(), 3u);
    EXPECT_EQ(ParagraphText(*Paragraph(again, 0)), wxString(L"Caf\u00e9 <b> & \"q\" \U0001F600!") +
                                                       wxString(L"a\x01\x02"
                                                                L"b") +
                                                       wxS("  edge  tab\tand\nfeed"));
    // Five runs went in and eight children come back. XML 1.0 text cannot hold the characters 1
    // and 2, so the run with them is split on the way. The texts compared above are the same all
    // the same.
    EXPECT_EQ(Paragraph(again, 0)->GetChildCount(), 8u);
    EXPECT_EQ(Paragraph(again, 1)->GetChildCount(), 0u);
    auto* image = dynamic_cast<wxRichTextImage*>(Paragraph(again, 2)->GetChild(0));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetImageBlock().GetDataSize(), 5u);
    EXPECT_EQ(image->GetImageBlock().GetData()[0], 0xDE);
    EXPECT_EQ(image->GetImageBlock().GetImageType(), wxBITMAP_TYPE_PNG);
}

// One attribute setting to send through a save and a load. The setter is applied to an empty
// attribute object, so that only the properties it names are flagged. paragraphOnly marks settings
// that a run does not carry; for those the run is written bare.
struct AttributeCase {
    const char* name;
    bool paragraphOnly;
    std::function<void(wxRichTextAttr&)> set;
};

wxArrayInt Stops(std::initializer_list<int> stops) {
    wxArrayInt array;
    for (int stop : stops) array.Add(stop);
    return array;
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Some entries set a property to its plain value, such as normal weight or no underline: a
// property set to its default must not come back as one that was never set.
const std::vector<AttributeCase>& AttributeCases() {
    static const std::vector<AttributeCase> cases = {
        {"textcolor", false, [](wxRichTextAttr& a) { a.SetTextColour(wxColour(1, 128, 255)); }},
        {"bgcolor", false, [](wxRichTextAttr& a) { a.SetBackgroundColour(wxColour(250, 0, 7)); }},
        {"fontsize", false, [](wxRichTextAttr& a) { a.SetFontSize(17); }},
        {"fontstyle italic", false, [](wxRichTextAttr& a) { a.SetFontStyle(wxFONTSTYLE_ITALIC); }},
        {"fontstyle slant", false, [](wxRichTextAttr& a) { a.SetFontStyle(wxFONTSTYLE_SLANT); }},
        {"fontstyle normal", false, [](wxRichTextAttr& a) { a.SetFontStyle(wxFONTSTYLE_NORMAL); }},
        {"fontweight bold", false, [](wxRichTextAttr& a) { a.SetFontWeight(wxFONTWEIGHT_BOLD); }},
        {"fontweight light", false, [](wxRichTextAttr& a) { a.SetFontWeight(wxFONTWEIGHT_LIGHT); }},
        {"fontweight normal", false,
         [](wxRichTextAttr& a) { a.SetFontWeight(wxFONTWEIGHT_NORMAL); }},
        {"fontunderlined", false, [](wxRichTextAttr& a) { a.SetFontUnderlined(true); }},
        {"not underlined", false, [](wxRichTextAttr& a) { a.SetFontUnderlined(false); }},
        {"fontface", false, [](wxRichTextAttr& a) { a.SetFontFaceName(wxS("Liberation Serif")); }},
        {"texteffects", false,
         [](wxRichTextAttr& a) {
             // The effects say what is switched on, the flags which effects are decided at all.
             // Capitals stands in the flags but not in the effects, meaning explicitly off, so a
             // format that kept only the effects would fail this case.
             a.SetTextEffects(wxTEXT_ATTR_EFFECT_STRIKETHROUGH | wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
             a.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_STRIKETHROUGH |
                                  wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_CAPITALS);
         }},
        {"characterstyle", false,
         [](wxRichTextAttr& a) { a.SetCharacterStyleName(wxS("Emphasis <&>")); }},
        {"url", false,
         [](wxRichTextAttr& a) { a.SetURL(wxS("https://example.org/?a=1&b=\"2\"")); }},
        {"all font properties", false,
         [](wxRichTextAttr& a) {
             // The properties together, in case writing or reading one of them disturbs another;
             // the face name adds a character outside ASCII.
             a.SetFontSize(9);
             a.SetFontStyle(wxFONTSTYLE_ITALIC);
             a.SetFontWeight(wxFONTWEIGHT_BOLD);
             a.SetFontUnderlined(true);
             a.SetFontFaceName(wxString(L"Caf\u00e9 Sans"));
         }},
        {"alignment", true, [](wxRichTextAttr& a) { a.SetAlignment(wxTEXT_ALIGNMENT_RIGHT); }},
        {"leftindent", true, [](wxRichTextAttr& a) { a.SetLeftIndent(120, -40); }},
        {"rightindent", true, [](wxRichTextAttr& a) { a.SetRightIndent(33); }},
        {"parspacingafter", true, [](wxRichTextAttr& a) { a.SetParagraphSpacingAfter(21); }},
        {"parspacingbefore", true, [](wxRichTextAttr& a) { a.SetParagraphSpacingBefore(12); }},
        {"linespacing", true, [](wxRichTextAttr& a) { a.SetLineSpacing(15); }},
        {"bulletstyle", true,
         [](wxRichTextAttr& a) { a.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_ARABIC); }},
        {"bulletnumber", true, [](wxRichTextAttr& a) { a.SetBulletNumber(7); }},
        {"bulletsymbol", true,
         [](wxRichTextAttr& a) {
             // The bullet's character is set as its text, just as in the next case, and only the
             // style tells a symbol from ordinary bullet text.
             a.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_SYMBOL);
             a.SetBulletText(wxString(L"\u2022"));
             a.SetBulletFont(wxS("Symbol"));
         }},
        {"bullettext", true,
         [](wxRichTextAttr& a) {
             a.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
             a.SetBulletText(wxS("->"));
             a.SetBulletFont(wxS("Liberation Sans"));
         }},
        {"bulletname", true, [](wxRichTextAttr& a) { a.SetBulletName(wxS("standard/circle")); }},
        {"parstyle", true, [](wxRichTextAttr& a) { a.SetParagraphStyleName(wxS("Heading 1")); }},
        {"liststyle", true, [](wxRichTextAttr& a) { a.SetListStyleName(wxS("Numbered")); }},
        {"tabs", true,
         [](wxRichTextAttr& a) {
             a.SetTabs(Stops({100, 250, 400}));
         }},
        {"tabs set but none", true, [](wxRichTextAttr& a) { a.SetTabs(wxArrayInt()); }},
        {"pagebreak", true, [](wxRichTextAttr& a) { a.SetPageBreak(); }},
        {"outlinelevel", true, [](wxRichTextAttr& a) { a.SetOutlineLevel(3); }},
    };
    return cases;
}

// Each setting goes on a paragraph and, where it applies to characters, on the run inside it too.
// Both are then compared with the object the setter filled in.
TEST(RichTextXMLHandler, EveryAttributeComesBackOnParagraphsAndRuns) {
    for (const AttributeCase& c : AttributeCases()) {
        SCOPED_TRACE(c.name);
        wxRichTextAttr set;
        c.set(set);
        // Seen through the base class, the comparisons below use the equality of wxTextAttr and
        // leave out the box attributes that wxRichTextAttr adds.
        const wxTextAttr& attr = set;
        wxRichTextBuffer buffer;
        wxRichTextParagraph* paragraph = AddParagraph(buffer, set);
        AddRun(paragraph, wxS("x"), c.paragraphOnly ? wxRichTextAttr() : set);

        wxRichTextBuffer again;
        ASSERT_TRUE(Load(Save(buffer), again));
        ASSERT_EQ(again.GetChildCount(), 1u);
        const wxTextAttr& readParagraph = Paragraph(again, 0)->GetAttributes();
        // The flags tell which properties are present. They are compared on their own so that a
        // lost or an additional property shows up as a number, apart from a wrong value.
        EXPECT_EQ(readParagraph.GetFlags(), attr.GetFlags());
        EXPECT_TRUE(readParagraph == attr);
        // For the case with tabs set but none, the count is 0 on both sides, and the flag compared
        // above is what tells an empty list from an absent one.
        EXPECT_EQ(readParagraph.GetTabs().GetCount(), attr.GetTabs().GetCount());
        // The bullet font has no flag of its own, so the comparison of flags cannot notice its
        // loss.
        EXPECT_EQ(readParagraph.GetBulletFont(), attr.GetBulletFont());
        const wxTextAttr& readRun = Paragraph(again, 0)->GetChild(0)->GetAttributes();
        if (c.paragraphOnly) {
            // The paragraph's setting must not spill over onto a run that was saved without
            // attributes.
            EXPECT_EQ(readRun.GetFlags(), 0);
        } else {
            EXPECT_EQ(readRun.GetFlags(), attr.GetFlags());
            EXPECT_TRUE(readRun == attr);
        }
    }
}

TEST(RichTextXMLHandler, TheBuffersOwnAttributesAreWrittenButNotRead) {
    wxRichTextBuffer buffer;
    wxRichTextAttr basic;
    basic.SetFontSize(15);
    basic.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
    buffer.SetBasicStyle(basic);
    AddRun(AddParagraph(buffer), wxS("x"));
    const std::string written = Save(buffer);
    // The opening tag is matched whole, so it fixes the order of the two attributes and allows no
    // others. The 3 is the numeric value of wxTEXT_ALIGNMENT_RIGHT.
    EXPECT_NE(written.find("<paragraphlayout fontsize=\"15\" alignment=\"3\">"), std::string::npos);

    wxRichTextBuffer again;
    ASSERT_TRUE(Load(written, again));
    // The loaded buffer keeps its own state: size and alignment were in the document, yet neither
    // is marked as set.
    EXPECT_FALSE(again.GetAttributes().HasFontPointSize());
    EXPECT_FALSE(again.GetAttributes().HasAlignment());
}

// The ten weights of the toolkit fold into three codes, so a round trip keeps only the group: a
// heavy face is written as 92 and comes back as bold, a medium one as 90 and comes back as normal.
TEST(RichTextXMLHandler, FontWeightsMapToTheThreeOfTheFile) {
    const struct {
        int toolkit;
        int file;
    } cases[] = {{wxFONTWEIGHT_THIN, 91},   {wxFONTWEIGHT_EXTRALIGHT, 91},
                 {wxFONTWEIGHT_LIGHT, 91},  {wxFONTWEIGHT_NORMAL, 90},
                 {wxFONTWEIGHT_MEDIUM, 90}, {wxFONTWEIGHT_SEMIBOLD, 92},
                 {wxFONTWEIGHT_BOLD, 92},   {wxFONTWEIGHT_EXTRABOLD, 92},
                 {wxFONTWEIGHT_HEAVY, 92},  {wxFONTWEIGHT_EXTRAHEAVY, 92}};
    for (const auto& c : cases) EXPECT_EQ(FontWeightToXml(c.toolkit), c.file) << c.toolkit;
    EXPECT_EQ(FontWeightFromXml(90), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(FontWeightFromXml(91), wxFONTWEIGHT_LIGHT);
    EXPECT_EQ(FontWeightFromXml(92), wxFONTWEIGHT_BOLD);
    // A number that is not one of the three codes reads as normal, even 700, which is how the
    // toolkit itself counts bold.
    EXPECT_EQ(FontWeightFromXml(700), wxFONTWEIGHT_NORMAL);
}

// Per character of a paragraph, the character and the run attributes it carries.
std::vector<std::pair<wxUniChar, wxTextAttr>> Characters(const wxRichTextParagraph& paragraph) {
    // Attributes are repeated for every character, so two paragraphs compare equal when each
    // character looks the same, however the runs were divided. Children that are not text are
    // passed over.
    std::vector<std::pair<wxUniChar, wxTextAttr>> characters;
    for (const wxRichTextObject* child : paragraph.GetChildren()) {
        const auto* run = dynamic_cast<const wxRichTextPlainText*>(child);
        if (!run) continue;
        for (const wxUniChar c : run->GetText()) characters.emplace_back(c, run->GetAttributes());
    }
    return characters;
}

TEST(RichTextXMLHandler, GeneratedRunsSurviveSaveAndLoad) {
    // Pieces chosen for what an XML parser does to them: blanks and quotes at the ends, a carriage
    // return that parsers turn into a line feed, control characters, noncharacters and lone
    // surrogates that XML 1.0 forbids, a character beyond 16 bits, markup, and the end mark of a
    // CDATA section.
    const std::vector<wxString> pieces = {wxS("a"),
                                          wxS(" "),
                                          wxS("\""),
                                          wxS("\n"),
                                          wxS("\t"),
                                          wxS("\r"),
                                          wxS("  "),
                                          wxString(L"\x01"),
                                          wxString(L"\x1f"),
                                          wxString(L"\uFFFF"),
                                          wxString(L"\uFFFE"),
                                          wxString(1, wchar_t(0xD800)),
                                          wxString(1, wchar_t(0xDFFF)),
                                          wxString(L"\U0001F600"),
                                          wxString(L"\u00e9"),
                                          wxS("<&>"),
                                          wxS("]]>"),
                                          wxS("\"\n"),
                                          wxS("b c")};
    // The fixed seed makes a failure repeatable. The distribution's algorithm is left open by the
    // standard, so another standard library may build other documents from the same seed.
    std::mt19937 random(20261213);
    // Gives an index from 0 to n - 1. n must be at least 1, since n - 1 would wrap round for zero.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    for (int document = 0; document < 60; ++document) {
        SCOPED_TRACE(document);
        wxRichTextBuffer buffer;
        // The number of paragraphs, 1 to 4, is drawn once in the loop's initialiser; drawn in the
        // condition it would change with every pass. The runs and the pieces below are counted the
        // same way.
        for (size_t p = 0, paragraphs = 1 + pick(4); p < paragraphs; ++p) {
            wxRichTextParagraph* paragraph = AddParagraph(buffer);
            // None to four runs, each of none to six pieces, so that empty paragraphs and empty
            // runs turn up as well.
            for (size_t r = 0, runs = pick(5); r < runs; ++r) {
                wxString text;
                for (size_t i = 0, n = pick(7); i < n; ++i) text += pieces[pick(pieces.size())];
                wxRichTextAttr attr;
                if (pick(2)) attr.SetFontWeight(wxFONTWEIGHT_BOLD);
                if (pick(3) == 0)
                    attr.SetFontFaceName(
                        wxString(L"Face\x1D"
                                 L"Name"));
                // A parser turns a raw tab, line feed or carriage return inside an attribute value
                // into a blank. The URL is expected back unchanged, so these characters have to be
                // written in an escaped form.
                if (pick(3) == 0) attr.SetURL(wxS("tab\there \"q\"\nline\r"));
                AddRun(paragraph, text, attr);
            }
        }
        const std::string written = Save(buffer);
        // Another reader takes every document too.
        wxMemoryInputStream in(written.data(), written.size());
        // The toolkit's own parser is the second opinion: a mistake shared by the project's writer
        // and reader would pass the round trip but not this.
        wxXmlDocument xml;
        EXPECT_TRUE(xml.Load(in)) << written;

        wxRichTextBuffer again;
        ASSERT_TRUE(Load(written, again)) << written;
        ASSERT_EQ(again.GetChildCount(), buffer.GetChildCount()) << written;
        for (size_t p = 0; p < buffer.GetChildCount(); ++p) {
            const auto expected = Characters(*Paragraph(buffer, p));
            const auto read = Characters(*Paragraph(again, p));
            // Fatal, because the loop below indexes both lists by the length of the one read.
            ASSERT_EQ(read.size(), expected.size()) << written;
            for (size_t i = 0; i < read.size(); ++i) {
                EXPECT_EQ(read[i].first, expected[i].first) << written;
                // A copy, since the expected face name is adjusted before the comparison.
                wxTextAttr want = expected[i].second;
                // A face name with a character XML cannot carry comes back with a blank.
                if (want.HasFontFaceName()) want.SetFontFaceName(wxS("Face Name"));
                EXPECT_TRUE(read[i].second == want) << written;
            }
        }
    }
}

// A document written by hand and the check of what it loads as. The check returns void, which lets
// it use fatal assertions; these end only the check, and the loop goes on to the next case.
struct ReaderCase {
    const char* name;
    std::string document;
    std::function<void(wxRichTextBuffer&)> check;
};

// Null when there is no paragraph, when the first one is empty, or when its first child is
// something other than an image, so a single check for null covers a refused picture.
wxRichTextImage* FirstImage(wxRichTextBuffer& buffer) {
    if (buffer.GetChildCount() == 0 || Paragraph(buffer, 0)->GetChildCount() == 0) return nullptr;
    return dynamic_cast<wxRichTextImage*>(Paragraph(buffer, 0)->GetChild(0));
}

TEST(RichTextXMLHandler, ReadsWhatOthersMayWrite) {
    const std::string tinyPng =  // a PNG signature and an IHDR of 2 x 3
        "89504E470D0A1A0A0000000D494844520000000200000003080200000000000000";
    // As long as the tiny one and built the same way, so only the dimensions it claims can be the
    // reason that its case ends without an image.
    const std::string hugePng =  // an IHDR claiming 100000 x 100000
        "89504E470D0A1A0A0000000D49484452000186A0000186A0080200000000000000";
    const std::vector<ReaderCase> cases = {
        {"no imagetype reads as PNG",
         Document("<paragraph><image><data>" + tinyPng + "</data></image></paragraph>"),
         [](wxRichTextBuffer& b) {
             wxRichTextImage* image = FirstImage(b);
             ASSERT_NE(image, nullptr);
             EXPECT_EQ(image->GetImageBlock().GetImageType(), wxBITMAP_TYPE_PNG);
             // The 66 hex digits make 33 bytes.
             EXPECT_EQ(image->GetImageBlock().GetDataSize(), 33u);
         }},
        {"imagetype 17 is JPEG",
         Document("<paragraph><image imagetype=\"17\"><data>FFD8FF</data></image></paragraph>"),
         [](wxRichTextBuffer& b) {
             ASSERT_NE(FirstImage(b), nullptr);
             EXPECT_EQ(FirstImage(b)->GetImageBlock().GetImageType(), wxBITMAP_TYPE_JPEG);
         }},
        {"numbers that name no type or alignment",
         Document("<paragraph alignment=\"97\"><image imagetype=\"97\"><data>00</data></image>"
                  "</paragraph>"),
         [](wxRichTextBuffer& b) {
             ASSERT_NE(FirstImage(b), nullptr);
             // Unknown numbers do not cost the content: the image stays, with an invalid type, and
             // the alignment falls back to the default.
             EXPECT_EQ(FirstImage(b)->GetImageBlock().GetImageType(), wxBITMAP_TYPE_INVALID);
             EXPECT_EQ(Paragraph(b, 0)->GetAttributes().GetAlignment(), wxTEXT_ALIGNMENT_DEFAULT);
         }},
        {"empty data adds no image",
         Document("<paragraph><image imagetype=\"15\"><data></data></image></paragraph>"),
         [](wxRichTextBuffer& b) { EXPECT_EQ(Paragraph(b, 0)->GetChildCount(), 0u); }},
        {"odd-length data adds no image",
         Document("<paragraph><image><data>ABC</data></image></paragraph>"),
         [](wxRichTextBuffer& b) { EXPECT_EQ(Paragraph(b, 0)->GetChildCount(), 0u); }},
        {"non-hex data adds no image",
         Document("<paragraph><image><data>ABCG</data></image></paragraph>"),
         [](wxRichTextBuffer& b) { EXPECT_EQ(Paragraph(b, 0)->GetChildCount(), 0u); }},
        {"a gigantic picture adds no image",
         Document("<paragraph><image><data>" + hugePng + "</data></image></paragraph>"),
         [](wxRichTextBuffer& b) { EXPECT_EQ(Paragraph(b, 0)->GetChildCount(), 0u); }},
        {"hex colour and colour name",
         Document("<paragraph textcolor=\"#FF0000\"><text textcolor=\"red\">x</text>"
                  "<text bgcolor=\"no such colour\">y</text></paragraph>"),
         [](wxRichTextBuffer& b) {
             EXPECT_EQ(Paragraph(b, 0)->GetAttributes().GetTextColour(), *wxRED);
             EXPECT_EQ(Paragraph(b, 0)->GetChild(0)->GetAttributes().GetTextColour(), *wxRED);
             // A colour name that nobody knows leaves the attribute unset instead of setting some
             // default colour.
             EXPECT_FALSE(Paragraph(b, 0)->GetChild(1)->GetAttributes().HasBackgroundColour());
         }},
        {"tabs in order", Document("<paragraph tabs=\"100,200,300\"></paragraph>"),
         [](wxRichTextBuffer& b) {
             const wxArrayInt& tabs = Paragraph(b, 0)->GetAttributes().GetTabs();
             ASSERT_EQ(tabs.GetCount(), 3u);
             EXPECT_EQ(tabs[0], 100);
             EXPECT_EQ(tabs[1], 200);
             EXPECT_EQ(tabs[2], 300);
         }},
        {"quotes, a trailing line feed and CDATA pieces",
         Document("<paragraph><text>\"a \"</text><text>b\n</text>"
                  "<text><![CDATA[\"<c>\"]]>d</text></paragraph>"),
         [](wxRichTextBuffer& b) { EXPECT_EQ(ParagraphText(*Paragraph(b, 0)), wxS("a b<c>d")); }},
        {"symbols are one 16-bit character",
         Document("<paragraph><symbol>65</symbol><symbol>x</symbol><symbol>65601</symbol>"
                  "</paragraph>"),
         [](wxRichTextBuffer& b) {
             // The number is cut to its low 16 bits: 65601 is 65536 + 65 and so becomes A, just as
             // 65 does. Content that is not a number, the x, gives the character 0 instead of
             // being dropped.
             EXPECT_EQ(ParagraphText(*Paragraph(b, 0)),
                       wxString(L"A") + wxString(1, wchar_t(0)) + wxString(L"A"));
         }},
        {"run attributes are character attributes only",
         Document("<paragraph><text alignment=\"2\" fontweight=\"92\" fontsize=\"abc\">x</text>"
                  "</paragraph>"),
         [](wxRichTextBuffer& b) {
             const wxTextAttr& attr = Paragraph(b, 0)->GetChild(0)->GetAttributes();
             EXPECT_FALSE(attr.HasAlignment());
             EXPECT_EQ(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
             // A size that is not a number still counts as set, with the value 0, whereas the
             // alignment, a paragraph property, is ignored on a run.
             EXPECT_TRUE(attr.HasFontPointSize());
             EXPECT_EQ(attr.GetFontSize(), 0);
             EXPECT_FALSE(attr.HasFontItalic());
         }},
        {"bullettext wins over bulletsymbol; bulletfont marks nothing",
         Document("<paragraph bulletsymbol=\"42\" bullettext=\"ab\" bulletfont=\"F\" "
                  "leftsubindent=\"7\" pagebreak=\"0\"></paragraph>"),
         [](wxRichTextBuffer& b) {
             const wxTextAttr& attr = Paragraph(b, 0)->GetAttributes();
             EXPECT_EQ(attr.GetBulletText(), wxS("ab"));
             EXPECT_EQ(attr.GetBulletFont(), wxS("F"));
             // Indent and sub-indent share one flag, so the sub-indent alone marks the left indent
             // as set and leaves the indent itself at 0.
             EXPECT_TRUE(attr.HasLeftIndent());
             EXPECT_EQ(attr.GetLeftIndent(), 0);
             EXPECT_EQ(attr.GetLeftSubIndent(), 7);
             // The attribute is there with the value 0, and that must not count as a page break.
             EXPECT_FALSE(attr.HasPageBreak());
         }},
        {"paragraphs are found inside other elements, not inside stylesheets",
         "<richtext><richtext-version><paragraph/></richtext-version>"
         "<stylesheet><paragraph/></stylesheet><x><y><paragraph><text>p</text></paragraph></y>"
         "</x><paragraphlayout partialparagraph=\"TRUE\"><paragraph/></paragraphlayout></richtext>",
         [](wxRichTextBuffer& b) {
             // Four paragraph elements stand in the document and two count: the one below x and y
             // and the one in the layout. Those in the version element and the stylesheet are
             // passed over.
             EXPECT_EQ(b.GetChildCount(), 2u);
             EXPECT_EQ(ParagraphText(*Paragraph(b, 0)), wxS("p"));
             // The value is given in capitals and is still understood as true.
             EXPECT_TRUE(b.GetPartialParagraph());
         }},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextBuffer buffer;
        ASSERT_TRUE(Load(c.document, buffer));
        // Each document yields at least one paragraph, also where its image is refused, so the
        // checks may use the first paragraph without testing for it.
        ASSERT_GE(buffer.GetChildCount(), 1u);
        c.check(buffer);
    }
}

// A document whose "text" element lies that many levels deep (the root is level 1).
std::string Nested(int depth) {
    // The root, the paragraph and the text take up three levels and the filler elements the rest:
    // for 257 there are 254 fillers on levels 2 to 255, the paragraph on 256 and the text on 257.
    // The depth has to be 3 or more.
    std::string document = "<richtext>";
    for (int i = 0; i < depth - 3; ++i) document += "<n>";
    document += "<paragraph><text>deep</text></paragraph>";
    for (int i = 0; i < depth - 3; ++i) document += "</n>";
    return document + "</richtext>";
}

// Each of these documents makes the load fail, yet the buffer does not keep its former content:
// the old text is gone afterwards.
TEST(RichTextXMLHandler, RefusesWhatIsNoRichTextDocument) {
    const std::pair<const char*, std::string> cases[] = {
        {"root text", "<text><paragraph><text>x</text></paragraph></text>"},
        {"bad XML", "<richtext><paragraph><text>x</paragraph></richtext>"},
        {"not XML", "richtext"},
        {"empty", ""},
        {"nested 257 levels", Nested(257)},
    };
    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        wxRichTextBuffer buffer;
        AddRun(AddParagraph(buffer), wxS("old text"));
        EXPECT_FALSE(Load(document, buffer));
        EXPECT_TRUE(buffer.GetText().empty());
        // One child is allowed, as a cleared buffer may hold a single empty paragraph.
        EXPECT_LE(buffer.GetChildCount(), 1u);
    }
    wxRichTextBuffer deepest;
    // The limit from its other side: 256 levels load, one more is refused.
    EXPECT_TRUE(Load(Nested(256), deepest));
    EXPECT_EQ(deepest.GetText(), wxS("deep"));
}

TEST(RichTextXMLHandler, AnUnusableStreamLeavesTheBufferAlone) {
    wxRichTextBuffer buffer;
    AddRun(AddParagraph(buffer), wxS("kept"));
    // GetText goes by the children's ranges, and AddRun does not set them.
    buffer.UpdateRanges();
    wxMemoryInputStream in("", 0);
    char c;
    // The read past the end is what puts the stream into a failed state. Without it this would be
    // the empty document of the test above, where the load fails too but the old text is lost.
    in.Read(&c, 1);  // at its end now
    CRichTextXMLHandler handler;
    EXPECT_FALSE(handler.LoadFile(&buffer, in));
    EXPECT_EQ(buffer.GetText(), wxS("kept"));
}

TEST(RichTextXMLHandler, IsKnownByNameAndNamedXml) {
    // Creation by name works only for a class registered with the toolkit's run-time type
    // information, and gives null for an unknown name. The caller owns the object, hence the
    // delete at the end.
    wxObject* made = wxCreateDynamicObject(wxS("CRichTextXMLHandler"));
    ASSERT_NE(made, nullptr);
    auto* handler = dynamic_cast<CRichTextXMLHandler*>(made);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetName(), wxS("XML"));
    EXPECT_EQ(handler->GetExtension(), wxS("xml"));
    // The number behind wxRICHTEXT_TYPE_XML, by which the toolkit picks a handler for a file type.
    EXPECT_EQ(handler->GetType(), 2);
    EXPECT_EQ(handler->GetFlags(), 0);
    EXPECT_TRUE(handler->CanSave());
    EXPECT_TRUE(handler->CanLoad());
    delete made;
}

// Digits of either case are taken in pairs, so 00fFa5 gives three bytes. An odd count and a
// character that is no hex digit are both refused.
TEST(RichTextXMLHandler, HexDataDecodesOnlyWholeHexPairs) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(DecodeHexData(wxS("00fFa5"), bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0xFF, 0xA5}));
    EXPECT_FALSE(DecodeHexData(wxS("0"), bytes));
    EXPECT_FALSE(DecodeHexData(wxS("0x"), bytes));
    // The vector held three bytes from the first call, so a refusal empties the output and leaves
    // no earlier result behind.
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
