/*
 * Installs one GDK event filter that holds back a window's change to zero frame extents when that
 * window had a frame before and is not on screen now. The filter runs before GDK handles the X
 * event, and since a property event carries no value, it reads the extents from the X server
 * itself. What it learns is kept in one record for the whole process. Without X11, in the build or
 * as the display, nothing is installed.
 */
#include "app/wizard/HiddenFrameExtents.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

#include <array>
#include <optional>
#include <set>

namespace jek {

#ifdef GDK_WINDOWING_X11
namespace {

struct SWatch {
    // None until the filter is installed, so it also tells whether that has been done.
    Atom extents = None;
    // The windows whose extents were once above zero: only their zeros are a hidden frame's.
    std::set<Window> framed;
};

SWatch& Watch() {
    static SWatch watch;
    return watch;
}

// The window's four extents, none when it has none or has gone.
std::optional<std::array<long, 4>> ReadExtents(GdkDisplay* display, Window window, Atom atom) {
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The window may be gone by the time its event is handled. Without the trap, the X error from
    // the read would by default end the program.
    gdk_x11_display_error_trap_push(display);
    const int status = XGetWindowProperty(x, window, atom, 0, 4, False, XA_CARDINAL, &type, &format,
                                          &count, &after, &data);
    gdk_x11_display_error_trap_pop_ignored(display);
    std::optional<std::array<long, 4>> extents;
    // Xlib hands over 32-bit items as an array of long, also where long has 64 bits, hence the
    // cast below.
    if (status == Success && data && format == 32 && count == 4) {
        const auto* values = reinterpret_cast<const long*>(data);
        extents = std::array<long, 4>{values[0], values[1], values[2], values[3]};
    }
    // The buffer belongs to the caller even when the type of data was not the expected one.
    if (data) XFree(data);
    return extents;
}

bool IsShownOnScreen(GdkDisplay* display, Window window) {
    XWindowAttributes attributes{};
    gdk_x11_display_error_trap_push(display);
    const Status known = XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(display), window, &attributes);
    gdk_x11_display_error_trap_pop_ignored(display);
    // IsViewable needs the window and all its ancestors mapped; a window that has gone counts as
    // not shown.
    return known != 0 && attributes.map_state == IsViewable;
}

GdkFilterReturn FilterExtents(GdkXEvent* native, GdkEvent*, gpointer) {
    const auto* event = static_cast<const XEvent*>(native);
    SWatch& watch = Watch();
    // X may give a destroyed window's id to a new one, which must not inherit the mark of having
    // had a frame.
    if (event->type == DestroyNotify) {
        watch.framed.erase(event->xdestroywindow.window);
        return GDK_FILTER_CONTINUE;
    }
    if (event->type != PropertyNotify || event->xproperty.atom != watch.extents ||
        event->xproperty.state != PropertyNewValue) {
        return GDK_FILTER_CONTINUE;
    }
    GdkDisplay* display = gdk_x11_lookup_xdisplay(event->xproperty.display);
    if (!display) return GDK_FILTER_CONTINUE;
    const Window window = event->xproperty.window;
    const std::optional<std::array<long, 4>> extents = ReadExtents(display, window, watch.extents);
    if (!extents) return GDK_FILTER_CONTINUE;
    // Extents of 1, 1, 24, 4 mark the window as framed and pass; a later 0, 0, 0, 0 goes on to the
    // checks below.
    if (*extents != std::array<long, 4>{}) {
        watch.framed.insert(window);
        return GDK_FILTER_CONTINUE;
    }
    // A window shown without a frame (full screen, undecorated) keeps its zeros, and so does the
    // answer to a frameless window's question before it first shows.
    if (watch.framed.count(window) == 0 || IsShownOnScreen(display, window))
        return GDK_FILTER_CONTINUE;
    // GDK never sees this event, so the extents it learned earlier stand.
    return GDK_FILTER_REMOVE;
}

}  // namespace
#endif

void IgnoreFrameExtentsOfHiddenWindows() {
#ifdef GDK_WINDOWING_X11
    SWatch& watch = Watch();
    // A call that finds no X11 display leaves the atom at None, so a later call can still install
    // the filter.
    if (watch.extents != None) return;
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return;
    watch.extents = gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS");
    // The null window makes the filter see the events of all windows, including those created
    // later.
    gdk_window_add_filter(nullptr, FilterExtents, nullptr);
#endif
}

}  // namespace jek
