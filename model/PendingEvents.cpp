#include "model/PendingEvents.h"

#include <wx/app.h>
#include <wx/evtloop.h>

namespace jek {

namespace {

void DispatchWhilePending(wxEventLoopBase& loop) {
    while (loop.Pending()) {
        if (!loop.Dispatch()) break;
    }
}

}  // namespace

void ProcessPendingEvents() {
    if (!wxTheApp) return;
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) {
        DispatchWhilePending(*active);
        return;
    }
    // Before the main loop runs (start-up) no loop is active, and without one the toolkit
    // reports nothing as pending.
    wxEventLoop temporary;
    wxEventLoopActivator activate(&temporary);
    DispatchWhilePending(temporary);
}

}  // namespace jek
