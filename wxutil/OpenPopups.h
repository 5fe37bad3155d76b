// What is open over a top-level window: a menu of its menu bar (or any menu it shows) and the
// pop-up list of a drop-down the toolkit draws itself. An Escape typed meanwhile is meant for
// that and must close only it, yet on GTK the window's key hook sees it first: a menu opened with
// the pointer passes its keys to the menu bar, from where they rise to the window, and such a
// drop-down takes the keyboard into its pop-up, whose keys rise through the drop-down to the window
// too. The lists of the window system's own drop-downs (wxChoice, wxComboBox) keep their keys.
#pragma once

#include <set>

class wxKeyEvent;
class wxMenu;
class wxMenuEvent;
class wxWindow;

namespace jek {

class COpenPopups {
public:
    // Follows the menus the window opens from now on; lives no longer than the window.
    explicit COpenPopups(wxWindow& window);
    ~COpenPopups();
    COpenPopups(const COpenPopups&) = delete;
    COpenPopups& operator=(const COpenPopups&) = delete;

    // Whether a menu or a drop-down's list of the window is open now.
    bool AnyOpen() const;
    // For the window's key hook: while something is open, leaves the key to it and answers true.
    // The key goes on to what is open, and not up to the windows below this one: a key hook
    // there (the table editor's, under the text editor of a cell) would take it as its own.
    bool LeaveKeyToOpen(wxKeyEvent& event) const;

private:
    void OnMenuOpen(wxMenuEvent& event);
    void OnMenuClose(wxMenuEvent& event);

    wxWindow& m_window;
    // By the menu: a menu opened twice (a sub-menu shown again) is closed once.
    std::set<const wxMenu*> m_menus;
};

}  // namespace jek
