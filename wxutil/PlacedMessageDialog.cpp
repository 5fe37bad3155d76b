#include "wxutil/PlacedMessageDialog.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <optional>

#include "wxutil/FramePlacement.h"

namespace jek {

namespace {

// The frame the manager gave the last message box: the next one is framed alike.
std::optional<FrameExtents>& LastFrame() {
    static std::optional<FrameExtents> frame;
    return frame;
}

// Set on a box once it stands centred with its own frame: from then on it is the user's.
constexpr const char* PlacedKey = "jek-placed-with-own-frame";
// The moves made with its own frame; a manager that never lets it stand there is given up.
constexpr const char* TriesKey = "jek-placing-tries";
constexpr int MaxTries = 40;

// Centres the box on the window it belongs to (on the work area without one), within the work
// area, with its own frame where the manager has given it one. True when, framed, it stood there
// already.
bool Place(GtkWidget* box) {
    GtkWindow* owner = gtk_window_get_transient_for(GTK_WINDOW(box));
    GdkWindow* ownerWindow = owner ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr;
    const std::optional<FrameExtents> own = FrameExtentsOf(gtk_widget_get_window(box));
    FrameExtents frame{};
    if (own) {
        frame = *own;
        LastFrame() = own;
    } else if (LastFrame()) {
        frame = *LastFrame();
    } else if (const std::optional<FrameExtents> owners = FrameExtentsOf(ownerWindow)) {
        frame = *owners;
    }
    GdkDisplay* display = gtk_widget_get_display(box);
    GdkMonitor* monitor = ownerWindow ? gdk_display_get_monitor_at_window(display, ownerWindow)
                                      : gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{};
    if (monitor) gdk_monitor_get_workarea(monitor, &area);
    GdkRectangle on = area;
    if (ownerWindow && gdk_window_is_viewable(ownerWindow))
        gdk_window_get_frame_extents(ownerWindow, &on);
    const int width = gtk_widget_get_allocated_width(box) + frame[0] + frame[1];
    const int height = gtk_widget_get_allocated_height(box) + frame[2] + frame[3];
    int x = on.x + (on.width - width) / 2;
    int y = on.y + (on.height - height) / 2;
    if (area.width > 0 && area.height > 0) {
        x = std::clamp(x, area.x, std::max(area.x, area.x + area.width - width));
        y = std::clamp(y, area.y, std::max(area.y, area.y + area.height - height));
    }
    GdkWindow* native = gtk_widget_get_window(box);
    if (own && native) {
        GdkRectangle outer{};
        gdk_window_get_frame_extents(native, &outer);
        if (outer.x == x && outer.y == y) return true;
    }
    // The window's reference point is its frame's top-left corner (north-west gravity).
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_NONE);
    gtk_window_move(GTK_WINDOW(box), x, y);
    // The toolkit asks the manager again only for a place other than the one it asked for last,
    // and the manager may have put the box elsewhere meanwhile: a shown box is asked directly.
    if (own && native && gdk_window_is_viewable(native)) gdk_window_move(native, x, y);
    return false;
}

// Once the manager has framed the box (it names the frame first, then maps the box).
void PlaceWithOwnFrame(GtkWidget* box) {
    if (g_object_get_data(G_OBJECT(box), PlacedKey)) return;
    if (!FrameExtentsOf(gtk_widget_get_window(box))) return;
    const int tries = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(box), TriesKey)) + 1;
    g_object_set_data(G_OBJECT(box), TriesKey, GINT_TO_POINTER(tries));
    if (Place(box) || tries >= MaxTries)
        g_object_set_data(G_OBJECT(box), PlacedKey, GINT_TO_POINTER(1));
}

gboolean OnPropertyNotify(GtkWidget* box, GdkEventProperty* event, gpointer) {
    if (event->state == GDK_PROPERTY_NEW_VALUE &&
        event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) {
        PlaceWithOwnFrame(box);
    }
    return FALSE;
}

gboolean OnMapped(GtkWidget* box, GdkEvent*, gpointer) {
    PlaceWithOwnFrame(box);
    return FALSE;
}

// The manager has moved or sized the box (a move asked for, or its own placing).
gboolean OnConfigured(GtkWidget* box, GdkEvent*, gpointer) {
    PlaceWithOwnFrame(box);
    return FALSE;
}

// Runs as the box is realised, after its size is known and before it is shown.
gboolean OnRealize(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (!GTK_IS_MESSAGE_DIALOG(widget) || g_object_get_data(G_OBJECT(widget), "jek-placed"))
        return TRUE;
    g_object_set_data(G_OBJECT(widget), "jek-placed", GINT_TO_POINTER(1));
    gtk_widget_add_events(widget, GDK_PROPERTY_CHANGE_MASK | GDK_STRUCTURE_MASK);
    g_signal_connect(widget, "property-notify-event", G_CALLBACK(OnPropertyNotify), nullptr);
    g_signal_connect(widget, "map-event", G_CALLBACK(OnMapped), nullptr);
    g_signal_connect_after(widget, "configure-event", G_CALLBACK(OnConfigured), nullptr);
    Place(widget);
    return TRUE;
}

}  // namespace

int CPlacedMessageDialog::ShowModal() {
    // The toolkit makes its box inside ShowModal: the box is caught as it is realised.
    const guint realize = g_signal_lookup("realize", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(realize, 0, OnRealize, nullptr, nullptr);
    const int answer = wxMessageDialog::ShowModal();
    g_signal_remove_emission_hook(realize, hook);
    return answer;
}

}  // namespace jek
