/*
 * Constructs event hubs tied to one window or control. The menu hub comes from a factory as a
 * counted pointer, while the button and check box hubs take the control's own id and add their
 * handler at once.
 */
#include "editor/EventHub.h"

namespace jek {

tolv::P<CMenuEventHub> CMenuEventHub::NewInstance(wxWindow* window) {
    return tolv::P<CMenuEventHub>(new CMenuEventHub(window), tolv::adopt);
}

CMenuEventHub::CMenuEventHub(wxWindow* window)
    : CEventHubID<wxCommandEvent>(wxEVT_COMMAND_MENU_SELECTED, window) {}

CButtonEventHub::CButtonEventHub(wxButton* button, F function, wxEvtHandler* handler)
    : CEventHub<wxCommandEvent>(wxEVT_COMMAND_BUTTON_CLICKED, button) {
    m_currentId = button->GetId();
    AddHandler(function, handler);
}

CCheckboxEventHub::CCheckboxEventHub(wxCheckBox* checkBox, F function, wxEvtHandler* handler)
    : CEventHub<wxCommandEvent>(wxEVT_COMMAND_CHECKBOX_CLICKED, checkBox) {
    m_currentId = checkBox->GetId();
    AddHandler(function, handler);
}

}  // namespace jek
