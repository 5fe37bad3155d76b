#include "tests/support/ManagerReady.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/EventPump.h"
#include "tests/support/TestLimit.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace testsupport {
namespace {

using jek::testing::Guard;

// A property of 32-bit items of the window, when it has that many of that type.
std::vector<long> Items(Display* display, Window window, const char* name, Atom type,
                        unsigned long count) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, long(count),
                           False, type, &actual, &format, &items, &after, &data) == Success &&
        data && format == 32 && items >= 1) {
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + items);
    }
    if (data) XFree(data);
    return values;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// The window's parent, None for the root window or one that has gone.
Window ParentOf(Display* display, Window window) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
    if (children) XFree(children);
    return parent == root ? None : parent;
}

// Shown with the manager's frame: the frame's extents named on it, or the window taken out of
// the root window into a frame of the manager's.
bool Framed(Display* display, Window window) {
    if (!Viewable(display, window)) return false;
    if (Items(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4).size() == 4) return true;
    return ParentOf(display, window) != None;
}

// The manager names the window active, and the X server's input focus is in it.
bool KeyboardIn(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    const std::vector<long> active = Items(display, root, "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
    return !active.empty() && Window(active[0]) == window && FocusWithin(display, window);
}

}  // namespace

bool FocusWithin(Display* display, unsigned long window) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    while (focus != None && focus != PointerRoot && focus != window)
        focus = ParentOf(display, focus);
    return focus == window;
}

