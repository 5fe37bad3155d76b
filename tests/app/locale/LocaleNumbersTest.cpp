/*
 * Checks that choosing a German language changes the process's message locale but leaves number
 * formatting at the C rules, in printf and strtod as well as in the XML attribute helpers.
 */
#include <wx/xml/xml.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/XmlHelpers.h"
#include "tests/app/locale/LocaleFixture.h"

namespace {

using namespace testlang;

class LocaleNumbersTest : public LocaleFixture {};

// A German locale writes "1,5"; files must keep "1.5" whatever language the program shows.
TEST_F(LocaleNumbersTest, NumbersKeepTheDecimalPointUnderAGermanLocale) {
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // The call above only probes whether the locale is installed. Going back to "C" makes sure
    // that the de_DE found below was set by SetLanguage().
    std::setlocale(LC_ALL, "C");
    Add("zindarex-de.SkarnLang", German("de-de", {{u"jek.A", u"Deutsch"}}));
    Load();
    ASSERT_TRUE(m_manager->SetLanguage(0));
    // The language took effect everywhere but in numbers.
    EXPECT_EQ(std::string(std::setlocale(LC_MESSAGES, nullptr)).substr(0, 5), "de_DE");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
    EXPECT_EQ(std::strtod("2.25", nullptr), 2.25);
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("e"));
    jek::SetXmlAttrDouble(&node, wxS("x"), 1.5);
    EXPECT_EQ(node.GetAttribute(wxS("x")), wxS("1.5"));
    double back = 0;
    ASSERT_TRUE(jek::GetXmlAttrDouble(&node, wxS("x"), back));
    EXPECT_EQ(back, 1.5);
    unsetenv("LC_ALL");
}

}  // namespace
