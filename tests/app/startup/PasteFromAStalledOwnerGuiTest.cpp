// Ctrl+V while another program holds the clipboard and does not give its data: it told what it
// offers and then stopped answering (as a program that hangs), or it answers but refuses the data.
// On the jewel case's front design page and in the text editor opened from it, the program goes
// on: a key pressed after the paste and a paint are handled within two seconds of it (the
// toolkit's own read waited a minute for such an owner, the program taking no key and painting
// nothing), nothing is inserted and no step recorded. A read that waits shows the status window
// and Escape gives it up; one that brings nothing says so.
//
// Each case runs this test program again as a process of its own on an X server with openbox: the
// user is a thread of its own, keys going in through the X server's test extension, while the
// program runs its own loop.
#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "app/wizard/StatusFrame.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "editor/Editor.h"
#include "pages/EditorPanel.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/EventPump.h"
#include "wxutil/ClipboardOffer.h"

// Last: they bring the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"
#include "tests/support/OtherClipboardOwner.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::InProgram;
using testing::WaitFor;
using testing::XWindowOf;

constexpr const char* WorldVariable = "VELLUMOR_STALLED_PASTE_WORLD";

// How long the program may take, from the moment it took Ctrl+V, to handle the next key and a
// paint: a bound on the wait, far above what a running loop takes and far below the minute the
// toolkit's own read waited.
constexpr std::chrono::seconds Bound(2);

// Sees, in the program, Ctrl+V taken and then the next key handled and a paint after it: each
// window that handles that key is asked to paint.
class CHandledWatch : public wxEventFilter {
public:
    CHandledWatch() { wxEvtHandler::AddFilter(this); }
    ~CHandledWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) {
            const auto& key = static_cast<wxKeyEvent&>(event);
            if (key.GetKeyCode() == 'V' && key.ControlDown()) {
                pasted = true;
            } else if (pasted && key.GetKeyCode() == WXK_SHIFT && !keyAfter) {
                keyAfter = true;
                if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
                    window->Refresh();
            }
        } else if (type == wxEVT_PAINT && keyAfter) {
            paintAfter = true;
        }
        return Event_Skip;
    }

    std::atomic<bool> pasted{false};
    std::atomic<bool> keyAfter{false};
    std::atomic<bool> paintAfter{false};
};

// Whether a status window shows.
bool StatusShows() {
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<CStatusFrame*>(window) && window->IsShownOnScreen()) return true;
    return false;
}

// How the other program fails the paste.
enum class Owner {
    // Told its formats, then stopped answering.
    Stalled,
    // Answers, but refuses the data it said it holds.
    Refusing,
};

