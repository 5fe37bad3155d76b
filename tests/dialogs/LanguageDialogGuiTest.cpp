/*
 * Drives the language selection dialog with language files, flag pictures, link templates and
 * settings that the tests write into temporary folders, and checks what it lists, what it stores
 * and when it closes. A test writes its languages and flags first, then calls Load, makes the
 * dialog, and either fills the list directly or runs the dialog modally with an action that plays
 * the user. The skin, settings and language of the program are shared by the whole process, so
 * SetUp replaces them and TearDown puts them back. The fixture keeps one dialog at a time: a test
 * that goes through several cases destroys each dialog and clears the pointer before the next.
 */
#include <gtest/gtest.h>
#include <wx/hyperlink.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/chf/LanguageTag.h"
#include "app/shell/ZindarexApp.h"
#include "app/skin/SkinManager.h"
#include "app/wizard/ShellDialogs.h"
#include "controls/ResourceControls.h"
#include "dialogs/SelectLanguageDialog.h"
#include "tests/app/locale/LocaleFixture.h"
#include "tests/app/shell/RecordingLauncher.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/dialogs/WholeTexts.h"
#include "tests/support/Deadline.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/RegistryConfig.h"

namespace jek {
namespace {

namespace fs = std::filesystem;

// One solid colour for each flag file, so a single pixel of a picture tells which file it came
// from.
const wxColour Red(200, 0, 0);
const wxColour Green(0, 200, 0);
const wxColour Blue(0, 0, 200);

// Compared whole with what the dialog says, so a change of wording there has to be made here too.
const char* const RestartMessage =
    "The new language will become active the next time the program is started.";
const char* const ChooseMessage = "Please choose one language from the list";

class LanguageDialogTest : public testlang::LocaleFixture {
protected:
    // The skin folder has to exist before flags are saved into it, and the link templates are in
    // place before m_inet is made. The hyperlink test later switches to another templates file and
    // still expects m_inet to have its translation address.
    void SetUp() override {
        CZindarexApp::AddResourceHandlers();
        testing::LoadProgramResources();
        fs::create_directories(m_skin);
        m_previousSkin = CSkinManager::GetInstance();
        CSkinManager::GetInstance() =
            CSkinManager::NewInstance(wxFileName::DirName(wxString::FromUTF8(m_skin.string())));
        m_app = CZindarexApp::GetInstance();
        m_previousLanguage = m_app->GetLanguage();
        m_app->SetConfig(&m_config);
        skarn::SetLinkTemplatesFile(m_files.path("links.txt"));
        std::ofstream(m_files.path("links.txt"))
            << "translation=https://example.org/translate?lang=%LANG%\n";
        m_inet = CSkarnInetManager::NewInstance(nullptr, tolv::String(""),
                                                tolv::String("Software\\Quoravel\\Test"),
                                                tolv::String("de-de"), tolv::String("/opt/"));
    }
    // Destroy on a top-level window only queues its deletion, so Settle lets the events run before
    // the settings and the skin are taken from under the dialog. The app was given the address of
    // m_config, which dies with the fixture, so that address has to be withdrawn here.
    void TearDown() override {
        if (dialog) dialog->Destroy();
        testing::Settle();
        skarn::SetLinkTemplatesFile(std::string());
        m_app->SetConfig(static_cast<wxConfigBase*>(nullptr));
        m_app->SetLanguage(m_previousLanguage);
        CSkinManager::GetInstance() = m_previousSkin;
    }

