// A key held down since before a question showed answers nothing: the display repeats a key held
// down, each repeat a press of its own and later than the question, and a repeat answered the
// question its work opened. Return is held through the display (the test checks that the display
// repeats it), in the program's own windows under openbox:
// - from before the fill that a close starts (Alt+F4 on the data page of an imported content)
//   until after the question whether to save shows: the question stands while the repeats come
//   and after the key's release, and Escape, pressed once it shows, cancels it; the program goes
//   on with the import. A repeat answered No: the program ended and the import was lost;
// - from before an import's CD-database lookup, which the database answers once the key is held
//   and repeated, until after the choice among its three matches (Select Disc) shows: the choice
//   stands, and Return, pressed anew after the key's release, takes the match chosen there. A
//   repeat took the first match before the choice could be seen;
// - the same from the middle of the lookup, while its status shows "Querying" and the database
//   thinks (as users meet it: it answers seconds later, here once the key is held and repeated):
//   the choice stands with its three matches, and nothing asks whether to discard the inputs. The
//   first match was taken for the user, and the held key then pressed the page's Import button.
//   Select Drive is confirmed there by a Return tapped as users tap it: down once the dialog
//   takes input, up once it has gone (the release then waits in the lookup with the held key).
//
// Each case runs this test program again as a process of its own on an X server with openbox.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "dialogs/FreeDBSelectDiscDialog.h"
#include "dialogs/SelectDriveDialog.h"
#include "project/Project.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/LongContentWorld.h"
#include "tests/media/disc/DiscFixtures.h"
#include "tests/media/freedb/FreeDBTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/EventPump.h"
#include "tests/support/QuestionTakesInput.h"
#include "tests/support/TestLimit.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/StatusDisplay.h"

// Last: the window system's headers define names (None, Status) as macros.
#include "tests/app/startup/WorkInput.h"
#include "tests/support/DisplayTypist.h"

namespace jek {
namespace {

using testing::Arrival;
using testing::CDuringStatus;
using testing::CHeldKey;
using testing::CMainLoop;
using testing::CPressesAtQuestions;
using testing::Named;
using namespace std::chrono_literals;

// Set in the run of a case: the folder of its world; one variable per case.
constexpr const char* FillWorldVariable = "VELLUMOR_HELD_KEY_FILL_WORLD";
constexpr const char* LookupWorldVariable = "VELLUMOR_HELD_KEY_LOOKUP_WORLD";
constexpr const char* QueryingWorldVariable = "VELLUMOR_HELD_KEY_QUERYING_WORLD";

// The content imported: as long as the data page fills the designs behind a status window.
constexpr int Items = 1000;

// The repeats of the held key that reach the question once it shows, before the key is let go.
constexpr int RepeatsAtTheQuestion = 3;

// The display's time now.
guint32 DisplayTime(GtkWidget* window) {
    return gdk_x11_get_server_time(gtk_widget_get_window(window));
}

// Presses the key and holds it down until the display has repeated it (read by the program, not
// yet handled). Run inside the work: nothing is dispatched meanwhile.
void HoldUntilRepeated(CHeldKey& key) {
    ASSERT_TRUE(key.Repeats()) << "the display repeats no key held down";
    const int before = testing::Arrived(Arrival::Key);
    key.Press();
    ASSERT_TRUE(testing::ArrivedAtLeast(Arrival::Key, before + 2))
        << "the display did not repeat the key held down";
}

// Watches a question from a timer (which fires inside the question's loop): once the question
// shows, waits until the held key's repeats given after that have reached it, lets the key go,
// and looks whether the question still stands once everything given before has been handled;
// then `answer` answers it, given the question, once it takes input.
class CHeldThroughQuestion {
public:
    CHeldThroughQuestion(CHeldKey& key, std::function<GtkWidget*()> shown,
                         std::function<void(GtkWidget*)> answer)
        : m_key(key), m_shown(std::move(shown)), m_answer(std::move(answer)) {
        m_look.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        m_look.Start(20);
    }

    int questions = 0;
    // Repeats that reached the question after it was seen showing.
    int repeats = 0;
    // Whether the question stood after the repeats and the key's release.
    bool stood = false;
    bool answered = false;

private:
    void Look() {
        if (testing::InsideYield() || answered) return;
        GtkWidget* shown = m_shown();
        if (!shown) return;
        if (shown != m_question) {
            m_question = shown;
            ++questions;
            m_seenAt = DisplayTime(shown);
            m_deadline = testing::CDeadline();
            return;
        }
        repeats = m_presses.CountAfter(m_seenAt);
        if (repeats < RepeatsAtTheQuestion && !m_deadline.Passed()) return;
        answered = true;
        m_key.LetGo();
        testing::Settle();
        stood = m_shown() == m_question;
        // The answer is given once the question takes input.
        if (stood && testing::WaitUntilQuestionsTakeInput()) m_answer(m_question);
    }

