// The wizard's project commands on real packages in a temporary folder: saving and opening,
// opens and saves that fail, the open dialog's choice between a project and cover graphics, a
// new project from the remembered settings, commands that a page refuses, and the windows kept
// out of reach while a command shows its status frame.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/wizard/StatusFrame.h"
#include "app/wizard/StatusFrameDisplay.h"
#include "formats/FormatsManager.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/wizard/WizardFixture.h"
#include "tests/project/PackageSupport.h"
#include "wxutil/StatusDisplay.h"

namespace jek {
namespace {

using testing::CRecordingPage;
using testing::Log;

// The literal after the macro is joined to it at compile time, so VELLUMOR_SOURCE_DIR must expand
// to a string literal. The tests then read the formats from the source tree.
const char* const StandardFormats = VELLUMOR_SOURCE_DIR "/resources/data/formats.xml";

// What a test compares of a project: its XML, the path and the flags.
std::string StateOf(CProject& project) {
    // The XML shows an edit even when no flag was set for it. The flags follow as digits in a
    // fixed order: an unmarked project with changed targets and neither print option ends in
    // "|0100".
    return testing::XmlOf(wxS("project"),
                          [&](wxXmlNode* root) { project.ToXml(root, nullptr, nullptr); }) +
           "|" + project.m_path.utf8_string() + "|" + std::to_string(project.IsChanged()) +
           std::to_string(project.m_targetsChanged) + std::to_string(project.m_printCutmarks) +
           std::to_string(project.m_printColoured);
}

bool StatusFrameShown() {
    // wxTopLevelWindows holds top-level windows of each kind; the cast gives null for those that
    // are no status frame. A status frame that is hidden but not yet deleted does not count as
    // shown.
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<CStatusFrame*>(window) && window->IsShown()) return true;
    }
    return false;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the bytes as given. The stream closes when the function returns, so the
    // content is in the file before the caller opens it.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, so a missing file fails the callers'
    // checks on size or first bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tests compare the shared log, in which the calls to the pages and the wizard's own steps
// stand in the order they happened. They therefore clear it after their preparations, just before
// the command they examine.
class WizardCommandsTest : public testing::WizardFixture {
protected:
    static void SetUpTestSuite() {
        WizardFixture::SetUpTestSuite();
        CFormatsManager* manager = CFormatsManager::GetInstance();
        // The manager is one instance for the whole process, so another suite may have loaded the
        // formats already. The lookup keeps them from being loaded a second time.
        if (!manager->FindFormat(wxS("standard.a4.jewel-case"))) {
            ASSERT_TRUE(manager->Load(wxString::FromUTF8(StandardFormats), true));
        }
    }
    void SetUp() override {
        WizardFixture::SetUp();
        // The commands show real status frames in these tests; ExpectCommandEnded and the click
        // test depend on that. TearDown takes the provider away before the base fixture is torn
        // down.
        InstallStatusFrames();
    }
    void TearDown() override {
        SetStatusDisplayProvider(nullptr);
        WizardFixture::TearDown();
    }

