// The system's print dialog of the toolkit's print job, answered on the main loop as a user does.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/timer.h>

#include <memory>
#include <string>

#include "printout/PrintoutPrinter.h"
#include "tests/support/Deadline.h"

namespace jek {
namespace {

// The system print dialog while it shows, or null.
GtkDialog* ShownPrintDialog() {
    GtkDialog* shown = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
        if (std::string(G_OBJECT_TYPE_NAME(entry->data)) == "GtkPrintUnixDialog" &&
            gtk_widget_get_mapped(GTK_WIDGET(entry->data)))
            shown = GTK_DIALOG(entry->data);
    }
    g_list_free(windows);
    return shown;
}

TEST(PrintDialogGuiTest, ThePreviewButtonPrintsNothing) {
    // Only the file printer is listed: the dialog needs no print server.
    g_object_set(gtk_settings_get_default(), "gtk-print-backends", "file", nullptr);
    const std::unique_ptr<IPrintJob> job = NewToolkitPrintJob();
    job->GetDialogData().GetPrintData().SetPaperId(wxPAPER_A4);
    int previews = 0;
    bool stayedOpen = false;
    const testing::CDeadline deadline;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GtkDialog* dialog = ShownPrintDialog();
        if (!dialog) return;
        // A dialog still open long after is closed, so that the test ends.
        if (deadline.Passed()) {
            stayedOpen = true;
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
            return;
        }
        GtkWidget* preview = gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_APPLY);
        if (previews == 0 && preview && gtk_widget_is_sensitive(preview)) {
            gtk_button_clicked(GTK_BUTTON(preview));
            ++previews;
        }
    });
    timer.Start(25);
    EXPECT_FALSE(job->ShowDialog());
    timer.Stop();
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(stayedOpen) << "the dialog stayed open after its preview";
}

}  // namespace
}  // namespace jek