    CHeldKey& m_key;
    std::function<GtkWidget*()> m_shown;
    std::function<void(GtkWidget*)> m_answer;
    CPressesAtQuestions m_presses{GDK_KEY_Return};
    GtkWidget* m_question = nullptr;
    guint32 m_seenAt = 0;
    wxTimer m_look;
    // Set as the question shows: should no more repeats come, the case goes on at the hang guard
    // of a condition, and fails.
    testing::CDeadline m_deadline;
};

void HoldReturnThroughTheFill(CStandAloneWizard& wizard) {
    wxFrame* frame = wizard.GetFrame();
    CProject& project = *wizard.GetProject();
    ASSERT_TRUE(testing::WaitFor([&] { return testing::HasKeyboard(*frame); }));
    CHeldKey held(XK_Return);
    // The close fills the designs with the content behind a status window: Return goes down as
    // the fill starts, and the fill goes on once the display repeats it.
    CDuringStatus duringTheFill("Filling the designs with the content",
                                [&] { HoldUntilRepeated(held); });
    testing::CDisplayTypist user;
    CMainLoop loop;
    CHeldThroughQuestion question(held, testing::ShownMessageBox, [&](GtkWidget*) {
        user.Press({{XK_Escape, {}}}, 0ms);
        user.Wait();
    });
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (question.answered && !testing::ShownMessageBox() && IsBetweenCommands()) loop.Stop();
    });
    end.Start(20);
    const bool programEnded = loop.Run([&] { user.Press({{XK_F4, {XK_Alt_L}}}, 0ms); });
    end.Stop();

    EXPECT_TRUE(duringTheFill.ran) << "the designs were not filled behind the status window";
    EXPECT_FALSE(programEnded) << "the program ended: a repeat of the held Return answered No";
    EXPECT_EQ(question.questions, 1);
    EXPECT_GE(question.repeats, RepeatsAtTheQuestion)
        << "the held Return's repeats did not reach the question";
    EXPECT_TRUE(question.stood) << "the question was answered by the key held since before it";
    // Cancel keeps the program, its window and the import.
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(project.GetContent()->GetItemCount(), Items);
    EXPECT_TRUE(project.IsChanged());
}

// The CD database's answers: three matches for the disc, then the entry of the second.
const std::string ThreeMatches = freedb::testing::httpReply(
    "210 Found\r\nrock 11111111 Band / Live\r\nblues 22222222 Other / Studio Sessions\r\n"
    "jazz 33333333 Third / Takes\r\n.\r\n");
const std::string SecondEntry = freedb::testing::httpReply(
    "210 blues 22222222 CD database entry follows\r\nDTITLE=Other / Studio Sessions\r\n"
    "TTITLE0=Slow Blues\r\nTTITLE1=Night Train\r\n.\r\n");

// The CD database as users meet it: its answer to the query comes late, here once the test lets
// it go; the entry's at once. It waits for the program to come to the lookup until the hang guard
// of a condition: on a busy machine the lookup asks it late.
class CThinkingDatabase {
public:
    CThinkingDatabase() = default;
    CThinkingDatabase(const CThinkingDatabase&) = delete;
    CThinkingDatabase& operator=(const CThinkingDatabase&) = delete;

