// The page-change keys at a quick hand's pace, in the program's own window under a window manager,
// through the display: on the data page of 900 files whose DVD case and jewel case designs hold
// tables of contents, a click on a Size cell, Ctrl+End, Alt+N, Alt+N, Ctrl+C, Alt+B and Alt+B,
// 0.15 s apart, round after round. Each Alt+N and Alt+B counts once: every round goes to the
// DVD case, the jewel case's front, back to the DVD case and ends on the data page, and nothing
// is reported meanwhile (the toolkit's assertions fail the case; the sanitizers' reports fail it
// from the process's output). A button clicked by its mnemonic clicked from a timer a quarter of
// a second later and ignored the mnemonic pressed again meanwhile: a round in some ended on the
// first page.
//
// The rounds go on for as long as half the per-test limit allows beside the start, at least a
// few; the case runs this test program again as a process of its own on an X server with openbox.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/LongContentWorld.h"
#include "tests/support/EventPump.h"
#include "wxutil/PendingEvents.h"

// The display's own calls last: its headers define names the program's headers use.
#include <gdk/gdk.h>

#include "tests/support/DisplayTypist.h"

namespace jek {
namespace {

using testing::Named;

constexpr const char* WorldVariable = "VELLUMOR_PAGE_CHANGE_KEYS_WORLD";
constexpr int Items = 900;
// The pace of the keys.
constexpr std::chrono::milliseconds Pace{150};
// The rounds start until this long after the first, at least the first few: with the start,
// half the per-test limit on a busy machine.
constexpr std::chrono::seconds RoundsTime{70};
constexpr int FewestRounds = 5;

// A click of Next ('N') or Back ('B') and the entry shown when it came.
struct SClick {
    char button;
    int page;
    bool operator==(const SClick&) const = default;
};

void PrintTo(const SClick& click, std::ostream* out) {
    *out << click.button << "@" << click.page;
}

// The clicks of a round, from the data page's entry: Next there and on the DVD case, Back on the
// jewel case's front and on the DVD case; each click's change is over before the next key.
std::vector<SClick> ExpectedClicks(int data) {
    return {{'N', data}, {'N', data + 1}, {'B', data + 2}, {'B', data + 1}};
}

// The rounds, run by a timer in the program's main loop.
class CRounds {
public:
    explicit CRounds(CStandAloneWizard& wizard)
        : m_wizard(wizard),
          m_frame(wizard.GetFrame()),
          m_grid(Named<wxGrid>(m_frame, "ItemsGrid")),
          m_data(wizard.GetCurrentIndex()) {
        const auto count = [this](char button) {
            return [this, button](wxCommandEvent& event) {
                event.Skip();
                m_clicks.push_back({button, m_wizard.GetCurrentIndex()});
            };
        };
        Named<wxButton>(m_frame, "NextButton")->Bind(wxEVT_BUTTON, count('N'));
        Named<wxButton>(m_frame, "PrevButton")->Bind(wxEVT_BUTTON, count('B'));
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
    }

    // Runs the rounds in the program's main loop; returns when they are over.
    void Run() {
        m_start = std::chrono::steady_clock::now();
        wxTheApp->CallAfter([this] { m_watch.Start(20); });
        wxTheApp->OnRun();
        m_watch.Stop();
    }

    int rounds = 0;

private:
    enum class State { Ready, Typing, Settling, Settled };

    // Whether the program rests on the data page, with nothing under way, the keyboard its.
    bool AtRest() const {
        return m_wizard.GetCurrentIndex() == m_data && IsBetweenCommands() && m_frame->IsActive();
    }

    void Step() {
        // Not inside one of the toolkit's waits, where nothing can be waited for.
        if (testing::InsideYield()) return;
        switch (m_state) {
            case State::Ready:
                if (!AtRest()) return;
                if (rounds >= FewestRounds &&
                    std::chrono::steady_clock::now() - m_start > RoundsTime) {
                    wxTheApp->ExitMainLoop();
                    return;
                }
                StartRound();
                return;
            case State::Typing:
                if (!m_user.Done()) return;
                // Every key sent has arrived and been handled once a marker queued behind them
                // has run, and what they asked for once the program rests.
                m_state = State::Settling;
                gdk_display_sync(gdk_display_get_default());
                wxTheApp->CallAfter([this] { m_state = State::Settled; });
                m_deadline = testing::GuardEnd(testing::Guard::Condition);
                return;
            case State::Settling:
                return;
            case State::Settled:
                if (AtRest() && m_clicks == ExpectedClicks(m_data)) {
                    m_state = State::Ready;
                } else if (std::chrono::steady_clock::now() > m_deadline) {
                    ADD_FAILURE() << "round " << rounds << ": the clicks "
                                  << ::testing::PrintToString(m_clicks) << ", expected "
                                  << ::testing::PrintToString(ExpectedClicks(m_data))
                                  << "; ending on entry " << m_wizard.GetCurrentIndex();
                    wxTheApp->ExitMainLoop();
                }
                return;
        }
    }

    void StartRound() {
        ++rounds;
        m_clicks.clear();
        m_state = State::Typing;
        // A Size cell halfway down the rows shown, wherever the grid stands.
        wxWindow* cells = m_grid->GetGridWindow();
        const wxRect size = m_grid->CellToRect(0, 1);
        const wxPoint cell = cells->ClientToScreen(
            wxPoint(m_grid->CalcScrolledPosition(size.GetPosition()).x + size.width / 2,
                    cells->GetClientSize().GetHeight() / 2));
        m_user.ClickThenPress(cell.x, cell.y,
                              {{XK_End, {XK_Control_L}},
                               {XK_n, {XK_Alt_L}},
                               {XK_n, {XK_Alt_L}},
                               {XK_c, {XK_Control_L}},
                               {XK_b, {XK_Alt_L}},
                               {XK_b, {XK_Alt_L}}},
                              Pace);
    }

    CStandAloneWizard& m_wizard;
    wxFrame* m_frame;
    wxGrid* m_grid;
    const int m_data;
    testing::CDisplayTypist m_user;
    State m_state = State::Ready;
    std::vector<SClick> m_clicks;
    wxTimer m_watch;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_deadline;
};

void RunTheRounds(const std::string& world) {
    testing::RunOnImportedContent(world, world + "/keys.jekprj", Items,
                                  [](CStandAloneWizard& wizard) {
                                      CRounds rounds(wizard);
                                      rounds.Run();
                                      EXPECT_GE(rounds.rounds, FewestRounds);
                                      std::printf("%d rounds\n", rounds.rounds);
                                  });
}

TEST(PageChangeKeysGuiTest, EachAltNAndAltBCountsOnce) {
    if (const char* world = std::getenv(WorldVariable)) {
        RunTheRounds(world);
        return;
    }
    const std::string output = testing::RunInLongContentWorld(WorldVariable, {Items});
    for (const char* report : {"runtime error", "ERROR: AddressSanitizer", "assert"}) {
        EXPECT_EQ(output.find(report), std::string::npos) << output;
    }
    // How many rounds the machine's pace allowed.
    const std::size_t counted = output.find(" rounds\n");
    if (counted != std::string::npos) {
        const std::size_t line = output.rfind('\n', counted);
        std::cout << output.substr(line == std::string::npos ? 0 : line + 1, counted - line + 7);
    }
}

}  // namespace
}  // namespace jek
