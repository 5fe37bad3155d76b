/*
 * Exercises the language manager on folders of generated language files: which files it lists,
 * which one a requested tag picks, and what lookups return after a switch. The manager tests share
 * one order of calls: Add() puts files in place, Load() builds the list, SetLanguage() fills the
 * text table by list index, and Translated() or the manager's lookup methods read it. Indices
 * follow the file names, not the order of the Add() calls. The system's default tag is tested in
 * forked children, each with an environment of its own.
 */
#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/chf/LanguageTag.h"
#include "app/locale/MessageCatalog.h"
#include "tests/GLibWarnings.h"
#include "tests/WatchedFifo.h"
#include "tests/app/locale/LocaleFixture.h"
#include "wxutil/WxString.h"

namespace {

using namespace testlang;
using wxutil::CLanguageTag;

class LocaleManagerTest : public LocaleFixture {};

// The callers pass a default that differs from the text in the file, so the result tells whether
// the table or the default answered.
wxString Translated(const char* key, const char* defaultText) {
    return jek::TranslateToWx(key, defaultText);
}

TEST_F(LocaleManagerTest, ListsTheApplicationsReadableFilesByName) {
    // "b" is added before "a", so finding de-de at index 0 shows that the list is sorted by name.
    // Each later entry breaks one condition: another application, a file cut short, a wrong
    // extension, a wrong prefix, and a directory in place of a file.
    Add("zindarex-b.SkarnLang", German("de-at", {}));
    Add("zindarex-a.SkarnLang", German("de-de", {}));
    LanguageFile other = German("fr-fr", {});
    other.applicationId = "Zindarexx";
    Add("zindarex-c.SkarnLang", other);
    Add("zindarex-d.SkarnLang", std::string("URESFILE\x40", 9));
    Add("zindarex-e.txt", German("it-it", {}));
    Add("other-f.SkarnLang", German("es-es", {}));
    std::filesystem::create_directory(m_lang.path("zindarex-g.SkarnLang"));
    Load();
    ASSERT_EQ(m_manager->GetLanguageCount(), 2);
    EXPECT_EQ(m_manager->GetLanguage(0)->GetTagText(), wxS("de-de"));
    EXPECT_EQ(m_manager->GetLanguage(1)->GetTagText(), wxS("de-at"));
    EXPECT_EQ(m_manager->GetSelectedIndex(), -1);

    // Without an application name every readable file counts.
    m_manager->LoadLanguages(wxString::FromUTF8(m_lang.path()), wxS("zindarex-"),
                             wxString());
    // The third language is zindarex-c, until now left out for its application id. The cut file,
    // the wrong extension, the wrong prefix and the directory still do not count.
    EXPECT_EQ(m_manager->GetLanguageCount(), 3);

    // A folder that does not exist replaces the previous list with an empty one; the three
    // languages found before must not linger.
    m_manager->LoadLanguages(wxS("/nonexistent/lang"), wxS("zindarex-"), wxS("Zindarex"));
    EXPECT_EQ(m_manager->GetLanguageCount(), 0);
    EXPECT_EQ(m_manager->FindBestLanguage(wxS("de-de")), -1);
    EXPECT_EQ(Translated("jek.Any", "English"), wxS("English"));
}

using testsupport::CGLibWarnings;

TEST_F(LocaleManagerTest, AFileThatDoesNotReadIsLoggedWithItsNameAndWhy) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Three ways to fail: no bytes at all, the right first eight bytes with almost nothing behind
    // them, and content of another kind.
    const Case unreadable[] = {
        {"zindarex-empty.SkarnLang", ""},
        {"zindarex-cut.SkarnLang", std::string("URESFILE\x40", 9)},
        {"zindarex-other.SkarnLang", "not a language file at all, just some text"},
    };
    for (const Case& c : unreadable) Add(c.name, c.bytes);
    Add("zindarex-de.SkarnLang", German("de-de", {}));
    LanguageFile other = German("fr-fr", {});
    other.applicationId = "Zindarexx";
    Add("zindarex-fr.SkarnLang", other);
    // A FIFO and a device under a language file's name are never opened: the FIFO would keep
    // the start waiting for a writer.
    const std::pair<const char*, const char*> special[] = {
        {"zindarex-pipe.SkarnLang", "it is a FIFO, not a regular file"},
        {"zindarex-device.SkarnLang", "it is a device, not a regular file"},
    };
    // The watcher has to be in place before Load(), because Stop() reports whether anything opened
    // the FIFO in the meantime.
    testsupport::CWatchedFifo fifo(m_lang.path(special[0].first));
    ASSERT_TRUE(fifo.Made());
    // The entry is a symbolic link, yet the expected reason speaks of a device: the type that
    // counts is that of the link's target.
    std::filesystem::create_symlink("/dev/null", m_lang.path(special[1].first));
    CGLibWarnings warnings;
    Load();
    ASSERT_EQ(m_manager->GetLanguageCount(), 1);
    EXPECT_FALSE(fifo.Stop()) << "the FIFO was opened";
    // One line for each file that did not read, naming it and saying why; none for the files
    // that read, whether offered or another program's.
    ASSERT_EQ(warnings.messages.size(), std::size(unreadable) + std::size(special))
        << ::testing::PrintToString(warnings.messages);
    // Returns end() when no message holds the name, so callers assert on the result before they
    // dereference it.
    const auto lineNaming = [&](const char* name) {
        return std::find_if(
            warnings.messages.begin(), warnings.messages.end(),
            [&](const std::string& m) { return m.find(name) != std::string::npos; });
    };
    for (const Case& c : unreadable) {
        SCOPED_TRACE(c.name);
        const auto line = lineNaming(c.name);
        ASSERT_NE(line, warnings.messages.end());
        const std::size_t reason = line->find("not offered: ");
        ASSERT_NE(reason, std::string::npos) << *line;
        // Some text has to follow the marker. Its wording is left open here, while the special
        // files below must give an exact reason.
        EXPECT_GT(line->size(), reason + std::strlen("not offered: ")) << *line;
    }
    for (const auto& [name, reason] : special) {
        SCOPED_TRACE(name);
        const auto line = lineNaming(name);
        ASSERT_NE(line, warnings.messages.end());
        EXPECT_NE(line->find(std::string("not offered: ")), std::string::npos) << *line;
        EXPECT_NE(line->find(reason), std::string::npos) << *line;
    }
}

