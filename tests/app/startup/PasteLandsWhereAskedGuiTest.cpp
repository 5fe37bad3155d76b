// A paste from another program lands where the user asked for it, as it was then, or not at all,
// and the user hears of it either way:
//   SlowOwner              an owner that answers each request only after 8 s: the text is pasted
//                          once on the design page, within 12 s of Ctrl+V (a wait with a limit on
//                          the whole read would have dropped it)
//   SecondPasteElsewhere   Ctrl+V on the next design page while the first page's paste waits: the
//                          first is given up, which the user is told, and the text lands on the
//                          page shown, the first page unchanged
//   SelectionChanged       in the Text Editor, Ctrl+A while the paste waits: the late answer is
//                          given up, said so, and the text stays as the user has it
//   EscapeInAnotherWindow  a Text Editor opened while the design page's paste waits: Escape
//                          closes it as always, the paste waiting on; Escape on the page then
//                          gives the paste up
//   HugeText               5 MiB of text, more than one text may take: refused with the limit's
//                          message from its size, nothing made of it; the program's peak grew by
//                          less than twice the text and a working set (a text made of it first,
//                          and its element, took a hundred times its size)
//
// Each case runs this test program again as a process of its own on an X server with openbox: the
// user is a thread of its own, keys going in through the X server's test extension, while the
// program runs its own loop.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/Wizard.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "editor/Editor.h"
#include "pages/EditorPanel.h"
#include "tests/PeakMemory.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/EventPump.h"
#include "wxutil/ClipboardOffer.h"
#include "wxutil/ClipboardRead.h"

// Last: they bring the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/PasteUser.h"
#include "tests/support/OtherClipboardOwner.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::InProgram;
using testing::NoticeSays;
using testing::XWindowOf;

constexpr const char* WorldVariable = "VELLUMOR_PASTE_LANDS_WORLD";
constexpr const char* Text = "pasted";

// What the user has at hand: the display, the other program, the main window and the page.
struct SAtHand {
    CDisplayUser& hand;
    testing::COtherClipboardOwner& owner;
    wxFrame& frame;
    CEditor& canvas;
};

bool OnCanvas(SAtHand& at, CEditor& canvas) {
    InProgram([&] { canvas.SetFocus(); });
    return testing::Active(at.hand, XWindowOf(at.frame));
}

std::int32_t Elements(CEditor& canvas) {
    std::int32_t count = 0;
    InProgram([&] { count = canvas.GetDocument()->GetCount(); });
    return count;
}

