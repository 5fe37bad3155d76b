// The program's windows on a small and on a large screen: every page of the main window with a
// project of five tracks, and every dialog and editor opened from them, opens inside the screen's
// work area with every button at least its best size, so that none is cut or squeezed to a
// sliver.
//
// Each case runs this test program again as a process of its own on an X server of the screen's
// size: the toolkit learns the screen's size only when it starts.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include <string>

#include "tests/app/startup/WindowChecks.h"
#include "tests/app/startup/WindowTour.h"
#include "tests/support/EventPump.h"

namespace jek {
namespace {

using testing::Describe;
using testing::WaitFor;

// Set in the run of the tour: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_SMALL_SCREEN_WORLD";

// The window inside the screen's work area, with its buttons whole.
void ExpectWhole(wxTopLevelWindow* window, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_NE(window, nullptr);
    // The toolkit lays a window out once it shows.
    ASSERT_TRUE(WaitFor([&] { return window->IsShownOnScreen(); }));
    testing::Settle();
    const wxRect area = wxDisplay(static_cast<const wxWindow*>(window)).GetClientArea();
    const wxRect rect = window->GetScreenRect();
    EXPECT_TRUE(area.Contains(rect)) << Describe(rect) << " outside " << Describe(area);
    int buttons = 0;
    testing::ExpectControlsWhole(window, rect, testing::ControlKinds::Buttons, buttons);
    EXPECT_GT(buttons, 0);
}

// Runs that part of the usual tour on a screen of that size ("<width>x<height>x<depth>").
void TourOnScreen(const std::string& screen, testing::TourPart part) {
    testing::TourOnScreen(
        screen, WorldVariable, testing::Desktop::Bare,
        [part] {
            testing::RunWindowTour(
                [](wxTopLevelWindow& window, wxTopLevelWindow*, const std::string& what,
                   testing::Sized) { ExpectWhole(&window, what); },
                testing::TourWays::Usual, part);
        },
        testing::TourWays::Usual);
}

// Each screen's tour in two halves, each a suite of its own, which CTest runs beside each other:
// the whole tour of both screens in one suite came to the test script's limit per test on a
// machine busy with a build beside the tests.
TEST(SmallScreenGuiTest, EveryWindowUpToTheDesignsFitsA1024By600Screen) {
    TourOnScreen("1024x600x24", testing::TourPart::UpToTheDesigns);
}

TEST(SmallScreenDesignsGuiTest, EveryWindowFromTheDesignsOnFitsA1024By600Screen) {
    TourOnScreen("1024x600x24", testing::TourPart::FromTheDesigns);
}

TEST(LargeScreenGuiTest, EveryWindowUpToTheDesignsFitsA1600By1000Screen) {
    TourOnScreen("1600x1000x24", testing::TourPart::UpToTheDesigns);
}

TEST(LargeScreenDesignsGuiTest, EveryWindowFromTheDesignsOnFitsA1600By1000Screen) {
    TourOnScreen("1600x1000x24", testing::TourPart::FromTheDesigns);
}

}  // namespace
}  // namespace jek
