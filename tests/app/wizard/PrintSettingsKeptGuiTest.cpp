// Printing sheet after sheet from the print page: each print dialog offers what the last one
// chose (printer, file, copies and the rest), through the page's print job seam and through the
// system's own dialog answered as a user answers it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/gtk/print.h>
#include <wx/timer.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/TemporaryFolder.h"
#include "tests/app/wizard/PrintFixture.h"
#include "tests/printout/PdfPrintJob.h"
#include "tests/support/Deadline.h"

namespace jek::testing {
namespace {

using testsupport::TemporaryFolder;

// What a print dialog shows of the print data: its system settings.
struct SShown {
    std::string printer;
    std::string file;
    int copies = 0;
    bool collate = false;
    GtkPrintDuplex duplex = GTK_PRINT_DUPLEX_SIMPLEX;
    GtkPrintQuality quality = GTK_PRINT_QUALITY_NORMAL;
    std::string paper;
    GtkPageOrientation orientation = GTK_PAGE_ORIENTATION_PORTRAIT;
    bool operator==(const SShown&) const = default;
};

void PrintTo(const SShown& shown, std::ostream* out) {
    *out << "{printer \"" << shown.printer << "\", file \"" << shown.file << "\", " << shown.copies
         << " copies, collate " << shown.collate << ", duplex " << shown.duplex << ", quality "
         << shown.quality << ", paper " << shown.paper << ", orientation " << shown.orientation
         << "}";
}

SShown ShownOf(wxPrintData& data) {
    data.ConvertToNative();
    SShown shown;
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    if (!native) return shown;
    GtkPrintSettings* settings = native->GetPrintConfig();
    const auto text = [](const gchar* value) { return std::string(value ? value : ""); };
    shown.printer = text(gtk_print_settings_get_printer(settings));
    shown.file = text(gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI));
    shown.copies = gtk_print_settings_get_n_copies(settings);
    shown.collate = gtk_print_settings_get_collate(settings);
    shown.duplex = gtk_print_settings_get_duplex(settings);
    shown.quality = gtk_print_settings_get_quality(settings);
    if (GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings)) {
        shown.paper = gtk_paper_size_get_name(paper);
        gtk_paper_size_free(paper);
    }
    shown.orientation = gtk_print_settings_get_orientation(settings);
    return shown;
}

// The system dialog of that type while it shows, or null.
GtkWidget* Shown(GType type) {
    GtkWidget* shown = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
        if (G_TYPE_CHECK_INSTANCE_TYPE(entry->data, type) &&
            gtk_widget_get_mapped(GTK_WIDGET(entry->data)))
            shown = GTK_WIDGET(entry->data);
    }
    g_list_free(windows);
    return shown;
}

// The print dialog's parts a user works: its printer list, the file printer's file button
// (labelled with the file's path, shortened at its start) and the copies box.
struct SDialogParts {
    GtkTreeView* printers = nullptr;
    GtkButton* file = nullptr;
    GtkSpinButton* copies = nullptr;
};

void FindParts(GtkWidget* widget, gpointer found) {
    auto* parts = static_cast<SDialogParts*>(found);
    if (GTK_IS_TREE_VIEW(widget)) parts->printers = GTK_TREE_VIEW(widget);
    if (GTK_IS_BUTTON(widget) && !GTK_IS_TOGGLE_BUTTON(widget)) {
        const gchar* label = gtk_button_get_label(GTK_BUTTON(widget));
        if (label && g_str_has_suffix(label, ".pdf")) parts->file = GTK_BUTTON(widget);
    }
    // The other number box (the scale) shows a decimal.
    if (GTK_IS_SPIN_BUTTON(widget) && gtk_spin_button_get_digits(GTK_SPIN_BUTTON(widget)) == 0)
        parts->copies = GTK_SPIN_BUTTON(widget);
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindParts, found);
}

// What the dialog shows: its printer, and the file and copies its settings read from its parts.
struct SDialogShows {
    std::string printer;
    std::string file;
    int copies = 0;
};

SDialogShows Showing(GtkWidget* dialog) {
    SDialogShows shows;
    GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
    if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print))
        shows.printer = gtk_printer_get_name(printer);
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(print);
    const gchar* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
    if (gchar* file = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr) {
        shows.file = file;
        g_free(file);
    }
    shows.copies = gtk_print_settings_get_n_copies(settings);
    g_object_unref(settings);
    return shows;
}

using PrintSettingsKeptGuiTest = PrintFixture;

