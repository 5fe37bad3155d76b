// The windows the program places, as a user at the display meets them under a window manager:
// keys and clicks go in through the X server, and where a window stands is read from the X server
// with the manager's frame, from the first moment it shows, by a user in a thread of the test's
// own while the program runs its own loop.
//
// The text and table editors opened by Ctrl+E on a selected element and by a double-click on it,
// closed with Escape and opened again a tenth of a second later, as many times as the test's time
// allows (the first open after the start among them), each stand centred on the main window from
// their first frame on. They once came up in the screen's corner now and then, and stayed there:
// the program moved them itself after they had shown, going by a place the toolkit had taken from
// the window manager's notices while it framed them, and took the move it had only asked for as
// already done. That shows when the X server answers late, as on a busy desktop: two readers of
// the whole screen keep the test's server busy meanwhile.
//
// The main window, moved and sized by the user as soon as it shows, stays where the user put it:
// the program once put it back at its first place and size once it learnt the manager's frame.
//
// Each case runs this test program again as a process of its own on an X server of the screen's
// size with openbox on it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "editor/Editor.h"
#include "model/GraphicDocument.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/Matrix.h"
#include "pages/EditorPanel.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/EventPump.h"

// Last: it brings the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::CQuitWhenDone;
using testing::InProgram;
using testing::SOpening;
using testing::SScreenRect;
using testing::StartedFrame;
using testing::Uncentred;
using testing::WaitFor;
using testing::XWindowOf;

// Set in the run of a case: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_PLACEMENT_WORLD";

// The time the editors' opens take at most, a half for each editor: as many opens as fit there
// (at least a few), which leaves the start and the quit well inside half of a test's time limit
// on a busy machine.
constexpr std::chrono::seconds OpensTime(100);
constexpr int LeastOpens = 4;

// Runs the steps as the case's own process, in a world of an empty home and settings on an X
// server of the screen's size with openbox.
void InOwnWorld(const std::string& screen, const std::function<void()>& steps) {
    testing::InOwnWorld(WorldVariable, screen, steps);
}

// The opens, in turn, until their time is up (at least LeastOpens); what went wrong, a line each.
std::vector<std::string> OpenAndClose(CDisplayUser& user, Window main,
                                      const std::vector<SOpening>& ways,
                                      std::chrono::steady_clock::time_point end) {
    return testing::OpenAndClose(user, main, ways, [end](int open) {
        return open <= LeastOpens || std::chrono::steady_clock::now() < end;
    });
}

// A double-click on the point, or a few pixels beside it every other time: the toolkit takes a
// click on the spot of a double-click less than twice the double-click time before for a third
// click, and the double-click after it for none.
std::function<void(CDisplayUser&)> DoubleClickAt(const wxPoint& at) {
    auto turn = std::make_shared<int>(0);
    return [at, turn](CDisplayUser& user) { user.Click(at.x + 12 * ((*turn)++ % 2), at.y, 2); };
}

// A point of the element on the screen, a quarter of its size inside its top-left corner: away
// from the handles of the selection (its corners, the middles of its sides, its centre).
wxPoint OnScreen(CEditor& canvas, const CGraphicElement& element) {
    const CDoublePoint centre = element.GetCenter();
    const CDoubleSize size = element.GetSize();
    const CDoublePoint inside = ttm::CMatrix::TransformPoint(
        canvas.GetViewMatrix(), {centre.x - size.width / 4, centre.y - size.height / 4});
    return canvas.ClientToScreen(wxPoint(int(inside.x), int(inside.y)));
}

