/*
 * Runs the problem report from template to launched page, with the temporary folder, the log and
 * the launcher all under the fixture's control. SetUp points TMPDIR and the program's log into one
 * temporary folder and hangs a recorder on the global log. Tests then write a template, build a
 * report from fixed facts, open it on the log's URI and read back the page whose URI the launcher
 * recorded. Failures are followed through the message box, the recorder and the pages left behind.
 * The last two tests check the shipped template and the facts taken from the application, and
 * launch nothing.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <wx/testing.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/chf/LanguageTag.h"
#include "app/shell/LogManager.h"
#include "app/shell/ZindarexApp.h"
#include "app/wizard/ShellDialogs.h"
#include "dialogs/ProblemReport.h"
#include "foundation/platform/LogManager.h"
#include "foundation/platform/System.h"
#include "tests/PlatformPackages.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/shell/ExpectMessageBox.h"
#include "tests/app/shell/RecordingLauncher.h"
#include "tests/foundation/platform/CaptureLog.h"
#include "tests/model/TestSupport.h"
#include "wxutil/RegistryConfig.h"

namespace jek {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so a test that relies on the
// content has to check that it is there. Binary mode keeps the bytes as written for the exact
// comparisons.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

tolv::String Text(const std::string& text) {
    return tolv::makeUTF8String(text.data(), static_cast<int>(text.size()));
}

std::vector<std::string> Split(const std::string& text, char separator) {
    // Starts with one empty part, so n separators always give n + 1 parts: "a\x01" splits into "a"
    // and "". A list that ends in a separator therefore needs a closing empty entry in what is
    // expected.
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Searches on from one character past the last match, so overlapping matches count too: "aa"
    // is found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ProblemReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::LoadPlatformPackages();
        // Kept only when the variable was set, so that TearDown can tell an unset TMPDIR, which it
        // removes again, from one to put back. The environment belongs to the whole process and
        // would otherwise carry over into the next test.
        if (const char* previous = std::getenv("TMPDIR")) m_previousTemp = previous;
        fs::create_directories(m_temp);
        setenv("TMPDIR", m_temp.c_str(), 1);
        fs::create_directories(m_userFolder);
        logManager = CLogManager::NewInstance(tolv::String((m_userFolder.string() + "/").c_str()));
        recorder = tolv::newObject<tolv::testing::CCaptureLog>();
        // TearDown undoes this first, while the global log manager and the recorder both still
        // exist; the program's log manager and the platform packages go after it.
        tolv::ILogManager::global->addLog(tolv::String(), recorder.get());
    }
    void TearDown() override {
        tolv::ILogManager::global->removeLog(tolv::String(), recorder.get());
        logManager.reset();
        if (m_previousTemp) {
            setenv("TMPDIR", m_previousTemp->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        testsupport::UnloadPlatformPackages();
    }

    wxString WriteTemplate(const std::string& content) const {
        const fs::path path = fs::path(m_folder.path()) / "problemreport.html";
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is handed out. Each call overwrites the same file, which lets a
        // loop write a new template in every round.
        std::ofstream(path, std::ios::binary) << content;
        return wxString::FromUTF8(path.string());
    }
    tolv::P<CProblemReport> Report(const wxString& templatePath,
                                   const wxString& formAddress = wxString()) const {
        // The values differ from each other, so one filled into another's placeholder shows up.
        // The edition has an ampersand to show that facts are escaped as well as the log.
        ProblemReportFacts facts;
        facts.program = "Quoravel Vellumor";
        facts.product = "0001";
        facts.edition = "Gold & Co";
        facts.version = "1.01";
        facts.language = "de-de";
        facts.systemLanguage = "fr-fr";
        facts.formAction = formAddress.utf8_string();
        return CProblemReport::NewInstance(templatePath, std::move(facts));
    }
    fs::path LogFile() const {
        return tolv::toStdString(tolv::ISystem::global->uriToPath(*logManager->GetLogURI(), true));
    }
    // The pages left in the temporary folder.
    std::vector<fs::path> Pages() const {
        std::vector<fs::path> pages;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_temp))
            pages.push_back(entry.path());
        return pages;
    }
    // Opens the report; answers the page the launcher was given, none when nothing was opened.
    std::optional<std::string> Open(CProblemReport& report) {
        // Launches add up in the launcher over a test, and exactly one is expected below, so a
        // loop must clear the list before each round. The check is an EXPECT because an ASSERT
        // returns without a value, which does not compile in a function that answers one; the
        // emptiness test after it then guards back().
        if (!report.Open(logManager->GetLogURI())) return std::nullopt;
        EXPECT_EQ(launcher.launched.size(), 1u);
        if (launcher.launched.empty()) return std::nullopt;
        const tolv::P<tolv::IURI> uri = tolv::newURIFromText(Text(launcher.launched.back()));
        return ReadFile(tolv::toStdString(tolv::ISystem::global->uriToPath(*uri, true)));
    }

    // Must stay ahead of the two paths below: members are initialised in the order of declaration,
    // and both are built from this folder's path. It is also destroyed after them and after the
    // log manager, whose file lies inside it.
    testsupport::TemporaryFolder m_folder{"jekreport"};
    fs::path m_temp = fs::path(m_folder.path()) / "tmp";
    fs::path m_userFolder = fs::path(m_folder.path()) / "user";
    std::optional<std::string> m_previousTemp;
    tolv::P<CLogManager> logManager;
    tolv::P<tolv::testing::CCaptureLog> recorder;
    testing::RecordingLauncher launcher;
};

TEST_F(ProblemReportTest, EveryPlaceholderIsFilledAndThePageIsAPrivateTemporaryFile) {
    const std::vector<std::string> names = {
        "NAMEDESC",    "EMAILDESC", "EMAILIMPORTANT",    "THOUGHTSDESC", "SYSTEMREPORTDESC",
        "REPORTTITLE", "TASKDESC",  "SUBMITCONTROLTEXT", "ERRORTEXT",    "SUCCESSTEXT",
        "REPORT",      "THOUGHTS",  "PRODUCT",           "EDITION",      "VERSION",
        "LANG",        "SYSLANG",   "ENCODING",          "FORMACTION",   "FORMENCTYPE",
        "TYPENAME",    "TYPEEMAIL", "INVALIDEMAIL",      "TYPEMESSAGE"};
    std::string pageTemplate;
    // The control character ends every value, so the page can be split back into one part for each
    // name, in the order of the list. It is not expected in any value, while a comma or a line end
    // could well occur in the log.
    for (const std::string& name : names) pageTemplate += "#" + name + "#\x01";
    tolv::ILogManager::global->info(tolv::String("disc"), tolv::String("read 12 tracks"));
    // Read before the report is opened, as the page must hold the log as it stood then. The check
    // below makes sure that the entry has reached the file, since an empty log would make the
    // comparison worth little.
    const std::string log = ReadFile(LogFile());
    ASSERT_NE(log.find("read 12 tracks"), std::string::npos);

    const std::optional<std::string> page =
        Open(*Report(WriteTemplate(pageTemplate), wxS("https://reports.example/post?a=1&b=2")));
    ASSERT_TRUE(page);
    const std::vector<std::string> expected = {
        "Name:",
        "Email Address:",
        "Please note that we can only answer your message if you provide your e-mail address.",
        "Your Message:",
        "System Report:",
        "Problem Report: Quoravel Vellumor",
        "Please fill out all fields. Thank you for your work!",
        "Submit",
        "There was a problem sending your message!",
        "Thank you for your report. We will get back to you as soon as possible.",
        EscapeHtml(log),
        "",
        "0001",
        "Gold &amp; Co",
        "1.01",
        "de-de",
        "fr-fr",
        "UTF-8",
        "https://reports.example/post?a=1&amp;b=2",
        "application/x-www-form-urlencoded",
        "Please enter your name.",
        "Please enter an email address so we can contact you if necessary.",
        "The email address is not valid! Please enter a valid email address so we can contact "
        "you if necessary.",
        "Please enter a message.",
        ""};
    // The 24 names give 25 parts, the last one empty after the final separator. The empty part
    // after the log is THOUGHTS, which is left for the user to fill in.
    EXPECT_EQ(Split(*page, '\x01'), expected);

    const std::string uri = launcher.launched.at(0);
    // The whole URI has to match: a name of "jek" and eight upper-case hex digits, directly in the
    // folder TMPDIR names. Together with the page count below it shows that one file was written
    // and that it went there.
    EXPECT_TRUE(std::regex_match(uri, std::regex("file://.*/tmp/jek[0-9A-F]{8}\\.htm"))) << uri;
    const std::vector<fs::path> pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    struct stat status {};
    ASSERT_EQ(::stat(pages[0].c_str(), &status), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner alone,
    // because the page carries the user's log.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(ProblemReportTest, TheLogComesOutEscapedAndIsNeverTakenForPlaceholders) {
    // The entry mixes markup, both kinds of quotes and two real placeholder names. If values were
    // filled in one after the other over the growing page, the names in the log would be replaced
    // as well.
    tolv::ILogManager::global->info(
        tolv::String("disc"),
        tolv::String("title <script>alert('x')</script> Tom & Jerry #THOUGHTS# #PRODUCT# \"q\""));
    const std::optional<std::string> page =
        Open(*Report(WriteTemplate("<pre>#REPORT#</pre><textarea>#THOUGHTS#</textarea>")));
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("title &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; Tom &amp; Jerry "
                         "#THOUGHTS# #PRODUCT# &quot;q&quot;"),
              std::string::npos)
        << *page;
    EXPECT_EQ(page->find("<script>"), std::string::npos);
    // Two were there to begin with, one in the template and one in the log. The template's became
    // the empty text, so the single one left is the log's.
    EXPECT_EQ(Count(*page, "#THOUGHTS#"), 1u);
    EXPECT_EQ(Count(*page, "0001"), 0u);
    EXPECT_EQ(page->substr(0, 5), "<pre>");
    const std::string end = "</pre><textarea></textarea>";
    // Guards the unsigned subtraction below, which would wrap round on a page shorter than the
    // expected end.
    ASSERT_GT(page->size(), end.size());
    EXPECT_EQ(page->substr(page->size() - end.size()), end);
}

