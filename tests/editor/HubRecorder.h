// Writes the number of every hub of an editing view that fires, with the event's id and object.
#pragma once

#include <wx/event.h>

#include <functional>
#include <vector>

#include "editor/Editor.h"

namespace jek::testing {

class CHubRecorder : public wxEvtHandler {
public:
    void Subscribe(CEditor& editor) {
        editor.GetContentChangedHub()->AddHandler(HubHandler(&CHubRecorder::On1), this);
        editor.GetDocumentChangedHub()->AddHandler(HubHandler(&CHubRecorder::On2), this);
        editor.GetSelectionChangedHub()->AddHandler(HubHandler(&CHubRecorder::On3), this);
        editor.GetElementsChangedHub()->AddHandler(HubHandler(&CHubRecorder::On4), this);
        editor.GetModifiedHub()->AddHandler(HubHandler(&CHubRecorder::On5), this);
        editor.GetElementAddedHub()->AddHandler(HubHandler(&CHubRecorder::On6), this);
        editor.GetActivateHub()->AddHandler(HubHandler(&CHubRecorder::On7), this);
    }
    void On1(CNotifyEvent& event) { Record(1, event); }
    void On2(CNotifyEvent& event) { Record(2, event); }
    void On3(CNotifyEvent& event) { Record(3, event); }
    void On4(CNotifyEvent& event) { Record(4, event); }
    void On5(CNotifyEvent& event) { Record(5, event); }
    void On6(CNotifyEvent& event) { Record(6, event); }
    void On7(CNotifyEvent& event) { Record(7, event); }

    // The hub numbers since the last call.
    std::vector<int> Take() {
        std::vector<int> result;
        result.swap(fired);
        return result;
    }

    std::vector<int> fired;
    int lastId = 0;
    int lastValue = 0;
    void* lastObject = nullptr;
    // Run inside a handler, to see what the view looks like while it fires.
    std::function<void(int)> inside;

private:
    void Record(int hub, CNotifyEvent& event) {
        fired.push_back(hub);
        lastId = event.GetId();
        lastValue = event.GetValue();
        lastObject = event.GetPointer();
        if (inside) inside(hub);
    }
};

}  // namespace jek::testing
