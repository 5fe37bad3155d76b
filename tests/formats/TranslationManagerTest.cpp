/*
 * Pins how the translation manager looks up single words and fills the tokens of a name. Words go
 * straight to the one shared instance; names go through the Name() helper, which also expects
 * TranslateName to report success, even for empty text and unknown tokens. The last test swaps
 * table entries through ScopedTranslations.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/TranslationManager.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

using testing::Utf8;

std::string Name(const std::string& name) {
    wxString translated;
    EXPECT_TRUE(CTranslationManager::GetInstance()->TranslateName(wxString::FromUTF8(name.c_str()),
                                                                  translated));
    return Utf8(translated);
}

TEST(TranslationManagerTest, WordsMatchWhateverTheirCase) {
    CTranslationManager* manager = CTranslationManager::GetInstance();
    EXPECT_EQ(manager, CTranslationManager::GetInstance());
    struct Case {
        std::string word;
        bool found;
        std::string translation;
    };
    const Case cases[] = {
        {"ARTIST", true, "Artist"},
        {"slim", true, "Slim"},
        {"Red Stripes", true, "Red Stripes"},
        {"NO.", true, "No."},
        {"tray_type", true, "Tray Type"},
        {"lab", false, ""},
        {"", false, ""},
        {"labels ", false, ""},
    };
    for (const Case& c : cases) {
        // Text left in the output shows that a failed lookup empties it instead of leaving it
        // alone.
        wxString translation = wxS("left over");
        EXPECT_EQ(manager->TranslateWord(wxString::FromUTF8(c.word.c_str()), translation), c.found)
            << c.word;
        EXPECT_EQ(Utf8(translation), c.translation) << c.word;
    }
}

TEST(TranslationManagerTest, NamesHaveTheirTokensReplaced) {
    struct Case {
        std::string name, shown;
    };
    // A token is the run of letters and underscores behind a percent sign. "%red stripes"
    // therefore looks up only "red" and fails, while "%Tray_in_one" finds its words; in "%%label"
    // the first sign has no word and stays.
    const Case cases[] = {
        {"%label %sheet", "Label Sheet"},
        {"%label%", "Label%"},
        {"%lab and more", "XXlabXX and more"},
        {"100%", "100%"},
        {"% label", "% label"},
        {"%-label", "%-label"},
        {"%red stripes", "XXredXX stripes"},
        {"%no.", "XXnoXX."},
        {"no tokens", "no tokens"},
        {"", ""},
        {"%%label", "%Label"},
        {"%Tray_in_one%LABELS", "Tray in oneLabels"},
    };
    for (const Case& c : cases) EXPECT_EQ(Name(c.name), c.shown) << c.name;
}

TEST(TranslationManagerTest, ATranslationHoldingATokenEnds) {
    testing::ScopedTranslations translations;
    translations.Set("jek.CTranslationManager.Label", "a%label");
    translations.Set("jek.CTranslationManager.Sheet", "%");
    // The replacement is not scanned again; otherwise "a%label" would expand into itself without
    // end.
    EXPECT_EQ(Name("%label %sheet"), "a%label %");
    EXPECT_EQ(Name("%label%label"), "a%labela%label");
}

}  // namespace
}  // namespace jek