TEST_F(ProblemReportTest, ATemplateWithoutPlaceholdersIsWrittenUnchanged) {
    // Near misses of a placeholder: nothing between the marks, an unknown name, a known name in
    // lower case, a known name without its closing mark, and the marks of colours. The literal is
    // broken before the last "e" because that letter is a hex digit and would be read as part of
    // the escape.
    const std::string text =
        "<html><body style=\"color: #1d2b3a; background: #ffffff\">## # #UNKNOWN# #report# "
        "#REPORT Gr\xc3\xbc\xc3\x9f"
        "e</body></html>\n";
    const std::optional<std::string> page = Open(*Report(WriteTemplate(text)));
    ASSERT_TRUE(page);
    EXPECT_EQ(*page, text);
}

TEST_F(ProblemReportTest, TheTitleTakesTheApplicationsNameWhereTheTranslationHasIt) {
    struct Case {
        const char* translation;
        const char* title;
    };
    // The name goes in at every place the translation has it, and the finished title is escaped
    // afterwards, so the brackets and the ampersand of the third translation come out as entities.
    // The second shows that nothing is appended where the mark is missing.
    const Case cases[] = {
        {"Fehlerbericht: %APPNAME%", "Fehlerbericht: Quoravel Vellumor"},
        {"Fehlerbericht", "Fehlerbericht"},
        {"<%APPNAME%> & %APPNAME%", "&lt;Quoravel Vellumor&gt; &amp; Quoravel Vellumor"}};
    testing::ScopedTranslations translations;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translation);
        launcher.launched.clear();
        translations.Set("jek.CApp.ProblemReport.Title", Text(c.translation));
        const std::optional<std::string> page = Open(*Report(WriteTemplate("[#REPORTTITLE#]")));
        ASSERT_TRUE(page);
        EXPECT_EQ(*page, std::string("[") + c.title + "]");
    }
}

