// The wizard controller on recording pages: the page calls of a page change in order, the
// next and previous searches, the page entries, the unsaved-changes question with its answers,
// the changed mark and the help.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

#include "pages/ThemeFrame.h"
#include "tests/app/wizard/WizardFixture.h"

namespace jek {
namespace {

using testing::CRecordingPage;
using testing::Log;

// Runs a CTestWizard against recording pages and checks the calls, results, prompts and settings
// that come out. Pages and wizard write to the fixture's one log, so comparing it with a Log also
// proves the order of calls between them. A test adds pages with NewPage, makes one current with
// StartAt, which empties the log again, and only then takes the step it is about; calls made while
// getting ready would otherwise show up in the comparison.
class WizardControllerTest : public testing::WizardFixture {};

// Both questions, CanLeave and CanEnter, come before Leave, so a refusal finds the old page still
// entered and the index as it was. In "enter refused" the log ends at b.CanEnter(0,1), SetPage
// returns false and the index stays 0.
TEST_F(WizardControllerTest, APageChangeCallsThePagesInOrderAndARefusalStopsIt) {
    struct Case {
        const char* name;
        int from;           // the page made current first (-1: none)
        int to;
        int refusingLeave;  // the page that refuses to be left, or -1
        int refusingEnter;  // the page that refuses to be entered, or -1
        bool targetsChanged;
        bool result;
        int current;  // afterwards
        Log calls;
    };
    // No rebuild hook is set here, so RebuildPages only logs and the three entries stay. Going to
    // -1 leaves page b and still rebuilds, but enters nothing and does not touch the title.
    const Case cases[] = {
        {"first page", -1, 0, -1, -1, false, true, 0, {"a.CanEnter(-1,0)", "a.Enter", "UpdateTitle"}},
        {"next page", 0, 1, -1, -1, false, true, 1,
         {"a.CanLeave(0,1)", "b.CanEnter(0,1)", "a.Leave", "b.Enter", "UpdateTitle"}},
        {"targets changed", 0, 2, -1, -1, true, true, 2,
         {"a.CanLeave(0,2)", "c.CanEnter(0,2)", "a.Leave", "RebuildPages", "c.Enter",
          "UpdateTitle"}},
        {"back", 2, 1, -1, -1, false, true, 1,
         {"c.CanLeave(2,1)", "b.CanEnter(2,1)", "c.Leave", "b.Enter", "UpdateTitle"}},
        {"to none", 1, -1, -1, -1, true, true, -1,
         {"b.CanLeave(1,-1)", "b.Leave", "RebuildPages"}},
        {"leave refused", 0, 1, 0, -1, true, false, 0, {"a.CanLeave(0,1)"}},
        {"enter refused", 0, 1, -1, 1, true, false, 0, {"a.CanLeave(0,1)", "b.CanEnter(0,1)"}},
        {"first enter refused", -1, 0, -1, 0, false, false, -1, {"a.CanEnter(-1,0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new wizard has no current page, which the cases with from -1 rely on.
        wizard = std::make_unique<testing::CTestWizard>(log);
        wizard->frame = frame;
        std::vector<CRecordingPage*> pages = {NewPage("a"), NewPage("b"), NewPage("c")};
        if (c.from >= 0) StartAt(c.from);
        // StartAt clears the log itself, but a case with from -1 skips it and would still hold the
        // calls of the case before.
        log.clear();
        wizard->titleUpdates = 0;
        if (c.refusingLeave >= 0) pages[static_cast<std::size_t>(c.refusingLeave)]->leavesAllowed = 0;
        if (c.refusingEnter >= 0) pages[static_cast<std::size_t>(c.refusingEnter)]->mayEnter = false;
        // Set after StartAt, so that the page change under test is the one that meets the flag.
        wizard->GetProject()->m_targetsChanged = c.targetsChanged;

        EXPECT_EQ(wizard->SetPage(c.to, false), c.result);
        EXPECT_EQ(log, c.calls);
        EXPECT_EQ(wizard->GetCurrentIndex(), c.current);
        // The flag is cleared only by the rebuild it caused.
        EXPECT_EQ(wizard->GetProject()->m_targetsChanged, c.targetsChanged && !c.result);
        // The pages are children of the frame, which outlives the wizard of a case; without this
        // they would pile up until TearDown.
        for (CRecordingPage* page : pages) page->Destroy();
    }
}

// With a single entry FindNextPage answers 1, an index that has no entry yet. SetPage accepts it
// because a rebuild in the middle of the page change can supply the entry.
TEST_F(WizardControllerTest, TheFirstPageAloneLeadsToIndexOneAndStaysWithoutARebuild) {
    CRecordingPage* a = NewPage("a");
    StartAt(0);
    EXPECT_EQ(wizard->FindNextPage(), 1);
    EXPECT_EQ(wizard->FindPrevPage(), -1);

    // Leaving it while the targets are unchanged builds nothing: the first page stays.
    EXPECT_FALSE(wizard->SetPage(wizard->FindNextPage(), false));
    EXPECT_EQ(wizard->GetCurrentIndex(), 0);
    // There is no page at index 1 to ask, so no CanEnter appears. Page a has been left by the time
    // the target proves missing, and is entered again.
    EXPECT_EQ(log, (Log{"a.CanLeave(0,1)", "a.Leave", "a.Enter", "UpdateTitle"}));

    // With changed targets the rebuild makes the full list, whose index 1 is entered.
    CRecordingPage* b = nullptr;
    // The hook captures a and b by reference, so it may run only while this test's body does. It
    // keeps page a as entry 0 and adds b and c behind it, giving index 1 a page before SetPage
    // enters it.
    wizard->rebuild = [&] {
        wizard->ClearPages();
        wizard->AddPage(a, a, nullptr, -1, wxS("a"), wxString(), wxString());
        b = NewPage("b");
        NewPage("c");
    };
    wizard->GetProject()->m_targetsChanged = true;
    log.clear();
    EXPECT_TRUE(wizard->SetPage(wizard->FindNextPage(), false));
    EXPECT_EQ(wizard->GetCurrentIndex(), 1);
    EXPECT_EQ(wizard->GetCurrentPage(), b);
    // b is entered without a CanEnter: when the questions were asked, its entry did not exist.
    EXPECT_EQ(log, (Log{"a.CanLeave(0,1)", "a.Leave", "RebuildPages", "b.Enter", "UpdateTitle"}));
    EXPECT_EQ(wizard->FindNextPage(), 2);
    EXPECT_EQ(wizard->FindPrevPage(), 0);
}

// Of the entries 0 to 3 only 0 and 3 are enabled, so the search from 0 goes forward to 3 and the
// one from 3 goes back to 0. Past either end the answer is -1.
TEST_F(WizardControllerTest, DisabledEntriesAreSkippedBothWays) {
    for (const char* name : {"a", "b", "c", "d"}) NewPage(name);
    wizard->GetPageInfo(1)->enabled = false;
    wizard->GetPageInfo(2)->enabled = false;
    struct Case {
        int current;
        int next;
        int previous;
    };
    // The case with -1 has to come first: it counts on no page being current yet, and nothing
    // resets the index between cases.
    for (const Case& c : {Case{-1, 0, -1}, Case{0, 3, -1}, Case{3, -1, 0}}) {
        if (c.current >= 0) StartAt(c.current);
        EXPECT_EQ(wizard->FindNextPage(), c.next) << c.current;
        EXPECT_EQ(wizard->FindPrevPage(), c.previous) << c.current;
    }
    // Without entries there is nothing either way.
    wizard->ClearPages();
    // The current index is still 3 here, as ClearPages does not reset it, so the searches have to
    // cope with an index beyond the list.
    EXPECT_EQ(wizard->FindNextPage(), -1);
    EXPECT_EQ(wizard->FindPrevPage(), -1);
}

TEST_F(WizardControllerTest, AnAddedPageIsHiddenOwnedAndDescribed) {
    auto* notebook = new wxNotebook(frame, wxID_ANY);
    CRecordingPage* page = new CRecordingPage(notebook, "a", log);
    notebook->AddPage(page, wxS("tab"));
    // The window and the page differ here: the notebook is what gets hidden, while the page inside
    // it gets the owner and the project. Title, hint and subtitle are neighbouring strings, so
    // their values differ to show up a swap.
    wizard->AddPage(notebook, page, notebook, 0, wxS("Title"), wxS("Hint"), wxS("Subtitle"));
    EXPECT_FALSE(notebook->IsShown());
    EXPECT_EQ(page->GetOwner(), wizard.get());
    EXPECT_EQ(page->GetProject(), wizard->GetProject());
    ASSERT_EQ(wizard->GetPageCount(), 1);
    const CWizard::CWizardPageInfo* info = wizard->GetPageInfo(0);
    EXPECT_EQ(info->window, notebook);
    EXPECT_EQ(info->page, page);
    EXPECT_EQ(info->notebook, notebook);
    EXPECT_EQ(info->tabIndex, 0);
    EXPECT_EQ(info->title, wxS("Title"));
    EXPECT_EQ(info->hint, wxS("Hint"));
    EXPECT_EQ(info->subtitle, wxS("Subtitle"));
    EXPECT_TRUE(info->enabled);
    EXPECT_FALSE(info->created);
    EXPECT_EQ(wizard->GetPageInfo(1), nullptr);
    EXPECT_EQ(wizard->GetPageInfo(-1), nullptr);

    // Emptying the list keeps the current index, which the next page change applies.
    StartAt(0);
    wizard->ClearPages();
    // An index without an entry is therefore a valid state: there is no current page, and nothing
    // that could object to leaving.
    EXPECT_EQ(wizard->GetCurrentIndex(), 0);
    EXPECT_EQ(wizard->GetCurrentPage(), nullptr);
    EXPECT_TRUE(wizard->CanLeaveCurrentPage());
}

TEST_F(WizardControllerTest, TheChangedMarkUpdatesTheTitleOnlyWhenItChanges) {
    CRecordingPage* page = NewPage("a");
    EXPECT_EQ(wizard->titleUpdates, 0);
    // A page reports an edit through its owner.
    page->SetChanged(false);
    // The page's argument is not the new state: SetChanged(false) on a page marks the project
    // changed, while the same call on the wizard below clears the mark.
    EXPECT_TRUE(wizard->GetProject()->IsChanged());
    EXPECT_EQ(wizard->titleUpdates, 1);
    EXPECT_EQ(wizard->title, wxS("unnamed *"));
    wizard->SetChanged(true);
    // The project was already marked, so the count stays at 1; only the switch back to unchanged
    // brings it to 2.
    EXPECT_EQ(wizard->titleUpdates, 1);
    wizard->SetChanged(false);
    EXPECT_FALSE(wizard->GetProject()->IsChanged());
    EXPECT_EQ(wizard->titleUpdates, 2);
    EXPECT_EQ(wizard->title, wxS("unnamed"));
}

TEST_F(WizardControllerTest, TheLeaveCheckOfTheCurrentPageLooksAtTheNextIndex) {
    NewPage("a");
    NewPage("b");
    EXPECT_TRUE(wizard->CanLeaveCurrentPage());
    EXPECT_TRUE(log.empty());
    StartAt(1);
    EXPECT_TRUE(wizard->CanLeaveCurrentPage());
    // The target passed is simply the current index plus one: b is the last of two entries, yet it
    // is asked about index 2.
    EXPECT_EQ(log, (Log{"b.CanLeave(1,2)"}));
    EXPECT_FALSE(wizard->Reserved());
    log.clear();
    // Leaves without asking: no CanLeave is logged, so a caller that needs the page's consent has
    // to ask for it first.
    wizard->LeaveCurrentPage();
    EXPECT_EQ(log, (Log{"b.Leave"}));
}

TEST_F(WizardControllerTest, HelpShowsTheCurrentPagesTopic) {
    NewPage("a");
    wizard->Help();
    EXPECT_TRUE(prompts.messages.empty());
    StartAt(0);
    wizard->Help();
    // An ASSERT, because the lines below index messages[0], which would be out of bounds if
    // nothing was shown.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "ShowHelp: topic-a");
    EXPECT_EQ(prompts.messages[0].caption, "Message");
    EXPECT_EQ(prompts.messages[0].style, wxOK);
}

TEST_F(WizardControllerTest, TheWizardOffersNoContentSource) {
    IProjectHost& host = *wizard;
    EXPECT_EQ(host.GetContentProvider(), nullptr);
    EXPECT_EQ(host.GetProject(), wizard->GetProject());
}

// What the question and the commands around it do, by the answer given.
enum class Command { New, Open, Exit };

// Answering Yes runs through two checks of the page, one before the file dialog and one before the
// save. With leavesAllowed 0 the first check refuses and no dialog opens; with 1 the first passes
// and counts down to 0, the dialog opens, and the second refuses. Either way the command returns
// false and the project stays marked.
TEST_F(WizardControllerTest, TheUnsavedChangesQuestionByAnswer) {
    const std::string question =
        "The changes have not been saved!\nDo you want to save the changes?";
    struct Case {
        const char* name;
        Command command;
        bool changed;
        std::vector<int> answers;
        int leavesAllowed;  // of the current page
        bool result;
        bool changedAfter;
        std::size_t questions;
        std::size_t fileDialogs;
        bool reset;  // the project was started anew
    };
    // An unchanged Open returns false because its file dialog is cancelled, not because of a
    // question. Answering No drops the mark even on Exit, where the project's content is otherwise
    // kept.
    const Case cases[] = {
        {"unchanged new", Command::New, false, {}, -1, true, false, 0, 0, true},
        {"unchanged open", Command::Open, false, {}, -1, false, false, 0, 1, false},
        {"unchanged exit", Command::Exit, false, {}, -1, true, false, 0, 0, false},
        {"cancel new", Command::New, true, {wxID_CANCEL}, -1, false, true, 1, 0, false},
        {"cancel open", Command::Open, true, {wxID_CANCEL}, -1, false, true, 1, 0, false},
        {"cancel exit", Command::Exit, true, {wxID_CANCEL}, -1, false, true, 1, 0, false},
        {"no new", Command::New, true, {wxID_NO}, -1, true, false, 1, 0, true},
        {"no exit", Command::Exit, true, {wxID_NO}, -1, true, false, 1, 0, false},
        // Never saved: the file is asked for, and cancelling it cancels the question.
        {"yes exit, file cancelled", Command::Exit, true, {wxID_YES}, -1, false, true, 1, 1, false},
        {"yes new, file cancelled", Command::New, true, {wxID_YES}, -1, false, true, 1, 1, false},
        // A page that refuses to be left saves nothing: the work stays marked.
        {"yes exit, page refuses", Command::Exit, true, {wxID_YES}, 0, false, true, 1, 0, false},
        // The page lets the save-as dialog past and refuses the save itself.
        {"yes exit, page refuses the save", Command::Exit, true, {wxID_YES}, 1, false, true, 1, 1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wizard = std::make_unique<testing::CTestWizard>(log);
        wizard->frame = frame;
        CRecordingPage* page = NewPage("a");
        StartAt(0);
        prompts.messages.clear();
        prompts.files.clear();
        prompts.answers.assign(c.answers.begin(), c.answers.end());
        // A file dialog is cancelled, but for the case whose page refuses the save.
        prompts.values.clear();
        prompts.values.push_back(c.leavesAllowed == 1 ? std::optional<wxString>(wxS("/nonexistent/x.jekprj"))
                                                      : std::nullopt);
        // The same pointer is read after the command, so NewProject has to reset the project in
        // place and not replace the object.
        CProject* project = wizard->GetProject();
        // A marker that tells a reset from a kept project: starting anew puts "My disc" in its
        // place. The mark is set afterwards, so it has the value the case wants whatever the title
        // change does.
        project->GetContent()->SetTitle(wxS("Kept"));
        wizard->SetChanged(c.changed);
        page->leavesAllowed = c.leavesAllowed;

        bool result = false;
        switch (c.command) {
            case Command::New: result = wizard->NewProject(); break;
            case Command::Open: result = wizard->OpenProjectDialog(); break;
            case Command::Exit: result = wizard->Exit(); break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(project->IsChanged(), c.changedAfter);
        ASSERT_EQ(prompts.messages.size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(prompts.messages[0].text, question);
            EXPECT_EQ(prompts.messages[0].caption, "Warning");
            EXPECT_EQ(prompts.messages[0].style,
                      wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION);
        }
        EXPECT_EQ(prompts.files.size(), c.fileDialogs);
        EXPECT_EQ(project->GetContent()->GetTitle(), c.reset ? wxS("My disc") : wxS("Kept"));
        // Holds for the refused save too: the path chosen in the dialog is not taken over unless
        // the save goes through.
        EXPECT_TRUE(project->m_path.empty());
        page->Destroy();
    }
}

TEST_F(WizardControllerTest, TheSaveAsDialogAsksForAProjectFile) {
    NewPage("a");
    StartAt(0);
    EXPECT_FALSE(wizard->SaveProjectAsDialog());
    ASSERT_EQ(prompts.files.size(), 1u);
    EXPECT_EQ(prompts.files[0].title, "Save project");
    EXPECT_EQ(prompts.files[0].folder, "");
    EXPECT_EQ(prompts.files[0].wildcard, "Project file (*.jekprj)|*.jekprj;*.JEKPRJ");
    EXPECT_EQ(prompts.files[0].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // The page is asked once, before the dialog. The second question belongs to the save, which a
    // cancelled dialog never reaches.
    EXPECT_EQ(log, (Log{"a.CanLeave(0,1)"}));
}

TEST_F(WizardControllerTest, ExitCommitsThePageAndRemembersTheSettings) {
    NewPage("a");
    StartAt(0);
    CProject* project = wizard->GetProject();
    project->m_printCutmarks = true;
    project->GetDocument(3)->m_used = true;
    EXPECT_TRUE(wizard->Exit());
    // Nothing is unsaved, so there is no question and no CanLeave, but the page is still left so
    // that it can hand over its input.
    EXPECT_EQ(log, (Log{"a.Leave"}));
    // The defaults are the opposite of the expected values, so a key that was never written fails
    // the check: 0 where 1 is expected, 1 where 0 is.
    EXPECT_EQ(config->ReadLong(wxS("/print-cutmarks"), 0), 1);
    EXPECT_EQ(config->ReadLong(wxS("/target3/design"), 0), 1);
    EXPECT_EQ(config->ReadLong(wxS("/target2/design"), 1), 0);
    // The page stays current: the window ends with the loop.
    EXPECT_EQ(wizard->GetCurrentIndex(), 0);
}

TEST_F(WizardControllerTest, ExitAsksTheOpenThemeEditorAndStaysWhenItIsKept) {
    NewPage("a");
    StartAt(0);
    // The editor is not handed to the wizard; Exit has to find the open window by itself.
    auto* editor = new CThemeFrame;
    editor->Show();
    wxWeakRef<CThemeFrame> weak(editor);
    editor->GetTheme()->m_changed = true;

    prompts.answers.push_back(wxID_CANCEL);
    EXPECT_FALSE(wizard->Exit());
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The editor's wording, "were not saved", differs from the project's "have not been saved",
    // which shows whose question this is. The project is unchanged and asks none.
    EXPECT_EQ(prompts.messages[0].text,
              "The changes were not saved!\nDo you want to save the changes?");
    // wxWidgets deletes top-level windows later, from the event loop. Without running what is
    // pending, an editor on its way out would still look alive here.
    ProcessPendingEvents();
    ASSERT_TRUE(weak);
    EXPECT_FALSE(weak->IsBeingDeleted());
    EXPECT_FALSE(config->HasEntry(wxS("/print-cutmarks"))) << "the program goes on";

    prompts.answers.push_back(wxID_NO);
    EXPECT_TRUE(wizard->Exit());
    EXPECT_EQ(prompts.messages.size(), 2u);
    // Carries out the postponed deletion, which then empties the weak reference.
    ProcessPendingEvents();
    EXPECT_FALSE(weak);
    EXPECT_TRUE(config->HasEntry(wxS("/print-cutmarks")));
}

}  // namespace
}  // namespace jek
