// The pending-event pump that long operations on the GUI thread call, so that a status window
// paints before the work begins and after it ends.
#pragma once

namespace jek {

// Dispatches the toolkit's native events while any are pending and returns when none is left.
// Outside a running event loop a temporary one is activated for the pump.
void ProcessPendingEvents();

}  // namespace jek
