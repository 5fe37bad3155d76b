// Placing a window as it shows, on a bare X server where the test itself plays the window
// manager: it frames the window (names the frame's extents on it, the window inside the frame)
// where it chooses, at the moment it chooses.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <optional>

#include "tests/support/EventPump.h"
#include "wxutil/FramePlacement.h"

// The display's own calls last: its headers define names the toolkit's headers use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace jek {
namespace {

// The rectangle the window is centred on.
const wxRect On(100, 80, 600, 400);
// The frame the test's manager puts around the window (left, right, top, bottom).
const long Frame[4] = {1, 1, 20, 1};

class FramePlacementGuiTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (window) window->Destroy();
        testing::Settle();
    }

    Display* XDisplay() const { return GDK_WINDOW_XDISPLAY(Native()); }
    Window XWindow() const { return GDK_WINDOW_XID(Native()); }
    GdkWindow* Native() const { return gtk_widget_get_window(window->GetHandle()); }

    // Where the X server has the window's own top-left corner.
    wxPoint OnScreen() const {
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(XDisplay(), XWindow(), DefaultRootWindow(XDisplay()), 0, 0, &x, &y,
                              &child);
        return wxPoint(x, y);
    }

    // What a manager does when it takes a window on: names the frame's extents on it and puts
    // the frame's top-left corner there, the window inside the frame.
    void FrameAt(const wxPoint& corner) {
        XMoveWindow(XDisplay(), XWindow(), corner.x + int(Frame[0]), corner.y + int(Frame[2]));
        XChangeProperty(XDisplay(), XWindow(), XInternAtom(XDisplay(), "_NET_FRAME_EXTENTS", False),
                        XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(Frame), 4);
        XSync(XDisplay(), False);
    }

    wxFrame* window =
        new wxFrame(nullptr, wxID_ANY, wxS("placed"), wxDefaultPosition, wxSize(240, 140));
    // The sizes the placing was asked for, the last one last.
    std::optional<wxSize> askedFor;
};

// The place is asked for before the map, as a position the window asks the manager for, for the
// size the window shows at: a manager places a window that asks for no place by its own rule.
TEST_F(FramePlacementGuiTest, TheWindowAsksForItsPlaceBeforeItShows) {
    const wxPoint wanted(150, 120);
    PlaceOnShow(*window, [&](const wxSize& framed) {
        askedFor = framed;
        return wanted;
    });
    window->Show();
    ASSERT_TRUE(testing::WaitFor([&] { return gdk_window_is_viewable(Native()); }));
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(XDisplay(), XWindow(), &hints, &supplied));
    EXPECT_NE(hints.flags & (PPosition | USPosition), 0);
    // Without a manager there is no frame: the window stands where it asked.
    EXPECT_EQ(OnScreen(), wanted);
    ASSERT_TRUE(askedFor.has_value());
    gint width = 0;
    gint height = 0;
    gdk_window_get_geometry(Native(), nullptr, nullptr, &width, &height);
    EXPECT_EQ(*askedFor, wxSize(width, height));
}

// A notice of the window's geometry that came in before it shows (here: the window sized once
// it was made) makes the toolkit hold its own request for the place and size back until after
// the map: the manager then took the window on where it stood, at the screen's origin, with the
// hint to keep that place. The window stands at its place and size when it is mapped.
TEST_F(FramePlacementGuiTest, AGeometryNoticeBeforeTheShowDoesNotKeepTheWindowFromItsPlace) {
    const wxPoint wanted(150, 120);
    PlaceOnShow(*window, [&](const wxSize& framed) {
        askedFor = framed;
        return wanted;
    });
    gtk_widget_realize(window->GetHandle());
    XResizeWindow(XDisplay(), XWindow(), 50, 30);
    XSync(XDisplay(), False);
    ASSERT_TRUE(testing::WaitFor([&] {
        gint width = 0;
        gdk_window_get_geometry(Native(), nullptr, nullptr, &width, nullptr);
        return width == 50;
    }));
    ASSERT_TRUE(testing::Settle());
    // Where the X server has the window as the toolkit maps it, before anything after the map.
    struct SMapped {
        Display* display;
        Window window;
        std::optional<wxRect> at;
    } mapped{XDisplay(), XWindow(), std::nullopt};
    const auto onMap = +[](GtkWidget*, gpointer data) {
        auto* seen = static_cast<SMapped*>(data);
        if (seen->at) return;
        XSync(seen->display, False);
        XWindowAttributes attributes{};
        XGetWindowAttributes(seen->display, seen->window, &attributes);
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(seen->display, seen->window, attributes.root, 0, 0, &x, &y, &child);
        seen->at = wxRect(x, y, attributes.width, attributes.height);
    };
    g_signal_connect_after(window->GetHandle(), "map", G_CALLBACK(onMap), &mapped);
    window->Show();
    ASSERT_TRUE(testing::WaitFor([&] { return gdk_window_is_viewable(Native()); }));
    ASSERT_TRUE(mapped.at.has_value());
    ASSERT_TRUE(askedFor.has_value());
    EXPECT_EQ(mapped.at->GetPosition(), wanted);
    EXPECT_EQ(mapped.at->GetSize(), *askedFor);
}

// Once the manager has framed the window with a frame the program could not reckon with (no
// manager answered before the map, and no window showed before), the window stays where it
// showed, both where it asked to stand and where the manager put it elsewhere (the user moves it
// as soon as it shows): it never jumps after its first frame. The program once moved it to centre
// the larger size, a few pixels, right after it showed.
TEST_F(FramePlacementGuiTest, AFrameTheProgramCouldNotKnowLeavesTheWindowWhereItShowed) {
    const struct {
        const char* where;
        bool asked;
    } cases[] = {{"framed where it asked", true}, {"framed elsewhere", false}};
    for (const auto& framed : cases) {
        SCOPED_TRACE(framed.where);
        if (window) window->Destroy();
        testing::Settle();
        window = new wxFrame(nullptr, wxID_ANY, wxS("placed"), wxDefaultPosition, wxSize(240, 140));
        askedFor.reset();
        PlaceOnShow(*window, [&](const wxSize& size) {
            askedFor = size;
            return CentredOn(On, size, wxRect());
        });
        window->Show();
        ASSERT_TRUE(testing::WaitFor([&] { return gdk_window_is_viewable(Native()); }));
        ASSERT_TRUE(askedFor.has_value());
        const wxSize unframed = *askedFor;
        const wxPoint asked = CentredOn(On, unframed, wxRect());
        ASSERT_TRUE(testing::WaitFor([&] { return OnScreen() == asked; }));
        const wxPoint corner = framed.asked ? asked : wxPoint(10, 10);
        FrameAt(corner);
        ASSERT_TRUE(testing::Settle());
        ASSERT_TRUE(testing::Settle());
        EXPECT_EQ(OnScreen(), corner + wxPoint(int(Frame[0]), int(Frame[2])));
        EXPECT_EQ(askedFor, unframed);
    }
}

}  // namespace
}  // namespace jek
