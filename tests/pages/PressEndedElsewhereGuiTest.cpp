// A press on a design whose release the view never gets, through the display under a window
// manager: a menu opened by a key while the button is down takes the pointer, and the release
// goes to it. The press ends all the same: the frame's commands run again at once, and no key
// moves the element the user let go. And a second button clicked in the middle of a move drag
// neither ends nor splits it: the element lands where the left button comes up, in one step.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "model/Matrix.h"
#include "pages/EditorPanel.h"
#include "tests/pages/DesignPageFixture.h"
#include "tests/support/DisplayTypist.h"
// Last: it brings the window system's macros.
#include "tests/dialogs/SuiteWindowManager.h"

namespace jek {
namespace {

using namespace std::chrono_literals;

const bool displayPrepared = testing::PrepareDesignDisplay();

using Page = testing::TRecordingPage<CEditorPanel>;

std::string Describe(const CDoubleRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + ")";
}

// Whether something of the program holds the pointer: a menu that is open.
bool PointerTaken() {
    GdkDisplay* display = gdk_display_get_default();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    return gdk_display_device_is_grabbed(display, pointer);
}

class PressEndedElsewhereGuiTest : public testing::TDesignPageTest<Page> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(s_manager.Start()) << s_manager.Messages(); }
    static void TearDownTestSuite() { s_manager.Stop(); }

    void SetUp() override {
        TDesignPageTest::SetUp();
        ShowPage(2, [this](Page& shown) { shown.ShowItem(item); });
        ASSERT_TRUE(testing::WaitFor([&] { return frame->IsActive(); })) << s_manager.Messages();
        // Low and to the right, away from where the menus drop down: the release lands on the
        // canvas, not on an entry of the open menu.
        const wxSize client = editor->GetClientSize();
        const CDoublePoint at = ttm::CMatrix::TransformPoint(
            ttm::CMatrix::Inverse(editor->GetViewMatrix()), {client.x * 0.55, client.y * 0.6});
        text = editor->AddNewText(wxS("$title"), at.x, at.y);
        ASSERT_TRUE(text);
        editor->ClearSelection(true);
        editor->FireSelectionChanged();
        ASSERT_TRUE(testing::Settle());
        steps = editor->GetHistory()->GetCount();
        placed = text->GetBoundingRect();
    }

    void TearDown() override {
        // A failed case leaves no button down for the next.
        user.Release(1);
        user.Wait();
        testing::Settle();
        TDesignPageTest::TearDown();
    }

    // Where the document point shows on the screen.
    wxPoint OnScreen(const CDoublePoint& point) const {
        const CDoublePoint shown = ttm::CMatrix::TransformPoint(editor->GetViewMatrix(), point);
        return editor->ClientToScreen(
            wxPoint(int(std::lround(shown.x)), int(std::lround(shown.y))));
    }

    // How far a screen pixel goes in the document.
    double Pixel() const {
        const ttm::CMatrix inverse = ttm::CMatrix::Inverse(editor->GetViewMatrix());
        return std::fabs(ttm::CMatrix::TransformPoint(inverse, {1, 0}).x -
                         ttm::CMatrix::TransformPoint(inverse, {0, 0}).x);
    }

    void ReleaseIntoAMenu(const testing::SChord& key);
    void ExpectPressEnded();

    int Dialogs() const { return static_cast<testing::CQuietEditor*>(editor)->dialogs; }

    testing::CDisplayTypist user;
    tolv::P<CGraphicText> text;
    std::int32_t steps = 0;
    CDoubleRect placed;

    static testing::CSuiteWindowManager s_manager;
};

testing::CSuiteWindowManager PressEndedElsewhereGuiTest::s_manager;

