#include "wxutil/PendingEvents.h"

#include <wx/app.h>

namespace jek {

void ProcessPendingEvents() {
    // The toolkit's yield dispatches the native events while any are pending, then the events it
    // queued itself and one idle pass, where GTK windows just shown take their size. It uses a
    // temporary loop before the main loop runs, and does nothing when called from inside itself.
    if (wxTheApp) wxTheApp->Yield(true);
}

}  // namespace jek
