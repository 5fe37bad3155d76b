// A case that runs the program in a process of its own under a window manager, with a user at the
// display in a thread of the test's own (DisplayUser.h) while the program runs its own loop: the
// world and the manager, the program's start and quit, and the steps the user's thread has the
// program run.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "editor/Editor.h"
#include "pages/EditorPanel.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/EventPump.h"
#include "tests/support/QuestionTakesInput.h"
#include "tests/support/WindowManagers.h"
#include "tests/wxutil/ScriptedPrompts.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#include <gdk/gdkx.h>

#include "tests/app/startup/DisplayUser.h"

namespace jek::testing {

// Runs the steps as the case's own process (the variable names its world), in a world of an
// empty home and settings on an X server of the screen's size under the manager, with the extra
// variables; the output of that process.
inline std::string InOwnWorld(const char* worldVariable, const std::string& screen,
                              const std::function<void()>& steps,
                              testsupport::ManagerKind manager = testsupport::ManagerKind::Openbox,
                              const std::map<std::string, std::string>& extra = {}) {
    if (std::getenv(worldVariable)) {
        // Line by line into the file the parent shows: a case that hangs still shows how far
        // it came.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        steps();
        return std::string();
    }
    return RunCaseInEmptyWorld("userworld", worldVariable, screen, extra, manager);
}

inline Window XWindowOf(wxWindow& window) {
    GdkWindow* native = gtk_widget_get_window(window.GetHandle());
    return native ? GDK_WINDOW_XID(native) : None;
}

// Centred on the rectangle as far as the work area lets it be, within a pixel or two (halves
// rounded the other way; more on a screen where the toolkit's pixel is several of the screen's);
// else what is wrong.
inline std::string Uncentred(const SScreenRect& window, const SScreenRect& on,
                             const SScreenRect& area, int tolerance = 2) {
    const auto expected = [](int centre, int size, int low, int high) {
        return std::clamp(centre - size / 2, low, std::max(low, high - size));
    };
    const int x = expected(on.x + on.width / 2, window.width, area.x, area.x + area.width);
    const int y = expected(on.y + on.height / 2, window.height, area.y, area.y + area.height);
    if (std::abs(window.x - x) <= tolerance && std::abs(window.y - y) <= tolerance)
        return std::string();
    return window.Describe() + " not centred on " + on.Describe() + " (at " + std::to_string(x) +
           "," + std::to_string(y) + ")";
}

// The quit through the frame's button, the save question answered No, once the user is done;
// a watchdog ends the loop should the quit not.
class CQuitWhenDone {
public:
    explicit CQuitWhenDone(wxFrame& frame) : m_frame(frame) {
        m_prompts.answers.push_back(wxID_NO);
        m_guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxTheApp->ExitMainLoop(); });
    }
    // From the user's thread.
    void Done() {
        wxTheApp->CallAfter([this] {
            Press(Named<wxWindow>(&m_frame, "QuitButton"));
            m_guard.StartOnce(GuardMilliseconds(Guard::Loop));
        });
    }

private:
    wxFrame& m_frame;
    CScriptedPrompts m_prompts;
    CPromptsScope m_scope{m_prompts};
    wxTimer m_guard;
};

// The program started, its main window shown and framed by the manager.
inline wxFrame* StartedFrame(CDisplayUser& screen) {
    CStandAloneWizard* wizard = StartProgram();
    if (!wizard) return nullptr;
    wxFrame* frame = wizard->GetFrame();
    if (!WaitFor([&] { return frame->IsShownOnScreen() && screen.Framed(XWindowOf(*frame)); }))
        return nullptr;
    return frame;
}

// The canvas of the first design page, the jewel case's front, once the page shows (the jewel
// case ticked and Next pressed until it shows), with a new table chosen on it where asked; null
// when the page does not show.
inline CEditor* FirstDesignCanvas(wxFrame& frame, bool newTable) {
    Tick(&frame, "JewelCaseCheckbox");
    CWizard& wizard = *CZindarexApp::GetInstance()->GetWizard();
    auto* design = dynamic_cast<CEditorPanel*>(wizard.GetCurrentPage());
    for (int page = 0; page < 3 && !design; ++page) {
        Press(Named<wxWindow>(&frame, "NextButton"));
        design = dynamic_cast<CEditorPanel*>(wizard.GetCurrentPage());
    }
    if (!design) return nullptr;
    CEditor* canvas = design->GetEditor();
    if (newTable) {
        wxCommandEvent addTable(wxEVT_MENU, CEditorPanel::AddTableId);
        frame.GetEventHandler()->ProcessEvent(addTable);
    }
    return canvas;
}

// Runs the step in the program's loop and waits until it has run, from the user's thread.
inline void InProgram(std::function<void()> step) {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    wxTheApp->CallAfter([step = std::move(step), ran] {
        step();
        *ran = true;
    });
    CDisplayUser::Until([&] { return ran->load(); });
}

