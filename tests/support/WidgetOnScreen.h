// Where a widget of the toolkit underneath stands on the screen, for tests that click it through
// the display.
#pragma once

#include <gtk/gtk.h>
#include <wx/gdicmn.h>

namespace jek::testing {

// The centre of the widget on the screen.
inline wxPoint ScreenCentre(GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, top, gtk_widget_get_allocated_width(widget) / 2,
                                     gtk_widget_get_allocated_height(widget) / 2, &x, &y);
    int left = 0;
    int topEdge = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &left, &topEdge);
    return {left + x, topEdge + y};
}

}  // namespace jek::testing