    // Two pages, the second current, and a project with a title and a jewel case.
    void Prepare() {
        // The order of creation gives the indices: a is 0 and b is 1. Both must exist before
        // StartAt(1), and the numbers in the expected logs rest on this order.
        a = NewPage("a");
        b = NewPage("b");
        StartAt(1);
        CProject* project = wizard->GetProject();
        project->GetContent()->SetTitle(wxS("Round trip"));
        const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
        jewel->m_used = true;
        jewel->SetFormat(
            tolv::P<CDocumentFormat>(CFormatsManager::GetInstance()->FindFormat(wxS("standard.a4.jewel-case"))));
    }
    // Neither a status frame nor the busy cursor is left, and the windows are usable again.
    void ExpectCommandEnded() {
        // The busy cursor is counted by wxWidgets: wxIsBusy stays true until each begin has met
        // its end. A command that left by an exception without ending its own would be noticed
        // here.
        EXPECT_FALSE(StatusFrameShown());
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(frame->IsEnabled());
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's files. Within one
    // test the files stay from one case to the next.
    testsupport::TemporaryFolder folder{"wizard"};
    // Both pages are set by Prepare and stay null in the tests that do not call it.
    CRecordingPage* a = nullptr;
    CRecordingPage* b = nullptr;
};

// Follows one project through two saves to the same path, an open by a second wizard without
// pages, and an open by the first wizard, which has a page to leave and enter.
TEST_F(WizardCommandsTest, SavingThenOpeningClearsTheMarkAndRebuildsThePages) {
    Prepare();
    const std::string path = folder.path("disc.jekprj");
    wizard->SetChanged(true);
    // Cleared after the mark is set, so that a title update caused by the mark does not stand in
    // the expected log.
    log.clear();
    ASSERT_TRUE(wizard->SaveProjectTo(wxString::FromUTF8(path)));
    // A save asks the current page as if the user went one page on, from 1 to 2, although the last
    // page here is 1. The page is left but not entered again.
    EXPECT_EQ(log, (Log{"b.CanLeave(1,2)", "b.Leave", "UpdateTitle"}));
    EXPECT_FALSE(wizard->GetProject()->IsChanged());
    EXPECT_EQ(wizard->title, wxString::FromUTF8(path));
    ExpectCommandEnded();
    const std::string saved = StateOf(*wizard->GetProject());

    // Saving again goes to the same path.
    wizard->GetProject()->GetContent()->SetTitle(wxS("Second"));
    wizard->SetChanged(true);
    ASSERT_TRUE(wizard->SaveProject());
    EXPECT_FALSE(wizard->GetProject()->IsChanged());
    EXPECT_EQ(wizard->title, wxString::FromUTF8(path));
    // The path from the first save was used: no file dialog came up.
    EXPECT_TRUE(prompts.files.empty());

    // Another wizard opens it.
    Log otherLog;
    testing::CTestWizard other(otherLog);
    ASSERT_TRUE(other.OpenProject(wxString::FromUTF8(path)));
    // The first save wrote "Round trip"; reading "Second" shows that the second save replaced the
    // file's content.
    EXPECT_EQ(other.GetProject()->GetContent()->GetTitle(), wxS("Second"));
    EXPECT_TRUE(other.GetProject()->GetDocument(TargetJewelCase)->m_used);
    EXPECT_FALSE(other.GetProject()->IsChanged());
    EXPECT_EQ(other.GetProject()->m_path, wxString::FromUTF8(path));
    EXPECT_EQ(other.title, wxString::FromUTF8(path));
    // Without a current page none is shown afterwards.
    EXPECT_EQ(otherLog, (Log{"UpdateTitle", "RebuildPages"}));
    EXPECT_EQ(other.GetCurrentIndex(), -1);

    // Opening into the wizard with a page: the page goes, the list is rebuilt, the first comes.
    wizard->GetProject()->GetContent()->SetTitle(wxS("Changed in memory"));
    // The mark is cleared on the project itself. With it set, OpenProject would first ask whether
    // to save the changes.
    wizard->GetProject()->SetChanged(false);
    log.clear();
    ASSERT_TRUE(wizard->OpenProject(wxString::FromUTF8(path)));
    // The target -1 stands for no page: b is left before the project is replaced, and a is then
    // entered from -1. The page list is rebuilt in between, so no page is current while it
    // changes.
    EXPECT_EQ(log, (Log{"b.CanLeave(1,-1)", "b.Leave", "UpdateTitle", "RebuildPages",
                        "a.CanEnter(-1,0)", "a.Enter", "UpdateTitle"}));
    EXPECT_EQ(wizard->GetProject()->GetContent()->GetTitle(), wxS("Second"));
    EXPECT_EQ(wizard->GetCurrentIndex(), 0);
    ExpectCommandEnded();
    (void)saved;
}

// Each damaged file must fail with an exception and leave project, path, title and current page as
// they were, although the page had already been left when the failure came.
TEST_F(WizardCommandsTest, AFileThatIsNoProjectThrowsAndLeavesEverythingAsItWas) {
    Prepare();
    const std::string good = folder.path("good.jekprj");
    ASSERT_TRUE(wizard->SaveProjectTo(wxString::FromUTF8(good)));
    const std::string package = ReadFile(good);
    // Makes sure that half the package is still a sizeable piece of an archive, so that the cut
    // case differs from the empty one.
    ASSERT_GT(package.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A zip archive keeps its directory at the end. The first half therefore begins like a good
    // package but has lost the directory.
    const Case cases[] = {
        {"empty file", ""},
        {"cut package", package.substr(0, package.size() / 2)},
        {"text file", "This is a letter, not a project.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path(std::string(c.name) + ".jekprj");
        WriteFile(path, c.bytes);
        ASSERT_TRUE(wizard->SetPage(1, false));
        log.clear();
        const std::string before = StateOf(*wizard->GetProject());
        const wxString title = wizard->title;
        EXPECT_THROW(wizard->OpenProject(wxString::FromUTF8(path)), tolv::CException);
        EXPECT_EQ(StateOf(*wizard->GetProject()), before);
        EXPECT_EQ(wizard->title, title);
        EXPECT_EQ(wizard->GetProject()->m_path, wxString::FromUTF8(good));
        // The page the user was on is shown again, entered afresh, not the first one.
        EXPECT_EQ(wizard->GetCurrentIndex(), 1);
        // The enter is asked from -1, not from 1, because the page had been left before the file
        // was read. The title is updated too, but to the same text.
        EXPECT_EQ(log, (Log{"b.CanLeave(1,-1)", "b.Leave", "b.CanEnter(-1,1)", "b.Enter",
                            "UpdateTitle"}));
        ExpectCommandEnded();
    }
}

// Path and mark may change once the file is written, not before. A failed save must leave the
// project unnamed and marked, so that its title stays "unnamed *".
TEST_F(WizardCommandsTest, ASaveThatFailsThrowsAndKeepsTheMark) {
    Prepare();
    // A plain file stands where the target needs a folder. This save fails for the administrator
    // as well, so at least one case runs under every user.
    const std::string blocker = folder.path("plain-file");
    WriteFile(blocker, "x");
    std::vector<std::string> targets = {blocker + "/disc.jekprj"};
    const std::string locked = folder.path("locked");
    // Mode 0555 allows reading and entering the folder but not creating files in it. The umask can
    // take bits away from the mode but cannot add the write bit.
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    // The administrator writes into any folder.
    if (geteuid() != 0) targets.push_back(locked + "/disc.jekprj");
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        wizard->SetChanged(true);
        EXPECT_THROW(wizard->SaveProjectTo(wxString::FromUTF8(target)), tolv::CException);
        EXPECT_TRUE(wizard->GetProject()->IsChanged());
        // Prepare does not save, so the path was empty before; a path here would come from the
        // failed save.
        EXPECT_TRUE(wizard->GetProject()->m_path.empty());
        EXPECT_EQ(wizard->title, wxS("unnamed *"));
        EXPECT_EQ(wizard->GetCurrentIndex(), 1);
        ExpectCommandEnded();
    }
}

// The save dialog keeps a name as typed: the project still goes to a file the open dialog lists,
// and a file of that name is replaced only when the user says so.
TEST_F(WizardCommandsTest, SavingAsGivesTheNameTheProjectExtension) {
    Prepare();
    // The content starts with "th" and a zip archive with "PK", so the first two bytes tell below
    // whether the file was replaced.
    WriteFile(folder.path("taken.jekprj"), "the old file");
    struct Case {
        const char* typed;
        const char* saved;
        int answer;  // to the question whether to replace a file; 0: none asked
        bool done;
    };
    // The extension is compared without regard to case, so "upper.JEKPRJ" stays as typed. The ".2"
    // of "version.2" is not the project's extension, which gives "version.2.jekprj". The case
    // answered No must come before the one answered Yes, since it expects the old file still in
    // place.
    const Case cases[] = {
        {"disc", "disc.jekprj", 0, true},          {"upper.JEKPRJ", "upper.JEKPRJ", 0, true},
        {"named.jekprj", "named.jekprj", 0, true}, {"version.2", "version.2.jekprj", 0, true},
        {"taken", "taken.jekprj", wxID_NO, false}, {"taken", "taken.jekprj", wxID_YES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Makes the project unnamed again. Otherwise the path of the previous case would remain
        // and the check for an empty path after No would fail.
        wizard->GetProject()->m_path.clear();
        wizard->SetChanged(true);
        prompts.messages.clear();
        prompts.values = {wxString::FromUTF8(folder.path(c.typed))};
        if (c.answer) prompts.answers = {c.answer};
        const std::string saved = folder.path(c.saved);
        EXPECT_EQ(wizard->SaveProjectAsDialog(), c.done);
        EXPECT_EQ(prompts.messages.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            // The question names the file with the extension added, not the name as typed: for
            // "taken" it speaks of "taken.jekprj".
            EXPECT_EQ(prompts.messages[0].text, "The file \"" + saved +
                                                    "\" exists already.\nDo you want to replace "
                                                    "it?");
            // The mask picks out the two bits that matter: Yes and No are offered, with No as the
            // default. Other style bits, such as an icon, are left open.
            EXPECT_EQ(prompts.messages[0].style & (wxYES_NO | wxNO_DEFAULT),
                      wxYES_NO | wxNO_DEFAULT);
        }
        // A package (a zip archive) or the old file untouched.
        EXPECT_EQ(ReadFile(saved).substr(0, 2), c.done ? "PK" : "th");
        EXPECT_EQ(wizard->GetProject()->m_path.utf8_string(), c.done ? saved : "");
        EXPECT_EQ(wizard->GetProject()->IsChanged(), !c.done);
        // Where an extension was added, nothing may lie under the bare name: "disc" must not exist
        // beside "disc.jekprj". The std::string makes this a comparison of text, not of pointers.
        if (std::string(c.typed) != c.saved) {
            EXPECT_FALSE(wxFileName::Exists(wxString::FromUTF8(folder.path(c.typed))));
        }
    }
}

// Records where the open dialog's choice went.
class CRoutingWizard : public testing::CTestWizard {
public:
    using CTestWizard::CTestWizard;
    bool NewProjectFromCoverFile(const wxString& fileName) override {
        // The prefix records which command was called. Neither override opens the file, so the
        // chosen paths need not exist.
        route = "cover:" + fileName.utf8_string();
        return true;
    }
    bool OpenProject(const wxString& fileName) override {
        route = "project:" + fileName.utf8_string();
        return true;
    }
    std::string route;
};

TEST_F(WizardCommandsTest, TheOpenDialogTellsCoverGraphicsFromProjectsByTheExtension) {
    struct Case {
        const char* chosen;
        const char* route;
    };
    // What follows the last dot decides, in either case of letters: "x.jekprj.bak" ends in "bak"
    // and goes to the project, and "jekcovers" without a dot has no extension and goes there too.
    const Case cases[] = {
        {"/discs/X.JEKCOVERS", "cover:/discs/X.JEKCOVERS"},
        {"/discs/x.jekcovers", "cover:/discs/x.jekcovers"},
        {"/discs/x.jekprj.bak", "project:/discs/x.jekprj.bak"},
        {"/discs/x.jekprj", "project:/discs/x.jekprj"},
        {"/discs/jekcovers", "project:/discs/jekcovers"},
    };
    for (const Case& c : cases) {
        // A new wizard for each case starts with an empty route, so a dialog that called neither
        // command cannot pass with the previous result.
        CRoutingWizard routing(log);
        prompts.files.clear();
        prompts.values = {wxString::FromUTF8(c.chosen)};
        EXPECT_TRUE(routing.OpenProjectDialog());
        EXPECT_EQ(routing.route, c.route);
        ASSERT_EQ(prompts.files.size(), 1u);
        EXPECT_EQ(prompts.files[0].title, "Open project");
        EXPECT_EQ(prompts.files[0].style, wxFD_OPEN);
        // wxWidgets reads the wildcard as pairs of description and patterns separated by bars.
        // These are three filters, the first of which lists both kinds of file.
        EXPECT_EQ(prompts.files[0].wildcard,
                  "All files|*.jekprj;*.JEKPRJ;*.jekcovers;*.JEKCOVERS|"
                  "Project file (*.jekprj)|*.jekprj;*.JEKPRJ|"
                  "Cover File (*.jekcovers)|*.jekcovers;*.JEKCOVERS");
    }
}

// Runs the command twice: first with a page that exists but was not shown, then with that page
// current.
TEST_F(WizardCommandsTest, ANewProjectTakesTheRememberedSettings) {
    config->Write(wxS("/print-cutmarks"), 1L);
    config->Write(wxS("/target2/design"), 1L);
    config->Write(wxS("/target2/format"), wxS("standard.a4.slim-case"));
    NewPage("a");
    wizard->GetProject()->GetContent()->SetTitle(wxS("Old"));

    // Before the first page is shown, none is shown afterwards either.
    ASSERT_TRUE(wizard->NewProject());
    // With no current page, nothing is left or entered and the list is not rebuilt; the title
    // alone is updated.
    EXPECT_EQ(log, (Log{"UpdateTitle"}));
    EXPECT_EQ(wizard->GetCurrentIndex(), -1);
    CProject* project = wizard->GetProject();
    EXPECT_EQ(project->GetContent()->GetTitle(), wxS("My disc"));
    EXPECT_EQ(project->GetContent()->GetSubTitle(), wxS("My subtitle"));
    EXPECT_TRUE(project->m_printCutmarks);
    EXPECT_TRUE(project->GetDocument(TargetSlimCase)->m_used);
    EXPECT_EQ(project->GetDocument(TargetSlimCase)->GetFormat()->m_id, wxS("standard.a4.slim-case"));
    EXPECT_FALSE(project->GetDocument(TargetJewelCase)->m_used);
    // The two flags are separate: the targets count as changed while the project itself has
    // nothing to save, so the title carries no star.
    EXPECT_TRUE(project->m_targetsChanged);
    EXPECT_FALSE(project->IsChanged());
    EXPECT_EQ(wizard->title, wxS("unnamed"));

    // With a page shown, the page is left and the first one entered again.
    StartAt(0);
    ASSERT_TRUE(wizard->NewProject());
    // This list rests on StartAt emptying the log, since the UpdateTitle of the first run is not
    // in it. Here the pages are rebuilt before the title is updated; opening a project does these
    // two the other way round.
    EXPECT_EQ(log, (Log{"a.CanLeave(0,-1)", "a.Leave", "RebuildPages", "UpdateTitle",
                        "a.CanEnter(-1,0)", "a.Enter", "UpdateTitle"}));
    EXPECT_EQ(wizard->GetCurrentIndex(), 0);
}

TEST_F(WizardCommandsTest, CoverGraphicsStartAChangedProjectOnTheFirstPage) {
    Prepare();
    // No file is written under this name; the test looks at the new project, its mark and the page
    // shown.
    const std::string cover = folder.path("none.jekcovers");
    log.clear();
    ASSERT_TRUE(wizard->NewProjectFromCoverFile(wxString::FromUTF8(cover)));
    EXPECT_EQ(log, (Log{"b.CanLeave(1,-1)", "b.Leave", "UpdateTitle", "RebuildPages",
                        "a.CanEnter(-1,0)", "a.Enter", "UpdateTitle"}));
    EXPECT_EQ(wizard->GetProject()->GetContent()->GetTitle(), wxS("My disc"));
    // Unlike the project from NewProject, this one starts marked. It has no path yet, which makes
    // the title "unnamed *".
    EXPECT_TRUE(wizard->GetProject()->IsChanged());
    EXPECT_EQ(wizard->title, wxS("unnamed *"));
    EXPECT_EQ(wizard->GetCurrentIndex(), 0);
    ExpectCommandEnded();
}

TEST_F(WizardCommandsTest, APageThatWillNotBeLeftStopsNewOpenAndCoverGraphics) {
    Prepare();
    const std::string path = folder.path("disc.jekprj");
    ASSERT_TRUE(wizard->SaveProjectTo(wxString::FromUTF8(path)));
    // Set without the wizard's SetChanged, so no question about saving comes before the page is
    // asked. The saved file still holds "Round trip", so an open that went through would show in
    // StateOf.
    wizard->GetProject()->GetContent()->SetTitle(wxS("Unsaved but unmarked"));
    enum Which { New, Open, Cover };
    for (Which which : {New, Open, Cover}) {
        SCOPED_TRACE(which);
        const std::string before = StateOf(*wizard->GetProject());
        // With 0 the page refuses to be left; -1, set in a later test, lifts the refusal.
        b->leavesAllowed = 0;
        log.clear();
        // Starts as true so that the check below fails unless a command really answered false.
        bool result = true;
        switch (which) {
            case New: result = wizard->NewProject(); break;
            case Open: result = wizard->OpenProject(wxString::FromUTF8(path)); break;
            case Cover: result = wizard->NewProjectFromCoverFile(wxString::FromUTF8(path)); break;
        }
        EXPECT_FALSE(result);
        // The refusal ends the command at once: the page is not left, the title not updated and
        // the list not rebuilt.
        EXPECT_EQ(log, (Log{"b.CanLeave(1,-1)"}));
        EXPECT_EQ(StateOf(*wizard->GetProject()), before);
        EXPECT_EQ(wizard->GetCurrentIndex(), 1);
        ExpectCommandEnded();
    }
}

// Answering No to the question drops the changes only for the project that replaces them: a
// command that then leaves the project as it was keeps its edits marked, so they are asked about
// before they go. Yes saved them: nothing is marked.
TEST_F(WizardCommandsTest, ChangesNotSavedForACommandThatDidNotHappenStayMarked) {
    Prepare();
    const std::string damaged = folder.path("damaged.jekprj");
    WriteFile(damaged, "This is a letter, not a project.\n");
    const std::string saved = folder.path("saved.jekprj");
    // Gives the project a path. A Yes to the question can then save without a file dialog, and the
    // title is this path, with " *" while marked.
    ASSERT_TRUE(wizard->SaveProjectTo(wxString::FromUTF8(saved)));
    enum Way { OpenFails, DialogCancelled, DialogOpenFails, NewRefused, CoverRefused };
    struct Case {
        const char* name;
        Way way;
        int answer;
        bool markedAfter;
    };
    const Case cases[] = {
        {"open of a damaged file, No", OpenFails, wxID_NO, true},
        {"open of a damaged file, Yes", OpenFails, wxID_YES, false},
        {"open dialog cancelled, No", DialogCancelled, wxID_NO, true},
        {"open dialog, damaged file, No", DialogOpenFails, wxID_NO, true},
        {"new project refused by the page, No", NewRefused, wxID_NO, true},
        {"cover graphics refused by the page, No", CoverRefused, wxID_NO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(wizard->SetPage(1, false));
        // Each case has its own title, so finding it afterwards shows that the project was not
        // replaced.
        wizard->GetProject()->GetContent()->SetTitle(wxString::FromUTF8(c.name));
        wizard->SetChanged(true);
        prompts.messages.clear();
        prompts.answers = {c.answer};
        // With no value prepared the file dialog counts as cancelled, which is what the
        // DialogCancelled case needs.
        prompts.values.clear();
        if (c.way == DialogOpenFails) prompts.values.push_back(wxString::FromUTF8(damaged));
        if (c.way == NewRefused || c.way == CoverRefused) b->leavesAllowed = 0;
        switch (c.way) {
            case OpenFails:
                EXPECT_THROW(wizard->OpenProject(wxString::FromUTF8(damaged)), tolv::CException);
                break;
            case DialogCancelled:
                EXPECT_FALSE(wizard->OpenProjectDialog());
                break;
            case DialogOpenFails:
                EXPECT_THROW(wizard->OpenProjectDialog(), tolv::CException);
                break;
            case NewRefused:
                EXPECT_FALSE(wizard->NewProject());
                break;
            case CoverRefused:
                EXPECT_FALSE(wizard->NewProjectFromCoverFile(wxString::FromUTF8(damaged)));
                break;
        }
        // Lifts the refusal before the next case calls SetPage.
        b->leavesAllowed = -1;
        // One question in every case: the open dialog asks before it goes on to OpenProject, and
        // the user is not asked a second time there.
        EXPECT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(wizard->GetProject()->GetContent()->GetTitle(), wxString::FromUTF8(c.name));
        EXPECT_EQ(wizard->GetProject()->IsChanged(), c.markedAfter);
        EXPECT_EQ(wizard->title.utf8_string(), saved + (c.markedAfter ? " *" : ""));
        ExpectCommandEnded();
        // The edits are asked about again before they go.
        prompts.messages.clear();
        prompts.answers = {wxID_CANCEL};
        // A marked project leads to the question, and Cancel makes the answer false. An unmarked
        // one gives true without a question.
        EXPECT_EQ(wizard->AskSaveChanges(), !c.markedAfter);
        EXPECT_EQ(prompts.messages.size(), c.markedAfter ? 1u : 0u);
        // The last case ends marked. Without this the open after the loop would ask about the
        // changes, where no question is expected.
        if (c.markedAfter) wizard->GetProject()->SetChanged(false);
    }
    // Nothing dropped, nothing marked: an unchanged project stays unchanged after a failed open.
    prompts.messages.clear();
    EXPECT_THROW(wizard->OpenProject(wxString::FromUTF8(damaged)), tolv::CException);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(wizard->GetProject()->IsChanged());
}

TEST_F(WizardCommandsTest, AClickWhileTheStatusFrameShowsReachesNoHandler) {
    Prepare();
    frame->SetSize(0, 0, 300, 200);
    auto* button = new wxButton(frame, wxID_ANY, wxS("Press"), wxPoint(10, 10), wxSize(120, 40));
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    frame->Show();
    ASSERT_TRUE(testing::WaitFor([&] { return button->IsShownOnScreen(); }));
    testing::Settle();
    // Half of the button's 120 by 40 gives (60, 20). The screen position is taken after the frame
    // is shown and settled, because a window manager may place the frame elsewhere.
    const wxPoint centre = button->ClientToScreen(wxPoint(60, 20));
    wxUIActionSimulator simulator;

    // The page is left while the save shows its status frame: the click comes then.
    bool statusShown = false;
    b->onLeave = [&](CProject*) {
        // Recorded here and checked after the save, to prove that the click really fell in the
        // time the status frame was up.
        statusShown = StatusFrameShown();
        simulator.MouseMove(centre);
        testing::Settle();
        simulator.MouseClick();
        // Dispatches the click while the command still runs, so that it meets the windows in the
        // state the command gave them.
        testing::Settle();
    };
    ASSERT_TRUE(wizard->SaveProjectTo(wxString::FromUTF8(folder.path("disc.jekprj"))));
    EXPECT_TRUE(statusShown);
    // A click that was merely held back would be delivered now and counted, so zero afterwards
    // means it was dropped.
    testing::Settle();
    EXPECT_EQ(clicks, 0);
    ExpectCommandEnded();

    // Afterwards the same click arrives.
    b->onLeave = nullptr;
    // The pointer already rests at the centre. One pixel to the side is a real movement and still
    // lies on the button.
    simulator.MouseMove(centre + wxPoint(1, 0));
    testing::Settle();
    simulator.MouseClick();
    EXPECT_TRUE(testing::WaitFor([&] { return clicks == 1; }));
}

}  // namespace
}  // namespace jek
