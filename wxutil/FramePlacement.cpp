#include "wxutil/FramePlacement.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "wxutil/WorkArea.h"

// Last: the window system's headers define names (None, Status) as macros.
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

namespace jek {

namespace {

GdkWindow* NativeOf(const wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    return widget ? gtk_widget_get_window(widget) : nullptr;
}

// The X server and the manager speak the screen's pixels; the toolkit, and the program with it,
// speaks its own, `scale` screen pixels each (GDK_SCALE=2 on a high-density screen). What is read
// from the X server is converted here, once.
int ScaleOf(GdkWindow* native) {
    return native ? std::max(1, gdk_window_get_scale_factor(native)) : 1;
}

int FloorDivide(int value, int scale) {
    return value >= 0 ? value / scale : -((-value + scale - 1) / scale);
}

int CeilDivide(int value, int scale) {
    return -FloorDivide(-value, scale);
}

// A frame's sides in the toolkit's units: each rounded up, so that the frame is never reckoned
// smaller than it is.
FrameExtents ToToolkit(const FrameExtents& screen, int scale) {
    return {CeilDivide(screen[0], scale), CeilDivide(screen[1], scale),
            CeilDivide(screen[2], scale), CeilDivide(screen[3], scale)};
}

// The frame's extents as the manager names them on the native window, in the screen's pixels.
std::optional<FrameExtents> ScreenFrameExtentsOf(GdkWindow* native) {
    if (!native) return std::nullopt;
    GdkAtom type = nullptr;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    // The length is asked in bytes of the property; 32-bit items come as the platform's longs.
    const bool named = gdk_property_get(native, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                                        gdk_atom_intern_static_string("CARDINAL"), 0, 4 * 4, FALSE,
                                        &type, &format, &length, &data);
    std::optional<FrameExtents> extents;
    if (named && data && format == 32 && length == int(4 * sizeof(long))) {
        const auto* values = reinterpret_cast<const long*>(data);
        extents = FrameExtents{int(values[0]), int(values[1]), int(values[2]), int(values[3])};
    }
    g_free(data);
    return extents;
}

// What tells the manager's frames of windows apart: its kind (a dialog's, a normal window's),
// whether the user may size it (a fixed window has no handles to size it by) and the decorations
// the program asked for (none for a title bar leaves the title bar out); -1 where the program
// asked for none.
using FrameKind = std::tuple<int, bool, int>;

FrameKind KindOf(GtkWindow* window) {
    GdkWMDecoration decorations{};
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    const int decorated =
        native && gdk_window_get_decorations(native, &decorations) ? int(decorations) : -1;
    return {int(gtk_window_get_type_hint(window)), gtk_window_get_resizable(window) != FALSE,
            decorated};
}

// What the program knows of the manager's frames for a window that has not shown yet: the frame
// it drew around the last window of each kind that showed, and around the last window of any
// kind. Also whether the manager answers the question which frame it will draw around a window
// that does not show yet: asked once more only when it answered the last time; a manager that
// leaves it unanswered (fluxbox does so until the window shows) is never asked again.
struct SFrames {
    std::map<FrameKind, FrameExtents> byKind;
    std::optional<FrameExtents> last;
    enum class Questions { Unasked, Pending, Answered, Unanswered };
    Questions questions = Questions::Unasked;
};

SFrames& Frames() {
    static SFrames frames;
    return frames;
}

// The frame the manager drew around a window that shows.
void NoteShownFrame(GtkWindow* window, const FrameExtents& frame) {
    SFrames& frames = Frames();
    frames.byKind[KindOf(window)] = frame;
    frames.last = frame;
}

#ifdef GDK_WINDOWING_X11
// Watches the window asked about until the manager answers (it names the frame on the window) or
// takes the window on without an answer (it reparents the window into its frame, or maps it).
// The answer is kept from the toolkit: taken in before the window's first show, it would keep the
// window's outer size and shrink its inside by the frame (metacity's title bar over the cell's
// text editor left its text control a negative height). The manager names the frame again as it
// takes the window on, and the toolkit learns it then.
GdkFilterReturn WatchForAnswer(GdkXEvent* native, GdkEvent*, gpointer data) {
    const auto* event = static_cast<const XEvent*>(native);
    auto* window = static_cast<GdkWindow*>(data);
    SFrames::Questions& questions = Frames().questions;
    GdkFilterReturn pass = GDK_FILTER_CONTINUE;
    if (event->type == PropertyNotify && event->xproperty.state == PropertyNewValue &&
        event->xproperty.atom == gdk_x11_get_xatom_by_name_for_display(
                                     gdk_window_get_display(window), "_NET_FRAME_EXTENTS")) {
        questions = SFrames::Questions::Answered;
        pass = GDK_FILTER_REMOVE;
    } else if (event->type == ReparentNotify || event->type == MapNotify) {
        questions = SFrames::Questions::Unanswered;
    } else {
        return GDK_FILTER_CONTINUE;
    }
    gdk_window_remove_filter(window, WatchForAnswer, data);
    return pass;
}

// Asks the manager to name the frame it will put around the window (on the window, as
// _NET_FRAME_EXTENTS), unless it left such a question unanswered or has one still to answer.
// Nothing waits for the answer: it serves where it comes before the window shows.
void AskForFrame(GdkWindow* native) {
    SFrames& frames = Frames();
    if (frames.questions == SFrames::Questions::Pending ||
        frames.questions == SFrames::Questions::Unanswered) {
        return;
    }
    GdkDisplay* display = gdk_window_get_display(native);
    if (!GDK_IS_X11_DISPLAY(display)) return;
    GdkScreen* screen = gdk_window_get_screen(native);
    if (!gdk_x11_screen_supports_net_wm_hint(
            screen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"))) {
        return;
    }
    frames.questions = SFrames::Questions::Pending;
    gdk_window_add_filter(native, WatchForAnswer, native);
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    XClientMessageEvent request{};
    request.type = ClientMessage;
    request.window = GDK_WINDOW_XID(native);
    request.message_type =
        gdk_x11_get_xatom_by_name_for_display(display, "_NET_REQUEST_FRAME_EXTENTS");
    request.format = 32;
    XSendEvent(x, GDK_WINDOW_XID(gdk_screen_get_root_window(screen)), False,
               SubstructureNotifyMask | SubstructureRedirectMask,
               reinterpret_cast<XEvent*>(&request));
    XFlush(x);
}

// Where the X server shows the window now with the frame the manager names on it: the window
// mapped (the toolkit counts a window as shown as soon as it asked for the map) and framed.
std::optional<wxRect> FramedOnScreen(GdkWindow* native) {
    GdkDisplay* display = gdk_window_get_display(native);
    const std::optional<FrameExtents> screenFrame = ScreenFrameExtentsOf(native);
    if (!screenFrame || !GDK_IS_X11_DISPLAY(display)) return std::nullopt;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    XWindowAttributes attributes{};
    int left = 0;
    int top = 0;
    Window child = 0;
    gdk_x11_display_error_trap_push(display);
    const bool shown = XGetWindowAttributes(x, GDK_WINDOW_XID(native), &attributes) != 0 &&
                       attributes.map_state == IsViewable &&
                       XTranslateCoordinates(x, GDK_WINDOW_XID(native), attributes.root, 0, 0,
                                             &left, &top, &child) != 0;
    gdk_x11_display_error_trap_pop_ignored(display);
    if (!shown) return std::nullopt;
    // The frame's corner where the manager put it, which is where the window asked it to stand;
    // its size as the window's own with the frame, each in the toolkit's units as FramedSize
    // reckons them, so that a window framed as expected measures as expected.
    const int scale = ScaleOf(native);
    const FrameExtents& s = *screenFrame;
    const FrameExtents f = ToToolkit(s, scale);
    return wxRect(FloorDivide(left - s[0], scale), FloorDivide(top - s[2], scale),
                  CeilDivide(attributes.width, scale) + f[0] + f[1],
                  CeilDivide(attributes.height, scale) + f[2] + f[3]);
}

// The native window's size where the X server shows it: the toolkit's own record of a window's
// size follows the X server's notices, and right after the map it may still hold the size the
// window was made at.
std::optional<wxSize> ShownSize(GdkWindow* native) {
    GdkDisplay* display = gdk_window_get_display(native);
    if (!GDK_IS_X11_DISPLAY(display)) return std::nullopt;
    XWindowAttributes attributes{};
    gdk_x11_display_error_trap_push(display);
    const bool shown = XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(native),
                                            &attributes) != 0 &&
                       attributes.map_state == IsViewable;
    gdk_x11_display_error_trap_pop_ignored(display);
    if (!shown) return std::nullopt;
    const int scale = ScaleOf(native);
    return wxSize(CeilDivide(attributes.width, scale), CeilDivide(attributes.height, scale));
}
#else
void AskForFrame(GdkWindow*) {}
std::optional<wxRect> FramedOnScreen(GdkWindow*) {
    return std::nullopt;
}
std::optional<wxSize> ShownSize(GdkWindow*) {
    return std::nullopt;
}
#endif

// What the toolkit does as it shows a window it has not made the native window of yet, which a
// window made before (RealizeUnshown) would miss: its controls measure themselves anew (their
// styles are taken in as they show) and the window is laid out from the top down before the
// toolkit sizes its parts from the bottom up.
void SizeAsFirstShown(wxTopLevelWindow& window) {
    window.SendSizeEvent();
    window.GTKSizeRevalidate();
}

// Makes the window's native window before its first show. The toolkit otherwise asks the manager
// itself for the frame of the first window of a kind, and holds the window back until the manager
// answers (a second, under a manager that never answers). A window realised at its stand-in
// allocation (1 x 1) is first laid out at its natural size, which reaches the program as size
// events before its own size is set: it is realised at another, as the toolkit does it.
void RealizeUnshown(GtkWidget* widget) {
    if (gtk_widget_get_realized(widget)) return;
    GtkAllocation allocation{};
    gtk_widget_get_allocation(widget, &allocation);
    const bool standIn = allocation.width == 1;
    if (standIn) {
        allocation.width = 2;
        gtk_widget_set_allocation(widget, &allocation);
    }
    gtk_widget_realize(widget);
    if (standIn) {
        allocation.width = 1;
        gtk_widget_set_allocation(widget, &allocation);
    }
}

// The frame the manager drew around another window of the program's that shows now (one the
// program did not place itself), of the same kind where there is one.
std::optional<FrameExtents> ShownFrame(GtkWindow* window) {
    std::optional<FrameExtents> same;
    std::optional<FrameExtents> any;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry && !same; entry = entry->next) {
        auto* other = GTK_WINDOW(entry->data);
        GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(other));
        if (other == window || !native || !gdk_window_is_viewable(native)) continue;
        const std::optional<FrameExtents> frame = FrameExtentsOf(native);
        if (!frame) continue;
        if (KindOf(other) == KindOf(window)) same = frame;
        if (!any) any = frame;
    }
    g_list_free(windows);
    return same ? same : any;
}

