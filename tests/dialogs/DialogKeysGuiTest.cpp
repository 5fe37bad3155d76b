// The keys of the dialogs with OK and Cancel, pressed through the display: Return presses the
// default button and Escape cancels, whichever control has the focus when the dialog opens; the
// editors, whose text and table take Return themselves, confirm with Ctrl+Return. Every dialog
// opens centred over the window it belongs to.
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/ModalFrame.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/EditTextDialog.h"
#include "dialogs/FormatEditorWizard.h"
#include "dialogs/FormatsDialog.h"
#include "dialogs/FreeDBSelectDiscDialog.h"
#include "dialogs/SelectDriveDialog.h"
#include "foundation/core/IArray.h"
#include "tests/controls/TableFixture.h"
#include "tests/dialogs/FormatDialogsFixture.h"

namespace jek {
namespace {

// The innermost modal window: a dialog or a modal frame; null when none is open.
wxTopLevelWindow* OpenModalWindow() {
    wxTopLevelWindow* found = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        auto* frame = dynamic_cast<CModalFrame*>(window);
        if ((dialog && dialog->IsModal()) || (frame && frame->IsModalRunning())) {
            found = static_cast<wxTopLevelWindow*>(window);
        }
    }
    return found;
}

// Runs the action on the innermost modal window as soon as one is open, looking every 20 ms
// until the waits' deadline; timers fire in every modal loop.
void WhenModal(const std::function<void(wxTopLevelWindow&)>& action) {
    testing::PollingTimers().push_back(std::make_unique<wxTimer>());
    wxTimer* timer = testing::PollingTimers().back().get();
    timer->Bind(wxEVT_TIMER, [timer, deadline = testing::CDeadline(), action](wxTimerEvent&) {
        // A step run from inside a yield could not wait for anything.
        if (testing::InsideYield() && !deadline.Passed()) return;
        wxTopLevelWindow* window = OpenModalWindow();
        if (!window && !deadline.Passed()) return;
        timer->Stop();
        if (window) action(*window);
    });
    timer->Start(20);
}

tolv::P<tolv::IConstEnum> OneMatch() {
    const tolv::P<tolv::IArray> list = tolv::newArray();
    list->add(tolv::newObject<freedb::CFreeDBDiscDesc>(tolv::String("rock"), 0x1234,
                                                       tolv::String("Band / One")));
    return list->getConstEnum();
}

class DialogKeysGuiTest : public testing::CFormatWindowTest {
protected:
    void SetUp() override {
        CFormatWindowTest::SetUp();
        // Off the screen's centre, so that a dialog centred on the screen is told apart.
        parent = new wxFrame(nullptr, wxID_ANY, wxS("main"), wxPoint(40, 30), wxSize(900, 640));
        parent->Show();
        parent->Raise();
        testing::Settle();
    }
    void TearDown() override {
        parent->Destroy();
        CFormatWindowTest::TearDown();
    }

    // Runs the dialog that open shows and presses the key through the display once it is up;
    // again while it stays open (a wizard's Return goes a page on, and a busy machine takes its
    // time over a key), each time from its loop, which ends only after the press has been
    // handled, until the waits' deadline has passed since the first press. The answer of open,
    // and where the dialog stood.
    bool Press(const std::function<bool()>& open, int key, int modifiers, wxRect& where) {
        int presses = 0;
        wxTopLevelWindow* dialog = nullptr;
        std::optional<testing::CDeadline> deadline;
        wxTimer again;
        again.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // Compared, never used: the dialog may be gone.
            if (OpenModalWindow() != dialog) {
                again.Stop();
            } else if (!deadline || !deadline->Passed()) {
                if (!deadline) deadline.emplace();
                ++presses;
                wxUIActionSimulator().Char(key, modifiers);
            } else {
                // A dialog the key did not end is cancelled, so that the test goes on.
                again.Stop();
                if (auto* d = dynamic_cast<wxDialog*>(dialog)) d->EndModal(wxID_CANCEL);
                if (auto* f = dynamic_cast<CModalFrame*>(dialog)) f->EndModal(5101);
            }
        });
        WhenModal([&](wxTopLevelWindow& shown) {
            dialog = &shown;
            // A bare display has no window manager to give a new dialog the focus, and the
            // first dialogs of a run waited out the whole deadline for it: raise it, as a
            // manager does with a window it maps, and wait until it has the keyboard.
            shown.Raise();
            testing::WaitFor([&] { return shown.IsActive(); });
            where = shown.GetScreenRect();
            again.Start(200);
        });
        const bool answer = open();
        again.Stop();
        EXPECT_GT(presses, 0);
        return answer;
    }

    wxFrame* parent = nullptr;
    testing::CManagerFiles files{"", testing::FormatXml("s.one", "One", {"disc"})};
};

TEST_F(DialogKeysGuiTest, ReturnConfirmsEscapeCancelsAndEachOpensCentredOnItsWindow) {
    struct Case {
        const char* name;
        std::function<bool(wxWindow*)> open;
        int confirmKey;
        int confirmModifiers;
    };
    const Case cases[] = {
        {"drive choice",
         [](wxWindow* over) {
             CSelectDriveDialog dialog(nullptr, over);
             int index = 0;
             return dialog.SelectDrive(index);
         },
         WXK_RETURN, wxMOD_NONE},
        {"disc choice",
         [this](wxWindow* over) {
             auto* dialog = new CFreeDBSelectDiscDialog(&host, over);
             const bool chosen = bool(dialog->SelectDisc(OneMatch(), true));
             dialog->Destroy();
             return chosen;
         },
         WXK_RETURN, wxMOD_NONE},
        {"format editor",
         [this](wxWindow* over) {
             auto* wizard = new CFormatEditorWizard(&host, TargetDisc, files.manager.get(), over);
             // Return goes through its pages (sheet, items, measures, summary) to Finish.
             const bool finished = wizard->Edit(
                 testing::ParseFormat(testing::FormatXml("u.one", "Mine", {"disc"})), false);
             wizard->Destroy();
             return finished;
         },
         WXK_RETURN, wxMOD_NONE},
        {"text editor",
         [](wxWindow* over) {
             auto* editor = new CEditTextDialog(over, wxDEFAULT_FRAME_STYLE, true);
             wxRichTextBuffer buffer;
             buffer.AddParagraph(wxS("text"));
             const bool confirmed = editor->Edit(0, buffer);
             editor->Destroy();
             return confirmed;
         },
         WXK_RETURN, wxMOD_CONTROL},
        {"table editor",
         [](wxWindow* over) {
             auto* editor = new CEditTableDialog(over);
             const tolv::P<CGraphicTable> table = testing::MakeTable({20, 20}, 2);
             const bool confirmed = editor->Edit(0, *table);
             editor->Destroy();
             return confirmed;
         },
         WXK_RETURN, wxMOD_CONTROL},
    };
    const wxRect outer = parent->GetScreenRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool confirm : {true, false}) {
            SCOPED_TRACE(confirm ? "confirming" : "Escape");
            wxRect where;
            const bool answer =
                Press([&] { return c.open(parent); }, confirm ? c.confirmKey : WXK_ESCAPE,
                      confirm ? c.confirmModifiers : wxMOD_NONE, where);
            EXPECT_EQ(answer, confirm);
            EXPECT_NEAR(where.x + where.width / 2, outer.x + outer.width / 2, 8);
            EXPECT_NEAR(where.y + where.height / 2, outer.y + outer.height / 2, 8);
            testing::Settle();
        }
    }
}

}  // namespace
}  // namespace jek