// A leading "x-" of either case binds to the subtag after it, so "X-klingon-at" gives "X-klingon"
// and "at", while a lone "x" is an ordinary subtag. A trailing dash adds an empty subtag, so "de-"
// has two, but an empty text has none.
TEST(LanguageTagTest, SplitsAtDashesKeepingPrivateUseTogether) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> subtags;
    } cases[] = {
        {L"de-de", {L"de", L"de"}},
        {L"zh-hans-cn", {L"zh", L"hans", L"cn"}},
        {L"x-klingon", {L"x-klingon"}},
        {L"X-klingon-at", {L"X-klingon", L"at"}},
        {L"de-", {L"de", L""}},
        {L"x", {L"x"}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        const CLanguageTag tag(c.text);
        EXPECT_EQ(tag.GetText(), c.text);
        ASSERT_EQ(tag.GetCount(), static_cast<int>(c.subtags.size())) << tag.GetText();
        for (int i = 0; i < tag.GetCount(); ++i) EXPECT_EQ(tag.GetSubtag(i), c.subtags[i]);
    }
}

TEST_F(LocaleManagerTest, FindsTheBestLanguage) {
    Add("zindarex-1.SkarnLang", German("de-de", {}));
    Add("zindarex-2.SkarnLang", German("de-at", {}));
    Add("zindarex-3.SkarnLang", German("x-klingon", {}));
    Load();
    ASSERT_EQ(m_manager->GetLanguageCount(), 3);
    // "de-" counts as two subtags, the second one empty, and so ties like "de-ch". "DE" finds
    // nothing because the comparison is case-sensitive. "x" does not match "x-klingon", which is a
    // single subtag, whereas "x-klingon-at" still finds it through its first subtag.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"de", 1},  // a tie goes to the later, more specific language
        {L"de-at", 1},
        {L"de-de", 0},
        {L"de-ch", 0},  // a tie with an equally specific
                        // request keeps the first
        {L"de-", 0},
        {L"DE", -1},
        {L"fr", -1},
        {L"x-klingon", 2},
        {L"x-klingon-at", 2},
        {L"x", -1},
        {L"", -1},
    };
    for (const auto& [request, expected] : cases) {
        EXPECT_EQ(m_manager->FindBestLanguage(request), expected) << request;
    }
}

