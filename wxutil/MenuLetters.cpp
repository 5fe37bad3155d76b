#include "wxutil/MenuLetters.h"

#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>

namespace jek {

namespace {

// The toolkit's title entry of the bar's menu at the index, or null.
GtkWidget* TitleEntry(wxMenuBar& bar, std::size_t index) {
    GtkWidget* widget = bar.GetHandle();
    if (!widget || !GTK_IS_MENU_BAR(widget)) return nullptr;
    GList* entries = gtk_container_get_children(GTK_CONTAINER(widget));
    auto* entry = static_cast<GtkWidget*>(g_list_nth_data(entries, guint(index)));
    g_list_free(entries);
    return entry && GTK_IS_MENU_ITEM(entry) ? entry : nullptr;
}

}  // namespace

wxUniChar LabelLetter(const wxString& label) {
    for (std::size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != wxS('&')) continue;
        if (label[i + 1] == wxS('&')) {
            ++i;
            continue;
        }
        return wxTolower(label[i + 1]);
    }
    return 0;
}

bool OpenMenuOfLetter(wxFrame& frame, const wxKeyEvent& event) {
    wxMenuBar* bar = frame.GetMenuBar();
    const int code = event.GetKeyCode();
    if (!bar || event.GetModifiers() != wxMOD_ALT || code <= 0 || code > 0x7f || !wxIsalpha(code)) {
        return false;
    }
    const wxUniChar letter = wxTolower(code);
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (LabelLetter(bar->GetMenuLabel(i)) != letter) continue;
        if (!bar->IsEnabledTop(i)) return false;
        GtkWidget* entry = TitleEntry(*bar, i);
        if (!entry || !gtk_widget_is_sensitive(entry) || !gtk_widget_get_mapped(entry)) {
            return false;
        }
        // The title's own letter, not shared: the menu opens with its first entry chosen, as
        // the key opens it where no control shares the letter.
        gtk_widget_mnemonic_activate(entry, FALSE);
        return true;
    }
    return false;
}

}  // namespace jek
