// Keeps commands from running while the editing view drags: a command run in the middle of a
// drag (an undo, a delete, a zoom, an editor opening over the captured mouse) acts on elements
// the drag is still moving, and the drag's end then records a step from a state the history no
// longer holds.
//
// A press ends when the button comes up, wherever that release goes: a release taken by a menu,
// a popup, another window or a broken grab ends the press (and any drag, at its last seen point,
// as one step), so commands come back at once and no key moves an element the user no longer
// holds. Where the program cannot see the release, it asks the pointer's button state before it
// drops a command or takes a key as a drag's.
#pragma once

#include <wx/eventfilter.h>

#include <functional>

class wxWindow;

namespace jek {

class CDragCommandGuard : public wxEventFilter {
public:
    // From now on, until the guard goes and while `holds` answers true, the menu and button
    // commands are dropped but those of other top-level windows than the window's; a key that
    // would have run one goes on to the focused window as a plain key. `holds` asks the pointer's
    // button state for the command at hand and ends a press whose release went elsewhere, so
    // that the command runs; it may do so from inside the guard's look at the command, which
    // therefore never ends the guard.
    CDragCommandGuard(wxWindow* window, std::function<bool()> holds);
    ~CDragCommandGuard() override;
    CDragCommandGuard(const CDragCommandGuard&) = delete;
    CDragCommandGuard& operator=(const CDragCommandGuard&) = delete;

    int FilterEvent(wxEvent& event) override;

private:
    wxWindow* m_topLevel;
    std::function<bool()> m_holds;
};

}  // namespace jek
