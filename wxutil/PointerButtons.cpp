#include "wxutil/PointerButtons.h"

#include <gtk/gtk.h>

namespace jek {

namespace {

// The buttons as the display answers now: asked of the server, which knows them under any
// client's grab.
GdkModifierType ButtonsNow() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return GdkModifierType(0);
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return GdkModifierType(0);
    GdkModifierType mask = GdkModifierType(0);
    gdk_window_get_device_position(
        gdk_screen_get_root_window(gdk_display_get_default_screen(display)), pointer, nullptr,
        nullptr, &mask);
    return mask;
}

bool LeftButtonDownNow() {
    return (ButtonsNow() & GDK_BUTTON1_MASK) != 0;
}

}  // namespace

bool IsLeftButtonDown() {
    GdkEvent* event = gtk_get_current_event();
    if (!event) return LeftButtonDownNow();
    GdkModifierType state = GdkModifierType(0);
    const bool recorded = gdk_event_get_state(event, &state) != FALSE;
    bool down = (state & GDK_BUTTON1_MASK) != 0;
    // A click's state is the buttons' before it.
    guint button = 0;
    if (recorded && gdk_event_get_button(event, &button) && button == 1) {
        down = gdk_event_get_event_type(event) != GDK_BUTTON_RELEASE;
    }
    gdk_event_free(event);
    return recorded ? down : LeftButtonDownNow();
}

bool IsAnyButtonDownNow() {
    return (ButtonsNow() & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK)) != 0;
}

}  // namespace jek