// The frame the manager has named on the window (its answer, or the frame around it as it shows),
// else the one it drew around the last shown window of the same kind, else around any; none
// before any window showed (and without a manager).
std::optional<FrameExtents> KnownFrame(GtkWindow* window, GdkWindow* native) {
    if (const std::optional<FrameExtents> own = FrameExtentsOf(native)) {
        if (gdk_window_is_viewable(native)) NoteShownFrame(window, *own);
        return *own;
    }
    const SFrames& frames = Frames();
    if (const auto kind = frames.byKind.find(KindOf(window)); kind != frames.byKind.end())
        return kind->second;
    if (frames.last) return *frames.last;
    return ShownFrame(window);
}

// Asks the manager for the frame of a window of a kind that has not shown yet, as early as the
// window's native window exists, so that the answer may be there when the window is placed.
void AskForFrameOfNewKind(GtkWindow* window) {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    if (!native || gdk_window_is_viewable(native) || FrameExtentsOf(native)) return;
    if (Frames().byKind.count(KindOf(window)) == 0) AskForFrame(native);
}

wxSize NativeSizeOf(GtkWindow* window) {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    if (native && gdk_window_is_viewable(native)) {
        if (const std::optional<wxSize> shown = ShownSize(native)) return *shown;
    }
    gint width = 0;
    gint height = 0;
    gtk_window_get_size(window, &width, &height);
    return wxSize(width, height);
}

