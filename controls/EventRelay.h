// Offers the events that reach a window to another window first: a frame whose menu bar and tool
// bar are shared hands their commands to the page or control that answers them. The record of the
// event being relayed keeps the event that the target passes back up to the frame from being
// relayed a second time.
#pragma once

#include <wx/event.h>
#include <wx/window.h>

#include <set>

namespace jek {

class CEventRelay {
public:
    // Idle, relaying menu and tool selections, update requests, key presses and releases and
    // check box clicks.
    CEventRelay();

    // Lets the target process the event unless there is no target, the event's type is not
    // relayed (allTypes false), or an event of the same type or id is being relayed now. True
    // when the target handled it.
    bool Relay(wxWindow* target, bool allTypes, wxEvent& event);

    wxEventType GetLastType() const { return m_lastType; }
    int GetLastId() const { return m_lastId; }

private:
    wxEventType m_lastType = 0;
    int m_lastId = 0;
    std::set<wxEventType> m_types;
};

}  // namespace jek