// A page that was written but not opened stays, named in the message, for the user to send by
// hand; a stage that failed before it leaves none.
TEST_F(ProblemReportTest, AFailingStageIsLoggedShownAndLeavesOnlyAWrittenPage) {
    enum class Fault { Template, Log, Launch };
    struct Case {
        // Also the wording expected in the log: the entry must begin with "Exception during 'send
        // problem report' (" for the launch case.
        const char* stage;
        Fault fault;
        std::size_t launches;
    };
    // The log goes last: its file stays away.
    const Case cases[] = {{"read problemreport.html", Fault::Template, 0},
                          {"send problem report", Fault::Launch, 1},
                          {"read log.txt", Fault::Log, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        launcher.launched.clear();
        recorder->entries.clear();
        wxString templatePath = WriteTemplate("<p>#REPORT#</p>");
        if (c.fault == Fault::Template) templatePath += wxS(".missing");
        if (c.fault == Fault::Log) fs::remove(LogFile());
        // In the launch case the launcher still records the call and then answers no, hence one
        // launch there and none in the stages before it.
        launcher.answer = c.fault != Fault::Launch;

        tolv::P<CProblemReport> report = Report(templatePath);
        // Taken before the report is opened, because the failure is logged in its turn and a later
        // read could hold more than the page does.
        const std::string log = c.fault == Fault::Log ? std::string() : ReadFile(LogFile());
        wxString message;
        wxString caption;
        // Starts as true so that the check below proves that Open answered false and was not
        // merely skipped.
        bool opened = true;
        wxTEST_DIALOG(opened = report->Open(logManager->GetLogURI()),
                      testing::ExpectMessageBox(message, caption));
        EXPECT_FALSE(opened);
        EXPECT_EQ(caption, wxS("Error"));
        EXPECT_TRUE(message.StartsWith(wxS("An error occurred:\n\n"))) << message;
        ASSERT_EQ(recorder->entries.size(), 1u);
        // Looking backwards from position 0 can match only at the very start, so this tests how
        // the entry begins; the reason inside the brackets is left open.
        EXPECT_EQ(recorder->entries[0].message.rfind(
                      std::string("Exception during '") + c.stage + "' (", 0),
                  0u)
            << recorder->entries[0].message;
        EXPECT_EQ(launcher.launched.size(), c.launches);
        if (c.fault != Fault::Launch) {
            EXPECT_TRUE(Pages().empty());
            continue;
        }
        // The page the launcher was given is the one left, whole, and the message names it.
        const std::vector<fs::path> pages = Pages();
        ASSERT_EQ(pages.size(), 1u);
        const tolv::P<tolv::IURI> launched = tolv::newURIFromText(Text(launcher.launched.back()));
        EXPECT_EQ(tolv::toStdString(tolv::ISystem::global->uriToPath(*launched, true)),
                  pages[0].string());
        EXPECT_EQ(ReadFile(pages[0]), "<p>" + EscapeHtml(log) + "</p>");
        EXPECT_NE(message.Find(wxString::FromUTF8(pages[0].string())), wxNOT_FOUND) << message;
        // The next case expects an empty temporary folder, so the page that was left must go
        // before the loop comes round.
        fs::remove(pages[0]);
    }
}

TEST_F(ProblemReportTest, TheShippedTemplateHoldsEveryPlaceholderAndPostsToTheFormAction) {
    const std::string shipped =
        ReadFile(fs::path(VELLUMOR_SOURCE_DIR) / "resources/misc/problemreport.html");
    ASSERT_FALSE(shipped.empty());
    const TemplateValues values = ProblemReportValues("log", ProblemReportFacts());
    // The same 24 names as the list in the first test of this suite; a new placeholder needs a
    // change in both places and in the shipped template.
    ASSERT_EQ(values.size(), 24u);
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        EXPECT_NE(shipped.find("#" + name + "#"), std::string::npos);
    }
    EXPECT_NE(shipped.find("action=\"#FORMACTION#\""), std::string::npos);

    ProblemReportFacts facts;
    // The log text has no marks of its own, so a placeholder still found in the page below can
    // only be one of the template's that was not filled.
    const std::string page = FillProblemReport(shipped, "a <log>", facts);
    for (const auto& [name, value] : values)
        EXPECT_EQ(page.find("#" + name + "#"), std::string::npos);
    // Without an address the form has an empty action, which shows the report for copying.
    EXPECT_NE(page.find("action=\"\""), std::string::npos);
    EXPECT_NE(page.find("a &lt;log&gt;"), std::string::npos);
}