// The window's size on the screen with that frame.
wxSize FramedSize(GtkWindow* window, const FrameExtents& frame) {
    return NativeSizeOf(window) + wxSize(frame[0] + frame[1], frame[2] + frame[3]);
}

// No larger with its frame than the work area: smaller by what it would take beyond, its smallest
// size too where that is larger.
void KeepFramedInsideWorkArea(wxTopLevelWindow& window) {
    const wxRect area = WorkAreaOf(&window);
    if (area.IsEmpty()) return;
    const wxSize framed = FramedSize(GTK_WINDOW(window.GetHandle()), ExpectedFrame(window));
    const wxSize excess(std::max(0, framed.x - area.width), std::max(0, framed.y - area.height));
    if (excess == wxSize(0, 0)) return;
    const wxSize size = window.GetSize() - excess;
    wxSize least = window.GetMinSize();
    if (least.x > size.x || least.y > size.y) {
        least.DecTo(size);
        window.SetMinSize(least);
    }
    window.SetSize(size);
}

// What one window's placing knows: where it asked to stand (and where it asked before, whose move
// may not have reached the screen yet) for which size with its frame.
struct SPlacing {
    FrameFit fit;
    FramePlace place;
    bool placed = false;
    bool done = false;
    int corrections = 0;
    int waits = 0;
    wxPoint at;
    wxPoint before;
    wxSize framed;
    // The frame the window was placed with, and whether the program knew nothing of the
    // manager's frames then (it placed the window as if it had none).
    FrameExtents frame{};
    bool unknownFrame = false;
};