    std::uint16_t port() const { return m_server.port(); }
    // Whether the query has come.
    bool Asked() const {
        std::lock_guard lock(m_mutex);
        return !m_bodies.empty();
    }
    void Answer() {
        {
            std::lock_guard lock(m_mutex);
            m_answer = true;
        }
        m_go.notify_all();
    }
    std::vector<std::string> bodies() const {
        std::lock_guard lock(m_mutex);
        return m_bodies;
    }

private:
    void Serve(int fd) {
        const std::string request = tolv::testing::receiveRequest(fd);
        const std::size_t headerEnd = request.find("\r\n\r\n");
        std::unique_lock lock(m_mutex);
        m_bodies.push_back(headerEnd == std::string::npos ? request
                                                          : request.substr(headerEnd + 4));
        const bool query = m_bodies.size() == 1;
        if (query)
            m_go.wait_until(lock, testing::GuardEnd(testing::Guard::Condition),
                            [&] { return m_answer; });
        lock.unlock();
        tolv::testing::sendAll(fd, query ? ThreeMatches : SecondEntry);
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_go;
    bool m_answer = false;
    std::vector<std::string> m_bodies;
    tolv::testing::LoopbackServer m_server{[this](int fd) { Serve(fd); }, 2};
};

// The label that the last status window shown shows now.
class CStatusLabel : public IStatusDisplayProvider {
public:
    CStatusLabel() : m_shows(GetStatusDisplayProvider()) { SetStatusDisplayProvider(this); }
    ~CStatusLabel() { SetStatusDisplayProvider(m_shows); }
    CStatusLabel(const CStatusLabel&) = delete;
    CStatusLabel& operator=(const CStatusLabel&) = delete;

    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName,
                                               bool showProgress) override {
        current = label;
        return std::make_unique<CLabelled>(
            *this,
            m_shows ? m_shows->ShowStatus(parent, label, bitmapName, showProgress) : nullptr);
    }
    wxString current;

private:
    class CLabelled : public IStatusDisplay {
    public:
        CLabelled(CStatusLabel& owner, std::unique_ptr<IStatusDisplay> shown)
            : m_owner(owner), m_shown(std::move(shown)) {}
        ~CLabelled() override { m_owner.current.clear(); }
        void SetRange(int range) override {
            if (m_shown) m_shown->SetRange(range);
        }
        void SetValue(int value) override {
            if (m_shown) m_shown->SetValue(value);
        }
        void SetLabel(const wxString& label) override {
            m_owner.current = label;
            if (m_shown) m_shown->SetLabel(label);
        }
        void Show(bool show) override {
            if (m_shown) m_shown->Show(show);
        }

    private:
        CStatusLabel& m_owner;
        std::unique_ptr<IStatusDisplay> m_shown;
    };

    IStatusDisplayProvider* m_shows;
};

// Where in the lookup Return goes down.
enum class HeldFrom {
    TheLookupsStart,  // its first status, "Accessing FreeDB"; the database answers at once
    Querying,         // its status "Querying", while the database thinks
};

