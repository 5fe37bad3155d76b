// The program's windows under a window manager, as users have one, on a small and on a large
// screen: every page of the main window and every dialog and editor, reached every way the
// program opens it, lies inside the work area once the manager has framed and placed it (its
// title bar and borders counted), centred on the window it belongs to (the main frame on the
// work area), with every button, label and box at least its best size and inside the window, the
// columns of its lists as wide as their texts and its tool bars whole where the screen has room.
//
// Each case runs this test program again as a process of its own on an X server of the screen's
// size with openbox on it: the toolkit learns the screen's size only when it starts, and the
// manager must take the display before the program's first window.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/app/startup/WindowChecks.h"
#include "tests/app/startup/WindowTour.h"
#include "tests/support/EventPump.h"

namespace jek {
namespace {

using testing::Describe;
using testing::WaitFor;

// Set in the run of the tour: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_WINDOW_MANAGER_WORLD";

// The main frame never opens smaller.
const wxSize FrameMinimum(800, 553);

GdkWindow* NativeWindow(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    return widget ? gtk_widget_get_window(widget) : nullptr;
}

// Whether the window is mapped and the manager has framed it (it names the frame's extents on the
// window then).
bool Framed(wxTopLevelWindow& window) {
    GdkWindow* native = NativeWindow(window);
    if (!native || !gdk_window_is_viewable(native)) return false;
    GdkAtom type = nullptr;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    const bool named = gdk_property_get(native, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                                        gdk_atom_intern_static_string("CARDINAL"), 0, 4, FALSE,
                                        &type, &format, &length, &data);
    g_free(data);
    return named && length > 0;
}

// The window on the screen with the manager's frame around it, as the X server has it now.
wxRect OuterRect(wxTopLevelWindow& window) {
    GdkRectangle outer{};
    if (GdkWindow* native = NativeWindow(window)) gdk_window_get_frame_extents(native, &outer);
    return wxRect(outer.x, outer.y, outer.width, outer.height);
}

// The work area the manager names on the root window (_NET_WORKAREA), as the toolkit reads it.
wxRect WorkArea(wxTopLevelWindow& window) {
    return wxDisplay(static_cast<const wxWindow*>(&window)).GetClientArea();
}

// Waits until the manager has framed and placed the window and the toolkit has caught up: the
// toolkit's size of the window is the X server's (with the frame, or without it where the
// toolkit never learns the frame's size), and stays so once everything the program and the
// display had queued has been handled.
bool WaitPlaced(wxTopLevelWindow& window) {
    const auto placed = [&] {
        if (!window.IsShownOnScreen() || !Framed(window)) return false;
        GdkWindow* native = NativeWindow(window);
        const wxSize client(gdk_window_get_width(native), gdk_window_get_height(native));
        return window.GetSize() == OuterRect(window).GetSize() || window.GetSize() == client;
    };
    wxRect before;
    return WaitFor([&] {
        if (!placed()) return false;
        before = OuterRect(window);
        testing::Settle();
        return placed() && OuterRect(window) == before;
    });
}

// Centred on the rectangle as far as the work area lets it be: a window pushed against the work
// area's edge is as near the centre as it can be.
void ExpectCentred(const wxRect& window, const wxRect& on, const wxRect& area) {
    // The toolkit centres a window before the manager frames it: its title bar and borders,
    // learnt only then, move it by up to their height (openbox: 20 and 5 pixels). A window in
    // the screen's corner instead is hundreds of pixels away.
    constexpr int Tolerance = 32;
    const auto expected = [](int centre, int size, int low, int high) {
        return std::clamp(centre - size / 2, low, std::max(low, high - size));
    };
    const wxPoint centre(on.x + on.width / 2, on.y + on.height / 2);
    const int x = expected(centre.x, window.width, area.x, area.x + area.width);
    const int y = expected(centre.y, window.height, area.y, area.y + area.height);
    EXPECT_LE(std::abs(window.x - x), Tolerance)
        << Describe(window) << " not centred on " << Describe(on);
    EXPECT_LE(std::abs(window.y - y), Tolerance)
        << Describe(window) << " not centred on " << Describe(on);
}

// Every list's columns at least as wide as their texts (header and items), where the window could
// be wide enough for all of them inside the work area.
void ExpectColumnsWhole(wxWindow* window, const wxRect& outer, const wxRect& area) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        auto* list = dynamic_cast<wxListCtrl*>(child);
        if (!list || !list->InReportView()) {
            ExpectColumnsWhole(child, outer, area);
            continue;
        }
        // As the list draws them: an item's text, after its picture, within its column less 8
        // pixels; a header's within the column less 6 pixels either side.
        std::vector<int> needed(static_cast<std::size_t>(list->GetColumnCount()), 0);
        int sum = 0;
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            wxListItem header;
            header.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(column, header);
            int need = list->GetTextExtent(header.GetText()).x + 12;
            for (long row = 0; row < list->GetItemCount(); ++row) {
                wxListItem item;
                item.SetId(row);
                item.SetColumn(column);
                item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
                list->GetItem(item);
                int picture = 0;
                if (item.GetImage() >= 0 && list->GetImageList(wxIMAGE_LIST_SMALL)) {
                    int w = 0;
                    int h = 0;
                    list->GetImageList(wxIMAGE_LIST_SMALL)->GetSize(item.GetImage(), w, h);
                    picture = w + 5;
                }
                need = std::max(need, list->GetTextExtent(item.GetText()).x + picture + 8);
            }
            needed[static_cast<std::size_t>(column)] = need;
            sum += need;
        }
        if (sum + outer.width - list->GetClientSize().x > area.width) continue;
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            EXPECT_GE(list->GetColumnWidth(column), needed[static_cast<std::size_t>(column)])
                << "column " << column << " of the list \"" << list->GetName().utf8_string()
                << "\"";
        }
    }
}

