// Another process holds the lock of one of the program's files, as another copy of the program
// stopped in the middle of its save holds it (suspended from its terminal, in a debugger, on a
// network home whose locks hang). Alt+F4 with the settings file's lock held never let go ends the
// program within the bound of a lock's wait and a second, saying once which settings were not
// kept, the settings file untouched. A Delete in the paper formats dialog with the formats file's
// lock held leaves the dialog answering (a key handled and a paint within half a second, again
// and again) until the refusal, which names the reason; Escape gives such a wait up at once, and
// a lock let go within the bound lets the save through, every deletion in it.
//
// Each case runs this test program again as a process of its own on an X server with openbox:
// the user is a thread of its own, keys going in through the X server's test extension, while
// the program runs its own loop; the lock is held by a child process.
#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "app/wizard/StatusFrame.h"
#include "dialogs/FormatsDialog.h"
#include "formats/FormatsManager.h"
#include "tests/LockHolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/CapturedStandardError.h"
#include "tests/support/EventPump.h"
#include "tests/support/MainLoop.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/LockWait.h"
#include "wxutil/SettingsWait.h"

// Last: they bring the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"

namespace jek {
namespace {

using Clock = std::chrono::steady_clock;
using testing::CDisplayUser;
using testing::InProgram;
using testing::XWindowOf;
using namespace std::chrono_literals;

constexpr const char* WorldVariable = "VELLUMOR_LOCK_HELD_ELSEWHERE_WORLD";

// How long the program may take, while it waits for a lock, to handle a key and to paint.
constexpr auto Answering = 500ms;
// What the end may take past the bound of the wait.
constexpr auto EndSlack = 1s;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Says(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

long long Milliseconds(Clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

// The lines of a case's run that say what it measured, shown by the test that ran it.
void ShowMeasured(const std::string& output) {
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.rfind("measured: ", 0) == 0) std::printf("%s\n", line.c_str());
        start = end + 1;
    }
}

// When the main window's close first reached the program.
class CCloseWatch : public wxEventFilter {
public:
    CCloseWatch() { wxEvtHandler::AddFilter(this); }
    ~CCloseWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_CLOSE_WINDOW && !at) at = Clock::now();
        return Event_Skip;
    }
    std::optional<Clock::time_point> at;
};

TEST(LockHeldElsewhereGuiTest, AltF4WithTheSettingsLockHeldEndsWithinTheBound) {
    ShowMeasured(testing::InOwnWorld(WorldVariable, "1600x1000x24", [] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        const Window main = XWindowOf(*frame);
        const std::string settings =
            std::string(std::getenv("XDG_CONFIG_HOME")) + "/Quoravel/registry.xml";
        std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
        const std::string before = FileText(settings);
        testsupport::CLockHolder holder(settings + ".lock");
        ASSERT_TRUE(holder.Holding());
        testing::CScriptedPrompts prompts;
        prompts.answers.push_back(wxID_NO);
        testing::CPromptsScope scope(prompts);
        CCloseWatch close;

        std::atomic<bool> ended{false};
        std::thread user([&] {
            CDisplayUser hand;
            if (!CDisplayUser::Until([&] { return hand.ActiveWindow() == main; })) {
                ADD_FAILURE() << "the main window never had the keyboard";
                InProgram([] { wxTheApp->ExitMainLoop(); });
                return;
            }
            hand.Key(XK_Alt_L, XK_F4);
            // A program held by the lock is let go by it, once it has had far longer than its
            // bound, so that it ends and the test says so.
            const auto giveUp = Clock::now() + CLockWait::Bound + EndSlack + testing::ReportRoom();
            while (!ended && Clock::now() < giveUp) std::this_thread::sleep_for(10ms);
            if (!ended) holder.LetGo();
        });
        testing::CMainLoop loop;
        const bool endedItself = loop.Run([] {});
        // The rest of the program's end, as its entry runs it.
        CZindarexApp::GetInstance()->ReleaseWindows();
        testing::CCapturedStandardError error;
        FinishSettingsWrites();
        const auto end = Clock::now();
        const std::string said = error.Release();
        ended = true;
        user.join();
        std::printf("%s", said.c_str());

        EXPECT_TRUE(endedItself) << "the close did not end the program";
        ASSERT_TRUE(close.at) << "the close never reached the program";
        EXPECT_LE(end - *close.at, SettingsEndBound + EndSlack)
            << "the end took " << Milliseconds(end - *close.at) << " ms";
        EXPECT_EQ(Count(said, "were not kept"), 1u) << said;
        EXPECT_TRUE(Says(said, "/print-cutmarks")) << said;
        EXPECT_TRUE(Says(said, "/target0/format")) << said;
        EXPECT_TRUE(Says(said, settings)) << said;
        EXPECT_TRUE(Says(said, "another copy of the program keeps it locked")) << said;
        EXPECT_EQ(FileText(settings), before) << "the settings file was written under the lock";
        EXPECT_TRUE(holder.Holding()) << "the lock was let go for the program to end";
        std::printf("measured: the end came %lld ms after the close\n",
                    Milliseconds(end - *close.at));
    }));
}

