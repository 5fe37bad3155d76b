// The main frame: the events it offers to the current page first, in a table by type and id;
// the event a page sends back up; its size; and closing it, which is the wizard's Exit.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <map>
#include <memory>
#include <string>

#include "app/wizard/EditorFrame.h"
#include "tests/app/wizard/WizardFixture.h"
#include "tests/support/Deadline.h"

namespace jek {
namespace {

using testing::CRecordingPage;
using testing::Log;

// Non-zero on purpose: as the "id 0" case shows, a menu event with id 0 stays with the frame even
// when a page is the target.
constexpr int PageCommand = 30001;
constexpr int FrameCommand = 30002;
constexpr int SentBackCommand = 30003;

// A real frame with a single page, at index 0. Nothing is the frame's target after SetUp: a test
// either calls SetTarget itself, to check the relaying alone, or goes through the wizard's
// SetPage, to check a close with a current page.
class EditorFrameTest : public testing::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        // After the base's SetUp, since the frame is built on the wizard. The page is a child
        // window of the frame and is destroyed with it, so nothing here deletes it.
        editor = new CEditorFrame(wizard.get());
        wizard->frame = editor;
        page = new CRecordingPage(editor, "a", log);
        wizard->AddPage(page, page, nullptr, -1, wxS("a"), wxString(), wxString());
    }
    void TearDown() override {
        // A test that closed the frame leaves it null or waiting for deletion; only a frame that
        // is neither is destroyed here, before the base's own clean-up.
        if (editor && !Closed()) editor->Destroy();
        WizardFixture::TearDown();
    }

    // Destroyed, or on its way out.
    bool Closed() const { return !editor || wxTheApp->IsScheduledForDestruction(editor); }

    // Counts what reached the page and the frame's own handlers, by event type.
    void CountEvents() {
        // The first five types are offered to the page; size and button events are there to show
        // that others stay with the frame.
        const wxEventType types[] = {wxEVT_MENU,   wxEVT_UPDATE_UI, wxEVT_KEY_DOWN, wxEVT_KEY_UP,
                                     wxEVT_CHECKBOX, wxEVT_SIZE,    wxEVT_BUTTON};
        for (const wxEventType type : types) {
            // The tag lets Bind take a type known only at run time, with a handler for the base
            // event class. The type is captured by value because the loop variable is gone when
            // the handler runs.
            page->Bind(wxEventTypeTag<wxEvent>(type), [this, type](wxEvent& event) {
                ++atPage[type];
                // Skip(false) ends the processing at the page, Skip(true) lets the event go on.
                // The flag is read as each event arrives, so a case can change it without binding
                // again.
                event.Skip(pageSkips);
            });
            // Left unhandled, so that a second run of the frame's processing would show.
            editor->Bind(wxEventTypeTag<wxEvent>(type), [this, type](wxEvent& event) {
                ++atFrame[type];
                event.Skip();
            });
        }
    }

    // Turns null when the frame is deleted, which for a top-level window comes some time after the
    // close. The page pointer below has no such guard and must not be used after that.
    wxWeakRef<CEditorFrame> editor;
    CRecordingPage* page = nullptr;
    std::map<wxEventType, int> atPage;
    std::map<wxEventType, int> atFrame;
    bool pageSkips = false;
};

// Builds the event class that belongs to the type, since handlers cast to it. A key event's
// constructor takes no id, so it is set afterwards; menu, check box and button events are all
// plain command events.
std::unique_ptr<wxEvent> MakeEvent(wxEventType type, int id) {
    if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP) {
        auto event = std::make_unique<wxKeyEvent>(type);
        event->SetId(id);
        return event;
    }
    if (type == wxEVT_UPDATE_UI) return std::make_unique<wxUpdateUIEvent>(id);
    if (type == wxEVT_SIZE) return std::make_unique<wxSizeEvent>(wxSize(900, 600), id);
    return std::make_unique<wxCommandEvent>(type, id);
}

