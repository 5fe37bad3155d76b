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

#include <algorithm>
#include <bitset>
#include <cstdint>

namespace jek {

namespace {

// The keys by the display's key code.
using CKeySet = std::bitset<256>;

// What the gate knows of a question, kept on its window from the moment it is asked to map.
struct SQuestion {
    // The keys that answer nothing until they are let go: down as the window was asked to map,
    // or pressed before the question took input.
    CKeySet held;
    // Set once the display has told that the window is on screen.
    bool onScreen = false;
    // The display's time as the program was told that the window is on screen: not earlier than
    // it came on screen, perhaps later, when the program was busy.
    guint32 shownAt = 0;
    // The display's time from which the question takes an answer.
    guint32 takesFrom = 0;
};

GQuark QuestionQuark() {
    static const GQuark quark = g_quark_from_static_string("jek-question");
    return quark;
}

// The gate's record of the question; null for a window that is none (not modal when it was
// asked to show), or where the display gives no time.
SQuestion* Question(GtkWidget* top) {
    return top ? static_cast<SQuestion*>(g_object_get_qdata(G_OBJECT(top), QuestionQuark()))
               : nullptr;
}

// Whether the display's time `at` comes before `from` (the times of one display, compared as
// they wrap).
bool Before(guint32 at, guint32 from) {
    return static_cast<std::int32_t>(at - from) < 0;
}

// Whether input of the display's time `at` may answer the question.
bool TakesAt(const SQuestion& question, guint32 at) {
    return question.onScreen && !Before(at, question.takesFrom);
}

// Whether the widget takes typed text (an entry, a spin button, an editable text view).
bool TakesText(GtkWidget* widget) {
    if (!widget || !gtk_widget_is_sensitive(widget)) return false;
    if (GTK_IS_EDITABLE(widget)) return gtk_editable_get_editable(GTK_EDITABLE(widget));
    return GTK_IS_TEXT_VIEW(widget) && gtk_text_view_get_editable(GTK_TEXT_VIEW(widget));
}

// Whether the widget takes typed lines: Return there is text, not the window's default button.
bool TakesLines(GtkWidget* widget) {
    return TakesText(widget) && GTK_IS_TEXT_VIEW(widget);
}

// Whether the key answers the window: presses or activates one of its buttons. Return and Enter
// activate the default button (anywhere but in a field of lines), Escape cancels, Space presses
// the focused button (anywhere but in a text field), and a key with the window's mnemonic
// modifier presses the button it underlines. Letters, digits and the keys that edit or move in a
// field answer nothing, nor does a key's release: a release whose press the gate held back is
// held back with it.
bool Answers(GtkWidget* top, const GdkEventKey& key) {
    if (key.type != GDK_KEY_PRESS) return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    switch (key.keyval) {
        case GDK_KEY_Escape:
            return true;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
        case GDK_KEY_3270_Enter:
            return !TakesLines(focus);
        case GDK_KEY_space:
        case GDK_KEY_KP_Space:
            return !TakesText(focus);
        default:
            break;
    }
    const guint mnemonic = gtk_window_get_mnemonic_modifier(GTK_WINDOW(top));
    return mnemonic != 0 && (key.state & mnemonic) == mnemonic;
}

// Whether the key was given once the question was on screen. The display sends a key only to a
// window that shows: one that came to the question's own window was given while it showed,
// however late the program read it. One given to another window and sent on to the question by
// its grab counts from when the program was told that the question is on screen.
bool GivenOnScreen(GtkWidget* top, const SQuestion& question, const GdkEventKey& key) {
    if (!question.onScreen) return false;
    if (key.window && gdk_window_get_toplevel(key.window) == gtk_widget_get_window(top))
        return true;
    return !Before(key.time, question.shownAt);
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

bool HasDisplayTime(GdkWindow* window) {
    return window && GDK_IS_X11_WINDOW(window);
}
#endif

// The moment a person needs to see a window that has come on screen: the toolkit's own measure
// of how quickly a hand can act twice.
guint32 MomentToSee(GtkWidget* widget) {
    gint milliseconds = 400;
    g_object_get(gtk_widget_get_settings(widget), "gtk-double-click-time", &milliseconds, nullptr);
    return static_cast<guint32>(std::max(milliseconds, 0));
}

// Whether the press lands in a text field of the question: it places the keyboard there, for the
// typing that follows, and answers nothing. The display sends a press only to a window that
// shows, so the field showed when it was given.
bool InTextField(GtkWidget* top, const GdkEvent* event) {
    GtkWidget* target = event ? gtk_get_event_widget(const_cast<GdkEvent*>(event)) : nullptr;
    return target && (target == top || gtk_widget_is_ancestor(target, top)) && TakesText(target);
}

// Claims the pointer's presses that reach a question before it takes input, in the window's
// capture phase, before any of its controls has seen them; the release of a claimed press goes
// with it. Other presses are left to the controls, as are those into a text field once the
// question shows.
void OnPointerBegin(GtkGesture* gesture, GdkEventSequence* sequence, gpointer) {
    GtkWidget* top = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
    const SQuestion* question = Question(top);
    const GdkEvent* event = gtk_gesture_get_last_event(gesture, sequence);
    const guint32 at = event ? gdk_event_get_time(event) : GDK_CURRENT_TIME;
    const bool early = question && at != GDK_CURRENT_TIME && !TakesAt(*question, at) &&
                       !(question->onScreen && InTextField(top, event));
    gtk_gesture_set_state(gesture, early ? GTK_EVENT_SEQUENCE_CLAIMED : GTK_EVENT_SEQUENCE_DENIED);
}

GQuark ClickGateQuark() {
    static const GQuark quark = g_quark_from_static_string("jek-click-gate");
    return quark;
}

// The window's gate for the pointer, made once and kept with the window.
void GateClicks(GtkWidget* top) {
    if (g_object_get_qdata(G_OBJECT(top), ClickGateQuark())) return;
    GtkGesture* gesture = gtk_gesture_multi_press_new(top);
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(gesture), 0);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(gesture), GTK_PHASE_CAPTURE);
    g_signal_connect(gesture, "begin", G_CALLBACK(OnPointerBegin), nullptr);
    g_object_set_qdata_full(G_OBJECT(top), ClickGateQuark(), gesture, g_object_unref);
}

// The modal top-level window that the signal's first value is, else null. Asked of modal
// windows alone (they are made modal before they show): the gate costs round trips to the
// display, which no other window needs.
GtkWidget* ModalWindow(guint count, const GValue* values) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return nullptr;
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (!GTK_IS_WINDOW(widget) || !gtk_widget_is_toplevel(widget) ||
        gtk_window_get_window_type(GTK_WINDOW(widget)) != GTK_WINDOW_TOPLEVEL ||
        !gtk_window_get_modal(GTK_WINDOW(widget))) {
        return nullptr;
    }
    return widget;
}