// Sees a key handled and a paint after it: each window that handles the key is asked to paint.
class CAnswerWatch : public wxEventFilter {
public:
    CAnswerWatch() { wxEvtHandler::AddFilter(this); }
    ~CAnswerWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if ((type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK) &&
            static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_SHIFT && !key) {
            key = true;
            if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) window->Refresh();
        } else if (type == wxEVT_PAINT && key) {
            paint = true;
        }
        return Event_Skip;
    }

    std::atomic<bool> key{false};
    std::atomic<bool> paint{false};
};

bool StatusShows() {
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<CStatusFrame*>(window) && window->IsShownOnScreen()) return true;
    return false;
}

// The user formats the program knows besides the standard ones: copies of a standard format of
// the jewel case under the names given, saved.
void AddUserFormats(const std::vector<const char*>& names) {
    CFormatsManager& manager = *CFormatsManager::GetInstance();
    tolv::P<CDocumentFormat> standard;
    for (std::int32_t i = 0; i < manager.GetFormatCount() && !standard; ++i) {
        const tolv::P<CDocumentFormat> format = manager.GetFormat(i);
        if (format->m_readOnly && format->SupportsTarget(TargetJewelCase)) standard = format;
    }
    ASSERT_TRUE(standard) << "no standard format of the jewel case";
    for (const char* name : names) {
        const tolv::P<CDocumentFormat> copy = CDocumentFormat::Create();
        copy->CopyFrom(*standard);
        copy->m_id = manager.NewFormatId();
        copy->m_name = wxString::FromUTF8(name);
        copy->m_vendor.clear();
        copy->m_readOnly = false;
        copy->m_standard = false;
        copy->m_default = false;
        manager.AddFormat(copy);
    }
    manager.Save();
}

// Scripted prompts that count, for the user's thread, the messages shown: a question or a
// refusal is counted inside the handler that shows it, whatever that handler does afterwards.
class CCountedPrompts : public testing::CScriptedPrompts {
public:
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                    long style) override {
        const int answer = CScriptedPrompts::ShowMessage(parent, text, caption, style);
        ++shown;
        return answer;
    }
    std::atomic<std::size_t> shown{0};
};

