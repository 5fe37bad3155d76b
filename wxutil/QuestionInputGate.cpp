#include "wxutil/QuestionInputGate.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cstdint>

namespace jek {

namespace {

// The display's time at which a modal window was last asked to show, plus one, kept on the
// window; none (0) for a window shown before the gate was installed, or made modal once shown.
GQuark ShownAtQuark() {
    static const GQuark quark = g_quark_from_static_string("jek-shown-at");
    return quark;
}

// Runs as each widget maps, after its class has asked the display to map its window: the time
// the display answers is not earlier than the request, so a key given once the window shows is
// later, and one given before is earlier (the time of one display, compared as it wraps). Asked
// of modal windows alone (they are made modal before they show): the question costs a round trip
// to the display, which no other window needs.
gboolean OnMap(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (!GTK_IS_WINDOW(widget) || !gtk_widget_is_toplevel(widget) ||
        gtk_window_get_window_type(GTK_WINDOW(widget)) != GTK_WINDOW_TOPLEVEL ||
        !gtk_window_get_modal(GTK_WINDOW(widget))) {
        return TRUE;
    }
#ifdef GDK_WINDOWING_X11
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window && GDK_IS_X11_WINDOW(window)) {
        const std::uintptr_t shown = std::uintptr_t(gdk_x11_get_server_time(window)) + 1;
        g_object_set_qdata(G_OBJECT(widget), ShownAtQuark(), reinterpret_cast<gpointer>(shown));
    }
#endif
    return TRUE;
}

// Whether the key may go on to the widget the toolkit chose for it (after a modal window's grab
// has redirected it there).
bool MayReach(GtkWidget* receiver, const GdkEventKey& key) {
    // A key the program made itself carries no time: it was not typed before anything.
    if (key.time == GDK_CURRENT_TIME) return true;
    GtkWidget* top = receiver ? gtk_widget_get_toplevel(receiver) : nullptr;
    // Only a modal window takes keys given elsewhere: any other window gets a key only from the
    // display, which sends it to a window that shows.
    if (!top || !GTK_IS_WINDOW(top) || !gtk_window_get_modal(GTK_WINDOW(top))) return true;
    if (!gtk_widget_get_mapped(top)) return false;
    const auto shown =
        reinterpret_cast<std::uintptr_t>(g_object_get_qdata(G_OBJECT(top), ShownAtQuark()));
    if (shown == 0) return true;
    const auto at = static_cast<guint32>(shown - 1);
    return static_cast<std::int32_t>(key.time - at) >= 0;
}

// The toolkit asks its key snoopers with the widget that will get the key, grabs counted, before
// any handler of that widget or its window; true stops the key there.
gint SnoopKey(GtkWidget* receiver, GdkEventKey* key, gpointer) {
    return key && !MayReach(receiver, *key) ? TRUE : FALSE;
}

}  // namespace

void InstallQuestionInputGate() {
    static bool installed = false;
    if (installed || !gdk_display_get_default()) return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnMap, nullptr, nullptr);
    // Key snoopers are deprecated, yet they are the one place where GTK 3 shows a key together
    // with the window its grabs send it to, before anything there has handled it.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_key_snooper_install(SnoopKey, nullptr);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace jek
