#include "wxutil/PlacedMessageDialog.h"

#include <gtk/gtk.h>

#include "wxutil/FramePlacement.h"

namespace jek {

namespace {

// The work area of the monitor the window is on (the primary one without a window).
wxRect WorkAreaAt(GtkWidget* box, GdkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(box);
    GdkMonitor* monitor = window ? gdk_display_get_monitor_at_window(display, window)
                                 : gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{};
    if (monitor) gdk_monitor_get_workarea(monitor, &area);
    return wxRect(area.x, area.y, area.width, area.height);
}

// Centred on the window the box belongs to, its frame counted (on the work area without one),
// within the work area.
wxPoint CentreOnOwner(GtkWidget* box, const wxSize& framed) {
    GtkWindow* owner = gtk_window_get_transient_for(GTK_WINDOW(box));
    GdkWindow* ownerWindow = owner ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr;
    const wxRect area = WorkAreaAt(box, ownerWindow);
    wxRect on = area;
    if (ownerWindow && gdk_window_is_viewable(ownerWindow)) {
        GdkRectangle outer{};
        gdk_window_get_frame_extents(ownerWindow, &outer);
        on = wxRect(outer.x, outer.y, outer.width, outer.height);
    }
    return CentredOn(on, framed, area);
}

// Runs as the box is realised, inside its show, before the toolkit asks the manager for its
// place.
gboolean OnRealize(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (!GTK_IS_MESSAGE_DIALOG(widget)) return TRUE;
    PlaceOnShow(GTK_WINDOW(widget),
                [widget](const wxSize& framed) { return CentreOnOwner(widget, framed); });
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