TEST_F(LocaleManagerTest, SetLanguageFillsTheTableAndFallsBackToDefaults) {
    Add("zindarex-de.SkarnLang",
        German("de-de", {{u"jek.CWizard.ChangesNotSaved", u"Änderungen"}, {u"jek.Empty", u""}}));
    Load();
    // Loading only lists the languages; until SetLanguage() succeeds there is no text to find and
    // the default comes back.
    EXPECT_EQ(Translated("jek.CWizard.ChangesNotSaved", "Changes"), wxS("Changes"));
    ASSERT_TRUE(m_manager->SetLanguage(0));
    EXPECT_EQ(m_manager->GetSelectedIndex(), 0);
    EXPECT_EQ(Translated("jek.CWizard.ChangesNotSaved", "Changes"),
              wxString::FromUTF8("Änderungen"));
    EXPECT_EQ(Translated("jek.Missing", "The default"), wxS("The default"));
    // An entry with an empty text is a translation like any other: the default stands in for a
    // missing key, not for an empty value.
    EXPECT_EQ(Translated("jek.Empty", "Not empty"), wxS(""));
    // Keys are case-sensitive.
    EXPECT_EQ(Translated("jek.cwizard.changesnotsaved", "Changes"), wxS("Changes"));
    EXPECT_EQ(tolv::toStdString(tolv::localize("jek.Missing", "Plain")), "Plain");

    // The toolkit locale follows the language, under a number of its own, left to right.
    ASSERT_NE(wxGetLocale(), nullptr);
    EXPECT_EQ(wxGetLocale()->GetLanguage(), 9999999);
    EXPECT_EQ(wxGetLocale()->GetCanonicalName(), wxS("de_DE"));
    // The number must also be known to the toolkit's language database, or this lookup would
    // return null.
    const wxLanguageInfo* added = wxLocale::GetLanguageInfo(9999999);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->LayoutDirection, wxLayout_LeftToRight);

    // -1 is a valid choice that means "no language file", so the call succeeds and empties the
    // table, as the last check of this test shows.
    ASSERT_TRUE(m_manager->SetLanguage(-1));
    EXPECT_EQ(m_manager->GetSelectedIndex(), -1);
    // The system's language, when the toolkit knows it; else US English.
    const int system = wxLocale::GetSystemLanguage();
    if (system != wxLANGUAGE_UNKNOWN) {
        // The private number is used here too, so the canonical name is what tells the system's
        // language from the German one set before.
        EXPECT_EQ(wxGetLocale()->GetLanguage(), 9999999);
        EXPECT_EQ(wxGetLocale()->GetCanonicalName(), wxLocale::GetLanguageCanonicalName(system));
    } else {
        EXPECT_EQ(wxGetLocale()->GetLanguage(), wxLANGUAGE_ENGLISH_US);
    }
    EXPECT_EQ(Translated("jek.CWizard.ChangesNotSaved", "Changes"), wxS("Changes"));
}

