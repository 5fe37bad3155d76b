/*
 * Pins down how tolerant the XML reading helpers are: text compared without regard to case,
 * numbers and booleans read from sloppy attributes, and type names mapped to constants with a
 * fallback. Each attribute test starts from a preset variable, so it sees both the return value
 * and whether the helper wrote to the variable.
 */
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <clocale>
#include <string>

#include "formats/LenientXml.h"
#include "tests/formats/XmlSupport.h"

namespace jek {
namespace {

TEST(LenientXmlTest, LetterCaseFoldsByUnicodeNotByTheLocale) {
    // The C locale's towlower leaves every letter outside ASCII alone.
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
    };
    // Dotless i (U+0131) does not match I, so the folding keeps to the general rule and not the
    // Turkish one; "ab" against "abc" shows that a matching prefix is not enough.
    const Case cases[] = {
        {L"Standard.A4", L"standard.a4", true},
        {L"\u00c9TIQUETTE", L"\u00e9tiquette", true},
        {L"\u0394\u0399\u03a3\u039a", L"\u03b4\u03b9\u03c3\u03ba", true},
        {L"INKJET", L"inkjet", true},
        {L"INKJET", L"\u0131nkjet", false},
        {L"ab", L"abc", false},
        {L"", L"", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsNoCase(wxString(c.a), wxString(c.b)), c.equal)
            << wxString(c.a).utf8_str().data();
    }
}

TEST(LenientXmlTest, AttributesReadTheForgivingWay) {
    const auto document = testing::ParseXml(
        R"(<e a="007x" b="-12" c="" d="99999999999" e="TrUe" f="true " g="+4"/>)");
    const wxXmlNode* node = document->GetRoot();
    struct Case {
        const char* name;
        std::int32_t value;
    };
    // Reading stops at the first character that is no digit, so "007x" gives 7. An empty value and
    // 99999999999, which is beyond the 32-bit maximum of 2147483647, give 0 and still count as
    // read.
    const Case cases[] = {{"a", 7}, {"b", -12}, {"c", 0}, {"d", 0}, {"g", 4}};
    for (const Case& c : cases) {
        std::int32_t value = 55;
        EXPECT_TRUE(GetXmlAttrLeadingInt(node, c.name, value)) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    std::int32_t kept = 55;
    EXPECT_FALSE(GetXmlAttrLeadingInt(node, "absent", kept));
    EXPECT_EQ(kept, 55);

    bool flag = false;
    EXPECT_TRUE(GetXmlAttrBoolNoCase(node, "e", flag));
    EXPECT_TRUE(flag);
    // The trailing space makes "true " no match, and the flag set by the previous call is
    // overwritten with false. An absent attribute also returns false but leaves the flag as it
    // was, so the return value alone cannot tell the two apart.
    EXPECT_FALSE(GetXmlAttrBoolNoCase(node, "f", flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_FALSE(GetXmlAttrBoolNoCase(node, "absent", flag));
    EXPECT_TRUE(flag);

    EXPECT_EQ(ItemTypeFromXmlNoCase(wxS("Jewel-Case-Back")), ItemJewelCaseBack);
    // An unknown item name falls back to the DVD case and an empty media name to paper.
    EXPECT_EQ(ItemTypeFromXmlNoCase(wxS("unknown")), ItemDVDCase);
    EXPECT_EQ(MediaTypeFromXmlNoCase(wxS("LABEL")), MediaLabel);
    EXPECT_EQ(MediaTypeFromXmlNoCase(wxS("")), MediaPaper);
    EXPECT_EQ(OrientationFromXmlNoCase(wxS("pOrTrAiT")), OrientationPortrait);
    EXPECT_EQ(OrientationFromXmlNoCase(wxS("Landscape")), OrientationLandscape);
}

}  // namespace
}  // namespace jek
