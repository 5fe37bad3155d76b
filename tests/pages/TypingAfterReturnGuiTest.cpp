// Values typed into the data page's grid one after the other, each ended by Return, through the
// display at a quick typist's pace, each value's first letter right after the Return before it,
// on a long content: every value reaches its cell whole. The grid ends the edit on Return itself
// and queued one more end for the editor's loss of the keyboard; a key that reached the program
// before that queued end had its turn opened the next edit, which the queued end then closed: the
// cell kept that letter alone and the rest of the value was typed over it ("ame17" for "Name17").
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/grid.h>
#include <wx/timer.h>

#include <chrono>
#include <string>
#include <vector>

#include "project/Content.h"
#include "tests/pages/ContentPageFixture.h"
#include "tests/support/EventPump.h"
#include "tests/support/MainLoop.h"

// The display's own calls last: its headers define names the toolkit's headers use.
#include "tests/support/DisplayTypist.h"

namespace jek {
namespace {

using namespace std::chrono_literals;

// The content: as long as the sanitizer's build fills the page with in seconds, as many files as
// a data disc holds.
constexpr int Items = 100000;
// The values typed, into the first rows, and the pause between two keys but a Return and the
// letter after it.
constexpr int Values = 40;
constexpr auto Pace = 20ms;

using TypingAfterReturnGuiTest = testing::CContentPageTest;

TEST_F(TypingAfterReturnGuiTest, EveryValueTypedRightAfterReturnIsWhole) {
    wxGrid* grid = EnterDataContent(Items);
    ASSERT_NE(grid, nullptr);

    // "Name1", Return, "Name2", Return, ... at a quick typist's pace, each value's first letter
    // right after the Return before it: it comes while the grid is still at that Return.
    std::vector<testing::SChord> keys;
    std::vector<wxString> expected;
    for (int value = 1; value <= Values; ++value) {
        expected.push_back(wxString::Format(wxS("Name%d"), value));
        keys.push_back({XK_N, {XK_Shift_L}});
        for (const char c : std::string("ame") + std::to_string(value))
            keys.push_back({KeySym(static_cast<unsigned char>(c)), {}});
        keys.push_back({XK_Return, {}, 0ms});
    }
    // Typed while the main loop runs, as in the program: its idle time comes between two keys
    // that are apart, not between a Return and the letter after it. The loop ends once every key
    // has been handled, and what the grid queued meanwhile.
    testing::CDisplayTypist typist;
    testing::CMainLoop loop;
    wxTimer done;
    done.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!typist.Done() || grid->GetGridCursorRow() != Values) return;
        done.Stop();
        gdk_display_sync(gdk_display_get_default());
        wxTheApp->CallAfter([&] { loop.Stop(); });
    });
    loop.Run([&] {
        typist.Press(keys, Pace);
        done.Start(20);
    });
    typist.Wait();
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_EQ(grid->GetGridCursorRow(), Values);
    for (int row = 0; row < Values; ++row) {
        EXPECT_EQ(grid->GetCellValue(row, 0).utf8_string(), expected[row].utf8_string())
            << "row " << row + 1;
        EXPECT_EQ(page->GetTable()->GetRowItem(row)->GetDisplayFileName().utf8_string(),
                  expected[row].utf8_string())
            << "row " << row + 1;
    }
    EXPECT_EQ(grid->GetCellValue(Values, 0), wxS("file 00040.txt"));
}

}  // namespace
}  // namespace jek
