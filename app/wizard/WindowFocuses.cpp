/*
 * Remembers which control has the focus in each shown window and gives it back later. Make the
 * object before the windows are disabled and call Restore after they are enabled, since Restore
 * passes over insensitive controls.
 */
#include "app/wizard/WindowFocuses.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace jek {

CWindowFocuses::CWindowFocuses(const wxWindow* except) {
    for (wxWindow* window : wxTopLevelWindows) {
        if (window == except || !window->IsShown() || !GTK_IS_WINDOW(window->GetHandle())) continue;
        GtkWidget* control = gtk_window_get_focus(GTK_WINDOW(window->GetHandle()));
        // The reference keeps the control's memory valid for Restore even if its window is
        // destroyed meanwhile; the destructor releases it.
        if (control) m_focuses.push_back({window, GTK_WIDGET(g_object_ref(control))});
    }
}

CWindowFocuses::~CWindowFocuses() {
    for (const Focus& focus : m_focuses) g_object_unref(focus.control);
}

void CWindowFocuses::Restore() {
    for (const Focus& focus : m_focuses) {
        if (!focus.window) continue;
        GtkWidget* top = focus.window->GetHandle();
        // A control removed meanwhile is in no window, one that the work disabled stays so.
        if (gtk_widget_get_toplevel(focus.control) != top ||
            !gtk_widget_is_sensitive(focus.control) || gtk_window_get_focus(GTK_WINDOW(top))) {
            continue;
        }
        gtk_widget_grab_focus(focus.control);
    }
}

}  // namespace jek
