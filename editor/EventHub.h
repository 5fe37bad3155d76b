// Event hubs: reference-counted fan-out objects that deliver one event to every handler
// registered for its id. A hub either forwards the events of a source window (button, check box
// and menu commands), connecting the window once per id to its own connector, or is fired by its
// owner. Handlers are not owned: a subscriber outlives the hubs it subscribed to.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>
#include <set>
#include <vector>

#include "editor/NotifyEvent.h"
#include "foundation/core/Object.h"

namespace jek {

// E is the event the handlers take: CNotifyEvent or wxCommandEvent.
template <class E>
class CEventHubBase : public tolv::CObject {
public:
    using F = void (wxEvtHandler::*)(E&);

    // The sink the source window calls; it hands what it receives to its hub.
    class CHubConnector : public wxEvtHandler {
    public:
        explicit CHubConnector(CEventHubBase* hub) : m_hub(hub) {}
        void OnEvent(wxEvent& event) { m_hub->Dispatch(static_cast<E&>(event)); }

    private:
        CEventHubBase* m_hub;
    };

    // Connects the source window first when there is one; the handler takes events of the
    // hub's current id (-1: every id).
    void AddHandler(F function, wxEvtHandler* handler) {
        if (m_source) Connect();
        m_handlers.push_back({function, handler, m_currentId});
    }

    // Connects the source window for the current id once.
    void Connect() {
        if (!m_source || m_connectedIds.count(m_currentId)) return;
        for (wxEventType type : m_eventTypes) {
            m_source->Connect(m_currentId, m_currentId, type,
                              wxEventHandler(CHubConnector::OnEvent), nullptr, m_connector.get());
        }
        m_connectedIds.insert(m_currentId);
    }

    // Calls, in the order of registration, every handler registered for the event's id or for
    // -1. Handlers added meanwhile wait for the next event, and the hub stays alive until the
    // walk ends even when a handler drops the last other reference to it.
    void Dispatch(E& event) {
        const tolv::P<CEventHubBase> keepAlive(this);
        const std::size_t count = m_handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry entry = m_handlers[i];
            if (entry.function && entry.handler && (entry.id == event.GetId() || entry.id == -1)) {
                (entry.handler->*entry.function)(event);
            }
        }
    }

    wxWindow* GetSourceWindow() const { return m_source; }
    int GetCurrentId() const { return m_currentId; }

protected:
    // The event type is kept when it is a real one (above 0).
    CEventHubBase(wxEventType type, wxWindow* source)
        : m_source(source), m_connector(std::make_unique<CHubConnector>(this)) {
        if (type > 0) m_eventTypes.push_back(type);
    }

    // Takes the connector off a source window that still exists, so a hub may die before its
    // window.
    ~CEventHubBase() override {
        if (wxWindow* source = m_source.get()) {
            for (int id : m_connectedIds) {
                for (wxEventType type : m_eventTypes) {
                    source->Disconnect(id, id, type, wxEventHandler(CHubConnector::OnEvent),
                                       nullptr, m_connector.get());
                }
            }
        }
    }

    void AppendHandler(int id, F function, wxEvtHandler* handler) {
        m_handlers.push_back({function, handler, id});
    }

    int m_currentId = -1;

private:
    struct Entry {
        F function;
        wxEvtHandler* handler;
        int id;
    };

    wxWeakRef<wxWindow> m_source;
    std::vector<Entry> m_handlers;
    std::vector<wxEventType> m_eventTypes;
    std::set<int> m_connectedIds;
    std::unique_ptr<CHubConnector> m_connector;
};

// A member function of a handler class as the hubs take it: HubHandler(&CPage::OnNext).
template <class E, class T>
typename CEventHubBase<E>::F HubHandler(void (T::*function)(E&)) {
    return static_cast<typename CEventHubBase<E>::F>(function);
}

// Handlers are registered for the hub's current id.
template <class E>
class CEventHub : public CEventHubBase<E> {
protected:
    using CEventHubBase<E>::CEventHubBase;
};

// A hub without a source window, fired by its owner with Dispatch.
template <class E>
class CCustomEventHub : public CEventHub<E> {
public:
    static tolv::P<CCustomEventHub> NewInstance() {
        return tolv::P<CCustomEventHub>(new CCustomEventHub(), tolv::adopt);
    }

protected:
    CCustomEventHub() : CEventHub<E>(0, nullptr) {}
};

using CNotifyEventHub = CCustomEventHub<CNotifyEvent>;

// Each handler carries its own id; the source window is connected once for all ids.
template <class E>
class CEventHubID : public CEventHubBase<E> {
public:
    void AddIdHandler(int id, typename CEventHubBase<E>::F function, wxEvtHandler* handler) {
        if (this->GetSourceWindow()) this->Connect();
        this->AppendHandler(id, function, handler);
    }

protected:
    using CEventHubBase<E>::CEventHubBase;
};

// The menu commands of a window.
class CMenuEventHub : public CEventHubID<wxCommandEvent> {
public:
    static tolv::P<CMenuEventHub> NewInstance(wxWindow* window);

protected:
    explicit CMenuEventHub(wxWindow* window);
};

// The clicks of one button.
class CButtonEventHub : public CEventHub<wxCommandEvent> {
public:
    CButtonEventHub(wxButton* button, F function, wxEvtHandler* handler);
};

// The clicks of one check box.
class CCheckboxEventHub : public CEventHub<wxCommandEvent> {
public:
    CCheckboxEventHub(wxCheckBox* checkBox, F function, wxEvtHandler* handler);
};

}  // namespace jek
