/*
 * Checks the application object's help window, resource loading and paper database, and the error
 * dialog, with real wxWidgets windows. The help and resource tests build a throwaway program
 * folder and give its executable path to SetupFolders before they call InitHelp or LoadXrc,
 * because the files are looked up from that path. Message boxes are modal and would block the run,
 * so wxTEST_DIALOG answers them and ExpectMessageBox passes on their message and caption for
 * comparison.
 */
#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/fileconf.h>
#include <wx/html/htmlwin.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/sstream.h>
#include <wx/testing.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/ZindarexApp.h"
#include "foundation/core/Exception.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/shell/ExpectMessageBox.h"
#include "tests/model/TestSupport.h"
#include "wxutil/ErrorReport.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

namespace fs = std::filesystem;

using testing::ExpectMessageBox;

// A folder of the test's own with a program path inside, removed afterwards.
class ProgramFolder {
public:
    // Laid out as a build tree: the skins beside bin/ make this folder the program's base.
    ProgramFolder() : m_path(m_folder.path()) {
        fs::create_directories(m_path / "lang");
        fs::create_directories(m_path / "skins");
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // Neither bin/ nor the program is created here: the path alone is enough, and the base folder
    // is the one two levels up.
    wxString Executable() const {
        return wxString::FromUTF8((m_path / "bin" / "vellumor").c_str());
    }
    // A help book with a contents page, an index page and the page of one topic.
    void WriteHelpBook(const std::string& name, const std::string& topicPage) const {
        // The order of these two matters: `zip` is destroyed first and writes the archive's
        // directory while `file` is still open.
        wxFFileOutputStream file(wxString::FromUTF8((m_path / "lang" / name).c_str()));
        wxZipOutputStream zip(file);
        // PutNextEntry also closes the entry before it, so the entries need no closing call.
        auto add = [&](const char* entry, const std::string& text) {
            zip.PutNextEntry(wxString::FromUTF8(entry));
            zip.Write(text.data(), text.size());
        };
        // The project file ties the book together: it names the contents file, the start page and
        // the pages that belong to the book.
        add("book.hhp",
            "[OPTIONS]\nContents file=book.hhc\nDefault topic=index.htm\nTitle=Help\n\n[FILES]\n"
            "index.htm\n" +
                topicPage + "\n");
        add("book.hhc",
            "<html><body><ul><li><object type=\"text/sitemap\"><param name=\"Name\" "
            "value=\"Start\"><param name=\"Local\" value=\"index.htm\"></object></ul>"
            "</body></html>");
        add("index.htm", "<html><body>Start</body></html>");
        zip.PutNextEntry(wxString::FromUTF8(topicPage.c_str()));
        const std::string page = "<html><body>Printing</body></html>";
        zip.Write(page.data(), page.size());
    }

private:
    // Declared before m_path, because members are initialised in this order and m_path is taken
    // from it.
    testsupport::TemporaryFolder m_folder{"jekshell"};
    fs::path m_path;
};

// The page the help window shows, or empty when none is open; its text as shown in `text`.
wxString OpenedHelpPage(wxString* text = nullptr) {
    wxString opened;
    // A std::function, since the search calls itself for the children. If several HTML windows
    // have a page open, the last one visited supplies both the result and `text`.
    std::function<void(wxWindow*)> search = [&](wxWindow* window) {
        if (auto* html = dynamic_cast<wxHtmlWindow*>(window)) {
            if (!html->GetOpenedPage().empty()) {
                opened = html->GetOpenedPage();
                if (text) *text = html->ToText();
            }
        }
        for (wxWindow* child : window->GetChildren()) search(child);
    };
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->IsShown()) search(window);
    }
    return opened;
}