TEST_F(LocaleManagerTest, AnUnreadableFileLeavesEnglish) {
    Add("zindarex-de.SkarnLang", German("de-de", {{u"jek.A", u"Deutsch"}}));
    Add("zindarex-fr.SkarnLang", German("fr-fr", {{u"jek.A", u"Français"}}));
    Load();
    // French is selected first so that a filled table is in place. A failed switch must clear it:
    // "Français" showing up below would mean that the old texts survived.
    ASSERT_TRUE(m_manager->SetLanguage(1));
    // The header stays readable; the table now runs past its chunk.
    LanguageFile broken = German("de-de", {});
    // The key announces a length of 400 but brings only the five characters of "jek.A", so reading
    // it would run beyond the end of the data.
    const std::string table = UInt32(1) + UInt32(0) + CountedRaw(400, u"jek.A");
    Add("zindarex-de.SkarnLang", ChunkFile("URESFILE", LangChunk(broken) + ApidChunk(broken) +
                                                           Chunk("STMP", Chunk("data", table))));
    // The file was replaced after Load(), so the list still offers index 0 and the damage shows
    // only when the table is read.
    EXPECT_FALSE(m_manager->SetLanguage(0));
    // The selection moves to the requested index even though the call failed; only the texts fall
    // back to the defaults.
    EXPECT_EQ(m_manager->GetSelectedIndex(), 0);
    EXPECT_EQ(Translated("jek.A", "English"), wxS("English"));
    std::filesystem::remove(m_lang.path("zindarex-de.SkarnLang"));
    // A listed file that has since disappeared ends the same way as a damaged one: false, and
    // English texts.
    EXPECT_FALSE(m_manager->SetLanguage(0));
    EXPECT_EQ(Translated("jek.A", "English"), wxS("English"));
}

// A catalog of the toolkit's own, as an installed translation of the toolkit would be.
void AddToolkitCatalog(const testsupport::TemporaryFolder& folder, const char* language) {
    // The loader looks for catalogs as prefix/language/LC_MESSAGES/name.mo, so the folders have to
    // follow that pattern.
    const std::filesystem::path dir = std::filesystem::path(folder.path("catalogs")) / language / "LC_MESSAGES";
    std::filesystem::create_directories(dir);
    // "&Cancel" is also in the test's language file, with another text, which shows which source
    // wins; "&Open" is in this catalog alone.
    WriteFile((dir / "wxstd.mo").string(),
              wxutil::BuildMessageCatalog({{"&Open", "Ö&ffnen"}, {"&Cancel", "Toolkit-Abbruch"}}));
    // The prefix has to be registered before SetLanguage(), since the catalog is looked up when
    // the locale starts. The list of prefixes belongs to the whole process.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(
        wxString::FromUTF8(folder.path("catalogs")));
}

TEST_F(LocaleManagerTest, ToolkitKeysFallBackToTheToolkitsCatalogs) {
    Add("zindarex-de.SkarnLang", German("de-de", {{u"id:&Cancel", u"&Abbrechen"}}));
    // The toolkit's own catalog, found when the locale starts, as an installed one would be.
    AddToolkitCatalog(m_lang, "de_DE");
    Load();
    ASSERT_TRUE(m_manager->SetLanguage(0));
    // The table comes first, the toolkit's catalog behind it.
    EXPECT_EQ(wxGetTranslation(wxS("&Cancel")), wxS("&Abbrechen"));
    EXPECT_EQ(wxGetTranslation(wxS("&Open")), wxString::FromUTF8("Ö&ffnen"));
    EXPECT_EQ(Translated("id:&Cancel", "&Cancel"), wxS("&Abbrechen"));
    // An "id:" key the table lacks: the toolkit's translation when the default is the text
    // of the key, else the default.
    EXPECT_EQ(Translated("id:&Open", "&Open"), wxString::FromUTF8("Ö&ffnen"));
    // The default "Open" lacks the "&" of the key's text, so the toolkit is not consulted although
    // its catalog has "&Open".
    EXPECT_EQ(Translated("id:&Open", "Open"), wxS("Open"));
    EXPECT_EQ(Translated("id:&Close", "&Close"), wxS("&Close"));
    EXPECT_EQ(wxString(m_manager->LookupToolkitString(L"&Cancel", nullptr)), wxS("&Abbrechen"));
    // A null default does no harm: the toolkit's catalog still answers for a key that the table
    // lacks.
    EXPECT_EQ(wxString(m_manager->LookupToolkitString(L"&Open", nullptr)),
              wxString::FromUTF8("Ö&ffnen"));
    EXPECT_EQ(wxString(m_manager->LookupString("&Cancel")), wxS("&Abbrechen"));
    // LookupString() takes the key without "id:" and hands back the key itself when neither the
    // table nor the catalog has it.
    EXPECT_EQ(wxString(m_manager->LookupString("&Help")), wxS("&Help"));
}