// A frame that keeps coming out other than expected is left after a few corrections, and a move
// that never reaches the screen after some dozens of the window's notices.
constexpr int MaxCorrections = 3;
constexpr int MaxWaits = 40;

constexpr const char* PlacingKey = "jek-frame-placing";

SPlacing* PlacingOf(GtkWidget* widget) {
    return static_cast<SPlacing*>(g_object_get_data(G_OBJECT(widget), PlacingKey));
}

// Just before the map: the place for the size and frame the window will show with, asked of the
// manager with the map (GTK turns a move before the map into the window's position hint).
void PlaceBeforeMap(GtkWidget* widget, SPlacing& placing) {
    placing.placed = true;
    if (placing.fit) placing.fit();
    GtkWindow* window = GTK_WINDOW(widget);
    placing.frame = ExpectedFrame(window);
    GdkWindow* native = gtk_widget_get_window(widget);
    placing.unknownFrame = !native || !KnownFrame(window, native);
    placing.framed = FramedSize(window, placing.frame);
    placing.at = placing.place(placing.framed);
    placing.before = placing.at;
    gtk_window_move(window, placing.at.x, placing.at.y);
}

// Once the manager has framed the window: kept in its place for a size or a frame other than it
// was placed with, while it stands where it was put; left to the user and the manager otherwise.
void KeepInPlace(GtkWidget* widget, SPlacing& placing) {
    GdkWindow* native = gtk_widget_get_window(widget);
    if (placing.done || !placing.placed || !native) return;
    const std::optional<wxRect> outer = FramedOnScreen(native);
    if (!outer) return;
    const std::optional<FrameExtents> frame = FrameExtentsOf(native);
    if (frame) NoteShownFrame(GTK_WINDOW(widget), *frame);
    const wxPoint stands = outer->GetPosition();
    const wxSize framed = outer->GetSize();
    if (stands != placing.at && stands != placing.before) {
        placing.done = true;
        return;
    }
    // A frame around a window the program knew no frame for (fluxbox names none before the
    // window shows, and its first window has no other to go by) leaves the window where it
    // showed, off the centre by half the frame: the window never jumps a few pixels right after
    // it showed. A window placed with another kind's frame is moved once for its own.
    const auto around = [](const FrameExtents& f) { return wxSize(f[0] + f[1], f[2] + f[3]); };
    if (placing.unknownFrame && frame &&
        framed - around(*frame) == placing.framed - around(placing.frame)) {
        placing.framed = framed;
        placing.frame = *frame;
    }
    if (framed != placing.framed) {
        placing.framed = framed;
        const wxPoint at = placing.place(framed);
        if (at != placing.at) {
            placing.before = placing.at;
            placing.at = at;
            gtk_window_move(GTK_WINDOW(widget), at.x, at.y);
        }
        if (++placing.corrections >= MaxCorrections) placing.done = true;
        return;
    }
    // A move asked for has not reached the screen yet.
    if (stands != placing.at) {
        if (++placing.waits >= MaxWaits) placing.done = true;
        return;
    }
    // Where it was put, at the size it was placed for: a size the program gives it later (the
    // main window growing for a page that needs more room) keeps its corner where it stands.
    placing.done = true;
}

