/*
 * Checks the helpers that store typed values in XML attributes and child elements, and the two
 * that guard text and names before they are written. The attribute tests work on a single node in
 * memory and run under two locales. One test sends a rectangle through a saved and reloaded
 * document and then saves it again, so the writer and reader are checked against each other.
 * Across the getters, a missing attribute leaves the caller's value alone, while a malformed
 * number sets it to zero.
 */
#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/XmlHelpers.h"
#include "tests/foundation/core/TwoLocales.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

using testing::Utf8;

// Numbers in XML must read and write the same whatever the process locale.
class XmlHelpersTest : public tolv::testing::TwoLocalesTest {};
// The TEST_P bodies below run only through this instantiation; the plain TEST cases at the end do
// not depend on it.
TOLV_INSTANTIATE_IN_TWO_LOCALES(XmlHelpersTest);

// The fallback text keeps a missing attribute apart from one that is present but empty.
std::string Attribute(const wxXmlNode& node, const char* name) {
    return Utf8(node.GetAttribute(wxString::FromAscii(name), wxS("(missing)")));
}

// The names come in the order of the node's list, which lets a test check the position of an
// attribute as well as its presence.
std::vector<std::string> AttributeNames(const wxXmlNode& node) {
    std::vector<std::string> names;
    for (const wxXmlAttribute* a = node.GetAttributes(); a; a = a->GetNext()) {
        names.push_back(Utf8(a->GetName()));
    }
    return names;
}

TEST_P(XmlHelpersTest, DoublesAreWrittenWithGAndAPoint) {
    struct Case {
        double value;
        const char* text;
    };
    // Six significant digits are kept, so 1234567 is written as 1.23457e+06 and 210.0000001 loses
    // its tail and becomes 210.
    const Case cases[] = {
        {0.5, "0.5"},         {12.5, "12.5"},        {100, "100"},
        {0.1, "0.1"},         {1.0 / 3, "0.333333"}, {1234567, "1.23457e+06"},
        {-0.0001, "-0.0001"}, {0.00001, "1e-05"},    {210.0000001, "210"},
    };
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("n"));
    for (const Case& c : cases) {
        SetXmlAttrDouble(&node, wxS("v"), c.value);
        EXPECT_EQ(Attribute(node, "v"), c.text) << c.value;
        double back = 0;
        EXPECT_TRUE(GetXmlAttrDouble(&node, wxS("v"), back));
        // Rounding to six digits loses at most about 5e-6 of the value, so the tolerance is
        // relative. For 1234567 the text reads back as 1234570, which is 3 off where about 12 is
        // allowed.
        EXPECT_NEAR(back, c.value, std::abs(c.value) * 1e-5) << c.text;
    }
}

TEST_P(XmlHelpersTest, SettersReplaceTheAttributeAtTheEnd) {
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("n"));
    SetXmlAttrInt(&node, wxS("a"), 1);
    SetXmlAttrBool(&node, wxS("b"), true);
    SetXmlAttrInt64(&node, wxS("c"), std::numeric_limits<std::int64_t>::min());
    // Setting an existing name removes the old entry and appends the new one. From a, b, c this
    // call gives b, c, a, and the next gives c, a, b.
    SetXmlAttrInt(&node, wxS("a"), -7);
    SetXmlAttrBool(&node, wxS("b"), false);
    EXPECT_EQ(AttributeNames(node), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(Attribute(node, "a"), "-7");
    EXPECT_EQ(Attribute(node, "b"), "false");
    EXPECT_EQ(Attribute(node, "c"), "-9223372036854775808");
}

TEST_P(XmlHelpersTest, IntegersMustBeWholeNumbersOfTheirRange) {
    struct Case {
        const char* text;
        bool read32;
        std::int32_t value32;
        bool read64;
        std::int64_t value64;
    };
    // Values just outside 32 bits have to be refused, not cut down: 4294967296 would otherwise
    // turn into 0 and look like a proper reading. The last digit of 9223372036854775808 takes it
    // one past the 64-bit range, so both getters refuse it.
    const Case cases[] = {
        {"12", true, 12, true, 12},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min(), true, -2147483648LL},
        {"2147483647", true, 2147483647, true, 2147483647},
        {"2147483648", false, 0, true, 2147483648LL},
        {"4294967296", false, 0, true, 4294967296LL},
        {"-2147483649", false, 0, true, -2147483649LL},
        {"9223372036854775807", false, 0, true, std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", false, 0, false, 0},
        {"12abc", false, 0, false, 0},
        {"1.5", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
        {"", false, 0, false, 0},
    };
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("n"));
    for (const Case& c : cases) {
        // AddAttribute appends without looking for the same name, so the old entry has to go
        // first, or the lookup would still find the previous row's text.
        node.DeleteAttribute(wxS("v"));
        node.AddAttribute(wxS("v"), wxString::FromAscii(c.text));
        // The preset 99 shows that a refused text sets the output to 0, which only the return
        // value tells apart from a real zero.
        std::int32_t value32 = 99;
        EXPECT_EQ(GetXmlAttrInt(&node, wxS("v"), value32), c.read32) << c.text;
        EXPECT_EQ(value32, c.value32) << c.text;
        std::int64_t value64 = 99;
        EXPECT_EQ(GetXmlAttrInt64(&node, wxS("v"), value64), c.read64) << c.text;
        EXPECT_EQ(value64, c.value64) << c.text;
    }
}

