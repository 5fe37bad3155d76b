// The frame sizes that the toolkit learns from the window manager, kept true while windows come
// and go. Some managers (openbox among them) set a window's frame extents to zero when the window
// is hidden. The toolkit takes the last extents it is told as the frame of every later window of
// that kind: the next dialog was then sized as if it had no frame (its buttons squeezed to slivers
// by the frame's height) and opened in the screen's top-left corner instead of over its parent.
#pragma once

namespace jek {

// From now on, zero extents given to a hidden window that had a frame never reach the toolkit;
// extents of shown windows, and zero extents of windows that never had a frame, pass. Once per
// process; later calls do nothing.
void IgnoreFrameExtentsOfHiddenWindows();

}  // namespace jek
