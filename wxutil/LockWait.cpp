#include "wxutil/LockWait.h"

#include <glib.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

#include "wxutil/PendingEvents.h"
#include "wxutil/StatusDisplay.h"

namespace jek {

namespace {

const wxString NoticePicture = wxS("24x24_Save.png");

}  // namespace

// Escape in the owner's frame or in the notice gives the wait up; elsewhere (a window opened
// meanwhile) it does what it always does.
class CLockWait::CEscape : public wxEventFilter {
public:
    explicit CEscape(CLockWait& wait) : m_wait(wait) { wxEvtHandler::AddFilter(this); }
    ~CEscape() override { wxEvtHandler::RemoveFilter(this); }
    CEscape(const CEscape&) = delete;
    CEscape& operator=(const CEscape&) = delete;

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN) return Event_Skip;
        if (static_cast<wxKeyEvent&>(event).GetKeyCode() != WXK_ESCAPE) return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!window || !Asking(*window)) return Event_Skip;
        // The next tick ends the wait, where the wait's own rules let it end.
        m_wait.m_givenUp = true;
        return Event_Processed;
    }

private:
    bool Asking(wxWindow& window) const {
        wxWindow* owner = m_wait.m_owner.get();
        if (owner && wxGetTopLevelParent(&window) == wxGetTopLevelParent(owner)) return true;
        return m_wait.m_notice && m_wait.m_notice->Holds(window);
    }

    CLockWait& m_wait;
};

CLockWait::CLockWait() {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
}

CLockWait::~CLockWait() {
    Stop();
}

void CLockWait::Start(wxWindow* owner, const wxString& waiting, Attempts attempts,
                      std::function<bool()> attempt, std::function<void(Ending)> ended) {
    if (m_waiting) return;
    m_waiting = true;
    m_givenUp = false;
    m_attempts = attempts;
    m_owner = owner;
    m_text = waiting;
    m_attempt = std::move(attempt);
    m_ended = std::move(ended);
    m_start = std::chrono::steady_clock::now();
    m_deadline = m_start + Bound;
    m_loop = wxEventLoopBase::GetActive();
    m_depth = g_main_depth();
    m_noticeDue = true;
    if (owner) m_escape = std::make_unique<CEscape>(*this);
    m_timer.Start(static_cast<int>(Interval.count()));
}

void CLockWait::Stop() {
    if (!m_waiting) return;
    m_waiting = false;
    m_timer.Stop();
    m_escape.reset();
    m_notice.reset();
    m_attempt = nullptr;
    m_ended = nullptr;
}

bool CLockWait::MayAttempt() const {
    if (m_attempts == Attempts::Anytime) return true;
    // A tick of a dialog, a question or a pump opened on top of the starting loop runs deeper
    // in the dispatch of the main context than the handler that started the wait.
    return wxEventLoopBase::GetActive() == m_loop && g_main_depth() <= m_depth;
}

void CLockWait::Tick() {
    if (!m_waiting || m_attempting || !MayAttempt()) return;
    if (m_givenUp) return Finish(Ending::GivenUp);
    m_attempting = true;
    const bool done = m_attempt();
    m_attempting = false;
    if (done) return Finish(Ending::Done);
    const auto now = std::chrono::steady_clock::now();
    if (now >= m_deadline) return Finish(Ending::TimedOut);
    if (m_noticeDue && now >= m_start + NoticeAfter) ShowNotice();
}

void CLockWait::ShowNotice() {
    m_noticeDue = false;
    wxWindow* owner = m_owner.get();
    if (!owner || IsEndAsked()) return;
    wxWindow* top = wxGetTopLevelParent(owner);
    // A frame that has left the screen (the main window of a program that ends) is not spoken to.
    if (!top || !top->IsShownOnScreen() || top->IsBeingDeleted()) return;
    m_notice = CStatusDisplay::Notice(top, m_text, NoticePicture);
}

void CLockWait::Finish(Ending ending) {
    const std::function<void(Ending)> ended = std::move(m_ended);
    Stop();
    if (ended) ended(ending);
}

}  // namespace jek
