#include "controls/EventRelay.h"

namespace jek {

CEventRelay::CEventRelay()
    : m_types{wxEVT_MENU, wxEVT_UPDATE_UI, wxEVT_KEY_UP, wxEVT_KEY_DOWN, wxEVT_CHECKBOX} {}

bool CEventRelay::Relay(wxWindow* target, bool allTypes, wxEvent& event) {
    if (!target) return false;
    if (!allTypes && m_types.count(event.GetEventType()) == 0) return false;
    // The id 0 of an idle record also keeps events of id 0 from ever being relayed.
    if (m_lastId == event.GetId() || m_lastType == event.GetEventType()) return false;
    m_lastType = event.GetEventType();
    m_lastId = event.GetId();
    // The record is cleared however the target's handler ends: a handler that throws must not
    // leave it set, or every later event of that type or id would never be relayed again.
    struct ClearRecord {
        CEventRelay& relay;
        ~ClearRecord() {
            relay.m_lastType = 0;
            relay.m_lastId = 0;
        }
    } clear{*this};
    return target->GetEventHandler()->ProcessEvent(event);
}

}  // namespace jek
