// What the cases of input given while the program works share, in the program's own windows
// under a window manager: a step run from the status window of the work once it shows (the work
// goes on only when the step returns, so the input is given inside the work whatever the
// machine's pace), waits for the display to have given the program that input (read, not yet
// handled), a key held down on the display, a count of a key's presses that reach a question,
// and the program's main loop run until the program ends it.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/EventPump.h"
#include "tests/support/MainLoop.h"
#include "wxutil/StatusDisplay.h"

// Last: the window system's headers define names (None, Status) as macros; a file including this
// includes it after the toolkit's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace jek::testing {

// Shows the status windows as the program does; the first of that label, once it shows, runs the
// step, and the work goes on when the step returns.
class CDuringStatus : public IStatusDisplayProvider {
public:
    CDuringStatus(const char* label, std::function<void()> step)
        : m_shows(GetStatusDisplayProvider()), m_label(label), m_step(std::move(step)) {
        SetStatusDisplayProvider(this);
    }
    ~CDuringStatus() { SetStatusDisplayProvider(m_shows); }
    CDuringStatus(const CDuringStatus&) = delete;
    CDuringStatus& operator=(const CDuringStatus&) = delete;

    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName,
                                               bool showProgress) override {
        std::unique_ptr<IStatusDisplay> shown =
            m_shows ? m_shows->ShowStatus(parent, label, bitmapName, showProgress) : nullptr;
        if (!ran && label == wxString::FromUTF8(m_label)) {
            ran = true;
            m_step();
        }
        return shown;
    }
    bool ran = false;

private:
    IStatusDisplayProvider* m_shows;
    const char* m_label;
    std::function<void()> m_step;
};

// The display's input as the program reads it: the toolkit takes the keys and the pointer's
// events through the X Input extension (XI_*), else as the display's own; a window manager's
// request to close a window is a message of the window manager's protocol.
enum class Arrival { Press, Key, Close };

namespace workinput {

struct SLooked {
    Arrival kind;
    Atom protocols;
    Atom close;
    int count;
};

inline Bool Count(Display*, XEvent* event, XPointer looked) {
    auto& seen = *reinterpret_cast<SLooked*>(looked);
    const bool generic = event->type == GenericEvent;
    switch (seen.kind) {
        case Arrival::Press:
            if (event->type == ButtonPress || (generic && event->xcookie.evtype == XI_ButtonPress))
                ++seen.count;
            break;
        case Arrival::Key:
            if (event->type == KeyPress || (generic && event->xcookie.evtype == XI_KeyPress))
                ++seen.count;
            break;
        case Arrival::Close:
            if (event->type == ClientMessage && event->xclient.message_type == seen.protocols &&
                Atom(event->xclient.data.l[0]) == seen.close) {
                ++seen.count;
            }
            break;
    }
    return False;  // looked at, left in the queue
}

}  // namespace workinput

// How many events of the kind the display has given the program that it has read and not yet
// handled. Nothing is dispatched: the work the input comes during goes on only afterwards.
inline int Arrived(Arrival kind) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    workinput::SLooked looked{kind, XInternAtom(display, "WM_PROTOCOLS", False),
                              XInternAtom(display, "WM_DELETE_WINDOW", False), 0};
    XEventsQueued(display, QueuedAfterReading);
    XEvent event;
    XCheckIfEvent(display, &event, workinput::Count, reinterpret_cast<XPointer>(&looked));
    return looked.count;
}

// Waits until the display has given the program at least that many events of the kind, read
// and not yet handled. A window manager that focuses a window on a click holds the pointer until
// it has done so, while the keys given meanwhile go on: on a busy machine a key typed after the
// click reached the program first; a close goes through the window manager too.
inline bool ArrivedAtLeast(Arrival kind, int count) {
    const auto end = GuardEnd(Guard::Condition);
    while (Arrived(kind) < count) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The centre of the window on the screen.
inline wxPoint CentreOf(const wxWindow& window) {
    const wxRect rect = window.GetScreenRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// Whether the window's top-level window has the keyboard.
inline bool HasKeyboard(wxWindow& window) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&window));
    return top && top->IsActive();
}

// A key held down on the display, from a connection of the test's own, until it is let go (at the
// latest when the object goes). The display repeats it as a user's display does: the tests' X
// servers run without auto-repeat, so that a key whose release comes late on a busy machine is
// not typed again, and a test of a held key turns it on for itself on its own server.
class CHeldKey {
public:
    explicit CHeldKey(KeySym key) : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) throw std::runtime_error("no display for the held key");
        m_code = XKeysymToKeycode(m_display, key);
        XAutoRepeatOn(m_display);
        XSync(m_display, False);
    }
    ~CHeldKey() {
        if (m_down) LetGo();
        XCloseDisplay(m_display);
    }
    CHeldKey(const CHeldKey&) = delete;
    CHeldKey& operator=(const CHeldKey&) = delete;

    // Whether the display repeats the key while it is held: its auto-repeat is on, for this key.
    bool Repeats() {
        XKeyboardState state{};
        XGetKeyboardControl(m_display, &state);
        return state.global_auto_repeat == AutoRepeatModeOn &&
               (state.auto_repeats[m_code / 8] & (1 << (m_code % 8))) != 0;
    }
    // Pressed, the display having taken it when this returns.
    void Press() {
        XTestFakeKeyEvent(m_display, m_code, True, CurrentTime);
        XSync(m_display, False);
        m_down = true;
    }
    void LetGo() {
        XTestFakeKeyEvent(m_display, m_code, False, CurrentTime);
        XSync(m_display, False);
        m_down = false;
    }
    bool Down() const { return m_down; }

private:
    Display* m_display;
    KeyCode m_code = 0;
    bool m_down = false;
};

// Counts the presses of the key (a repeat is a press) that the toolkit sends to a modal window
// while it shows, as they come, before the program's gate or the window looks at them: the
// toolkit asks the key snooper installed last first.
class CPressesAtQuestions {
public:
    explicit CPressesAtQuestions(guint key) : m_key(key) {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        m_id = gtk_key_snooper_install(&CPressesAtQuestions::Snoop, this);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    ~CPressesAtQuestions() {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_key_snooper_remove(m_id);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    CPressesAtQuestions(const CPressesAtQuestions&) = delete;
    CPressesAtQuestions& operator=(const CPressesAtQuestions&) = delete;

    // How many came with a time of the display's later than that.
    int CountAfter(guint32 time) const {
        int count = 0;
        for (const guint32 at : m_times)
            if (static_cast<gint32>(at - time) > 0) ++count;
        return count;
    }

private:
    static gint Snoop(GtkWidget* receiver, GdkEventKey* key, gpointer data) {
        auto& self = *static_cast<CPressesAtQuestions*>(data);
        GtkWidget* top = receiver ? gtk_widget_get_toplevel(receiver) : nullptr;
        if (key && key->type == GDK_KEY_PRESS && key->keyval == self.m_key && top &&
            GTK_IS_WINDOW(top) && gtk_window_get_modal(GTK_WINDOW(top)) &&
            gtk_widget_get_mapped(top)) {
            self.m_times.push_back(key->time);
        }
        return FALSE;
    }

    guint m_key;
    guint m_id = 0;
    std::vector<guint32> m_times;
};

}  // namespace jek::testing