TEST_F(EditorFrameTest, TheFrameOffersItsEventsToThePageFirst) {
    CountEvents();
    struct Case {
        const char* name;
        wxEventType type;
        int id;
        bool target;  // a page is the target
        bool pageSkips;
        int atPage;
        int atFrame;
    };
    // The two numbers are the runs expected at the page and at the frame. A menu event the page
    // skips gives 1 and 1: one run at the page, then one at the frame as the command rises to the
    // parent; a frame that processed it twice would give 2.
    const Case cases[] = {
        {"menu handled by the page", wxEVT_MENU, PageCommand, true, false, 1, 0},
        {"update request", wxEVT_UPDATE_UI, PageCommand, true, false, 1, 0},
        {"key down", wxEVT_KEY_DOWN, PageCommand, true, false, 1, 0},
        {"key up", wxEVT_KEY_UP, PageCommand, true, false, 1, 0},
        {"check box", wxEVT_CHECKBOX, PageCommand, true, false, 1, 0},
        // Left by the page, the event rises back to the frame, which handles it once.
        {"menu left by the page", wxEVT_MENU, FrameCommand, true, true, 1, 1},
        {"check box left by the page", wxEVT_CHECKBOX, FrameCommand, true, true, 1, 1},
        {"id 0", wxEVT_MENU, 0, true, false, 0, 1},
        {"no page", wxEVT_MENU, PageCommand, false, false, 0, 1},
        {"size", wxEVT_SIZE, PageCommand, true, false, 0, 1},
        {"button", wxEVT_BUTTON, PageCommand, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->SetTarget(c.target ? page : nullptr);
        pageSkips = c.pageSkips;
        // The counts add up over the events, so each case starts from empty maps; a type that
        // reached nobody then reads as 0.
        atPage.clear();
        atFrame.clear();
        const std::unique_ptr<wxEvent> event = MakeEvent(c.type, c.id);
        editor->ProcessWindowEvent(*event);
        EXPECT_EQ(atPage[c.type], c.atPage);
        EXPECT_EQ(atFrame[c.type], c.atFrame);
        // Whoever handled the event, the relay holds no type or id once processing is over.
        EXPECT_EQ(editor->GetRelay().GetLastType(), 0);
        EXPECT_EQ(editor->GetRelay().GetLastId(), 0);
    }
}

TEST_F(EditorFrameTest, AMenuSelectionOfTheMenuBarReachesThePage) {
    int pageRuns = 0;
    int frameRuns = 0;
    page->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++pageRuns; }, PageCommand);
    editor->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++frameRuns; }, FrameCommand);
    // The bar takes over the menu and the frame takes over the bar, so neither is deleted here.
    auto* menu = new wxMenu();
    menu->Append(PageCommand, wxS("Page"));
    menu->Append(FrameCommand, wxS("Frame"));
    auto* bar = new wxMenuBar();
    bar->Append(menu, wxS("&File"));
    editor->SetMenuBar(bar);
    editor->SetTarget(page);
    EXPECT_TRUE(menu->SendEvent(PageCommand));
    EXPECT_EQ(pageRuns, 1);
    EXPECT_EQ(frameRuns, 0);
    // The page has no handler for this id, so the event passes it and ends at the frame's: the
    // page's count stays at 1.
    EXPECT_TRUE(menu->SendEvent(FrameCommand));
    EXPECT_EQ(pageRuns, 1);
    EXPECT_EQ(frameRuns, 1);
}

TEST_F(EditorFrameTest, AnEventThePageSendsToTheFrameGoesToTheFrameItself) {
    int pageSentBack = 0;
    int frameSentBack = 0;
    // Runs while the frame is still relaying PageCommand. The nested event must not be offered to
    // the page again, although the page has a handler for its id.
    page->Bind(wxEVT_MENU, [&](wxCommandEvent&) {
        wxCommandEvent back(wxEVT_MENU, SentBackCommand);
        editor->ProcessWindowEvent(back);
    }, PageCommand);
    page->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++pageSentBack; }, SentBackCommand);
    editor->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++frameSentBack; }, SentBackCommand);
    editor->SetTarget(page);
    wxCommandEvent event(wxEVT_MENU, PageCommand);
    EXPECT_TRUE(editor->ProcessWindowEvent(event));
    EXPECT_EQ(pageSentBack, 0);
    EXPECT_EQ(frameSentBack, 1);
    // Outside that, the same command goes to the page.
    wxCommandEvent direct(wxEVT_MENU, SentBackCommand);
    // The page handles it without skipping, so its count goes from 0 to 1 and the frame's stays at
    // 1.
    editor->ProcessWindowEvent(direct);
    EXPECT_EQ(pageSentBack, 1);
    EXPECT_EQ(frameSentBack, 1);
}