TEST(LockHeldElsewhereGuiTest, AFormatsDeleteWithTheLockHeldLeavesTheDialogAnswering) {
    ShowMeasured(testing::InOwnWorld(WorldVariable, "1600x1000x24", [] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        AddUserFormats({"Mine 1", "Mine 2", "Mine 3"});
        const std::string formats = CFormatsManager::GetInstance()->GetUserFile().utf8_string();
        ASSERT_TRUE(Says(FileText(formats), "Mine 3"));
        CCountedPrompts prompts;
        testing::CPromptsScope scope(prompts);
        CAnswerWatch watch;
        // The formats file's lock is held from before the dialog opens.
        std::optional<testsupport::CLockHolder> holder;
        holder.emplace(formats + ".lock");
        ASSERT_TRUE(holder->Holding());

        std::atomic<bool> userDone{false};
        std::thread user([&] {
            struct SDone {
                std::atomic<bool>& done;
                ~SDone() { done = true; }
            } done{userDone};
            CDisplayUser hand;
            const auto fail = [&](const std::string& what) {
                ADD_FAILURE() << what;
                InProgram([] {
                    if (auto* dialog = testing::RunningDialog<CFormatsDialog>())
                        dialog->EndModal(wxID_OK);
                });
            };
            Window shown = None;
            if (!CDisplayUser::Until([&] {
                    shown = hand.ShownWindow("Available paper formats", testing::TitleMatch::Start);
                    return shown != None && hand.ActiveWindow() == shown;
                }))
                return fail("the formats dialog never had the keyboard");
            const auto count = [&] { return prompts.shown.load(); };
            // Chooses the user format of that name and deletes it, Yes to the question; true
            // once the question has been asked.
            const auto deleteFormat = [&](const char* name) {
                bool chosen = false;
                InProgram([&] {
                    CFormatsDialog* dialog = testing::RunningDialog<CFormatsDialog>();
                    if (!dialog) return;
                    wxListCtrl* list = dialog->GetList();
                    const long row = list->FindItem(-1, wxString::FromUTF8(name));
                    if (row < 0) return;
                    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
                    list->SetFocus();
                    prompts.answers.push_back(wxID_YES);
                    chosen = true;
                });
                if (!chosen) return false;
                const std::size_t before = count();
                hand.Key(NoSymbol, XK_Delete);
                return CDisplayUser::Until([&] { return count() > before; });
            };

            // The lock held never let go: the dialog answers until the refusal.
            if (!deleteFormat("Mine 1")) return fail("the Delete did not ask");
            const auto deleted = Clock::now();
            bool noticed = false;
            int rounds = 0;
            while (count() == 1) {
                watch.key = false;
                watch.paint = false;
                hand.Key(NoSymbol, XK_Shift_L);
                const auto sent = Clock::now();
                while (!(watch.key && watch.paint) && Clock::now() - sent < Answering)
                    std::this_thread::sleep_for(2ms);
                if (!(watch.key && watch.paint) && count() == 1) {
                    ADD_FAILURE() << "no " << (watch.key ? "paint" : "key handled") << " within "
                                  << Answering.count() << " ms, "
                                  << Milliseconds(Clock::now() - deleted) << " ms into the wait";
                    break;
                }
                ++rounds;
                if (!noticed) InProgram([&] { noticed = StatusShows(); });
                if (Clock::now() - deleted > CLockWait::Bound + testing::ReportRoom()) break;
            }
            if (!CDisplayUser::Until([&] { return count() == 2; }))
                return fail("no refusal after the Delete");
            const auto refused = Clock::now() - deleted;
            EXPECT_GT(rounds, 1) << "the dialog answered no key while it waited";
            EXPECT_TRUE(noticed) << "no notice said what the program waits for";
            // Counted from a moment after the wait began.
            EXPECT_GE(refused, CLockWait::Bound - Answering) << "given up before the bound";
            EXPECT_LE(refused, CLockWait::Bound + EndSlack) << "refused long after the bound";

            // Escape gives the wait up at once, and leaves the dialog open.
            if (!deleteFormat("Mine 2")) return fail("the second Delete did not ask");
            hand.Key(NoSymbol, XK_Escape);
            const auto escaped = Clock::now();
            if (!CDisplayUser::Until([&] { return count() == 4; }))
                return fail("Escape did not give the wait up");
            const auto givenUp = Clock::now() - escaped;
            EXPECT_LE(givenUp, Answering) << "Escape gave the wait up late";
            bool open = false;
            InProgram([&] { open = testing::RunningDialog<CFormatsDialog>() != nullptr; });
            EXPECT_TRUE(open) << "Escape closed the dialog instead";

            // A lock let go within the bound lets the save through: every deletion in it, and
            // not a word.
            if (!deleteFormat("Mine 3")) return fail("the third Delete did not ask");
            holder.reset();
            const auto letGo = Clock::now();
            EXPECT_TRUE(CDisplayUser::Until([&] { return !Says(FileText(formats), "Mine"); }))
                << "the save did not go through once the lock was let go";
            std::printf(
                "measured: refused %lld ms after the Delete, the dialog answering %d times "
                "meanwhile; Escape's refusal after %lld ms; saved %lld ms after the lock was "
                "let go\n",
                Milliseconds(refused), rounds, Milliseconds(givenUp),
                Milliseconds(Clock::now() - letGo));
            EXPECT_EQ(count(), 5u) << "a word after a save that went through";
            InProgram([] {
                if (auto* dialog = testing::RunningDialog<CFormatsDialog>())
                    dialog->EndModal(wxID_OK);
            });
        });

        // Once the user is done and the dialog gone, the quit, No to saving the session's
        // project.
        testing::CWhenReady quit(
            [&] { return userDone && !testing::RunningDialog<CFormatsDialog>(); },
            [&] {
                prompts.answers.push_back(wxID_NO);
                testing::Press(testing::Named<wxWindow>(frame, "QuitButton"));
            });
        testing::CMainLoop loop;
        const bool quitted = loop.Run(
            [&] { testing::Press(testing::Named<wxWindow>(frame, "JewelCaseFormatButton")); });
        user.join();
        EXPECT_TRUE(quitted) << "the quit did not end the program";

        ASSERT_GE(prompts.messages.size(), 4u);
        for (const std::size_t refusal : {std::size_t(1), std::size_t(3)}) {
            const std::string& text = prompts.messages[refusal].text;
            EXPECT_TRUE(Says(text, "The paper formats could not be saved")) << text;
            EXPECT_TRUE(Says(text, formats)) << text;
            EXPECT_TRUE(Says(text, "another copy of the program keeps it locked")) << text;
        }
        CZindarexApp::GetInstance()->ReleaseWindows();
    }));
}

}  // namespace
}  // namespace jek