// The user's steps in the window that has the keyboard, run in a thread of its own while the
// program runs its loop: Ctrl+V, then Shift (a key that changes nothing); the program must
// handle it and paint within the bound. A stalled read shows its status and Escape gives it up;
// a refused one says so. Then the quit.
void PasteWhileTheProgramRuns(wxFrame& frame, Owner kind, const std::function<Window()>& openTarget,
                              const std::function<void()>& nothingPasted) {
    testing::COtherClipboardOwner owner({"UTF8_STRING", "STRING"});
    CHandledWatch watch;
    std::optional<testing::CQuitWhenDone> quit;
    std::thread user([&] {
        CDisplayUser hand;
        const auto fail = [&](const char* what) {
            ADD_FAILURE() << what;
            InProgram([&] { quit.emplace(frame); });
            quit->Done();
        };
        bool offered = false;
        if (!CDisplayUser::Until([&] {
                InProgram([&] { offered = ClipboardOffers(wxDataFormat(wxDF_UNICODETEXT)); });
                return offered;
            })) {
            return fail("the program never learnt what the other program offers");
        }
        if (kind == Owner::Stalled) owner.StopAnswering();
        const Window target = openTarget();
        if (target == None || !CDisplayUser::Until([&] { return hand.ActiveWindow() == target; })) {
            return fail("the window to paste into never had the keyboard");
        }
        hand.Key(XK_Control_L, XK_v);
        if (!CDisplayUser::Until([&] { return watch.pasted.load(); }))
            return fail("the program never took Ctrl+V");
        hand.Key(NoSymbol, XK_Shift_L);
        const auto end = std::chrono::steady_clock::now() + Bound;
        while (!(watch.keyAfter && watch.paintAfter) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const bool ranOn = watch.keyAfter && watch.paintAfter;
        EXPECT_TRUE(watch.keyAfter.load()) << "no key handled within the bound of the paste";
        EXPECT_TRUE(watch.paintAfter.load()) << "no paint within the bound of the paste";
        // A read that waits shows its status, which Escape takes away with the read; one that
        // brought nothing says so. A program the paste held up is asked only what it pasted.
        bool shows = false;
        if (ranOn) {
            EXPECT_TRUE(CDisplayUser::Until([&] {
                InProgram([&] { shows = StatusShows(); });
                return shows;
            })) << (kind == Owner::Stalled ? "the waiting read showed no status"
                                           : "a paste that brought nothing did not say so");
        }
        if (ranOn && kind == Owner::Stalled) {
            hand.Key(NoSymbol, XK_Escape);
            EXPECT_TRUE(CDisplayUser::Until([&] {
                InProgram([&] { shows = StatusShows(); });
                return !shows;
            })) << "Escape did not give the read up";
        }
        InProgram(nothingPasted);
        InProgram([&] { quit.emplace(frame); });
        quit->Done();
    });
    wxTheApp->OnRun();
    user.join();
    CZindarexApp::GetInstance()->ReleaseWindows();
}

// The jewel case's front design page, with the keyboard, pasted into.
void PasteOnADesignPage(Owner kind) {
    testing::InOwnWorld(WorldVariable, "1600x1000x24", [kind] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CEditor* canvas = testing::FirstDesignCanvas(*frame, false);
        ASSERT_NE(canvas, nullptr);
        canvas->SetFocus();
        ASSERT_TRUE(testing::Settle());
        const std::int32_t elements = canvas->GetDocument()->GetCount();
        const std::int32_t steps = canvas->GetHistory()->GetCount();
        PasteWhileTheProgramRuns(
            *frame, kind, [&] { return XWindowOf(*frame); },
            [&] {
                EXPECT_EQ(canvas->GetDocument()->GetCount(), elements) << "an element was pasted";
                EXPECT_EQ(canvas->GetHistory()->GetCount(), steps) << "a step was recorded";
            });
    });
}

// The text editor of a new text on that page pasted into; cancelled afterwards.
void PasteInTheTextEditor(Owner kind) {
    testing::InOwnWorld(WorldVariable, "1600x1000x24", [kind] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(testing::FirstDesignCanvas(*frame, false), nullptr);
        ASSERT_TRUE(testing::Settle());
        CEditTextDialog* editor = nullptr;
        PasteWhileTheProgramRuns(
            *frame, kind,
            [&] {
                // The page's New Text opens the editor in a loop of its own, which this step
                // does not wait for.
                wxTheApp->CallAfter([frame] {
                    wxCommandEvent command(wxEVT_MENU, CEditorPanel::AddTextId);
                    command.SetEventObject(frame);
                    frame->GetEventHandler()->ProcessEvent(command);
                });
                Window shown = None;
                CDisplayUser::Until([&] {
                    InProgram([&] {
                        editor = testing::RunningFrame<CEditTextDialog>();
                        shown = editor ? XWindowOf(*editor) : None;
                    });
                    return shown != None;
                });
                return shown;
            },
            [&] {
                ASSERT_EQ(testing::RunningFrame<CEditTextDialog>(), editor)
                    << "the text editor closed";
                CRichTextCtrl& text = *editor->GetTextCtrl();
                EXPECT_EQ(text.GetValue(), wxString()) << "text was pasted";
                EXPECT_FALSE(text.CanUndo()) << "a step was recorded";
                testing::Press(editor->FindWindow(CEditTextDialog::ID_CANCEL));
            });
    });
}

TEST(PasteFromAStalledOwnerGuiTest, OnADesignPageAStalledOwnerHoldsNothingUp) {
    PasteOnADesignPage(Owner::Stalled);
}

TEST(PasteFromAStalledOwnerGuiTest, OnADesignPageARefusedReadInsertsNothing) {
    PasteOnADesignPage(Owner::Refusing);
}

TEST(PasteFromAStalledOwnerGuiTest, InTheTextEditorAStalledOwnerHoldsNothingUp) {
    PasteInTheTextEditor(Owner::Stalled);
}

TEST(PasteFromAStalledOwnerGuiTest, InTheTextEditorARefusedReadInsertsNothing) {
    PasteInTheTextEditor(Owner::Refusing);
}

}  // namespace
}  // namespace jek
