// The user of a paste case at the display, while the program runs its own loop: another program
// owns the clipboard, and the user begins once the program has learnt what it offers.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StatusFrame.h"
#include "dialogs/EditTextDialog.h"
#include "wxutil/ClipboardOffer.h"

// Last: they bring the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"

namespace jek::testing {

// The labels of the status windows that show, one line each.
inline std::string ShownNotices() {
    std::string labels;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* status = dynamic_cast<CStatusFrame*>(window);
        if (status && status->IsShownOnScreen())
            labels += status->StatusLabel->GetLabel().utf8_string() + "\n";
    }
    return labels;
}

// Waits for a notice whose label holds the words; false, with what showed, when none came.
inline bool NoticeSays(const std::string& words) {
    std::string shown;
    if (CDisplayUser::Until([&] {
            InProgram([&] { shown = ShownNotices(); });
            return shown.find(words) != std::string::npos;
        })) {
        return true;
    }
    ADD_FAILURE() << "no notice said \"" << words << "\"; shown:\n" << shown;
    return false;
}

// Waits until the window has the keyboard and the program's questions take input.
inline bool Active(CDisplayUser& hand, Window window) {
    if (window == None || !CDisplayUser::Until([&] { return hand.ActiveWindow() == window; })) {
        ADD_FAILURE() << "the window never had the keyboard\n" << DescribeProgramWindows();
        return false;
    }
    CDisplayUser::Until(QuestionsTakeInput);
    return true;
}

// The Text Editor of a new text, opened by Ctrl+T on a design page, with the keyboard.
inline CEditTextDialog* OpenTextEditor(CDisplayUser& hand) {
    hand.Key(XK_Control_L, XK_t);
    CEditTextDialog* editor = nullptr;
    Window shown = None;
    CDisplayUser::Until([&] {
        InProgram([&] {
            editor = RunningFrame<CEditTextDialog>();
            shown = editor ? XWindowOf(*editor) : None;
        });
        return shown != None;
    });
    return Active(hand, shown) ? editor : nullptr;
}

// Runs the program's loop while the user, a thread of the test's own, works at the display: once
// the program knows that the clipboard offers a text, the steps; then, from the user's thread,
// the tidying of whatever the steps left open (a window or a menu would hold the quit); then the
// quit through the main window's button. Returns once the loop has ended and the program's
// windows are released.
inline void UserPastesWhileTheProgramRuns(wxFrame& frame,
                                          const std::function<void(CDisplayUser&)>& steps,
                                          const std::function<void(CDisplayUser&)>& tidy) {
    std::optional<CQuitWhenDone> quit;
    std::thread user([&] {
        CDisplayUser hand;
        bool offered = false;
        if (CDisplayUser::Until([&] {
                InProgram([&] { offered = ClipboardOffers(wxDataFormat(wxDF_UNICODETEXT)); });
                return offered;
            })) {
            steps(hand);
        } else {
            ADD_FAILURE() << "the program never learnt what the other program offers";
        }
        tidy(hand);
        InProgram([&] { quit.emplace(frame); });
        quit->Done();
    });
    wxTheApp->OnRun();
    user.join();
    CZindarexApp::GetInstance()->ReleaseWindows();
}

}  // namespace jek::testing