namespace {

// Whether a client holds the root window's map requests, as a manager does from when it
// manages windows: a window shown before that is shown without it.
bool MapsRedirected(Display* display) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, DefaultRootWindow(display), &attributes) != 0 &&
           (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

bool Listed(Display* display, Window window) {
    for (const long client :
         Items(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW, 4096)) {
        if (Window(client) == window) return true;
    }
    return false;
}

// Asks the condition every few milliseconds until it holds, `going` answers no or the hang guard
// of a condition ends; answers the condition.
bool Until(const std::function<bool()>& condition, const std::function<bool()>& going) {
    const auto end = jek::testing::GuardEnd(Guard::Condition);
    while (!condition()) {
        if (!going() || std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

std::string AwaitManagedProbe(const std::string& display,
                              const std::function<bool()>& managerRuns) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return "no connection to the display " + display;
    const auto close = [x](const std::string& failure) {
        XCloseDisplay(x);
        return failure;
    };
    if (!Until([x] { return MapsRedirected(x); }, managerRuns))
        return close(managerRuns() ? "the manager never took the map requests"
                                   : "the manager ended before it managed windows");
    const Window root = DefaultRootWindow(x);
    const Window probe = XCreateSimpleWindow(x, root, 40, 40, 200, 100, 0, 0, 0);
    XStoreName(x, probe, "window manager probe");
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    XSetWMHints(x, probe, hints);
    XFree(hints);
    // A map request that comes while the manager is still starting can be dropped (openbox was
    // seen to), and the window then stays unmapped: while it does, it is asked again, every
    // twentieth look, so that a busy manager is not flooded with requests it has yet to read.
    const auto mapUntilFramed = [&] {
        XMapWindow(x, probe);
        XSync(x, False);
        int looks = 0;
        return Until(
            [&] {
                if (Framed(x, probe)) return true;
                XWindowAttributes attributes{};
                if (++looks % 20 == 0 && XGetWindowAttributes(x, probe, &attributes) != 0 &&
                    attributes.map_state == IsUnmapped) {
                    XMapWindow(x, probe);
                    XSync(x, False);
                }
                return false;
            },
            managerRuns);
    };
    // Withdrawn as a client withdraws a window, and waited for until the manager has let it go,
    // so that its leaving does not cross the suite's first window.
    const auto withdrawUntilGone = [&] {
        XWithdrawWindow(x, probe, DefaultScreen(x));
        XSync(x, False);
        return Until([&] { return !Listed(x, probe) && !Viewable(x, probe); }, managerRuns);
    };
    // A manager still starting may frame a window and never give it the keyboard (xfwm4 that
    // still reads its settings was seen to): a window it has framed and left without the
    // keyboard for a while is withdrawn and mapped again, and the new map is the manager's to
    // handle once it has started. The while is generous: a busy manager gives the keyboard late.
    const auto mappedLongEnough = jek::testing::ReportRoom() / 2;
    bool framed = false;
    bool keyboard = false;
    bool gone = false;
    int maps = 0;
    for (;;) {
        ++maps;
        framed = mapUntilFramed();
        bool late = false;
        if (framed) {
            const auto shown = std::chrono::steady_clock::now();
            keyboard = Until(
                           [&] {
                               if (KeyboardIn(x, probe)) return true;
                               late = std::chrono::steady_clock::now() - shown >= mappedLongEnough;
                               return late;
                           },
                           managerRuns) &&
                       !late;
        }
        gone = withdrawUntilGone();
        if (!framed || keyboard || !late || !gone) break;
    }
    XDestroyWindow(x, probe);
    XSync(x, False);
    if (!managerRuns()) return close("the manager ended before it managed a window");
    if (!framed) return close("the manager never framed a window");
    if (!keyboard) {
        return close("the manager framed a window and never gave it the keyboard (mapped " +
                     std::to_string(maps) + (maps == 1 ? " time)" : " times)"));
    }
    if (!gone) return close("the manager never let a withdrawn window go");
    return close(std::string());
}

struct CActivationWhenLeft::SConnection {
    Display* display = nullptr;
    // An unmapped window of the connection's own, whose property change brings the X server's
    // time for the request.
    Window clock = None;
};

CActivationWhenLeft::CActivationWhenLeft(unsigned long window, const std::string& display)
    : m_connection(std::make_unique<SConnection>()), m_window(window) {
    m_connection->display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
}

CActivationWhenLeft::~CActivationWhenLeft() {
    if (!m_connection->display) return;
    if (m_connection->clock != None) XDestroyWindow(m_connection->display, m_connection->clock);
    XCloseDisplay(m_connection->display);
}

void CActivationWhenLeft::Look() {
    Display* x = m_connection->display;
    if (!x || m_asked || KeyboardIn(x, m_window)) return;
    if (!m_framed) {
        m_framed = Framed(x, m_window);
        if (m_framed) m_framedSince = std::chrono::steady_clock::now();
        return;
    }
    if (std::chrono::steady_clock::now() - m_framedSince < jek::testing::ReportRoom()) return;
    m_asked = true;
    // A request of the X server's present time: managers that keep the keyboard from windows
    // that ask late weigh it against the user's last input.
    if (m_connection->clock == None) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        m_connection->clock = XCreateWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, InputOnly,
                                            CopyFromParent, CWEventMask, &attributes);
    }
    const Atom stamp = XInternAtom(x, "TEST_SERVER_TIME", False);
    XChangeProperty(x, m_connection->clock, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(x, m_connection->clock, PropertyChangeMask, &event);
    XEvent ask{};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = m_window;
    ask.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
    ask.xclient.format = 32;
    // Asked as a pager asks: the user chose the window.
    ask.xclient.data.l[0] = 2;
    ask.xclient.data.l[1] = long(event.xproperty.time);
    ask.xclient.data.l[2] = 0;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ask);
    // Taken by the X server before anything the test does next: the manager hears it first.
    XSync(x, False);
    std::fprintf(stderr,
                 "the manager framed the window and left it without the keyboard: "
                 "asked to activate it\n");
}

}  // namespace testsupport

namespace jek::testing {

bool WaitForActive(wxTopLevelWindow& window) {
    // Made once the window has its window on the display.
    std::optional<testsupport::CActivationWhenLeft> fallback;
    return WaitFor([&] {
        if (window.IsActive()) return true;
        if (!fallback) {
            GtkWidget* widget = window.GetHandle();
            GdkWindow* native = widget ? gtk_widget_get_window(widget) : nullptr;
            if (!native || !GDK_IS_X11_WINDOW(native)) return false;
            fallback.emplace(GDK_WINDOW_XID(native),
                             gdk_display_get_name(gdk_window_get_display(native)));
        }
        fallback->Look();
        return false;
    });
}

}  // namespace jek::testing