TEST_F(EditorFrameTest, TheFrameIsAnEmptyResourceFrameOfAtLeast800By553) {
    EXPECT_EQ(editor->GetName(), wxS("EditorFrame"));
    EXPECT_EQ(editor->GetMinSize(), wxSize(800, 553));
    EXPECT_EQ(editor->GetMaxSize(), wxDefaultSize);
    EXPECT_EQ(editor->GetTarget(), nullptr);
    EXPECT_EQ(editor->GetWizard(), wizard.get());
    // Below the minimum in both directions, so the frame must stay at 800 by 553 or more; 1000 by
    // 700 lies above it and is taken exactly.
    editor->SetSize(300, 200);
    EXPECT_GE(editor->GetSize().x, 800);
    EXPECT_GE(editor->GetSize().y, 553);
    editor->SetSize(1000, 700);
    EXPECT_EQ(editor->GetSize(), wxSize(1000, 700));
}

TEST_F(EditorFrameTest, ClosingAChangedProjectAsksAndCancelKeepsTheFrame) {
    // Makes the page current, so that closing has a page to leave. The log is cleared afterwards
    // to drop what this change itself recorded.
    ASSERT_TRUE(wizard->SetPage(0, false));
    wizard->SetChanged(true);
    log.clear();
    prompts.answers = {wxID_CANCEL};
    EXPECT_FALSE(editor->Close());
    ASSERT_TRUE(editor);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(wizard->GetProject()->IsChanged());
    // The page's edits were committed before the question.
    EXPECT_EQ(log, (Log{"a.Leave"}));
    // The default of -1 comes back only if nothing was stored: a cancelled close writes no
    // settings.
    EXPECT_EQ(config->ReadLong(wxS("/target0/design"), -1), -1);

    // A close that cannot be refused is not asked about.
    log.clear();
    // The forced close adds no question to the one already counted, does not leave the page again
    // and does not destroy the frame; TearDown does that.
    editor->Close(true);
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Closed());
}

TEST_F(EditorFrameTest, ClosingWithNoEndsTheLoopAndRemembersTheSettings) {
    ASSERT_TRUE(wizard->SetPage(0, false));
    // Sets the one value that the stored settings are checked for at the end: document 4 is read
    // back as 1 under target4, against a default of 0.
    wizard->GetProject()->GetDocument(4)->m_used = true;
    wizard->SetChanged(true);
    log.clear();
    prompts.answers = {wxID_NO};
    editor->Show();

    // The main loop runs until the close ends it; a late timer ends it otherwise and says so.
    const bool exitOnDelete = wxTheApp->GetExitOnFrameDelete();
    // Otherwise the deletion of the last frame could end the loop by itself, and the test would
    // not show that the close does. The setting belongs to the whole application, so it is put
    // back afterwards.
    wxTheApp->SetExitOnFrameDelete(false);
    bool stuck = false;
    wxEvtHandler sink;
    // Declared before the timer, which points to it, so that it outlives the timer.
    wxTimer watchdog(&sink);
    sink.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        stuck = true;
        wxTheApp->ExitMainLoop();
    });
    watchdog.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
    // Queued, so that the close runs inside the main loop; called directly, it would come before
    // there is a loop to end.
    wxTheApp->CallAfter([this] { editor->Close(); });
    wxTheApp->MainLoop();
    watchdog.Stop();
    wxTheApp->SetExitOnFrameDelete(exitOnDelete);

    EXPECT_FALSE(stuck);
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(log, (Log{"a.Leave"}));
    EXPECT_EQ(config->ReadLong(wxS("/target4/design"), 0), 1);
    EXPECT_TRUE(Closed());
}

TEST_F(EditorFrameTest, ClosingAnUnchangedProjectAsksNothing) {
    ASSERT_TRUE(wizard->SetPage(0, false));
    // SetChanged is not called here, so the close goes through at once, with no answer prepared
    // for a question.
    EXPECT_TRUE(editor->Close());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(Closed());
}

}  // namespace
}  // namespace jek