// Every tool bar shows all its tools, where the window could be wide enough inside the work area.
void ExpectToolBarsWhole(wxWindow* window, const wxRect& outer, const wxRect& area) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        if (auto* tools = dynamic_cast<wxToolBar*>(child)) {
            const int best = tools->GetBestSize().x;
            if (best + outer.width - tools->GetSize().x <= area.width) {
                EXPECT_GE(tools->GetSize().x, best) << "a tool bar's last tools are hidden";
            }
        }
        ExpectToolBarsWhole(child, outer, area);
    }
}

void LookAt(wxTopLevelWindow& window, wxTopLevelWindow* owner, const std::string& what,
            testing::Sized sized) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(WaitPlaced(window))
        << "never placed: " << Describe(window.GetScreenRect()) << " in the toolkit, "
        << Describe(OuterRect(window)) << " on the screen";
    const wxRect area = WorkArea(window);
    ASSERT_FALSE(area.IsEmpty()) << "the manager names no work area";
    const wxRect outer = OuterRect(window);
    EXPECT_TRUE(area.Contains(outer)) << Describe(outer) << " outside " << Describe(area);
    int buttons = 0;
    // How much wider the window could be inside the work area: a box shows its longest choice
    // where that room allows.
    const int room = sized == testing::Sized::ByTheTour ? 0 : area.width - outer.width;
    testing::ExpectControlsWhole(&window, outer.Intersect(area), testing::ControlKinds::All,
                                 buttons, room);
    EXPECT_GT(buttons, 0);
    // Where and how large the window opened: a window the tour made smaller keeps only its
    // content whole.
    if (sized == testing::Sized::ByTheTour) return;
    if (owner) {
        ASSERT_TRUE(WaitPlaced(*owner));
        ExpectCentred(outer, OuterRect(*owner), area);
    } else {
        ExpectCentred(outer, area, area);
        EXPECT_GE(window.GetSize().x, FrameMinimum.x) << Describe(outer);
        EXPECT_GE(window.GetSize().y, FrameMinimum.y) << Describe(outer);
    }
    ExpectColumnsWhole(&window, outer, area);
    ExpectToolBarsWhole(&window, outer, area);
}

// Runs the tour of every way on a screen of that size ("<width>x<height>x<depth>") under openbox.
void TourOnScreen(const std::string& screen) {
    testing::TourOnScreen(
        screen, WorldVariable, testing::Desktop::WindowManager,
        [] { testing::RunWindowTour(LookAt, testing::TourWays::Every); }, testing::TourWays::Every);
}

TEST(WindowManagerScreenGuiTest, EveryWindowFitsA1024By600Screen) {
    TourOnScreen("1024x600x24");
}

TEST(WindowManagerScreenGuiTest, EveryWindowFitsA1600By1000Screen) {
    TourOnScreen("1600x1000x24");
}

}  // namespace
}  // namespace jek
