// The part of the screen a window may use, and keeping a top-level window whole inside it.
#pragma once

#include <wx/gdicmn.h>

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

}  // namespace jek
