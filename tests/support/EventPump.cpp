#include "tests/support/EventPump.h"

#include <gdk/gdk.h>
#include <wx/app.h>

#include <memory>

namespace jek::testing {

bool Settle() {
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
    PumpEvents();
    if (!wxTheApp) return true;
    // Shared with the queued call, which may outlive this frame when the deadline passes first.
    auto arrived = std::make_shared<bool>(false);
    wxTheApp->CallAfter([arrived] { *arrived = true; });
    return WaitFor([&] { return *arrived; });
}

}  // namespace jek::testing