// Presses the text, opens a menu by the key while the button is down, lets the button go while
// the menu is open and closes the menu with Escape.
void PressEndedElsewhereGuiTest::ReleaseIntoAMenu(const testing::SChord& key) {
    const wxPoint pressed = OnScreen(text->GetCenter());
    user.PressAt(pressed.x, pressed.y);
    ASSERT_TRUE(testing::WaitFor([&] { return editor->GetSelectionCount() == 1; }));
    // The menu opens over the held button and takes the pointer; the release goes to it.
    user.Press({key}, 0ms);
    ASSERT_TRUE(testing::WaitFor([&] { return PointerTaken(); }));
    user.Release(1);
    user.Press({{XK_Escape, {}}}, 0ms);
    ASSERT_TRUE(testing::WaitFor([&] { return user.Done() && !PointerTaken(); }));
    ASSERT_TRUE(testing::Settle());
}

// The press has ended: the frame's commands run, keys move nothing and add no step.
void PressEndedElsewhereGuiTest::ExpectPressEnded() {
    const wxPoint pressed = OnScreen(text->GetCenter());
    // The frame's commands run again: Ctrl+T opens the text editor (which the user cancels).
    user.Press({{XK_t, {XK_Control_L}}}, 0ms);
    EXPECT_TRUE(testing::WaitFor([&] { return Dialogs() == 1; })) << "Ctrl+T opened no text editor";

    // The element stays where it is, whatever the pointer does and whatever key comes then.
    user.MoveTo(pressed.x - 120, pressed.y + 70);
    user.Press({{XK_Shift_L, {}}}, 0ms);
    ASSERT_TRUE(testing::WaitFor([&] { return user.Done(); }));
    ASSERT_TRUE(testing::Settle());
    user.MoveTo(pressed.x - 60, pressed.y + 90);
    ASSERT_TRUE(testing::WaitFor([&] { return user.Done(); }));
    ASSERT_TRUE(testing::Settle());
    const CDoubleRect now = text->GetBoundingRect();
    EXPECT_DOUBLE_EQ(now.x, placed.x) << Describe(now) << " for " << Describe(placed);
    EXPECT_DOUBLE_EQ(now.y, placed.y) << Describe(now) << " for " << Describe(placed);
    EXPECT_FALSE(editor->IsDragging());
    EXPECT_TRUE(editor->GetHintText().empty()) << editor->GetHintText();
    EXPECT_EQ(editor->GetHistory()->GetCount(), steps);
}

TEST_F(PressEndedElsewhereGuiTest, AReleaseTakenByTheMenuBarEndsThePress) {
    ASSERT_NO_FATAL_FAILURE(ReleaseIntoAMenu({XK_F10, {}}));
    ExpectPressEnded();
}

TEST_F(PressEndedElsewhereGuiTest, AReleaseTakenByTheEditMenuEndsThePress) {
    ASSERT_NO_FATAL_FAILURE(ReleaseIntoAMenu({XK_e, {XK_Alt_L}}));
    ExpectPressEnded();
}

TEST_F(PressEndedElsewhereGuiTest, ARightClickDuringAMoveDragNeitherEndsNorSplitsIt) {
    const int dx = -100;
    const int dy = -40;
    const int count = 10;
    std::vector<testing::CDisplayTypist::SMotion> motions;
    for (int i = 0; i < count; ++i) {
        motions.push_back({dx * (i + 1) / count - dx * i / count,
                           dy * (i + 1) / count - dy * i / count,
                           {},
                           i == 3 ? 3u : 0u});
    }
    const double pixel = Pixel();
    const wxPoint from = OnScreen(text->GetCenter());
    user.Drag(from.x, from.y, motions, 5ms);
    ASSERT_TRUE(testing::WaitFor([&] { return user.Done(); }));
    ASSERT_TRUE(testing::Settle());

    const CDoubleRect now = text->GetBoundingRect();
    EXPECT_NEAR(now.x - placed.x, dx * pixel, pixel)
        << Describe(now) << " for " << Describe(placed);
    EXPECT_NEAR(now.y - placed.y, dy * pixel, pixel)
        << Describe(now) << " for " << Describe(placed);
    EXPECT_FALSE(editor->IsDragging());
    EXPECT_EQ(editor->GetHistory()->GetCount(), steps + 1);
    // The right button opened no menu.
    EXPECT_FALSE(PointerTaken());
}

}  // namespace
}  // namespace jek
