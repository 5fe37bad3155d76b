#include "wxutil/PendingEvents.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <deque>
#include <memory>
#include <utility>

#include "wxutil/QuestionInputGate.h"

namespace jek {

namespace {

bool g_pumping = false;

struct SDeferred {
    wxWeakRef<wxEvtHandler> owner;
    std::function<void()> work;
};

std::deque<SDeferred>& Deferred() {
    static std::deque<SDeferred> works;
    return works;
}

// Whether a modal window shows: the toolkit runs its message boxes in a loop of GTK's own, which
// the toolkit's loop objects do not count, and a modal window shows only while its loop runs.
bool QuestionShows() {
    bool shows = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry && !shows; entry = entry->next) {
        auto* window = GTK_WINDOW(entry->data);
        shows = gtk_window_get_modal(window) && gtk_widget_get_visible(GTK_WIDGET(window));
    }
    g_list_free(windows);
    return shows;
}

// Whether a loop runs besides the main loop: a dialog's, the text editor's, a message box's.
bool InsideModalLoop() {
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    const wxEventLoopBase* main = wxTheApp ? wxTheApp->GetMainLoop() : nullptr;
    return (main && active && active != main) || QuestionShows();
}

// Reads whether a loop was asked to exit: the toolkit keeps it for the loop, and sets it again
// to false when the loop runs anew.
struct CLoopExit : wxEventLoopBase {
    static bool Asked(const wxEventLoopBase& loop) { return loop.*(&CLoopExit::m_shouldExit); }
};

// Whether the owner's work may still run: the owner is there, and when it is a window, its
// top-level window has not been closed; and the program goes on.
bool MayRun(wxEvtHandler* owner) {
    if (!owner || IsEndAsked()) return false;
    auto* window = dynamic_cast<wxWindow*>(owner);
    if (!window) return true;
    if (window->IsBeingDeleted()) return false;
    wxWindow* top = wxGetTopLevelParent(window);
    return !(top &&
             (top->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(top))));
}

// Runs the waiting works, one at a time: a work may ask for more, and one that throws leaves the
// rest waiting. A work may also close its window or end the program: what waits behind it is
// asked again whether it may run.
void RunDeferred() {
    std::deque<SDeferred>& works = Deferred();
    while (!works.empty() && IsBetweenCommands()) {
        SDeferred next = std::move(works.front());
        works.pop_front();
        if (MayRun(next.owner.get())) next.work();
    }
}

void OnIdle(wxIdleEvent& event) {
    event.Skip();
    RunDeferred();
}

// The idle handler on the application object that runs the waiting works.
void WatchIdleTime() {
    static wxAppConsole* watched = nullptr;
    if (!wxTheApp || watched == wxTheApp) return;
    watched = wxTheApp;
    wxTheApp->Bind(wxEVT_IDLE, &OnIdle);
}

// The window manager's request to close a top-level window, as a pump dispatches it. The toolkit
// drops it when the window is disabled, as the operation's status window leaves every other
// window: the window is asked here instead, as if it were enabled, and its close handler decides
// (a close that asks first waits for the operation). Not inside a modal loop, which keeps every
// other window from closing.
gboolean OnDeleteEvent(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (!g_pumping || InsideModalLoop() || count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0]))
        return TRUE;
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetHandle() == widget) {
            if (window->IsShown() && !window->IsEnabled()) window->Close(false);
            break;
        }
    }
    return TRUE;
}

void WatchCloseRequests() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    g_signal_add_emission_hook(g_signal_lookup("delete-event", GTK_TYPE_WIDGET), 0, OnDeleteEvent,
                               nullptr, nullptr);
}

// Restores what a pump changed, also when a handler throws.
class CPumpScope {
public:
    CPumpScope() : m_interval(wxUpdateUIEvent::GetUpdateInterval()) {
        g_pumping = true;
        wxUpdateUIEvent::SetUpdateInterval(-1);
    }
    ~CPumpScope() {
        wxUpdateUIEvent::SetUpdateInterval(m_interval);
        g_pumping = false;
        // What waited for the operation runs once the main loop is idle again.
        if (!Deferred().empty()) wxWakeUpIdle();
    }
    CPumpScope(const CPumpScope&) = delete;
    CPumpScope& operator=(const CPumpScope&) = delete;

private:
    long m_interval;
};

}  // namespace

void ProcessPendingEvents() {
    if (!wxTheApp || g_pumping) return;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && loop->IsYielding()) return;
    // Before the main loop runs, a loop of the moment dispatches, as the toolkit's own yield does.
    std::unique_ptr<wxEventLoopBase> temporary;
    if (!loop) {
        wxAppTraits* traits = wxTheApp->GetTraits();
        temporary.reset(traits ? traits->CreateEventLoop() : nullptr);
        loop = temporary.get();
        if (!loop) return;
    }
    // The input held here is handed on afterwards: a question opened next must not take it.
    InstallQuestionInputGate();
    WatchCloseRequests();
    const CPumpScope scope;
    // The toolkit keeps the input it does not dispatch here and queues it again afterwards.
    loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
    // A yield for some kinds of events leaves these out; the pump needs them: the program's
    // queued events, and the idle time in which GTK windows just shown take their size and
    // windows destroyed meanwhile go.
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

bool IsPumping() {
    return g_pumping;
}

bool IsBetweenCommands() {
    if (g_pumping) return false;
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    // A yield that holds input back runs inside a handler that waits for something (the
    // clipboard's owner); the full yield of a wait in the main loop's stead does not.
    if (active && active->IsYielding() &&
        !active->IsEventAllowedInsideYield(wxEVT_CATEGORY_USER_INPUT)) {
        return false;
    }
    return !InsideModalLoop();
}

bool IsEndAsked() {
    const wxEventLoopBase* main = wxTheApp ? wxTheApp->GetMainLoop() : nullptr;
    return main && CLoopExit::Asked(*main);
}

void CallBetweenCommands(wxEvtHandler& owner, std::function<void()> work) {
    if (IsEndAsked()) return;
    if (IsBetweenCommands()) {
        // What waited since comes first.
        RunDeferred();
        if (MayRun(&owner)) work();
        return;
    }
    Deferred().push_back({wxWeakRef<wxEvtHandler>(&owner), std::move(work)});
    WatchIdleTime();
    wxWakeUpIdle();
}

bool CCloseRequests::Admit(wxCloseEvent& event, wxTopLevelWindow& window) {
    if (m_byProgram) return true;
    if (m_waiting || m_running) {
        event.Veto();
        return false;
    }
    if (IsBetweenCommands()) return true;
    event.Veto();
    if (IsEndAsked()) return false;
    m_waiting = true;
    const unsigned waited = ++m_waited;
    // The input given to the window meanwhile, or before the close and held back by the work,
    // would start a command whose question the close's would open over.
    InstallQuestionInputGate();
    HoldInputWhileCloseWaits(window, true);
    CallBetweenCommands(window, [this, &window, waited] {
        // The program's own close took this one over meanwhile.
        if (!m_waiting || waited != m_waited) return;
        m_waiting = false;
        HoldInputWhileCloseWaits(window, false);
        window.Close(false);
    });
    return false;
}

bool CCloseRequests::CloseNow(wxTopLevelWindow& window) {
    if (m_running) return false;
    if (m_waiting) {
        m_waiting = false;
        HoldInputWhileCloseWaits(window, false);
    }
    m_byProgram = true;
    bool closed = false;
    try {
        closed = window.Close(false);
    } catch (...) {
        m_byProgram = false;
        throw;
    }
    m_byProgram = false;
    return closed;
}

}  // namespace jek