TEST(EditorsOpenInPlaceByKeysGuiTest, TheTextAndTableEditorsOpenCentredFromTheirFirstFrame) {
    InOwnWorld("1024x600x24", [] {
        CDisplayUser screen;
        wxFrame* frame = StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CQuitWhenDone quit(*frame);
        // The first design page, the jewel case's front, with a new table and, below it, a text.
        CEditor* design = testing::FirstDesignCanvas(*frame, true);
        ASSERT_NE(design, nullptr);
        CEditor& canvas = *design;
        ASSERT_EQ(canvas.GetSelectionCount(), 1);
        const tolv::P<CGraphicDocument> document = canvas.GetDocument();
        const tolv::P<CGraphicElement> table = document->GetElement(document->GetCount() - 1);
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        wxRichTextBuffer words;
        words.AddParagraph(wxS("Place test"));
        text->SetRichTextBuffer(words);
        text->SetSize({60, 10});
        text->SetCenter({40, 95});
        document->Add(text);
        // The text chosen, and the keyboard's focus on the canvas, where Ctrl+E goes.
        canvas.ClearSelection(false);
        canvas.AddToSelection(text, true);
        canvas.SetFocus();
        canvas.Refresh();
        ASSERT_TRUE(WaitFor([&] { return canvas.IsShownOnScreen(); }));
        ASSERT_TRUE(testing::Settle());
        const wxPoint textAt = OnScreen(canvas, *text);
        const wxPoint tableAt = OnScreen(canvas, *table);
        const Window main = XWindowOf(*frame);
        // What reached the canvas, for the report should an editor not come: whether the
        // double-click arrived, and as what.
        // Shared with the handlers, which stay bound as long as the canvas.
        const auto presses = std::make_shared<std::atomic<int>>(0);
        const auto doubleClicks = std::make_shared<std::atomic<int>>(0);
        canvas.Bind(wxEVT_LEFT_DOWN, [presses](wxMouseEvent& event) {
            ++*presses;
            event.Skip();
        });
        canvas.Bind(wxEVT_LEFT_DCLICK, [doubleClicks](wxMouseEvent& event) {
            ++*doubleClicks;
            event.Skip();
        });

        std::vector<std::string> faults;
        std::thread user([&] {
            CDisplayUser hand;
            // Two readers of the whole screen keep the X server busy while the editors open.
            const testing::CScreenReader reader;
            const testing::CScreenReader another;
            const auto start = std::chrono::steady_clock::now();
            const auto keys = [](CDisplayUser& u) { u.Key(XK_Control_L, XK_e); };
            faults = OpenAndClose(hand, main,
                                  {{"Text Editor", "Ctrl+E", keys},
                                   {"Text Editor", "a double-click", DoubleClickAt(textAt)}},
                                  start + OpensTime / 2);
            // The table chosen for Ctrl+E.
            InProgram([&] {
                canvas.ClearSelection(false);
                canvas.AddToSelection(table, true);
            });
            const std::vector<std::string> more =
                OpenAndClose(hand, main,
                             {{"Table Editor", "Ctrl+E", keys},
                              {"Table Editor", "a double-click", DoubleClickAt(tableAt)}},
                             start + OpensTime);
            faults.insert(faults.end(), more.begin(), more.end());
            quit.Done();
        });
        wxTheApp->OnRun();
        user.join();
        for (const std::string& fault : faults) {
            ADD_FAILURE() << fault << " (the canvas took " << presses->load() << " presses and "
                          << doubleClicks->load() << " double-clicks in all)";
        }
    });
}

TEST(UserPlacementKeptGuiTest, TheMainWindowStaysWhereTheUserPutsItAsSoonAsItShows) {
    InOwnWorld("1600x1000x24", [] {
        // The user's place: the screen's top-left corner, nearly the whole screen.
        const SScreenRect wanted{0, 0, 1600, 970};
        std::atomic<bool> moved{false};
        std::optional<SScreenRect> put;
        std::string fault;
        std::thread user([&] {
            CDisplayUser hand;
            Window main = None;
            if (!CDisplayUser::Until([&] {
                    main = hand.ShownWindow("Quoravel Vellumor [", testing::TitleMatch::Start);
                    return main != None;
                })) {
                fault = "the main window did not show";
            } else {
                hand.MoveAndSize(main, wanted.x, wanted.y, wanted.width, wanted.height);
                // As the manager grants it: the frame at the corner, the window that large.
                if (!CDisplayUser::Until([&] {
                        put = hand.Framed(main);
                        return put && put->x == wanted.x && put->y == wanted.y &&
                               put->width >= wanted.width;
                    })) {
                    fault = "the manager did not move the window: " +
                            (put ? put->Describe() : std::string("no frame"));
                }
            }
            moved = true;
        });
        CDisplayUser screen;
        wxFrame* frame = StartedFrame(screen);
        EXPECT_TRUE(WaitFor([&] { return moved.load(); }));
        user.join();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(fault.empty()) << fault;
        ASSERT_TRUE(put.has_value());
        // Whatever the program had still to do once it learnt the manager's frame, it has done.
        ASSERT_TRUE(testing::Settle());
        ASSERT_TRUE(testing::Settle());
        const std::optional<SScreenRect> now = screen.Framed(XWindowOf(*frame));
        ASSERT_TRUE(now.has_value());
        EXPECT_EQ(*now, *put) << now->Describe() << ", put by the user at " << put->Describe();
        CQuitWhenDone quit(*frame);
        quit.Done();
        wxTheApp->OnRun();
    });
}

}  // namespace
}  // namespace jek
