#include "wxutil/BetweenActs.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <deque>
#include <utility>

#include "wxutil/PendingEvents.h"
#include "wxutil/PointerButtons.h"

namespace jek {

namespace {

// How often what waits looks again whether the act under way has ended. The end of a press or a
// menu that another client took is seen only by asking the display; a few hundredths of a second
// after it are not noticed.
constexpr int LookAgainMilliseconds = 50;
// How many times in a row what waits looks again at once while the display's input is still to be
// handled, before it looks only every few hundredths of a second.
constexpr int MaxPromptLooks = 5;

// Whether one of the program's menus shows (a menu bar's, opened by a key or a click, or a pop-up
// menu): each shows in a pop-up window of its own.
bool MenuShows() {
    bool shows = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry && !shows; entry = entry->next) {
        auto* window = GTK_WIDGET(entry->data);
        GtkWidget* child = GTK_IS_BIN(window) ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
        shows = child && GTK_IS_MENU(child) && gtk_widget_get_mapped(window);
    }
    g_list_free(windows);
    return shows;
}

// Whether the program holds the pointer: a menu bar taken by a key, a menu, a drag.
bool PointerHeld() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    return pointer && gdk_display_device_is_grabbed(display, pointer);
}

// Whether a modal window shows other than the top-level window: a question or a dialog. The
// toolkit runs its message boxes in a loop of GTK's own, where the windows below stay enabled.
bool OtherModalShows(const wxWindow* top) {
    const GtkWidget* own = top ? top->GetHandle() : nullptr;
    bool shows = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry && !shows; entry = entry->next) {
        auto* window = GTK_WINDOW(entry->data);
        shows = GTK_WIDGET(window) != own && gtk_window_get_modal(window) &&
                gtk_widget_get_visible(GTK_WIDGET(window));
    }
    g_list_free(windows);
    return shows;
}

// Whether a wait of the toolkit's (its clipboard's) runs below the running handler, holding the
// user's input back.
bool ToolkitWaits() {
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return active && active->IsYielding() &&
           !active->IsEventAllowedInsideYield(wxEVT_CATEGORY_USER_INPUT);
}

class CLateWorks {
public:
    static CLateWorks& Get() {
        // Kept until the process ends: works may wait after any window went.
        static CLateWorks* const works = new CLateWorks;
        return *works;
    }

    void Add(wxWindow& window, std::function<void()> work) {
        m_waiting.push_back({wxWeakRef<wxWindow>(&window), std::move(work)});
        LookSoon();
    }

private:
    struct SWaiting {
        wxWeakRef<wxWindow> window;
        std::function<void()> work;
    };

    CLateWorks() {
        m_lookAgain.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { LookSoon(); });
    }

    // From the main loop once it has handled what is queued before: the input given so far
    // comes first, and nothing runs inside the handler that gave the work.
    void LookSoon() {
        if (m_lookQueued || !wxTheApp) return;
        m_lookQueued = true;
        wxTheApp->CallAfter([this] {
            m_lookQueued = false;
            Look();
        });
    }

    void Look() {
        std::erase_if(m_waiting, [](const SWaiting& waiting) { return !waiting.window; });
        // A window's works keep their order; another window's may pass them (a paste in the
        // Text Editor lands while one for the page under it waits for the editor to close).
        const auto ready = std::find_if(m_waiting.begin(), m_waiting.end(),
                                        [](const SWaiting& w) { return IsBetweenActs(*w.window); });
        if (ready == m_waiting.end()) {
            m_pendingLooks = 0;
            if (!m_waiting.empty()) m_lookAgain.StartOnce(LookAgainMilliseconds);
            return;
        }
        // Input the display has sent and the toolkit not yet handled (the release that ended a
        // press, read while the display was asked for its buttons) belongs before the work: the
        // main loop handles it before it runs what is queued, so the work looks again right
        // after, and only should the display go on sending, every few hundredths of a second.
        GdkDisplay* display = gdk_display_get_default();
        if (display && gdk_display_has_pending(display)) {
            if (++m_pendingLooks < MaxPromptLooks) {
                LookSoon();
            } else {
                m_lookAgain.StartOnce(LookAgainMilliseconds);
            }
            return;
        }
        m_pendingLooks = 0;
        std::function<void()> work = std::move(ready->work);
        m_waiting.erase(ready);
        // The next one lands between acts of its own, also when this one throws.
        if (!m_waiting.empty()) LookSoon();
        work();
    }

    std::deque<SWaiting> m_waiting;
    bool m_lookQueued = false;
    // Looks in a row that found the display's input still to be handled.
    int m_pendingLooks = 0;
    wxTimer m_lookAgain;
};

}  // namespace

bool IsBetweenActs(const wxWindow& window) {
    if (IsPumping() || ToolkitWaits()) return false;
    if (MenuShows() || PointerHeld() || IsAnyButtonDownNow()) return false;
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
    if (top && !top->IsEnabled()) return false;
    return !OtherModalShows(top);
}

void CallBetweenActs(wxWindow& window, std::function<void()> work) {
    CLateWorks::Get().Add(window, std::move(work));
}

}  // namespace jek
