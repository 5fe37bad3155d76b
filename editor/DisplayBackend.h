// The editing view reads the pointer position and the modifier keys from the system at the
// moment of use, which only the X11 backend of GTK answers. Start-up calls this before the
// toolkit starts; on a Wayland session GTK then runs through XWayland.
#pragma once

namespace jek {

// Sets GDK_BACKEND to "x11" unless the user set it (to anything, even empty); true when it set
// it.
bool PreferX11Backend();

}  // namespace jek