TEST_F(PrintSettingsKeptGuiTest, EachDialogOffersWhatTheLastAcceptedOneChose) {
    const tolv::P<CDocumentFormat> a4 = MakeFormat({{{ItemJewelCaseFront}}});
    const tolv::P<CDocumentFormat> letter = MakeFormat({{{ItemJewelCaseFront}}});
    letter->GetSheet(0)->m_paperId = wxPAPER_LETTER;
    letter->GetSheet(0)->m_orientation = OrientationLandscape;
    const tolv::P<CPrintoutDocument> printout = FilledSheets(a4, 1);
    printout->AddSheet(FilledSheets(letter, 1)->GetSheet(0));
    ShowPrintout(printout);

    TemporaryFolder folder;
    const std::string pdf = folder.path("first.pdf");
    SShown chosen;
    // The first dialog: three collated copies on both sides in draft quality on A5 paper, into
    // a file; the second is cancelled; the others take what they offer.
    page->printed.answer = [&](int dialog, wxPrintData& data) {
        if (dialog == 0) {
            data.SetPrinterName(wxS("Print to File"));
            data.SetNoCopies(3);
            data.SetCollate(true);
            data.SetDuplex(wxDUPLEX_HORIZONTAL);
            data.SetPaperId(wxPAPER_A5);
            EXPECT_TRUE(SetPdfFile(data, pdf, wxPRINT_QUALITY_DRAFT));
            chosen = ShownOf(data);
        }
        return dialog != 1;
    };
    page->PrintSheet(0);
    page->PrintSheet(0);
    page->PrintSheet(0);
    page->PrintSheet(1);

    PrintRecord& printed = page->printed;
    ASSERT_EQ(printed.offered.size(), 4u);
    ASSERT_EQ(printed.given.size(), 3u);
    // The first dialog offered the sheet's own paper and no file.
    const SShown first = ShownOf(printed.offered[0]);
    EXPECT_TRUE(first.file.empty());
    EXPECT_EQ(first.paper, GTK_PAPER_NAME_A4);
    ASSERT_EQ(chosen.file, "file://" + pdf);
    // The same sheet again, after a print and after a cancelled dialog: the paper chosen for its
    // paper stays.
    for (int dialog : {1, 2}) {
        SCOPED_TRACE(dialog);
        EXPECT_EQ(ShownOf(printed.offered[dialog]), chosen);
    }
    // A sheet of another paper: that paper, the rest as chosen.
    SShown other = chosen;
    other.paper = GTK_PAPER_NAME_LETTER;
    other.orientation = GTK_PAGE_ORIENTATION_LANDSCAPE;
    EXPECT_EQ(ShownOf(printed.offered[3]), other);
    // The prints got them too, their copies packed onto the sheets.
    SShown once = chosen;
    once.copies = 1;
    EXPECT_EQ(ShownOf(printed.given[1]), once);
}

// Through the system's dialog with its file printer: the first dialog's printer, file and copies
// chosen by hand, the second's read from its widgets.
TEST_F(PrintSettingsKeptGuiTest, TheSystemDialogReopensOnThePrinterFileAndCopiesLastPrintedWith) {
    g_object_set(gtk_settings_get_default(), "gtk-print-backends", "file", nullptr);
    // The file chooser keeps its own settings in memory: a test display has no session bus to
    // store them through.
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    ShowPrintout(FilledSheets(MakeFormat({{{ItemJewelCaseFront}}}), 1));
    page->printed.throughSystem = true;
    TemporaryFolder folder;
    const std::string pdf = folder.path("first.pdf");

    int round = 0;
    bool fileAsked = false;
    bool copiesSet = false;
    bool closedLate = false;
    SDialogShows seen;
    CDeadline deadline;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // The file chooser takes the folder first, then the name, and is answered once it shows
        // the folder: answered while it still loads one, it trips over its own list.
        if (GtkWidget* shown = Shown(GTK_TYPE_FILE_CHOOSER_DIALOG)) {
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(shown);
            gchar* current = gtk_file_chooser_get_current_folder(chooser);
            const bool there = current && folder.path() == current;
            g_free(current);
            if (!there) {
                gtk_file_chooser_set_current_folder(chooser, folder.path().c_str());
            } else if (gchar* name = gtk_file_chooser_get_current_name(chooser);
                       name && std::string(name) == "first.pdf") {
                g_free(name);
                gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_ACCEPT);
            } else {
                g_free(name);
                gtk_file_chooser_set_current_name(chooser, "first.pdf");
            }
            return;
        }
        GtkWidget* dialog = Shown(GTK_TYPE_PRINT_UNIX_DIALOG);
        if (!dialog) return;
        SDialogParts parts;
        FindParts(dialog, &parts);
        const SDialogShows shows = Showing(dialog);
        if (round == 1) {
            seen = shows;
            if (shows.printer == "Print to File" && shows.file == pdf && shows.copies == 2) {
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            } else if (deadline.Passed()) {
                closedLate = true;
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            }
            return;
        }
        if (deadline.Passed()) {
            closedLate = true;
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            return;
        }
        // The user clicks the file printer's row, picks the file, sets two copies and prints.
        if (shows.printer.empty()) {
            if (!parts.printers) return;
            GtkTreePath* path = gtk_tree_path_new_first();
            gtk_tree_selection_select_path(gtk_tree_view_get_selection(parts.printers), path);
            gtk_tree_path_free(path);
        } else if (parts.file && !fileAsked) {
            fileAsked = true;
            gtk_button_clicked(parts.file);
        } else if (shows.file == pdf && parts.copies && !copiesSet) {
            copiesSet = true;
            gtk_spin_button_set_value(parts.copies, 2);
        } else if (copiesSet) {
            GtkWidget* print =
                gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
            if (print && gtk_widget_is_sensitive(print)) gtk_button_clicked(GTK_BUTTON(print));
        }
    });
    timer.Start(25);
    page->PrintSheet(0);
    ASSERT_FALSE(closedLate) << "the first dialog was not printed from";
    EXPECT_TRUE(std::filesystem::exists(pdf));
    round = 1;
    deadline = CDeadline();
    page->PrintSheet(0);
    timer.Stop();
    EXPECT_FALSE(closedLate) << "the second dialog showed printer \"" << seen.printer
                             << "\", file \"" << seen.file << "\", " << seen.copies << " copies";
}

}  // namespace
}  // namespace jek::testing
