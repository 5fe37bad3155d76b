#include "wxutil/DisabledWindowKeyboard.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace jek {

namespace {

// Whether the window stands over the other one: transient for it, or for a window that does.
bool IsOver(GtkWindow* window, GtkWindow* other) {
    for (GtkWindow* parent = gtk_window_get_transient_for(window); parent;
         parent = gtk_window_get_transient_for(parent)) {
        if (parent == other) return true;
    }
    return false;
}

// The dialog shown over the window that takes keys: the one over the others where several stand
// over it (an editor opened from an editor); null when there is none.
GtkWindow* DialogOver(GtkWindow* window) {
    GtkWindow* dialog = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
        auto* candidate = GTK_WINDOW(entry->data);
        GtkWidget* widget = GTK_WIDGET(candidate);
        if (candidate == window || !gtk_widget_get_mapped(widget) ||
            !gtk_widget_is_sensitive(widget) || !gtk_window_get_accept_focus(candidate) ||
            gtk_window_get_type_hint(candidate) != GDK_WINDOW_TYPE_HINT_DIALOG ||
            !IsOver(candidate, window)) {
            continue;
        }
        if (!dialog || IsOver(candidate, dialog)) dialog = candidate;
    }
    g_list_free(windows);
    return dialog;
}

gboolean OnFocusIn(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
    auto* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (!GTK_IS_WINDOW(object) || gtk_widget_is_sensitive(GTK_WIDGET(object))) return TRUE;
    GtkWindow* dialog = DialogOver(GTK_WINDOW(object));
    if (!dialog) return TRUE;
    // With the time of now: the manager gave the keyboard on by a rule of its own a moment ago,
    // and a request with a time before that (the user's last key) would lose against it.
    guint32 now = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(dialog));
    if (native && GDK_IS_X11_WINDOW(native)) now = gdk_x11_get_server_time(native);
#endif
    gtk_window_present_with_time(dialog, now);
    return TRUE;
}

}  // namespace

void PassKeyboardFromDisabledWindows() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET), 0, OnFocusIn,
                               nullptr, nullptr);
}

}  // namespace jek
