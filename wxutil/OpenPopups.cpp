#include "wxutil/OpenPopups.h"

#include <wx/combo.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/window.h>

namespace jek {
namespace {

// The drop-downs the toolkit draws itself (wxComboCtrl and those built on it) show their lists in
// pop-ups of their own; they tell whether one is shown.
bool AnyDropDownOpen(const wxWindow& window) {
    if (const auto* combo = dynamic_cast<const wxComboCtrlBase*>(&window);
        combo && combo->IsPopupShown()) {
        return true;
    }
    for (const wxWindow* child : window.GetChildren()) {
        // A dialog or frame opened over the window has drop-downs of its own.
        if (!child->IsTopLevel() && AnyDropDownOpen(*child)) return true;
    }
    return false;
}

}  // namespace

COpenPopups::COpenPopups(wxWindow& window) : m_window(window) {
    m_window.Bind(wxEVT_MENU_OPEN, &COpenPopups::OnMenuOpen, this);
    m_window.Bind(wxEVT_MENU_CLOSE, &COpenPopups::OnMenuClose, this);
}

COpenPopups::~COpenPopups() {
    m_window.Unbind(wxEVT_MENU_OPEN, &COpenPopups::OnMenuOpen, this);
    m_window.Unbind(wxEVT_MENU_CLOSE, &COpenPopups::OnMenuClose, this);
}

bool COpenPopups::AnyOpen() const {
    return !m_menus.empty() || AnyDropDownOpen(m_window);
}

bool COpenPopups::LeaveKeyToOpen(wxKeyEvent& event) const {
    if (!AnyOpen()) return false;
    // Only a skipped key goes on into the menu or list: on GTK one that a key hook handled stops
    // there, even when the hook allows the key's usual events. Stopped from rising further, it
    // reaches no key hook of the windows below.
    event.Skip();
    event.StopPropagation();
    return true;
}

void COpenPopups::OnMenuOpen(wxMenuEvent& event) {
    event.Skip();
    if (event.GetMenu()) m_menus.insert(event.GetMenu());
}

void COpenPopups::OnMenuClose(wxMenuEvent& event) {
    event.Skip();
    m_menus.erase(event.GetMenu());
}

}  // namespace jek
