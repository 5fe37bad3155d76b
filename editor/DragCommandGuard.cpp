#include "editor/DragCommandGuard.h"

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <utility>

namespace jek {

CDragCommandGuard::CDragCommandGuard(wxWindow* window, std::function<bool()> holds)
    : m_topLevel(wxGetTopLevelParent(window)), m_holds(std::move(holds)) {
    wxEvtHandler::AddFilter(this);
}

CDragCommandGuard::~CDragCommandGuard() {
    wxEvtHandler::RemoveFilter(this);
}

int CDragCommandGuard::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_MENU && type != wxEVT_BUTTON) return Event_Skip;
    // Asked by the language's own cast: the toolkit's cast names the wanted type of the object
    // before it checks it, which for a menu's command is not a window.
    wxObject* source = event.GetEventObject();
    wxWindow* window = dynamic_cast<wxWindow*>(source);
    if (!window) {
        if (auto* menu = dynamic_cast<wxMenu*>(source)) window = menu->GetWindow();
    }
    // The toolkit sends an accelerator's command without a source. Another top-level window (a
    // message that a failure opened meanwhile) keeps its buttons.
    if (window && wxGetTopLevelParent(window) != m_topLevel) return Event_Skip;
    return m_holds() ? Event_Ignore : Event_Skip;
}

}  // namespace jek
