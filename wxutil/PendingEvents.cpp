#include "wxutil/PendingEvents.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/weakref.h>

#include <deque>
#include <memory>
#include <utility>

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

// Runs the waiting works, one at a time: a work may ask for more, and one that throws leaves the
// rest waiting.
void RunDeferred() {
    std::deque<SDeferred>& works = Deferred();
    while (!works.empty() && IsBetweenCommands()) {
        SDeferred next = std::move(works.front());
        works.pop_front();
        if (next.owner) next.work();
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
    const wxEventLoopBase* main = wxTheApp ? wxTheApp->GetMainLoop() : nullptr;
    return !(main && active && active != main);
}

void CallBetweenCommands(wxEvtHandler& owner, std::function<void()> work) {
    if (IsBetweenCommands()) {
        // What waited since comes first.
        RunDeferred();
        work();
        return;
    }
    Deferred().push_back({wxWeakRef<wxEvtHandler>(&owner), std::move(work)});
    WatchIdleTime();
    wxWakeUpIdle();
}

}  // namespace jek
