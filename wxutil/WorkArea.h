// The part of the screen a window may use, and keeping a top-level window whole inside it.
#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxToolBar;
class wxTopLevelWindow;
class wxWindow;

namespace jek {

// The work area (the screen less the desktop's panels) of the display the window is on, of the
// first display when it is on none; empty when the toolkit knows no display.
wxRect WorkAreaOf(const wxWindow* window);

// Keeps a top-level window whole on a small screen: its smallest size and its size no larger
// than the work area, and the window moved inside it. Its content must then do with less room
// (its lists scroll); its buttons stay on the screen.
void KeepInsideWorkArea(wxTopLevelWindow& window);

// Keeps a top-level window whole and in its place once the window manager has framed it. The
// toolkit learns how large a window's frame (title bar and borders) is only after the window
// shows: a window shown before any other was framed, or after one was hidden, is sized as if it
// had no frame, so that its frame could reach past the work area, and its smallest size may grow
// by the frame. Once the frame is known the window is given the client size `clientSize` asks
// for then, where given (as far as the work area allows, never below its smallest size), kept
// inside the work area (KeepInsideWorkArea) and centred on its parent, or on the work area.
void PlaceWhenFramed(wxTopLevelWindow& window,
                     std::function<wxSize()> clientSize = std::function<wxSize()>());

// Widens a top-level window until its whole tool bar shows, as far as the work area allows,
// and moves it back inside the work area where it grew past the right edge: a narrower window
// hides its last tools behind the bar's overflow arrow.
void WidenForToolBar(wxTopLevelWindow& window, const wxToolBar& tools);

// Widens the window for its whole tool bar now and keeps it so: its smallest width becomes the
// bar's (within the work area), and whenever the bar is laid out narrower than its whole (it
// measures itself again on the realised window; a frame that the window manager makes known only
// after the window shows narrows the client) the window widens again right after. Once per window.
void KeepToolBarWhole(wxTopLevelWindow& window, wxToolBar& tools);

}  // namespace jek
