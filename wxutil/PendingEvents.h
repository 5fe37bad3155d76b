// The pending-event pump that long operations on the GUI thread call, so that a status window
// paints before the work begins and after it ends.
#pragma once

namespace jek {

// Dispatches the toolkit's native events while any are pending, then the events the toolkit
// queued and one idle pass (where GTK windows take their size and paint); returns when done.
// Before the main loop runs it pumps all the same; a call from inside a pump does nothing.
void ProcessPendingEvents();

}  // namespace jek