// Runs as each widget maps, after its class has asked the display to map its window: the
// question starts anew, not yet on screen, with the keys down now held (one pressed before and
// not yet let go; the display's answer comes after the request).
gboolean OnMap(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    GtkWidget* widget = ModalWindow(count, values);
    if (!widget) return TRUE;
#ifdef GDK_WINDOWING_X11
    GdkWindow* window = gtk_widget_get_window(widget);
    if (HasDisplayTime(window)) {
        auto* question = new SQuestion;
        question->held = KeysDown(window);
        g_object_set_qdata_full(G_OBJECT(widget), QuestionQuark(), question,
                                [](gpointer data) { delete static_cast<SQuestion*>(data); });
        GateClicks(widget);
    }
#endif
    return TRUE;
}

// Runs as the display tells that a window is on screen (mapped, under a window manager once it
// has placed it): the moment to see it starts at the display's time now, not earlier than that.
gboolean OnMapEvent(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    GtkWidget* widget = ModalWindow(count, values);
    SQuestion* question = Question(widget);
    if (!question || question->onScreen) return TRUE;
#ifdef GDK_WINDOWING_X11
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!HasDisplayTime(window)) return TRUE;
    question->shownAt = gdk_x11_get_server_time(window);
    question->takesFrom = question->shownAt + MomentToSee(widget);
    question->onScreen = true;