    // Saves a 16 x 16 picture of one colour in the skin folder. The name is joined to the folder
    // as it stands, so "../evil.bmp" lands one folder higher. A failed save ends this helper only;
    // the test that called it goes on.
    void Flag(const std::string& name, const wxColour& colour) const {
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
        ASSERT_TRUE(
            image.SaveFile(wxString::FromUTF8((m_skin / name).string()), wxBITMAP_TYPE_BMP));
    }
    // The number becomes part of the file's name, and the tests count on the list following it: in
    // FourLanguages, file 1 is item 0 and file 4 is item 3. A new file counts from the next Load
    // on. Since German() builds each file, whatever its tag, the native name is the German one in
    // each row.
    void Language(int number, const std::string& tag, const std::u16string& comment = u"") {
        testlang::LanguageFile file = German(tag, {});
        file.comment = comment;
        Add("zindarex-" + std::to_string(number) + ".SkarnLang", file);
    }
    // de-de and zh-hans-cn (through zh-hans) and en-us have flags, fr-fr none.
    void FourLanguages() {
        Language(1, "de-de", u"vollst\u00e4ndig");
        Language(2, "fr-fr");
        Language(3, "zh-hans-cn");
        Language(4, "en-us");
        Flag("de-de.bmp", Red);
        Flag("zh-hans.bmp", Green);
        Flag("en-us.bmp", Blue);
        Load();
        ASSERT_EQ(m_manager->GetLanguageCount(), 4);
    }
    // Overwrites the pointer without destroying what it held, so an earlier dialog has to be
    // destroyed first.
    CSelectLanguageDialog& Make() {
        dialog = new CSelectLanguageDialog(nullptr, languages, DialogHeaderPicture());
        return *dialog;
    }
    // Like the other lookups here, this dereferences what it finds, so it may be called only
    // between Make and the dialog's end.
    wxListCtrl& List() const { return *FindControl<wxListCtrl>(dialog, "LangsListctrl"); }
    wxStaticBitmap& FlagImage() const { return *FindControl<wxStaticBitmap>(dialog, "FlagImage"); }
    // GetItem fills in only the fields that the mask names, so without the image mask the number
    // would mean nothing. An item without a picture gives -1.
    int ImageOf(long item) const {
        wxListItem info;
        info.SetId(item);
        info.SetMask(wxLIST_MASK_IMAGE);
        EXPECT_TRUE(List().GetItem(info));
        return info.GetImage();
    }
    // Pixel (8, 8) lies in the middle of the 16 x 16 flags; the bitmap has to be at least 9 pixels
    // wide and high.
    static wxColour Centre(const wxBitmap& bitmap) {
        const wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(8, 8), image.GetGreen(8, 8), image.GetBlue(8, 8));
    }
    // Starting from -1 includes item 0 in the search, and GetNextItem gives -1 when no further
    // item is selected. Collecting them all lets a test notice a second selected row as well as a
    // missing one.
    std::vector<long> Selected() const {
        std::vector<long> items;
        for (long item = List().GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
             item = List().GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            items.push_back(item);
        }
        return items;
    }
    // Selects without moving the keyboard focus; the test for Return sets both states itself.
    void Select(long item) const {
        List().SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // Hands the event straight to the button, with no mouse involved. ProcessWindowEvent returns
    // after the handler has run, so the caller can look at the result on the next line.
    void ClickOk() const {
        wxCommandEvent event(wxEVT_BUTTON, XRCID("OkButton"));
        event.SetEventObject(FindControl<wxWindow>(dialog, "OkButton"));
        FindControl<wxWindow>(dialog, "OkButton")->ProcessWindowEvent(event);
    }
    // Runs the dialog; the action runs once the modal loop is up. A dialog still open after the
    // waits' deadline is cancelled, so a fault fails instead of hanging.
    bool RunWith(const std::function<void()>& action) { return RunWith(action, m_inet); }
    // CallAfter only queues the action, so it has to come before Run, which blocks until the
    // dialog closes. The watchdog is a local and stops when this returns. The result is true for a
    // confirmed dialog and false for a cancelled one, the watchdog's way out included.
    bool RunWith(const std::function<void()>& action, const tolv::P<CSkarnInetManager>& manager) {
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        watchdog.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
        dialog->CallAfter(action);
        return dialog->Run(TranslationPageOpener(manager));
    }
    // Keeps a missing entry apart from an empty one: the system's default language is stored as an
    // empty text, while "(none)" means that nothing was written.
    std::string StoredLanguage() const {
        wxString stored;
        if (!m_config.Read(wxS("/language"), &stored)) return "(none)";
        return stored.utf8_string();
    }

    CApplicationLanguages languages;
    CSelectLanguageDialog* dialog = nullptr;
    testing::CScriptedPrompts prompts;
    testing::CPromptsScope promptsScope{prompts};
    testing::RecordingLauncher launcher;

    // Declared before m_skin and m_config, whose initialisers ask it for paths; members are built
    // in this order and destroyed in reverse, so the folder outlives both.
    testsupport::TemporaryFolder m_files{"jeklangdlg"};
    fs::path m_skin = fs::path(m_files.path()) / "skin" / "vellumor";
    tolv::P<CSkinManager> m_previousSkin;
    tolv::P<CZindarexApp> m_app;
    wxString m_previousLanguage;
    // Backed by a file in the temporary folder, so each test starts without a stored language.
    CRegistryConfig m_config{tolv::settings::KeyStore::forFile(m_files.path("user.xml"), true),
                             nullptr, wxS("Software\\Quoravel\\Test")};
    tolv::P<CSkarnInetManager> m_inet;
};

// Every name and comment shows whole in its column (the native name was cut while the comment's
// column stood empty), the dialog widening for a long comment as far as the screen allows.
TEST_F(LanguageDialogTest, EveryColumnShowsItsTextsWhole) {
    const struct {
        const char* name;
        std::u16string comment;
        bool wider;
    } cases[] = {
        {"short texts", u"", false},
        {"a long comment",
         u"Vollst\u00e4ndig \u00fcbersetzt und gepr\u00fcft von der Gemeinschaft der "
         u"\u00dcbersetzer, mit Hilfe und Handbuch",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same number gives the same file name, so the second case replaces the short comment
        // with the long one, and the Load below takes it up.
        Language(1, "de-de", c.comment);
        Language(4, "en-us");
        Flag("de-de.bmp", Red);
        Load();
        Make().FillList();
        testing::ExpectListTextsWhole(List());
        if (c.wider) {
            EXPECT_GT(dialog->GetSize().x, CSelectLanguageDialog::Width);
        } else {
            EXPECT_EQ(dialog->GetSize().x, CSelectLanguageDialog::Width);
        }
        // The pointer is cleared because TearDown would otherwise destroy the same dialog again.
        dialog->Destroy();
        dialog = nullptr;
    }
}

TEST_F(LanguageDialogTest, TheListShowsEachLanguageWithItsFlagAndTheCounterSkipsMissingOnes) {
    FourLanguages();
    Make().FillList();
    ASSERT_EQ(List().GetItemCount(), 4);
    EXPECT_EQ(List().GetColumnCount(), 3);
    EXPECT_EQ(dialog->GetSize().x, CSelectLanguageDialog::Width);
    struct Row {
        const char* name;
        const char* native;
        const char* comment;
        int image;
    };
    // The second subtag of zh-hans-cn is no country: its name is whatever the tables give.
    const wxString chinese = m_manager->GetLanguage(2)->GetLanguageName() + wxS(" - ") +
                             m_manager->GetLanguage(2)->GetCountryName();
    // The last value is a position in the image list, not the row's number. French has no flag and
    // adds no picture, so it gets -1, and the rows after it get 1 and 2 instead of 2 and 3.
    const Row rows[] = {{"German - Germany", "Deutsch - Deutschland", "vollst\u00e4ndig", 0},
                        {"French - France", "Deutsch - Deutschland", "", -1},
                        {nullptr, "Deutsch - Deutschland", "", 1},
                        {"English - United States of America", "Deutsch - Deutschland", "", 2}};
    for (long item = 0; item < 4; ++item) {
        SCOPED_TRACE(item);
        const Row& row = rows[item];
        EXPECT_EQ(List().GetItemText(item, 0), row.name ? wxString::FromUTF8(row.name) : chinese);
        EXPECT_EQ(List().GetItemText(item, 1).utf8_string(), row.native);
        EXPECT_EQ(List().GetItemText(item, 2), wxString::FromUTF8(row.comment));
        EXPECT_EQ(List().GetItemData(item), static_cast<wxUIntPtr>(item));
        EXPECT_EQ(ImageOf(item), row.image);
    }
    wxImageList* flags = List().GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(flags, nullptr);
    ASSERT_EQ(flags->GetImageCount(), 3);
    EXPECT_EQ(Centre(flags->GetBitmap(0)), Red);
    EXPECT_EQ(Centre(flags->GetBitmap(1)), Green);
    EXPECT_EQ(Centre(flags->GetBitmap(2)), Blue);

    // Filling again starts the flags afresh.
    dialog->FillList();
    EXPECT_EQ(List().GetItemCount(), 4);
    // Reads through the pointer taken before the second fill, so the test counts on the list
    // control keeping the same image list. Had the flags been appended, there would be 6.
    EXPECT_EQ(flags->GetImageCount(), 3);
}

TEST_F(LanguageDialogTest, AFlagNameThatWouldLeaveTheSkinFolderFindsNoFlag) {
    Language(1, "../evil");
    Language(2, "de-de");
    // Where "../evil.bmp" would lead from the skin folder.
    Flag("../evil.bmp", Red);
    // A proper flag beside the refused one shows that flags are found at all. It gets position 0,
    // so the refused name has added no picture.
    Flag("de-de.bmp", Blue);
    Load();
    ASSERT_EQ(m_manager->GetLanguageCount(), 2);
    Make().FillList();
    EXPECT_EQ(ImageOf(0), -1);
    EXPECT_EQ(ImageOf(1), 0);
}

TEST_F(LanguageDialogTest, TheActiveLanguageIsSelectedWithItsFlag) {
    FourLanguages();
    struct Case {
        int active;
        bool flagShown;
        wxColour flag;
    };
    // One dialog is refilled for each case, so the order matters: French comes after a language
    // with a flag, and the red picture has to be hidden again. With -1 no language is active, and
    // neither a row nor a flag may be left from the case before.
    const Case cases[] = {
        {0, true, Red}, {1, false, wxColour()}, {2, true, Green}, {-1, false, wxColour()}};
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        m_manager->SetLanguage(c.active);
        dialog->FillList();
        EXPECT_EQ(Selected(), c.active >= 0 ? std::vector<long>{c.active} : std::vector<long>{});
        if (c.active >= 0) {
            EXPECT_EQ(List().GetItemState(c.active, wxLIST_STATE_FOCUSED), wxLIST_STATE_FOCUSED);
        }
        EXPECT_EQ(FlagImage().IsShown(), c.flagShown);
        if (c.flagShown) EXPECT_EQ(Centre(FlagImage().GetBitmap()), c.flag);
    }
}

TEST_F(LanguageDialogTest, OkWithoutASelectionKeepsTheDialogOpenWithItsMessage) {
    FourLanguages();
    // Set before the dialog runs, since the active language would be preselected and OK would then
    // have a choice to confirm.
    m_manager->SetLanguage(-1);
    Make();
    bool stillOpen = false;
    const bool ok = RunWith([&] {
        ClickOk();
        // Read before EndModal, which the test calls itself so that Run returns; afterwards it
        // would be false in either case.
        stillOpen = dialog->IsModal();
        dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, ChooseMessage);
    EXPECT_EQ(prompts.messages[0].caption, "Information");
    EXPECT_EQ(StoredLanguage(), "(none)");
}

TEST_F(LanguageDialogTest, AnotherLanguageIsStoredForTheNextStartWithOneMessage) {
    FourLanguages();
    const std::string systemDefault =
        wxString(wxutil::CLanguageTag::SystemDefault().GetText()).utf8_string();
    // A fifth file with the tag of whatever default the machine has, so item 4 stands for the
    // system's language in the cases below.
    Language(5, systemDefault);
    Load();
    ASSERT_EQ(m_manager->GetLanguageCount(), 5);
    struct Case {
        const char* name;
        int active;
        long chosen;
        std::string stored;
        std::size_t messages;
    };
    // Choosing item 1 stores its tag, choosing the system's default stores an empty text, and
    // choosing the language already active stores nothing and shows no message.
    const Case cases[] = {{"another language", 0, 1, "fr-fr", 1},
                          {"the system's default language", 0, 4, "", 1},
                          {"the active language", 2, 2, "(none)", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before stored; otherwise the last case could not tell an untouched
        // setting from an old one.
        m_config.DeleteAll();
        prompts.messages.clear();
        m_manager->SetLanguage(c.active);
        // The app keeps the language chosen in the case before, so the last case compares with
        // this value and not with the active language's tag.
        const wxString before = CZindarexApp::GetInstance()->GetLanguage();
        Make();
        const bool ok = RunWith([&] {
            Select(c.chosen);
            ClickOk();
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(StoredLanguage(), c.stored);
        ASSERT_EQ(prompts.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(prompts.messages[0].text, RestartMessage);
            EXPECT_EQ(prompts.messages[0].caption, "Information");
            // The app is given the full tag even where the stored text is empty, as for the
            // system's default.
            EXPECT_EQ(CZindarexApp::GetInstance()->GetLanguage(),
                      m_manager->GetLanguage(static_cast<int>(c.chosen))->GetTagText());
        } else {
            EXPECT_EQ(CZindarexApp::GetInstance()->GetLanguage(), before);
        }
        // The running program keeps its language.
        EXPECT_EQ(m_manager->GetSelectedIndex(), c.active);
        dialog->Destroy();
        dialog = nullptr;
    }
}

TEST_F(LanguageDialogTest, ReturnInTheListConfirmsAsOkDoes) {
    FourLanguages();
    m_manager->SetLanguage(0);
    Make();
    const bool ok = RunWith([&] {
        // The key goes to the focused row, so the row gets the focus as well as the selection.
        // Language 0 is active, so confirming row 1 leaves a tag in the settings to check.
        List().SetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        wxUIActionSimulator sim;
        sim.MouseMove(List().GetScreenRect().GetPosition() + wxPoint(40, 40));
        List().SetFocus();
        // Lets the change of focus take effect before the key is sent.
        testing::Settle();
        sim.Char(WXK_RETURN);
        // The simulated key arrives through the window system some time after Char returns, so the
        // action waits for the dialog to close. A timeout needs no check here: the watchdog then
        // cancels and RunWith gives false.
        testing::WaitFor([&] { return !dialog->IsModal(); });
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(StoredLanguage(), "fr-fr");
}

TEST_F(LanguageDialogTest, TheHyperlinkOpensTheTranslationPage) {
    FourLanguages();
    Make();
    const bool ok = RunWith([&] {
        // The event carries an empty address, so the one launched has to come from the links file,
        // with %LANG% replaced by de-de.
        wxHyperlinkEvent event(FindControl<wxWindow>(dialog, "AdditionalLanguagesHyperlink"),
                               XRCID("AdditionalLanguagesHyperlink"), wxString());
        FindControl<wxWindow>(dialog, "AdditionalLanguagesHyperlink")->ProcessWindowEvent(event);
        dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(launcher.launched,
              std::vector<std::string>{"https://example.org/translate?lang=de-de"});
    EXPECT_EQ(FindControl<wxHyperlinkCtrl>(dialog, "AdditionalLanguagesHyperlink")->GetLabel(),
              wxS("Is your language not available? Click here!"));
}

// The hyperlink is offered only where the installation has the translation page's address: a
// click on it would do nothing otherwise.
TEST_F(LanguageDialogTest, TheHyperlinkIsOfferedOnlyWithAnAddress) {
    FourLanguages();
    std::ofstream(m_files.path("other-links.txt")) << "homepage=https://example.org/\n";
    skarn::SetLinkTemplatesFile(m_files.path("other-links.txt"));
    const tolv::P<CSkarnInetManager> withoutTranslation = CSkarnInetManager::NewInstance(
        nullptr, tolv::String(""), tolv::String("Software\\Quoravel\\Test"), tolv::String("de-de"),
        tolv::String("/opt/"));
    struct Case {
        const char* name;
        tolv::P<CSkarnInetManager> manager;
        bool offered;
    };
    const Case cases[] = {
        {"the translation page's address", m_inet, true},
        {"other addresses only", withoutTranslation, false},
        {"no internet services", tolv::P<CSkarnInetManager>(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        // Starts as the opposite of what is expected, so the case fails if the action never runs.
        bool enabled = !c.offered;
        const bool ok = RunWith(
            [&] {
                enabled =
                    FindControl<wxWindow>(dialog, "AdditionalLanguagesHyperlink")->IsEnabled();
                dialog->EndModal(wxID_CANCEL);
            },
            c.manager);
        EXPECT_FALSE(ok);
        EXPECT_EQ(enabled, c.offered);
        dialog->Destroy();
        dialog = nullptr;
    }
}

}  // namespace
}  // namespace jek
