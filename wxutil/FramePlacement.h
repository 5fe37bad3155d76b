// Placing top-level windows where the program means them to stand once the window manager has
// framed them. The toolkit learns the size of a window's frame (title bar and borders) only after
// the window shows, and on a busy machine, where the manager answers the toolkit's question about
// the frame late, not at all; and a window's size may still change after it was placed (labels
// measured anew once realised, a tool bar widened). Each moved windows off the place the program
// gave them: the message boxes and editors stood up to 20 pixels below or beside the centre of
// the window they belong to. Here the place is taken again with the frame as the manager drew it.
#pragma once

#include <wx/gdicmn.h>

#include <array>
#include <functional>
#include <optional>

class wxTopLevelWindow;
class wxWindow;
typedef struct _GdkWindow GdkWindow;

namespace jek {

// The frame's extents (left, right, top, bottom) the manager names on the native window; none
// before it has framed it.
using FrameExtents = std::array<int, 4>;
std::optional<FrameExtents> FrameExtentsOf(GdkWindow* native);

// Whether the manager has framed the window: it is shown and the manager has named its frame.
bool IsFramed(const wxTopLevelWindow& window);

// The window on the screen with the manager's frame around it, once the manager has framed it;
// before, where and how large the toolkit has it.
wxRect FramedRect(const wxTopLevelWindow& window);

// Moves the window's frame's top-left corner there. The toolkit moves a window only where its own
// record of the window's place differs, and that record can be off by the frame's extents.
void MoveFrameTo(wxTopLevelWindow& window, const wxPoint& at);

// Runs `place` now, and again whenever the window's size changes, when the manager has framed
// it and after the events a move brings, until it stands framed where `place` wants it (place
// answers true: nothing left to move) and the toolkit agrees with the screen about its size: from
// then on it is the user's to move. A manager that never lets it stand there is given up after a
// few dozen tries. Once per window.
void PlaceUntilFramed(wxTopLevelWindow& window, std::function<bool()> place);

// Centres the window on its parent (a top-level parent with its frame; on the work area without a
// parent), inside the work area, and keeps it so until framed (PlaceUntilFramed).
void CentreUntilFramed(wxTopLevelWindow& window);

}  // namespace jek
