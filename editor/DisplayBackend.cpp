/*
 * Steers GTK to X11 through the environment, keeping any value already present.
 */
#include "editor/DisplayBackend.h"

#include <cstdlib>

namespace jek {

bool PreferX11Backend() {
    if (std::getenv("GDK_BACKEND")) return false;
    return setenv("GDK_BACKEND", "x11", 0) == 0;
}

}  // namespace jek
