// The part of the screen a window may use, and keeping a top-level window whole inside it.
#pragma once

#include <wx/gdicmn.h>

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
