/*
 * Checks that text keeps its content on the way between the toolkit's strings and the tolv
 * strings, alone, through a translation lookup and inside an exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/model/TestSupport.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {
namespace {

TEST(WxStringTest, TextCrossesUnchangedInBothDirections) {
    EXPECT_TRUE(ToWxString(tolv::String()).empty());
    EXPECT_TRUE(ToWxString(tolv::String::empty()).empty());
    EXPECT_EQ(ToWxString("Latin-1 text"), wxS("Latin-1 text"));
    EXPECT_EQ(ToWxString(tolv::makeUTF8String(u8"Gr\u00fc\u00dfe \u2713 \U0001F600")),
              wxString(L"Gr\u00fc\u00dfe \u2713 \U0001F600"));

    // The edge cases are an empty text, which must arrive as empty and not as null, characters
    // outside Latin-1, and a zero character in the middle. The explicit length 3 is needed there,
    // since the text would otherwise end after "a".
    const wxString texts[] = {
        wxString(),
        wxString(L"\u00e9t\u00e9 \u2192 \U0001F3B5"),
        wxString(L"a\0b", 3),
    };
    for (const wxString& text : texts) {
        const tolv::String there = FromWxString(text);
        EXPECT_FALSE(there->isNull());
        EXPECT_EQ(there->getLength(), static_cast<int>(text.length()));
        EXPECT_EQ(ToWxString(there), text);
    }
}

TEST(WxStringTest, TranslationsArriveAsToolkitText) {
    testing::ScopedTranslations translations;
    translations.Set("jek.CWizard.ChangesNotSaved", tolv::makeUTF8String(u8"\u00c4nderungen"));
    EXPECT_EQ(TranslateToWx("jek.CWizard.ChangesNotSaved", "Changes"),
              wxString(L"\u00c4nderungen"));
    // An unknown key gives the default passed in.
    EXPECT_EQ(TranslateToWx("jek.Missing", "The default"), wxS("The default"));
}

TEST(WxStringTest, TheErrorKeepsItsToolkitMessage) {
    const wxString text(L"Datei \u201ea.jekprj\u201c fehlt");
    const wxutil::CWXError error(text);
    EXPECT_EQ(error.GetWxMessage(), text);
    EXPECT_EQ(ToWxString(error.getMessage()), text);
    EXPECT_EQ(tolv::toStdString(error.getTitle()), "Error");

    // The clone comes back as a pointer to the base class; the cast proves that it kept its own
    // type and with it the toolkit message.
    const tolv::P<tolv::CException> copy = error.clone();
    const auto* copied = dynamic_cast<const wxutil::CWXError*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetWxMessage(), text);
    EXPECT_EQ(ToWxString(copied->getMessage()), text);

    try {
        throw wxutil::CWXError(wxS("abc"));
    } catch (const tolv::CException& e) {
        EXPECT_EQ(tolv::toStdString(e.getMessage()), "abc");
    }
}

}  // namespace
}  // namespace jek
