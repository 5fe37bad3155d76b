/*
 * Checks that a standard wxWidgets button takes its label from the selected language's "id:"
 * entry, and goes back to the toolkit's own text when a language without that entry is selected.
 */
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/intl.h>

#include "tests/app/locale/LocaleFixture.h"

namespace {

using namespace testlang;

class LocaleGuiTest : public LocaleFixture {
protected:
    // The label a standard Cancel button gets in the current language.
    static wxString CancelLabel() {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Locale"));
        auto* button = new wxButton(frame, wxID_CANCEL);
        // The label is copied into a wxString before Destroy(), which takes the button down with
        // its parent frame. The frame is never shown; it only gives the button a parent.
        const wxString label = button->GetLabel();
        frame->Destroy();
        return label;
    }
};

TEST_F(LocaleGuiTest, AToolkitTextFromTheLanguageFileLabelsAStandardButton) {
    Add("zindarex-1.SkarnLang", German("de-de", {{u"id:&Cancel", u"Ab&brechen"}}));
    Add("zindarex-2.SkarnLang", German("de-at", {{u"jek.A", u"Deutsch"}}));
    Load();
    ASSERT_TRUE(m_manager->SetLanguage(0));
    EXPECT_EQ(wxGetTranslation(wxS("&Cancel")), wxS("Ab&brechen"));
    EXPECT_EQ(CancelLabel(), wxS("Ab&brechen"));

    // Without the entry the toolkit's own label stays.
    ASSERT_TRUE(m_manager->SetLanguage(1));
    EXPECT_EQ(wxGetTranslation(wxS("&Cancel")), wxS("&Cancel"));
    EXPECT_EQ(CancelLabel(), wxS("&Cancel"));
}

}  // namespace