TEST_P(XmlHelpersTest, MissingAttributesLeaveTheValueAlone) {
    // The node has neither attributes nor children, so GetXmlRect fails for want of the box
    // element itself. Callers can therefore preset a default and ignore the return value when the
    // attribute is optional.
    const wxXmlNode node(wxXML_ELEMENT_NODE, wxS("n"));
    std::int32_t i = 5;
    std::int64_t l = 6;
    bool b = true;
    double d = 7.5;
    CDoubleRect r{1, 2, 3, 4};
    EXPECT_FALSE(GetXmlAttrInt(&node, wxS("v"), i));
    EXPECT_FALSE(GetXmlAttrInt64(&node, wxS("v"), l));
    EXPECT_FALSE(GetXmlAttrBool(&node, wxS("v"), b));
    EXPECT_FALSE(GetXmlAttrDouble(&node, wxS("v"), d));
    EXPECT_FALSE(GetXmlRect(r, wxS("box"), &node));
    EXPECT_EQ(i, 5);
    EXPECT_EQ(l, 6);
    EXPECT_TRUE(b);
    EXPECT_EQ(d, 7.5);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.height, 4);
}

TEST_P(XmlHelpersTest, OnlyTheExactTextTrueIsTrue) {
    struct Case {
        const char* text;
        bool value;
    };
    const Case cases[] = {{"true", true}, {"false", false}, {"TRUE", false},
                          {"1", false},   {" true", false}, {"", false}};
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("n"));
    for (const Case& c : cases) {
        node.DeleteAttribute(wxS("v"));
        node.AddAttribute(wxS("v"), wxString::FromAscii(c.text));
        // Starting from the opposite value proves that the getter wrote its output. It returns the
        // value read, so a false return may mean the text was not "true" or that the attribute is
        // missing.
        bool value = !c.value;
        EXPECT_EQ(GetXmlAttrBool(&node, wxS("v"), value), c.value) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_P(XmlHelpersTest, DoublesThatDoNotParseReadAsZero) {
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // A decimal comma is accepted on reading although the setter writes a point. Overflow counts
    // as a failure and gives 0, not infinity. The "-0" row passes because negative zero compares
    // equal to zero.
    const Case cases[] = {{"2,5", true, 2.5},
                          {"-1e3", true, -1000},
                          {"abc", false, 0},
                          {"", false, 0},
                          {"nan", false, 0},
                          {"1 ", false, 0},
                          // Too large for a double: no number either.
                          {"1e999", false, 0},
                          {"-1e309", false, 0},
                          {"1e308", true, 1e308},
                          {"-0", true, 0}};
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("n"));
    for (const Case& c : cases) {
        node.DeleteAttribute(wxS("v"));
        node.AddAttribute(wxS("v"), wxString::FromAscii(c.text));
        double value = 42;
        EXPECT_EQ(GetXmlAttrDouble(&node, wxS("v"), value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_P(XmlHelpersTest, ChildrenAndRectanglesRoundTripThroughADocument) {
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("project"));
    wxXmlDocument document;
    // The document owns the root from here on and deletes it with its children, so the nodes below
    // need no cleanup while they stay in the tree.
    document.SetRoot(root);
    // A text node is no child element, whatever the toolkit names it.
    auto* words = new wxXmlNode(root, wxXML_TEXT_NODE, wxS("text"), wxS("words"));
    wxXmlNode* first = AddXmlChild(root, wxS("text"));
    // A second element of the same name, so that the search below has to return the first one.
    AddXmlChild(root, wxS("text"));
    SetXmlRect(root, {-12.5, 0.25, 210, 1e-5}, wxS("bounding-box"));
    SetXmlAttrInt(first, wxS("index"), 1);

    EXPECT_EQ(FindXmlChild(root, wxS("text")), first);
    EXPECT_EQ(FindXmlChild(root, wxS("Text")), nullptr);
    // The text node comes before the first element and has the same name, so FindXmlChild really
    // had to skip it by its type.
    EXPECT_EQ(root->GetChildren()->GetNext(), first);
    // Mixed content does not keep its layout through the toolkit's writer and reader.
    root->RemoveChild(words);
    // RemoveChild only detaches the node; the document no longer frees it, so the test has to.
    delete words;

    wxStringOutputStream written;
    ASSERT_TRUE(document.Save(written));
    wxStringInputStream input(written.GetString());
    wxXmlDocument reread;
    ASSERT_TRUE(reread.Load(input));
    CDoubleRect rect;
    ASSERT_TRUE(GetXmlRect(rect, wxS("bounding-box"), reread.GetRoot()));
    // Exact comparison works because these numbers need no more than six significant digits, so
    // the written text loses nothing.
    EXPECT_EQ(rect.x, -12.5);
    EXPECT_EQ(rect.y, 0.25);
    EXPECT_EQ(rect.width, 210);
    EXPECT_EQ(rect.height, 1e-5);
    const wxXmlNode* box = FindXmlChild(reread.GetRoot(), wxS("bounding-box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(AttributeNames(*box), (std::vector<std::string>{"x", "y", "width", "height"}));
    EXPECT_EQ(Attribute(*box, "height"), "1e-05");

    // Writing what was read gives the same bytes.
    wxStringOutputStream rewritten;
    ASSERT_TRUE(reread.Save(rewritten));
    EXPECT_EQ(Utf8(rewritten.GetString()), Utf8(written.GetString()));
}

TEST(XmlTextTest, CharactersXmlForbidsBecomeBlanks) {
    struct Case {
        wxString text;
        wxString safe;
    };
    // Tab, line feed and carriage return are allowed and stay, while other control characters and
    // U+FFFE and U+FFFF each become one blank, keeping the length. The literal with \x01 is split
    // because a hex escape takes in any hex digits after it, so a following b would become part of
    // the character.
    const Case cases[] = {
        {wxS("plain <&> \"text\""), wxS("plain <&> \"text\"")},
        {wxString(L"tab\tLF\nCR\r"), wxString(L"tab\tLF\nCR\r")},
        {wxString(L"a\x01"
                  L"b\x1D"
                  L"c\x1F"),
         wxS("a b c ")},
        {wxString(L"\xFFFE\xFFFF\xFFFD"), wxString(L"  \xFFFD")},
        {wxString(L"\x00e9\x4E2D\U0001F600"), wxString(L"\x00e9\x4E2D\U0001F600")},
    };
    for (const Case& c : cases) EXPECT_EQ(XmlSafeText(c.text), c.safe) << Utf8(c.safe);

    // Whatever the attribute held reads back as written.
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("n")));
    // Each call replaces the previous value, so the saved document holds the last row. The check
    // at the end names that row by index and has to move with it if rows are added.
    for (const Case& c : cases) SetXmlAttrText(document.GetRoot(), wxS("v"), c.text);
    wxStringOutputStream out;
    ASSERT_TRUE(document.Save(out));
    wxStringInputStream in(out.GetString());
    wxXmlDocument reread;
    ASSERT_TRUE(reread.Load(in));
    EXPECT_EQ(reread.GetRoot()->GetAttribute(wxS("v")), cases[4].safe);
}

TEST(XmlTextTest, OnlyNamesTheReaderReadsBackAreXmlNames) {
    struct Case {
        wxString name;
        bool valid;
    };
    // Digits, points and hyphens may stand inside a name but a digit or hyphen may not start it.
    // Blanks, slashes, angle brackets and ampersands are refused, since a name such as "a/><b"
    // would be written as markup of its own.
    const Case cases[] = {
        {wxS("theme"), true},
        {wxS("transparent-hit"), true},
        {wxS("_a.b-1"), true},
        {wxS("a:b"), true},
        {wxString(L"\x00e9t\x00e9"), true},
        {wxS(""), false},
        {wxS("two words"), false},
        {wxS("1st"), false},
        {wxS("-a"), false},
        {wxS("a/><b"), false},
        {wxS("a x='1'"), false},
        {wxS("a<b"), false},
        {wxString(L"a\x01"), false},
        {wxS("a&amp;"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsXmlName(c.name), c.valid) << Utf8(c.name);
}

}  // namespace
}  // namespace jek
