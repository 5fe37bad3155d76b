// The user of a paste case at the display, while the program runs its own loop: another program
// owns the clipboard, and the user begins once the program has learnt what it offers.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/frame.h>

#include <functional>
#include <optional>
#include <thread>

#include "app/shell/ZindarexApp.h"
#include "wxutil/ClipboardOffer.h"

// Last: they bring the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"

namespace jek::testing {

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
