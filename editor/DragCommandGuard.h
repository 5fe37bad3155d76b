// Keeps commands from running while the editing view drags: a command run in the middle of a
// drag (an undo, a delete, a zoom, an editor opening over the captured mouse) acts on elements
// the drag is still moving, and the drag's end then records a step from a state the history no
// longer holds.
#pragma once

#include <wx/eventfilter.h>

#include <functional>

class wxWindow;

namespace jek {

class CDragCommandGuard : public wxEventFilter {
public:
    // From now on, until the guard goes and while `holds` answers true, the menu and button
    // commands are dropped but those of other top-level windows than the window's; a key that
    // would have run one goes on to the focused window as a plain key. A guard whose gesture
    // ended unseen (its release went elsewhere) thus never keeps a command from the user.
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
