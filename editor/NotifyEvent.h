// The program's own notification: a view or an editor fires it through its notify hubs to tell
// subscribers that something changed. It carries an integer and an object pointer whose meaning
// the sender and its subscribers agree on.
#pragma once

#include <wx/event.h>

namespace jek {

class CNotifyEvent;

// The one event type of every notification, made once per process.
wxDECLARE_EVENT(EVT_JEK_NOTIFY, CNotifyEvent);

class CNotifyEvent : public wxEvent {
public:
    explicit CNotifyEvent(int id = 0);

    wxEvent* Clone() const override;

    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    void* GetPointer() const { return m_pointer; }
    void SetPointer(void* pointer) { m_pointer = pointer; }

private:
    int m_value = 0;
    void* m_pointer = nullptr;
};

}  // namespace jek