void SlowOwner(SAtHand& at) {
    at.owner.AnswerAfter(std::chrono::seconds(8));
    const std::int32_t before = Elements(at.canvas);
    if (!OnCanvas(at, at.canvas)) return;
    at.hand.Key(XK_Control_L, XK_v);
    // The owner's own time and a little more; a read given up at a limit of its whole would
    // have pasted nothing.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(12);
    bool pasted = false;
    while (!pasted && std::chrono::steady_clock::now() < limit) {
        InProgram([&] { pasted = at.canvas.GetDocument()->GetCount() > before; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(pasted) << "the slow owner's text was not pasted within 12 s of Ctrl+V";
    bool over = false;
    CDisplayUser::Until([&] {
        InProgram([&] { over = !IsReadingClipboard(); });
        return over;
    });
    EXPECT_EQ(Elements(at.canvas), before + 1) << "the text was not pasted once";
}

void SecondPasteElsewhere(SAtHand& at) {
    const std::int32_t first = Elements(at.canvas);
    at.owner.HoldAnswers();
    if (!OnCanvas(at, at.canvas)) return;
    at.hand.Key(XK_Control_L, XK_v);
    if (!NoticeSays("Waiting for the clipboard's owner")) return;
    // The next design page, pasted into.
    CEditor* next = nullptr;
    InProgram([&] {
        testing::Press(testing::Named<wxWindow>(&at.frame, "NextButton"));
        auto* page =
            dynamic_cast<CEditorPanel*>(CZindarexApp::GetInstance()->GetWizard()->GetCurrentPage());
        next = page ? page->GetEditor() : nullptr;
    });
    ASSERT_NE(next, nullptr) << "no next design page";
    ASSERT_NE(next, &at.canvas);
    const std::int32_t second = Elements(*next);
    if (!OnCanvas(at, *next)) return;
    at.hand.Key(XK_Control_L, XK_v);
    if (!NoticeSays("was given up for this one")) return;
    at.owner.AnswerHeld();
    bool landed = false;
    CDisplayUser::Until([&] {
        InProgram(
            [&] { landed = !IsReadingClipboard() && next->GetDocument()->GetCount() > second; });
        return landed;
    });
    EXPECT_TRUE(landed) << "the second paste did not land on the page shown";
    EXPECT_EQ(Elements(*next), second + 1);
    EXPECT_EQ(Elements(at.canvas), first) << "the first page's paste landed out of sight";
}

void SelectionChanged(SAtHand& at) {
    if (!OnCanvas(at, at.canvas)) return;
    CEditTextDialog* editor = testing::OpenTextEditor(at.hand);
    ASSERT_NE(editor, nullptr);
    const wxString typed = wxS("hello world keep");
    InProgram([&] { editor->GetTextCtrl()->WriteText(typed); });
    at.owner.HoldAnswers();
    at.hand.Key(XK_Control_L, XK_v);
    if (!NoticeSays("Waiting for the clipboard's owner")) return;
    at.hand.Key(XK_Control_L, XK_a);
    bool all = false;
    CDisplayUser::Until([&] {
        InProgram([&] { all = editor->GetTextCtrl()->HasSelection(); });
        return all;
    });
    ASSERT_TRUE(all) << "Ctrl+A chose nothing";
    const int answered = at.owner.DataAnswers();
    at.owner.AnswerHeld();
    CDisplayUser::Until([&] { return at.owner.DataAnswers() > answered; });
    NoticeSays("The paste was given up");
    wxString now;
    InProgram([&] {
        now = editor->GetTextCtrl()->GetValue();
        testing::Press(editor->FindWindow(CEditTextDialog::ID_CANCEL));
    });
    EXPECT_EQ(now.utf8_string(), typed.utf8_string()) << "the late answer replaced the selection";
}

void EscapeInAnotherWindow(SAtHand& at) {
    at.owner.HoldAnswers();
    if (!OnCanvas(at, at.canvas)) return;
    at.hand.Key(XK_Control_L, XK_v);
    if (!NoticeSays("Waiting for the clipboard's owner")) return;
    CEditTextDialog* editor = testing::OpenTextEditor(at.hand);
    ASSERT_NE(editor, nullptr);
    at.hand.Key(NoSymbol, XK_Escape);
    bool closed = false;
    CDisplayUser::Until([&] {
        InProgram([&] { closed = testing::RunningFrame<CEditTextDialog>() == nullptr; });
        return closed;
    });
    EXPECT_TRUE(closed) << "Escape in the Text Editor did not close it";
    bool reading = false;
    InProgram([&] { reading = IsReadingClipboard(); });
    EXPECT_TRUE(reading) << "Escape in another window gave the paste up";
    if (!closed || !OnCanvas(at, at.canvas)) return;
    at.hand.Key(NoSymbol, XK_Escape);
    CDisplayUser::Until([&] {
        InProgram([&] { reading = IsReadingClipboard(); });
        return !reading;
    });
    EXPECT_FALSE(reading) << "Escape on the page did not give its paste up";
}

void HugeText(SAtHand& at) {
    constexpr std::size_t Size = std::size_t{5} << 20;
    std::string huge;
    huge.reserve(Size);
    while (huge.size() < Size) huge += "lorem ipsum dolor sit amet ";
    huge.resize(Size);
    std::optional<testing::CShownMessageBoxes> boxes;
    InProgram([&] { boxes.emplace(); });
    const std::int32_t before = Elements(at.canvas);
    {
        // Another program, which copied the huge text since.
        const testing::COtherClipboardOwner owner(
            {"UTF8_STRING", "STRING"}, testing::COtherClipboardOwner::Answers::Yes, huge);
        huge = std::string();
        bool offered = false;
        CDisplayUser::Until([&] {
            InProgram([&] { offered = ClipboardOffers(wxDataFormat(wxDF_UNICODETEXT)); });
            return offered;
        });
        if (!OnCanvas(at, at.canvas)) return;
        long base = 0;
        InProgram([&] {
            testsupport::ResetPeak();
            base = testsupport::PeakKiB();
        });
        at.hand.Key(XK_Control_L, XK_v);
        std::string said;
        long grown = 0;
        CDisplayUser::Until([&] {
            InProgram([&] {
                if (!boxes->texts.empty()) said = boxes->texts.front();
                grown = testsupport::PeakKiB() - base;
            });
            return !said.empty();
        });
        EXPECT_NE(said.find("more than 4 MiB"), std::string::npos)
            << "the huge paste was not refused with the limit's message: " << said;
        EXPECT_LT(grown, long(2 * Size / 1024) + 64 * 1024)
            << "the paste took " << grown / 1024 << " MiB before its refusal";
    }
    EXPECT_EQ(Elements(at.canvas), before) << "the huge text was pasted";
    InProgram([&] { boxes.reset(); });
}

struct SCase {
    const char* name;
    void (*steps)(SAtHand&);
};

const SCase Cases[] = {
    {"SlowOwner", SlowOwner},
    {"SecondPasteElsewhere", SecondPasteElsewhere},
    {"SelectionChanged", SelectionChanged},
    {"EscapeInAnotherWindow", EscapeInAnotherWindow},
    {"HugeText", HugeText},
};

class PasteLandsWhereAskedGuiTest : public ::testing::TestWithParam<SCase> {};

TEST_P(PasteLandsWhereAskedGuiTest, LandsWhereAskedOrIsGivenUpAndSaidSo) {
    const SCase paste = GetParam();
    testing::InOwnWorld(WorldVariable, "1600x1000x24", [paste] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CEditor* canvas = testing::FirstDesignCanvas(*frame, false);
        ASSERT_NE(canvas, nullptr);
        canvas->SetFocus();
        ASSERT_TRUE(testing::Settle());
        testing::COtherClipboardOwner owner({"UTF8_STRING", "STRING"},
                                            testing::COtherClipboardOwner::Answers::Yes, Text);
        testing::UserPastesWhileTheProgramRuns(
            *frame,
            [&](CDisplayUser& hand) {
                SAtHand at{hand, owner, *frame, *canvas};
                paste.steps(at);
            },
            [](CDisplayUser&) {
                // Whatever the case left open goes with the quit.
                InProgram([] {
                    if (CModalFrame* editor = testing::RunningFrame<CModalFrame>())
                        editor->EndModal(wxID_CANCEL);
                });
            });
    });
}

// A suite each, so that they run side by side.
#define PASTE_CASE(index, suite)                                             \
    INSTANTIATE_TEST_SUITE_P(                                                \
        suite, PasteLandsWhereAskedGuiTest, ::testing::Values(Cases[index]), \
        [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); })
PASTE_CASE(0, SlowOwner);
PASTE_CASE(1, SecondPasteElsewhere);
PASTE_CASE(2, SelectionChanged);
PASTE_CASE(3, EscapeInAnotherWindow);
PASTE_CASE(4, HugeText);

}  // namespace
}  // namespace jek