#endif
    return TRUE;
}

// Runs as a window gets the keyboard: a question holds only the keys still down now. A key let go
// while another client had the keyboard (another program's window, or a grab of it) sent its
// release there, and the question would otherwise hold it against the user's next press.
gboolean OnFocusIn(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    GtkWidget* widget = ModalWindow(count, values);
    SQuestion* question = Question(widget);
    if (!question || question->held.none()) return TRUE;
#ifdef GDK_WINDOWING_X11
    GdkWindow* window = gtk_widget_get_window(widget);
    if (HasDisplayTime(window)) question->held &= KeysDown(window);
#endif
    return TRUE;
}

// A key let go is no longer held for any window.
void Released(guint16 code) {
    if (code >= CKeySet().size()) return;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
        if (SQuestion* question = Question(GTK_WIDGET(entry->data))) question->held.reset(code);
    }
    g_list_free(windows);
}

// Whether the key may go on to the widget the toolkit chose for it (after a modal window's grab
// has redirected it there). A press held back here holds its key for the question.
bool MayReach(GtkWidget* receiver, const GdkEventKey& key) {
    // A key the program made itself carries no time: it was not typed before anything.
    if (key.time == GDK_CURRENT_TIME) return true;
    GtkWidget* top = receiver ? gtk_widget_get_toplevel(receiver) : nullptr;
    if (DroppedForWaitingClose(top)) return false;
    // Only a modal window takes keys given elsewhere: any other window gets a key only from the
    // display, which sends it to a window that shows.
    if (!top || !GTK_IS_WINDOW(top) || !gtk_window_get_modal(GTK_WINDOW(top))) return true;
    if (!gtk_widget_get_mapped(top)) return false;
    SQuestion* question = Question(top);
    if (!question) return true;
    const bool known = key.hardware_keycode < question->held.size();
    if (known && question->held.test(key.hardware_keycode)) return false;
    if (TakesAt(*question, key.time)) return true;
    // In the moment to see the question, typing into it goes on: only its answers wait.
    if (!Answers(top, key) && GivenOnScreen(top, *question, key)) return true;
    if (known && key.type == GDK_KEY_PRESS) question->held.set(key.hardware_keycode);
    return false;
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
    g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, OnMapEvent,
                               nullptr, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET), 0, OnFocusIn,
                               nullptr, nullptr);
    // Key snoopers are deprecated, yet they are the one place where GTK 3 shows a key together
    // with the window its grabs send it to, before anything there has handled it.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_key_snooper_install(SnoopKey, nullptr);
    G_GNUC_END_IGNORE_DEPRECATIONS
    // Kept for the program's life: the toolkit's list of filters holds it.
    wxEvtHandler::AddFilter(new CWaitingCloseClicks);
}

bool TakesInputNow(GtkWidget* window) {
    GtkWidget* top = window ? gtk_widget_get_toplevel(window) : nullptr;
    const SQuestion* question = Question(top);
    if (!question) return true;
    if (!gtk_widget_get_mapped(top) || !question->onScreen) return false;
#ifdef GDK_WINDOWING_X11
    return TakesAt(*question, gdk_x11_get_server_time(gtk_widget_get_window(top)));
#else
    return true;
#endif
}

void HoldInputWhileCloseWaits(wxTopLevelWindow& window, bool waits) {
    if (GtkWidget* widget = window.GetHandle()) {
        g_object_set_qdata(G_OBJECT(widget), CloseWaitsQuark(),
                           waits ? GINT_TO_POINTER(1) : nullptr);
    }
}

}  // namespace jek