void OnCheckResize(GtkContainer* container, gpointer) {
    GtkWidget* widget = GTK_WIDGET(container);
    SPlacing* placing = PlacingOf(widget);
    if (placing && !placing->placed && gtk_widget_get_visible(widget) &&
        !gtk_widget_get_mapped(widget)) {
        PlaceBeforeMap(widget, *placing);
    }
}

gboolean OnFramed(GtkWidget* widget, GdkEvent* event, gpointer) {
    if (event->type == GDK_CONFIGURE && !gtk_widget_get_mapped(widget)) {
        // A notice of the geometry of a window not shown yet: the manager's answer to the
        // question which frame it will put around the window (it takes the window on for a
        // moment), or a size the window was given before. The toolkit would take it for the
        // window's size as it shows: it then laid the window out at it (the toolkit makes the
        // first window of a kind at a stand-in size of 2 x 1, a tool bar came out below nothing)
        // and held its own request for the place and size back until after the map, so that the
        // manager took the window on where it stood, at the screen's origin. What the window
        // asks for as it shows decides.
        return TRUE;
    }
    if (event->type == GDK_PROPERTY_NOTIFY &&
        (event->property.state != GDK_PROPERTY_NEW_VALUE ||
         event->property.atom != gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"))) {
        return FALSE;
    }
    if (SPlacing* placing = PlacingOf(widget)) KeepInPlace(widget, *placing);
    return FALSE;
}

void DeletePlacing(gpointer data) {
    delete static_cast<SPlacing*>(data);
}

}  // namespace

std::optional<FrameExtents> FrameExtentsOf(GdkWindow* native) {
    const std::optional<FrameExtents> screen = ScreenFrameExtentsOf(native);
    if (!screen) return std::nullopt;
    return ToToolkit(*screen, ScaleOf(native));
}

wxRect FramedRect(const wxTopLevelWindow& window) {
    GdkWindow* native = NativeOf(window);
    const std::optional<wxRect> outer = native ? FramedOnScreen(native) : std::nullopt;
    return outer ? *outer : window.GetScreenRect();
}

FrameExtents ExpectedFrame(GtkWindow* window) {
    GtkWidget* widget = GTK_WIDGET(window);
    RealizeUnshown(widget);
    GdkWindow* native = gtk_widget_get_window(widget);
    return native ? KnownFrame(window, native).value_or(FrameExtents{}) : FrameExtents{};
}