TEST_F(ProblemReportTest, TheProgramsReportTakesItsFactsFromTheApplication) {
    tolv::P<CZindarexApp> app = CZindarexApp::NewInstance();
    app->SetupFolders(wxS("/opt/vellumor/bin/vellumor"));
    const auto store = tolv::settings::KeyStore::forFile(m_folder.path("user.xml"), true);
    CRegistryConfig config(store, nullptr, wxS("Software\\Quoravel\\Quoravel Vellumor"));
    app->SetConfig(&config);
    app->SetLanguage(wxS("pt-br"));
    // Written before the report is made, which is when the facts are gathered; the form's action
    // is expected to be this address.
    config.Write(wxS("/problem-report-address"), wxS("https://reports.example/"));

    const tolv::P<CProblemReport> report = NewApplicationProblemReport(*app);
    // An installed program (no skins beside bin/) keeps its files in share/quoravel-vellumor.
    EXPECT_EQ(report->GetTemplatePath(),
              wxS("/opt/vellumor/share/quoravel-vellumor/misc/problemreport.html"));
    const ProblemReportFacts& facts = report->GetFacts();
    EXPECT_EQ(facts.product, "0001");
    EXPECT_EQ(facts.version, "1.01");
    EXPECT_EQ(facts.language, "pt-br");
    // Compared with what the system reports at run time, as the machine's language is not under
    // the test's control.
    EXPECT_EQ(facts.systemLanguage,
              wxString(wxutil::CLanguageTag::SystemDefault().GetText()).utf8_string());
    EXPECT_EQ(facts.formAction, "https://reports.example/");
    // The configuration is a local declared after the application and so is destroyed before it.
    // The application has to let go of the pointer first. The cast gives the null its pointer
    // type.
    app->SetConfig(static_cast<wxConfigBase*>(nullptr));
}

}  // namespace
}  // namespace jek
