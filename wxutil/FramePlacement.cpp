#include "wxutil/FramePlacement.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <memory>

#include "wxutil/WorkArea.h"

namespace jek {

namespace {

GdkWindow* NativeOf(const wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    return widget ? gtk_widget_get_window(widget) : nullptr;
}

// Whether the toolkit has the window's size as the screen has it: with the frame, or without it
// where the toolkit never learnt the frame.
bool ToolkitAgrees(const wxTopLevelWindow& window) {
    GdkWindow* native = NativeOf(window);
    if (!native) return false;
    const wxSize client(gdk_window_get_width(native), gdk_window_get_height(native));
    return window.GetSize() == FramedRect(window).GetSize() || window.GetSize() == client;
}

// Tries of a framed window that does not come to stand where it is placed.
constexpr int MaxFramedTries = 40;

struct SPlacing {
    std::function<bool()> place;
    bool done = false;
    bool queued = false;
    int framedTries = 0;
};

void Place(wxTopLevelWindow& window, SPlacing& placing) {
    // Whether the manager had framed it before the step: on a busy machine it may frame the
    // window while the step runs, and the step's answer, measured on the window without its
    // frame (where the toolkit believes it stands), was taken for the framed window's, which the
    // manager may have put elsewhere (the text editor stood in the screen's corner). The frame's
    // arrival brings the next step, which measures the framed window.
    const bool framed = IsFramed(window);
    // Whether it stood in place before this call: a move made now shows only later, when the
    // manager has made it.
    const bool inPlace = placing.place();
    if (!framed) return;
    if ((inPlace && ToolkitAgrees(window)) || ++placing.framedTries >= MaxFramedTries)
        placing.done = true;
}

// Places the window once the events in hand are handled (the toolkit takes a new frame or size
// in first).
void Queue(wxTopLevelWindow& window, const std::shared_ptr<SPlacing>& placing) {
    if (placing->done || placing->queued) return;
    placing->queued = true;
    window.CallAfter([&window, placing] {
        placing->queued = false;
        if (!placing->done) Place(window, *placing);
    });
}

struct SNativeHook {
    wxTopLevelWindow* window;
    std::shared_ptr<SPlacing> placing;
};

gboolean OnPropertyNotify(GtkWidget*, GdkEventProperty* event, gpointer data) {
    if (event->state == GDK_PROPERTY_NEW_VALUE &&
        event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) {
        auto* hook = static_cast<SNativeHook*>(data);
        Queue(*hook->window, hook->placing);
    }
    return FALSE;
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer data) {
    auto* hook = static_cast<SNativeHook*>(data);
    Queue(*hook->window, hook->placing);
    return FALSE;
}

void DeleteHook(gpointer data, GClosure*) {
    delete static_cast<SNativeHook*>(data);
}

// True when it stood centred already.
bool CentreOnParent(wxTopLevelWindow& window) {
    KeepInsideWorkArea(window);
    const wxRect area = WorkAreaOf(&window);
    const wxRect framed = FramedRect(window);
    wxRect on = area;
    wxWindow* parent = window.GetParent();
    if (parent && parent->IsShownOnScreen()) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(parent);
        on = top ? FramedRect(*top) : parent->GetScreenRect();
    }
    if (on.IsEmpty()) return true;
    wxPoint at(on.x + (on.width - framed.width) / 2, on.y + (on.height - framed.height) / 2);
    if (!area.IsEmpty()) {
        at.x = std::clamp(at.x, area.x, std::max(area.x, area.GetRight() + 1 - framed.width));
        at.y = std::clamp(at.y, area.y, std::max(area.y, area.GetBottom() + 1 - framed.height));
    }
    if (at == framed.GetPosition()) return true;
    MoveFrameTo(window, at);
    return false;
}

}  // namespace

std::optional<FrameExtents> FrameExtentsOf(GdkWindow* native) {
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

bool IsFramed(const wxTopLevelWindow& window) {
    GdkWindow* native = NativeOf(window);
    return native && gdk_window_is_viewable(native) && FrameExtentsOf(native).has_value();
}

wxRect FramedRect(const wxTopLevelWindow& window) {
    if (!IsFramed(window)) return window.GetScreenRect();
    GdkRectangle outer{};
    gdk_window_get_frame_extents(NativeOf(window), &outer);
    return wxRect(outer.x, outer.y, outer.width, outer.height);
}

void MoveFrameTo(wxTopLevelWindow& window, const wxPoint& at) {
    window.Move(at);
    GtkWidget* widget = window.GetHandle();
    if (!widget) return;
    // The window's reference point is its frame's top-left corner (north-west gravity).
    gtk_window_move(GTK_WINDOW(widget), at.x, at.y);
    // The toolkit asks the manager again only for a place other than the one it asked for last,
    // and the manager may have put the window elsewhere meanwhile: a shown window is asked for
    // directly.
    if (GdkWindow* native = NativeOf(window); native && gdk_window_is_viewable(native))
        gdk_window_move(native, at.x, at.y);
}

void PlaceUntilFramed(wxTopLevelWindow& window, std::function<bool()> place) {
    auto placing = std::make_shared<SPlacing>();
    placing->place = std::move(place);
    placing->place();
    window.Bind(wxEVT_SIZE, [&window, placing](wxSizeEvent& event) {
        event.Skip();
        Queue(window, placing);
    });
    window.Bind(wxEVT_SHOW, [&window, placing](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) Queue(window, placing);
    });
    // The manager may have framed the window while it was being placed, and the toolkit take
    // the frame in without a new size: once all is handled, again.
    window.Bind(wxEVT_IDLE, [&window, placing](wxIdleEvent& event) {
        event.Skip();
        if (!placing->done && !placing->queued && IsFramed(window)) Place(window, *placing);
    });
    if (GtkWidget* widget = window.GetHandle()) {
        gtk_widget_add_events(widget, GDK_PROPERTY_CHANGE_MASK | GDK_STRUCTURE_MASK);
        g_signal_connect_data(widget, "property-notify-event", G_CALLBACK(OnPropertyNotify),
                              new SNativeHook{&window, placing}, DeleteHook, G_CONNECT_AFTER);
        g_signal_connect_data(widget, "map-event", G_CALLBACK(OnMapped),
                              new SNativeHook{&window, placing}, DeleteHook, G_CONNECT_AFTER);
    }
}

void CentreUntilFramed(wxTopLevelWindow& window) {
    PlaceUntilFramed(window, [&window] { return CentreOnParent(window); });
}

}  // namespace jek