void HoldReturnThroughTheLookup(HeldFrom from) {
    freedb::testing::ScriptedServer quick({ThreeMatches, SecondEntry});
    CThinkingDatabase thinking;
    testing::UseCdDatabaseAt(
        int(from == HeldFrom::TheLookupsStart ? quick.port() : thinking.port()));
    // No message box is part of the job: one that came (a failed lookup's) is noted and answered
    // unseen, where it would wait for an answer until the job's end.
    testing::CShownMessageBoxes messages;
    CStandAloneWizard* wizard = testing::StartProgram();
    ASSERT_NE(wizard, nullptr);
    wxFrame* frame = wizard->GetFrame();
    ASSERT_TRUE(testing::WaitFor([&] { return frame->IsShownOnScreen(); }));
    testing::Tick(frame, "JewelCaseCheckbox");
    testing::Press(Named<wxWindow>(frame, "NextButton"));
    ASSERT_EQ(testing::CurrentPage(*wizard), "ContentPanel");
    frame->Raise();
    ASSERT_TRUE(testing::WaitFor([&] { return testing::HasKeyboard(*frame); }));

    CHeldKey held(XK_Return);
    // The lookup asks the database once Return is down and repeated; or the database answers
    // once Return, pressed while the lookup shows "Querying", is down and repeated. The timer
    // fires in the lookup's pumps.
    CDuringStatus duringTheLookup("Accessing FreeDB", [&] {
        if (from == HeldFrom::TheLookupsStart) HoldUntilRepeated(held);
    });
    CStatusLabel status;
    bool heldWhileQuerying = false;
    wxTimer querying;
    querying.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!thinking.Asked() || status.current != wxS("Querying") || held.Down()) return;
        querying.Stop();
        HoldUntilRepeated(held);
        heldWhileQuerying = held.Down();
        thinking.Answer();
    });
    if (from == HeldFrom::Querying) querying.Start(20);
    // Where the hold starts while the lookup is querying, Select Drive is confirmed from the
    // keyboard as users confirm it: Return goes down once the dialog takes input and comes up
    // once the dialog has gone, as a tap lasts longer than the dialog's close. The held key took
    // the first match after such a tap; a confirming in the program's own code hid that.
    const bool confirmedByReturn = from == HeldFrom::Querying;
    bool tapped = false;
    testing::CWhenReady drive(
        [&] {
            CSelectDriveDialog* dialog = testing::RunningDialog<CSelectDriveDialog>();
            return dialog && (!confirmedByReturn ||
                              (dialog->IsActive() && testing::ShownQuestionsTakeInput()));
        },
        [&] {
            CSelectDriveDialog* dialog = testing::RunningDialog<CSelectDriveDialog>();
            wxComboBox* drives = dialog->GetDrivesComboBox();
            // The image is the last drive listed.
            drives->SetSelection(static_cast<int>(drives->GetCount()) - 1);
            if (!confirmedByReturn) {
                dialog->EndModal(wxID_OK);
                return;
            }
            held.Press();
            tapped = true;
        });
    // The tap comes up in the lookup's pumps, the dialog gone.
    wxTimer tapUp;
    tapUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!tapped || testing::RunningDialog<CSelectDriveDialog>() != nullptr) return;
        tapUp.Stop();
        held.LetGo();
    });
    if (confirmedByReturn) tapUp.Start(20);
    const auto selectDisc = [] {
        CFreeDBSelectDiscDialog* dialog = testing::RunningDialog<CFreeDBSelectDiscDialog>();
        return dialog ? dialog->GetHandle() : nullptr;
    };
    testing::CDisplayTypist user;
    int offered = 0;
    CHeldThroughQuestion choice(held, selectDisc, [&](GtkWidget*) {
        // The second match chosen, and Return pressed anew.
        CFreeDBSelectDiscDialog* dialog = testing::RunningDialog<CFreeDBSelectDiscDialog>();
        wxListCtrl* list = dialog->GetList();
        offered = list->GetItemCount();
        list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        user.Press({{XK_Return, {}}}, 0ms);
        user.Wait();
    });
    wxWindow* import = Named<wxWindow>(frame, "ImportButton");
    // The button has the keyboard, as the click that presses it gives it.
    if (confirmedByReturn) import->SetFocus();
    testing::Press(import);
    querying.Stop();
    tapUp.Stop();
    // Whatever the key gave after the lookup has come and been handled: no question of the page
    // (whether to discard the inputs) came.
    testing::Settle();

    EXPECT_TRUE(drive.ran);
    EXPECT_EQ(messages.texts, std::vector<std::string>{});
    EXPECT_TRUE(duringTheLookup.ran) << "the lookup showed no status window";
    if (from == HeldFrom::Querying)
        EXPECT_TRUE(heldWhileQuerying) << "Return did not go down while the lookup was querying";
    EXPECT_EQ(choice.questions, 1) << "Select Disc did not show";
    EXPECT_GE(choice.repeats, RepeatsAtTheQuestion)
        << "the held Return's repeats did not reach Select Disc";
    EXPECT_TRUE(choice.stood) << "Select Disc was answered by the key held since before it";
    EXPECT_EQ(offered, 3);
    const std::vector<std::string> bodies =
        from == HeldFrom::TheLookupsStart ? quick.bodies() : thinking.bodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NE(bodies[1].find("cddb+read+blues+22222222"), std::string::npos) << bodies[1];
    auto* grid = Named<wxGrid>(frame, "ItemsGrid");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetCellValue(0, 0), wxS("Slow Blues"));
    EXPECT_EQ(grid->GetCellValue(1, 0), wxS("Night Train"));
    CZindarexApp::GetInstance()->ReleaseWindows();
}

TEST(HeldKeyAnswersNoQuestionGuiTest, ReturnHeldThroughTheFillLeavesTheSaveQuestion) {
    if (const char* world = std::getenv(FillWorldVariable)) {
        testing::RunOnImportedContent(world, std::string(world) + "/work.jekprj", Items,
                                      HoldReturnThroughTheFill);
        return;
    }
    testing::RunInLongContentWorld(FillWorldVariable, {Items});
}

// The lookup's world: an audio disc image of two tracks.
void RunLookupInItsWorld(const char* variable) {
    testsupport::TemporaryFolder folder("held-key");
    const testing::JobWorld world{
        folder.path("home"), folder.path("config"),
        discfixtures::WriteAudioCue(folder.path(), "album",
                                    std::vector<discfixtures::AudioTrack>(2, {150, "", ""}))};
    std::filesystem::create_directories(world.home);
    std::filesystem::create_directories(world.config);
    testing::RunCaseInOwnWorld(folder, world, variable, "1600x1000x24",
                               testing::Desktop::WindowManager);
}

TEST(HeldKeyAnswersNoQuestionGuiTest, ReturnHeldThroughALateLookupLeavesSelectDisc) {
    if (std::getenv(LookupWorldVariable)) {
        HoldReturnThroughTheLookup(HeldFrom::TheLookupsStart);
        return;
    }
    RunLookupInItsWorld(LookupWorldVariable);
}

TEST(HeldKeyAnswersNoQuestionGuiTest, ReturnHeldWhileQueryingLeavesSelectDisc) {
    if (std::getenv(QueryingWorldVariable)) {
        HoldReturnThroughTheLookup(HeldFrom::Querying);
        return;
    }
    RunLookupInItsWorld(QueryingWorldVariable);
}

}  // namespace
}  // namespace jek
