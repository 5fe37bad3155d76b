#include "wxutil/QuestionInputGate.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>
#include <wx/window.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <bitset>
#include <cstdint>
#include <memory>

namespace jek {

namespace {

// The display's time at which a modal window was last asked to show, plus one, kept on the
// window; none (0) for a window shown before the gate was installed, or made modal once shown.
GQuark ShownAtQuark() {
    static const GQuark quark = g_quark_from_static_string("jek-shown-at");
    return quark;
}

// The keys (by the display's key code) that were down as a modal window was asked to show and
// have not been released since, kept on the window. Such a key was pressed before the window
// showed: the display repeats a key held down, and each repeat is a press of its own, later than
// the window; none of them answers it, nor the key's release.
using CKeySet = std::bitset<256>;

GQuark HeldKeysQuark() {
    static const GQuark quark = g_quark_from_static_string("jek-held-keys");
    return quark;
}

CKeySet* HeldKeys(GtkWidget* top) {
    return static_cast<CKeySet*>(g_object_get_qdata(G_OBJECT(top), HeldKeysQuark()));
}

// Set on a top-level window while a close of it waits for the work under way.
GQuark CloseWaitsQuark() {
    static const GQuark quark = g_quark_from_static_string("jek-close-waits");
    return quark;
}

bool CloseWaits(GtkWidget* top) {
    return top && g_object_get_qdata(G_OBJECT(top), CloseWaitsQuark()) != nullptr;
}

// Drops input given to a window whose close waits. The close runs in the program's idle time,
// which the toolkit asks for again as it hands input to a window: input dropped here asks for it
// itself, or a close could wait for the next move of the pointer.
bool DroppedForWaitingClose(GtkWidget* top) {
    if (!CloseWaits(top)) return false;
    wxWakeUpIdle();
    return true;
}

#ifdef GDK_WINDOWING_X11
// The keys down on the display now.
CKeySet KeysDown(GdkWindow* window) {
    char keys[32] = {};
    XQueryKeymap(GDK_WINDOW_XDISPLAY(window), keys);
    CKeySet down;
    for (std::size_t code = 0; code < down.size(); ++code) {
        if (keys[code / 8] & (1 << (code % 8))) down.set(code);
    }
    return down;
}
#endif

// Runs as each widget maps, after its class has asked the display to map its window: the time
// the display answers is not earlier than the request, so a key given once the window shows is
// later, and one given before is earlier (the time of one display, compared as it wraps). The
// keys down are asked after the time: one pressed before it is down then unless already let go,
// when its last event is earlier than the window. Asked of modal windows alone (they are made
// modal before they show): the questions cost round trips to the display, which no other window
// needs.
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
        g_object_set_qdata_full(G_OBJECT(widget), HeldKeysQuark(),
                                std::make_unique<CKeySet>(KeysDown(window)).release(),
                                [](gpointer keys) { delete static_cast<CKeySet*>(keys); });
    }
#endif
    return TRUE;
}

// A key let go is no longer held for any window.
void Released(guint16 code) {
    if (code >= CKeySet().size()) return;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
        if (CKeySet* held = HeldKeys(GTK_WIDGET(entry->data))) held->reset(code);
    }
    g_list_free(windows);
}

// Whether the key may go on to the widget the toolkit chose for it (after a modal window's grab
// has redirected it there).
bool MayReach(GtkWidget* receiver, const GdkEventKey& key) {
    // A key the program made itself carries no time: it was not typed before anything.
    if (key.time == GDK_CURRENT_TIME) return true;
    GtkWidget* top = receiver ? gtk_widget_get_toplevel(receiver) : nullptr;
    if (DroppedForWaitingClose(top)) return false;
    // Only a modal window takes keys given elsewhere: any other window gets a key only from the
    // display, which sends it to a window that shows.
    if (!top || !GTK_IS_WINDOW(top) || !gtk_window_get_modal(GTK_WINDOW(top))) return true;
    if (!gtk_widget_get_mapped(top)) return false;
    if (const CKeySet* held = HeldKeys(top);
        held && key.hardware_keycode < held->size() && held->test(key.hardware_keycode)) {
        return false;
    }
    const auto shown =
        reinterpret_cast<std::uintptr_t>(g_object_get_qdata(G_OBJECT(top), ShownAtQuark()));
    if (shown == 0) return true;
    const auto at = static_cast<guint32>(shown - 1);
    return static_cast<std::int32_t>(key.time - at) >= 0;
}

// The toolkit asks its key snoopers with the widget that will get the key, grabs counted, before
// any handler of that widget or its window; true stops the key there.
gint SnoopKey(GtkWidget* receiver, GdkEventKey* key, gpointer) {
    if (!key) return FALSE;
    const bool stop = !MayReach(receiver, *key);
    if (key->type == GDK_KEY_RELEASE) Released(key->hardware_keycode);
    return stop ? TRUE : FALSE;
}

// Drops the pointer's presses and releases given to a window whose close waits. The toolkit's
// controls act on a press only when the window's handler leaves it: one handled here never
// reaches them.
class CWaitingCloseClicks : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_LEFT_DOWN && type != wxEVT_LEFT_UP && type != wxEVT_LEFT_DCLICK &&
            type != wxEVT_MIDDLE_DOWN && type != wxEVT_MIDDLE_UP && type != wxEVT_MIDDLE_DCLICK &&
            type != wxEVT_RIGHT_DOWN && type != wxEVT_RIGHT_UP && type != wxEVT_RIGHT_DCLICK &&
            type != wxEVT_AUX1_DOWN && type != wxEVT_AUX1_UP && type != wxEVT_AUX1_DCLICK &&
            type != wxEVT_AUX2_DOWN && type != wxEVT_AUX2_UP && type != wxEVT_AUX2_DCLICK) {
            return Event_Skip;
        }
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
        return top && DroppedForWaitingClose(top->GetHandle()) ? Event_Processed : Event_Skip;
    }
};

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
    // Kept for the program's life: the toolkit's list of filters holds it.
    wxEvtHandler::AddFilter(new CWaitingCloseClicks);
}

void HoldInputWhileCloseWaits(wxTopLevelWindow& window, bool waits) {
    if (GtkWidget* widget = window.GetHandle()) {
        g_object_set_qdata(G_OBJECT(widget), CloseWaitsQuark(),
                           waits ? GINT_TO_POINTER(1) : nullptr);
    }
}

}  // namespace jek
