/*
 * Defines the notification's event type and the polymorphic copy wxWidgets needs for queueing it.
 */
#include "editor/NotifyEvent.h"

namespace jek {

wxDEFINE_EVENT(EVT_JEK_NOTIFY, CNotifyEvent);

CNotifyEvent::CNotifyEvent(int id) : wxEvent(id, EVT_JEK_NOTIFY) {}

wxEvent* CNotifyEvent::Clone() const {
    return new CNotifyEvent(*this);
}

}  // namespace jek
