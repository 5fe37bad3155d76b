// Placing a window until the window manager has framed it, on a bare X server where the test
// itself plays the manager: it names the frame on the window and puts the window where it likes,
// at the moment it chooses.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <functional>

#include "tests/support/EventPump.h"
#include "wxutil/FramePlacement.h"

// The display's own calls last: its headers define names the toolkit's headers use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace jek {
namespace {

// Where the window's frame's top-left corner is to stand.
const wxPoint Wanted(150, 120);

// What a manager does when it takes a window on: names the frame's extents (left, right, top,
// bottom) on it and puts it where it likes, here the screen's corner.
void FrameAtTheCorner(wxTopLevelWindow& window) {
    GdkWindow* native = gtk_widget_get_window(window.GetHandle());
    Display* display = GDK_WINDOW_XDISPLAY(native);
    const long extents[4] = {1, 1, 20, 1};
    XChangeProperty(display, GDK_WINDOW_XID(native),
                    XInternAtom(display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
    XMoveWindow(display, GDK_WINDOW_XID(native), 0, 0);
    XSync(display, False);
}

class FramePlacementGuiTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (window) window->Destroy();
        testing::Settle();
    }

    // Places the window at Wanted: the step moves it there unless it stands there already. The
    // manager's part runs once, inside the first step after the window shows, after the step has
    // measured the window.
    void PlaceWithTheManagerInsideAStep() {
        PlaceUntilFramed(*window, [this] {
            const bool there = FramedRect(*window).GetPosition() == Wanted;
            if (!there) MoveFrameTo(*window, Wanted);
            if (window->IsShown() && !managed) {
                managed = true;
                FrameAtTheCorner(*window);
            }
            return there;
        });
    }

    wxFrame* window =
        new wxFrame(nullptr, wxID_ANY, wxS("placed"), wxDefaultPosition, wxSize(240, 140));
    bool managed = false;
};

// A busy manager frames the window and puts it in the screen's corner while the program's step
// runs: the step measured where the toolkit had the window before it was framed, and that answer
// was taken for done; the window stayed in the corner. The framed window is measured anew.
TEST_F(FramePlacementGuiTest, AFrameThatComesWhileAStepRunsIsMeasuredAnew) {
    PlaceWithTheManagerInsideAStep();
    window->Show();
    ASSERT_TRUE(testing::WaitFor([&] { return managed && IsFramed(*window); }));
    EXPECT_TRUE(testing::WaitFor([&] { return FramedRect(*window).GetPosition() == Wanted; }))
        << "the frame stands at " << FramedRect(*window).GetPosition().x << ","
        << FramedRect(*window).GetPosition().y;
}

}  // namespace
}  // namespace jek