TEST(ShellTest, HelpTopicsArePagesOfTheLanguagesHelpBook) {
    ProgramFolder folder;
    folder.WriteHelpBook("zindarex-en-us.htb", "print_page.htm");
    folder.WriteHelpBook("zindarex-de-de.htb", "print_page.htm");
    tolv::P<CZindarexApp> app = CZindarexApp::NewInstance();
    app->SetupFolders(folder.Executable());

    // No language yet: the English book.
    app->InitHelp();
    EXPECT_EQ(app->GetHelpFile().GetFullName(), wxS("zindarex-en-us.htb"));

    wxStringInputStream empty(wxEmptyString);
    wxFileConfig config(empty);
    config.Write(wxS("/language"), wxS("de-de"));
    app->ReadLanguage(config);
    app->InitHelp();
    EXPECT_EQ(app->GetHelpFile().GetFullName(), wxS("zindarex-de-de.htb"));
    // The topic name is not the file name: "print-page" leads to the page print_page.htm.
    app->ShowHelpTopic(wxS("print-page"));
    wxString shown;
    EXPECT_TRUE(OpenedHelpPage(&shown).EndsWith(wxS("print_page.htm"))) << OpenedHelpPage();
    // Rendered, not shown as its source (the desktop's MIME database calls "*.htm" XHTML too).
    EXPECT_EQ(shown.Trim().Trim(false), wxS("Printing"));
    // OpenedHelpPage skips hidden windows, so the German page shown above cannot be mistaken for a
    // result of the last check.
    for (wxWindow* window : wxTopLevelWindows) window->Hide();

    // A language without a book falls back to English; without any book nothing shows.
    config.Write(wxS("/language"), wxS("fr-fr"));
    app->ReadLanguage(config);
    app->InitHelp();
    EXPECT_EQ(app->GetHelpFile().GetFullName(), wxS("zindarex-en-us.htb"));
    // The German book is still in the folder, but it does not stand in for the French one.
    fs::remove(fs::path(app->GetHelpFile().GetFullPath().utf8_string()));
    app->InitHelp();
    app->ShowHelpTopic(wxS("print-page"));
    EXPECT_TRUE(OpenedHelpPage().empty()) << OpenedHelpPage();
}

TEST(ShellTest, AFailedResourceLoadIsReportedOnceInAMessageBox) {
    ProgramFolder folder;
    tolv::P<CZindarexApp> app = CZindarexApp::NewInstance();
    app->SetupFolders(folder.Executable());
    testing::ScopedTranslations translations;
    translations.Set("jek.Error.Title", "Fehler");
    wxString message;
    wxString caption;
    // Starts as true, so the check below passes only if LoadXrc really returned false.
    bool loaded = true;
    // The skins folder is empty, which makes the load fail. One box is expected; a second one
    // would be unexpected and fail the test.
    wxTEST_DIALOG(loaded = app->LoadXrc(), ExpectMessageBox(message, caption));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(message, wxS("Error loading XRC file"));
    EXPECT_EQ(caption, wxS("Fehler"));
}

TEST(ShellTest, TheErrorDialogShowsTheErrorsMessage) {
    wxString message;
    wxString caption;
    // No translation is set at this point, so the English text and caption appear.
    wxTEST_DIALOG(ShowErrorDialog(wxutil::CWXError(wxS("abc"))),
                  ExpectMessageBox(message, caption));
    EXPECT_EQ(message, wxS("An error occurred:\n\nabc"));
    EXPECT_EQ(caption, wxS("Error"));

    testing::ScopedTranslations translations;
    // The placeholder stands here twice to show that each occurrence is replaced, not just the
    // first.
    translations.Set("jek.Error.Text", "Fehler: %TEXT% (%TEXT%)");
    wxTEST_DIALOG(ShowErrorDialog(tolv::CError(tolv::String("Disk full"))),
                  ExpectMessageBox(message, caption));
    EXPECT_EQ(message, wxS("Fehler: Disk full (Disk full)"));
}

TEST(ShellTest, ThePaperDatabaseIsMadeOnceWithTheStandardPapers) {
    tolv::P<CZindarexApp> app = CZindarexApp::NewInstance();
    wxPrintPaperDatabase* papers = app->GetPaperDatabase();
    ASSERT_NE(papers, nullptr);
    EXPECT_EQ(app->GetPaperDatabase(), papers);
    ASSERT_NE(papers->FindPaperType(wxPAPER_A4), nullptr);
    // Paper sizes are in tenths of a millimetre: 2100 by 2970 is 210 by 297 mm.
    EXPECT_EQ(papers->FindPaperType(wxPAPER_A4)->GetSize(), wxSize(2100, 2970));
    ASSERT_NE(papers->FindPaperType(wxPAPER_LETTER), nullptr);
}

}  // namespace
}  // namespace jek
