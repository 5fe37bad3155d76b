#include "wxutil/MnemonicClick.h"

#include <gtk/gtk.h>
#include <wx/button.h>

namespace jek {

namespace {

gboolean OnMnemonic(GtkWidget* widget, gboolean groupCycling, gpointer) {
    // Another control has the same letter: the toolkit moves the keyboard between them instead.
    if (groupCycling || !GTK_IS_BUTTON(widget)) return FALSE;
    gtk_button_clicked(GTK_BUTTON(widget));
    return TRUE;
}

}  // namespace

void ClickAtOnceOnMnemonic(wxButton& button) {
    GtkWidget* widget = button.GetHandle();
    if (widget && GTK_IS_BUTTON(widget))
        g_signal_connect(widget, "mnemonic-activate", G_CALLBACK(OnMnemonic), nullptr);
}

}  // namespace jek