TEST_F(LocaleManagerTest, InternedTextsShareOneBufferUntilTheLanguageChanges) {
    Add("zindarex-de.SkarnLang", German("de-de", {{u"id:&Cancel", u"&Abbrechen"}}));
    Add("zindarex-fr.SkarnLang", German("fr-fr", {{u"id:&Cancel", u"&Annuler"}}));
    Load();
    ASSERT_TRUE(m_manager->SetLanguage(0));
    // EXPECT_EQ on these pointers compares addresses, which is the point of the test; EXPECT_STREQ
    // compares the characters.
    const wchar_t* first = m_manager->LookupString("&Cancel");
    EXPECT_EQ(m_manager->LookupString("&Cancel"), first);
    EXPECT_EQ(m_manager->LookupToolkitString(L"&Cancel", L""), first);
    EXPECT_STREQ(first, L"&Abbrechen");
    const wchar_t* missing = m_manager->LookupString("&Missing");
    EXPECT_EQ(m_manager->LookupString("&Missing"), missing);
    EXPECT_STREQ(missing, L"&Missing");

    const wchar_t* interned = m_manager->InternString(tolv::makeUTF8String("Text", -1), false);
    // Interning goes by content: the UTF-8 and the wide "Text" yield the same pointer, even with
    // different second arguments, while "Text2" gets another one.
    EXPECT_EQ(m_manager->InternString(tolv::makeWCharString(L"Text", -1), true), interned);
    EXPECT_NE(m_manager->InternString(tolv::makeWCharString(L"Text2", -1), true), interned);
    // A null string gives a null pointer, not an interned empty text.
    EXPECT_EQ(m_manager->InternString(tolv::String(), true), nullptr);

    ASSERT_TRUE(m_manager->SetLanguage(1));
    // The text is looked up afresh, because a pointer from before the switch cannot be relied on
    // any more.
    EXPECT_STREQ(m_manager->LookupString("&Cancel"), L"&Annuler");
}

// Runs `body` in a child process with exactly these locale variables set and returns what
// it printed: the toolkit reads the environment once per process.
template <class Body>
std::string InFreshProcess(const std::vector<std::pair<const char*, const char*>>& environment,
                           Body body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // All four variables are cleared first, so that nothing from the environment of the test
        // run mixes with the values of the case.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
        for (const auto& [name, value] : environment) setenv(name, value, 1);
        const std::string answer = body();
        (void)!write(pipeEnds[1], answer.data(), answer.size());
        // _exit() ends the child at once. A normal return would carry on with the remaining tests
        // in a second process, and exit() would run handlers inherited from the parent.
        _exit(0);
    }
    // The parent has to close its own write end before reading; while it stays open, read() never
    // reports the end of the data and the loop would hang.
    close(pipeEnds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    // The pipe is drained before the wait, so the child cannot block on a full pipe while the
    // parent waits for it to end.
    waitpid(child, &status, 0);
    return out;
}

TEST(SystemDefaultTest, ComesFromTheEnvironment) {
    // LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE is a list that goes before them, and
    // its unknown "xx" is skipped in favour of it_IT, but it has no effect when the locale is C.
    // Codesets and modifiers are dropped, so "de@euro" gives plain "de", and a language the
    // toolkit does not know ends as en-us.
    const std::pair<std::vector<std::pair<const char*, const char*>>, const char*> cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "de-de"},
        // Locales need not be installed to name the language.
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "pt_BR.UTF-8"}}, "pt-br"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "pt_BR.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}},
         "fr-fr"},
        {{{"LANG", "sv_SE"}, {"LANGUAGE", "xx:it_IT:de"}}, "it-it"},
        {{{"LANG", "C"}, {"LANGUAGE", "it_IT"}}, "en-us"},
        {{{"LANG", "C"}}, "en-us"},
        {{{"LANG", "POSIX"}}, "en-us"},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "en-us"},
        {{{"LANG", "tlh_XX.UTF-8"}}, "en-us"},
        {{{"LANG", "de@euro"}}, "de"},
        {{}, "en-us"},
    };
    for (const auto& [environment, expected] : cases) {
        EXPECT_EQ(InFreshProcess(environment,
                                 [] {
                                     const wxString text(CLanguageTag::SystemDefault().GetText());
                                     return text.utf8_string();
                                 }),
                  expected);
    }
}

}  // namespace