FrameExtents ExpectedFrame(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    return widget ? ExpectedFrame(GTK_WINDOW(widget)) : FrameExtents{};
}

void RealizeBeforeShow(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    if (!widget || gtk_widget_get_realized(widget)) return;
    SizeAsFirstShown(window);
    RealizeUnshown(widget);
}

wxSize NativeSize(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    return widget ? NativeSizeOf(GTK_WINDOW(widget)) : window.GetSize();
}

namespace {

// The placing of the window.
void StartPlacing(GtkWindow* window, FrameFit fit, FramePlace place) {
    GtkWidget* widget = GTK_WIDGET(window);
    if (PlacingOf(widget)) return;
    auto* placing = new SPlacing;
    placing->fit = std::move(fit);
    placing->place = std::move(place);
    g_object_set_data_full(G_OBJECT(widget), PlacingKey, placing, DeletePlacing);
    // Before the toolkit's own handler, which makes the window's request of the manager.
    g_signal_connect(widget, "check-resize", G_CALLBACK(OnCheckResize), nullptr);
    gtk_widget_add_events(widget, GDK_PROPERTY_CHANGE_MASK | GDK_STRUCTURE_MASK);
    // Before the toolkit's own handlers, which may end the event's handling.
    for (const char* signal : {"property-notify-event", "configure-event", "map-event"})
        g_signal_connect(widget, signal, G_CALLBACK(OnFramed), nullptr);
    // A window made earlier than its show leaves the manager time to answer before it shows.
    AskForFrameOfNewKind(window);
}

}  // namespace

void PlaceOnShow(GtkWindow* window, FramePlace place) {
    StartPlacing(window, nullptr, std::move(place));
}

void PlaceOnShow(wxTopLevelWindow& window, FramePlace place, FrameFit fit) {
    GtkWidget* widget = window.GetHandle();
    if (!widget) return;
    // Its native window made now, so that the toolkit does not hold its first show back for the
    // manager's frame; at the size it has, not at another stand-in (RealizeUnshown): the main
    // window, realised so, was laid out at its natural size first and its pages measured
    // narrower than their controls need.
    gtk_widget_realize(widget);
    StartPlacing(
        GTK_WINDOW(widget),
        [&window, fit = std::move(fit)] {
            SizeAsFirstShown(window);
            if (fit) fit();
            KeepFramedInsideWorkArea(window);
        },
        [&window, place = std::move(place)](const wxSize& framed) {
            const wxPoint at = place(framed);
            // The toolkit's own record of the place, which it asks for again only when it
            // differs.
            window.Move(at);
            return at;
        });
}

wxPoint CentredOn(const wxRect& on, const wxSize& framed, const wxRect& area) {
    wxPoint at(on.x + (on.width - framed.x) / 2, on.y + (on.height - framed.y) / 2);
    if (!area.IsEmpty()) {
        at.x = std::clamp(at.x, area.x, std::max(area.x, area.GetRight() + 1 - framed.x));
        at.y = std::clamp(at.y, area.y, std::max(area.y, area.GetBottom() + 1 - framed.y));
    }
    return at;
}

void CentreOnShow(wxTopLevelWindow& window, FrameFit fit) {
    // No larger than the work area, before its size is taken.
    KeepInsideWorkArea(window);
    PlaceOnShow(
        window,
        [&window](const wxSize& framed) {
            wxWindow* parent = window.GetParent();
            const wxRect area = WorkAreaOf(parent ? parent : &window);
            wxRect on = area;
            if (parent && parent->IsShownOnScreen()) {
                auto* top = dynamic_cast<wxTopLevelWindow*>(parent);
                on = top ? FramedRect(*top) : parent->GetScreenRect();
            }
            return CentredOn(on, framed, area);
        },
        std::move(fit));
}

}  // namespace jek