// The program's top-level windows that show, with whether each is active and takes input, and
// the window with the keyboard: for a report when a window did not come. Asked in the program's
// loop; a loop that does not answer within a few seconds is reported so (the guards may have
// ended by then).
inline std::string DescribeProgramWindows() {
    auto said = std::make_shared<std::string>();
    auto ran = std::make_shared<std::atomic<bool>>(false);
    wxTheApp->CallAfter([said, ran] {
        std::string text;
        for (wxWindow* window : wxTopLevelWindows) {
            if (!window->IsShown()) continue;
            auto* top = dynamic_cast<wxTopLevelWindow*>(window);
            text += (text.empty() ? "\"" : ", \"") + window->GetLabel().utf8_string() + "\"" +
                    (top && top->IsActive() ? " active" : "") +
                    (window->IsEnabled() ? "" : " disabled");
        }
        const wxWindow* focus = wxWindow::FindFocus();
        text += std::string("; the keyboard in ") +
                wxString(focus ? focus->GetClassInfo()->GetClassName() : wxS("no window"))
                    .utf8_string();
        *said = text;
        *ran = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ran->load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return ran->load() ? *said : std::string("the program's loop did not answer");
}

// Whether the program's questions that show take input now, asked in the program's loop from
// the user's thread.
inline bool QuestionsTakeInput() {
    auto take = std::make_shared<std::atomic<bool>>(false);
    InProgram([take] { *take = ShownQuestionsTakeInput(); });
    return take->load();
}

// One way of opening an editor, as the user does it.
struct SOpening {
    const char* editor;  // the title of the window it opens
    const char* way;
    std::function<void(CDisplayUser&)> open;
};

// The opens, in turn, while `more` answers yes for the open's number (from 1), each from the main
// window with the keyboard: the window shows centred on the main window from its first frame on,
// takes the keyboard there and closes on Escape (centred within `tolerance` of the screen's
// pixels). What went wrong, a line each.
inline std::vector<std::string> OpenAndClose(CDisplayUser& user, Window main,
                                             const std::vector<SOpening>& ways,
                                             const std::function<bool(int open)>& more,
                                             int tolerance = 2) {
    std::vector<std::string> faults;
    const auto fault = [&](int open, const SOpening& way, const std::string& what) {
        faults.push_back(std::string(way.editor) + ", open " + std::to_string(open) + " by " +
                         way.way + ": " + what);
        std::printf("%s\n", faults.back().c_str());
    };
    // Left open, a window (this one, or another a stray key opened) would hold the program's
    // loop and the quit.
    const auto closeAny = [&] {
        for (const SOpening& way : ways) {
            const char* title = way.editor;
            Window left = None;
            if (!CDisplayUser::Until([&] {
                    return (left = user.ShownWindow(title)) == None || user.ActiveWindow() == left;
                })) {
                continue;
            }
            if (left == None) continue;
            CDisplayUser::Until(QuestionsTakeInput);
            user.Key(NoSymbol, XK_Escape);
            CDisplayUser::Until([&] { return !user.Shown(left); });
        }
    };
    for (int open = 1; more(open); ++open) {
        const SOpening& way = ways[std::size_t(open - 1) % ways.size()];
        if (!CDisplayUser::Until(
                [&] { return user.ActiveWindow() == main && user.HasFocus(main); })) {
            fault(open, way, "the main window never had the keyboard");
            break;
        }
        way.open(user);
        Window editor = None;
        std::optional<SScreenRect> first;
        if (!CDisplayUser::Until([&] {
                editor = user.ShownWindow(way.editor);
                return editor != None && (first = user.Framed(editor));
            })) {
            fault(open, way,
                  "the editor did not show; the screen showed " + user.DescribeShown() +
                      "; the program showed " + DescribeProgramWindows());
            closeAny();
            break;
        }
        const std::optional<SScreenRect> on = user.Framed(main);
        const SScreenRect area = user.WorkArea();
        if (!on) {
            fault(open, way, "the main window has no frame");
            break;
        }
        if (const std::string wrong = Uncentred(*first, *on, area, tolerance); !wrong.empty())
            fault(open, way, "as it showed, " + wrong);
        // Once it has the keyboard, where Escape goes.
        std::optional<SScreenRect> settled;
        if (!CDisplayUser::Until([&] { return user.ActiveWindow() == editor; }) ||
            !(settled = user.Framed(editor))) {
            fault(open, way, "the editor never had the keyboard");
            closeAny();
            break;
        }
        if (const std::string wrong = Uncentred(*settled, *on, area, tolerance); !wrong.empty())
            fault(open, way, "with the keyboard, " + wrong);
        // A question (the About box) takes keys once the moment to see it has passed.
        if (!CDisplayUser::Until(QuestionsTakeInput)) {
            fault(open, way, "the editor never took input");
            closeAny();
            break;
        }
        user.Key(NoSymbol, XK_Escape);
        if (!CDisplayUser::Until([&] { return !user.Shown(editor); })) {
            fault(open, way, "Escape did not close the editor");
            break;
        }
        std::printf("%s, open %d by %s: %s, then %s\n", way.editor, open, way.way,
                    first->Describe().c_str(), settled->Describe().c_str());
        // The program has taken in what came before (keys and clicks that come while it still
        // ends the edit wait for it), and the user opens again a tenth of a second later.
        InProgram([] {});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return faults;
}

}  // namespace jek::testing
