// Placing top-level windows where the program means them to stand, from their first frame on.
// A window manager puts a new window where the window asks to stand when it asks before it is
// mapped (its position hint), and by a rule of its own otherwise (openbox: the first free place,
// the screen's top-left corner over a large main window). A move asked for once the window shows
// reaches the screen only when the manager has made it, and meanwhile the toolkit's idea of where
// the window stands comes from the manager's notices while it frames the window, which can name an
// interim place (the screen's origin): the text editor, moved once more after it showed by that
// idea, ended in the screen's corner. So the place is given before the map, for the window's size
// with the frame the manager puts around it (as far as it is known before the map); after the map
// the window is moved only to keep it in place for a size that came out other than expected, and
// only while it stands where the program put it: a frame the program could not know does not make
// it jump once it shows, and a move or resize by the user or the manager is never undone.
#pragma once

#include <wx/gdicmn.h>

#include <array>
#include <functional>
#include <optional>

class wxTopLevelWindow;
class wxWindow;
typedef struct _GdkWindow GdkWindow;
typedef struct _GtkWindow GtkWindow;

namespace jek {

// The frame's extents (left, right, top, bottom) the manager names on the native window, in the
// toolkit's units (the screen's pixels the manager names divided by the window's scale, each side
// rounded up); none before it has named them.
using FrameExtents = std::array<int, 4>;
std::optional<FrameExtents> FrameExtentsOf(GdkWindow* native);

// The window on the screen with the manager's frame around it, once the X server shows it and the
// manager has named its frame; before, where and how large the toolkit has it. In the toolkit's
// units, as every place and size here.
wxRect FramedRect(const wxTopLevelWindow& window);

// The frame the manager will put around the window when it shows (its native window is made for
// that now), as far as it is known without waiting for the manager: the one it named on the
// window (its answer to the question asked as the window's placing began, where that has come),
// else the one it drew around the last window of the same kind that showed, else around any
// window that showed, else around a window of the program's that shows now (none at first: then
// no frame is reckoned with, and the window stands off the centre by half its frame). No frame
// without a manager.
FrameExtents ExpectedFrame(wxTopLevelWindow& window);
FrameExtents ExpectedFrame(GtkWindow* window);

// Makes the window's native window before its first show. The toolkit otherwise holds the first
// window of a kind back until the manager has named the frame it puts around it: a second, under
// a manager that never names it before the window shows. PlaceOnShow does so itself.
void RealizeBeforeShow(wxTopLevelWindow& window);

// The window's size without the manager's frame as the toolkit asks the manager for it (the
// native window's own once it shows): its client area and its bars.
wxSize NativeSize(wxTopLevelWindow& window);

// Where a window's frame is to stand (its top-left corner) for the frame's size on the screen.
using FramePlace = std::function<wxPoint(const wxSize& framed)>;
// Sizes a window as it shows: only then do its controls measure themselves by the screen's
// settings (the toolkit takes their styles in as the window shows).
using FrameFit = std::function<void()>;

// Gives the window its place as it first shows: just before the map, `fit` (when given) sizes
// it, `place` is asked with the window's size and frame then, and the window asks the manager
// for that place before the map. The manager is asked now which frame it will put around a window
// of a kind that has not shown yet (once more only if it answered the last such question); the
// window takes the answer where it has come by then and never waits for it. Once the manager has
// framed it, a size other than the one it was placed with moves it to the place `place` gives for
// the new size, while it still stands where the program put it; a frame other than expected
// around the expected size does not, and a window the user or the manager has moved or sized is
// left as it is. Once per window, before it first shows.
void PlaceOnShow(wxTopLevelWindow& window, FramePlace place, FrameFit fit = FrameFit());
void PlaceOnShow(GtkWindow* window, FramePlace place);

// The place that centres a frame of that size on the rectangle, inside the work area (an empty
// work area keeps the centre).
wxPoint CentredOn(const wxRect& on, const wxSize& framed, const wxRect& area);

// Centres the window on its parent as it first shows (the parent's frame; the work area without a
// shown parent), inside the work area (PlaceOnShow).
void CentreOnShow(wxTopLevelWindow& window, FrameFit fit = FrameFit());

}  // namespace jek
