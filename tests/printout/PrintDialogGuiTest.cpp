// The system's print dialog of the toolkit's print job, answered on the main loop as a user does.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/timer.h>

#include <filesystem>
#include <memory>
#include <set>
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

// The names of the system's preview files in the temporary folder.
std::set<std::string> PreviewFiles() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(g_get_tmp_dir())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("preview", 0) == 0 && entry.path().extension() == ".pdf") names.insert(name);
    }
    return names;
}

// The dialog offers no Preview: the job has no drawing to preview (the system's preview closed
// the dialog, showed nothing and left an empty PDF file in the temporary folder at each press).
// A preview asked for all the same prints nothing and leaves no file.
TEST(PrintDialogGuiTest, NoPreviewIsOfferedAndAskedForOnePrintsNothing) {
    // Only the file printer is listed: the dialog needs no print server.
    g_object_set(gtk_settings_get_default(), "gtk-print-backends", "file", nullptr);
    const std::set<std::string> before = PreviewFiles();
    const std::unique_ptr<IPrintJob> job = NewToolkitPrintJob();
    job->GetDialogData().GetPrintData().SetPaperId(wxPAPER_A4);
    int previews = 0;
    bool previewShown = false;
    bool printShown = false;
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
        GtkWidget* print = gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_OK);
        // The dialog has laid out its buttons once Print shows.
        if (previews > 0 || !print || !gtk_widget_get_mapped(print)) return;
        printShown = true;
        GtkWidget* preview = gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_APPLY);
        previewShown = preview && gtk_widget_get_mapped(preview);
        ++previews;
        gtk_dialog_response(dialog, GTK_RESPONSE_APPLY);
    });
    timer.Start(25);
    EXPECT_FALSE(job->ShowDialog());
    timer.Stop();
    EXPECT_TRUE(printShown);
    EXPECT_FALSE(previewShown);
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(stayedOpen) << "the dialog stayed open after the preview was asked for";
    EXPECT_EQ(PreviewFiles(), before);
}

}  // namespace
}  // namespace jek
