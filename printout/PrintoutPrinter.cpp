#include "printout/PrintoutPrinter.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <malloc.h>
#include <wx/gtk/print.h>
#include <wx/log.h>
#include <wx/print.h>

#include <cmath>
#include <string>
#include <vector>

#include "printout/Printout.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// What the system print dialog offers to set. Its Preview is left out: the dialog only chooses
// the settings, with no drawing of the job to preview (the system's preview closed the dialog,
// showed nothing and left an empty file in the temporary folder), and the print page shows the
// sheet as it prints.
constexpr GtkPrintCapabilities DialogCapabilities = static_cast<GtkPrintCapabilities>(
    GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
    GTK_PRINT_CAPABILITY_REVERSE | GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_NUMBER_UP |
    GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT);

// A page of the settings' paper and orientation; the caller's reference.
GtkPageSetup* NewPageSetup(GtkPrintSettings* settings) {
    GtkPageSetup* page = gtk_page_setup_new();
    gtk_page_setup_set_orientation(page, gtk_print_settings_get_orientation(settings));
    if (GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings)) {
        gtk_page_setup_set_paper_size_and_default_margins(page, paper);
        gtk_paper_size_free(paper);
    }
    return page;
}

// A print operation of the caller's on the settings, its pages preset to their paper and
// orientation.
GtkPrintOperation* NewOperation(GtkPrintSettings* settings) {
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_print_settings(operation, settings);
    GtkPageSetup* page = NewPageSetup(settings);
    gtk_print_operation_set_default_page_setup(operation, page);
    g_object_unref(page);
    return operation;
}

// The PDF file the dialog's file printer was given; empty for any other printer. The system's
// printing finds no file printer by its name without the dialog, so such a print is written
// straight to the file.
std::string PdfFileOf(GtkPrintSettings* settings) {
    const gchar* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
    const gchar* format = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT);
    if (!uri || (format && std::string(format) != "pdf")) return std::string();
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    std::string file = path ? path : "";
    g_free(path);
    return file;
}

// Makes to hold exactly what from holds. The toolkit's own replacement of the settings leaves
// the old ones behind unfreed, and copies the whole object where only its values matter here.
void CopySystemSettings(GtkPrintSettings* from, GtkPrintSettings* to) {
    std::vector<std::string> keys;
    gtk_print_settings_foreach(
        to,
        [](const gchar* key, const gchar*, gpointer found) {
            static_cast<std::vector<std::string>*>(found)->emplace_back(key);
        },
        &keys);
    for (const std::string& key : keys) gtk_print_settings_unset(to, key.c_str());
    gtk_print_settings_foreach(
        from,
        [](const gchar* key, const gchar* value, gpointer into) {
            gtk_print_settings_set(static_cast<GtkPrintSettings*>(into), key, value);
        },
        to);
}

// What the export's signals draw with.
struct ExportRun {
    wxGtkPrinter* printer;
    wxPrintout* printout;
};

extern "C" void ExportBeginPrint(GtkPrintOperation* operation, GtkPrintContext* context,
                                 gpointer run) {
    auto* r = static_cast<ExportRun*>(run);
    r->printer->BeginPrint(r->printout, operation, context);
}

extern "C" void ExportDrawPage(GtkPrintOperation* operation, GtkPrintContext* context, gint page,
                               gpointer run) {
    auto* r = static_cast<ExportRun*>(run);
    r->printer->DrawPage(r->printout, operation, context, page);
}

extern "C" void ExportEndPrint(GtkPrintOperation*, GtkPrintContext*, gpointer run) {
    static_cast<ExportRun*>(run)->printout->OnEndPrinting();
}

// While it lives, the errors the toolkit logs are kept here instead of being shown in a box of
// their own: the toolkit's printer tells why a job failed only through its log.
class CLoggedErrors : public wxLog {
public:
    CLoggedErrors() : m_previous(wxLog::SetActiveTarget(this)) {}
    CLoggedErrors(const CLoggedErrors&) = delete;
    CLoggedErrors& operator=(const CLoggedErrors&) = delete;
    ~CLoggedErrors() override { wxLog::SetActiveTarget(m_previous); }

    const wxString& GetText() const { return m_text; }

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
        if (level > wxLOG_Error) return;
        if (!m_text.empty()) m_text += wxS("\n");
        m_text += text;
    }

private:
    wxLog* m_previous;
    wxString m_text;
};

class CToolkitPrintJob : public IPrintJob {
public:
    wxPrintDialogData& GetDialogData() override { return m_printer.GetPrintDialogData(); }

    // The toolkit's own dialog-only print (wxPrinter::PrintDialog) ends the system dialog's
    // Print as a cancel: nothing is printed and the printer and file chosen in it are lost. The
    // system dialog runs here on its own; the settings it chose (printer, file, copies, paper)
    // are what Print uses.
    bool ShowDialog() override {
        wxPrintData& data = m_printer.GetPrintDialogData().GetPrintData();
        data.ConvertToNative();
        auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
        if (!native) return ShowToolkitDialog();
        GtkPrintSettings* settings = native->GetPrintConfig();
        if (m_printer.GetPrintDialogData().GetAllPages())
            gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_ALL);
        GtkWidget* widget = gtk_print_unix_dialog_new(nullptr, nullptr);
        auto* dialog = GTK_PRINT_UNIX_DIALOG(widget);
        gtk_print_unix_dialog_set_manual_capabilities(dialog, DialogCapabilities);
        gtk_print_unix_dialog_set_settings(dialog, settings);
        // The paper and orientation preset from the sheet.
        GtkPageSetup* page = NewPageSetup(settings);
        gtk_print_unix_dialog_set_page_setup(dialog, page);
        g_object_unref(page);
        const bool accepted = gtk_dialog_run(GTK_DIALOG(widget)) == GTK_RESPONSE_OK;
        if (accepted) {
            GtkPrintSettings* chosen = gtk_print_unix_dialog_get_settings(dialog);
            // The paper and orientation chosen in the dialog travel with the settings.
            if (GtkPageSetup* chosenPage = gtk_print_unix_dialog_get_page_setup(dialog)) {
                gtk_print_settings_set_paper_size(chosen,
                                                  gtk_page_setup_get_paper_size(chosenPage));
                gtk_print_settings_set_orientation(chosen,
                                                   gtk_page_setup_get_orientation(chosenPage));
            }
            CopySystemSettings(chosen, settings);
            g_object_unref(chosen);
            ReadSystemPrintSettings(data);
        }
        gtk_widget_destroy(widget);
        return accepted;
    }

    Result Print(wxPrintout& printout) override {
        m_failure.clear();
        wxPrintData& data = m_printer.GetPrintDialogData().GetPrintData();
        data.ConvertToNative();
        if (auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData())) {
            GtkPrintSettings* settings = native->GetPrintConfig();
            if (gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI)) {
                const std::string file = PdfFileOf(settings);
                // A file in another format than PDF cannot be written without the dialog.
                return file.empty() ? Result::Failed : Export(printout, settings, file);
            }
        }
        CLoggedErrors errors;
        if (m_printer.Print(nullptr, &printout, false)) return Result::Printed;
        if (wxPrinter::GetLastError() != wxPRINTER_ERROR) return Result::Cancelled;
        m_failure = errors.GetText();
        return Result::Failed;
    }

    wxString GetFailureText() const override { return m_failure; }

private:
    // Writes the printout into the PDF file, drawn as for a printer.
    Result Export(wxPrintout& printout, GtkPrintSettings* settings, const std::string& file) {
        wxGtkPrinter printer(&m_printer.GetPrintDialogData());
        ExportRun run{&printer, &printout};
        GtkPrintOperation* operation = NewOperation(settings);
        gtk_print_operation_set_export_filename(operation, file.c_str());
        g_signal_connect(operation, "begin-print", G_CALLBACK(ExportBeginPrint), &run);
        g_signal_connect(operation, "draw-page", G_CALLBACK(ExportDrawPage), &run);
        g_signal_connect(operation, "end-print", G_CALLBACK(ExportEndPrint), &run);
        GError* error = nullptr;
        const GtkPrintOperationResult result =
            gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, &error);
        g_object_unref(operation);
        // The toolkit's printer leaves the device context it drew with to the printout.
        delete printout.GetDC();
        printout.SetDC(nullptr);
        if (error) {
            m_failure = wxString::FromUTF8(error->message);
            g_error_free(error);
            return Result::Failed;
        }
        if (result == GTK_PRINT_OPERATION_RESULT_ERROR) return Result::Failed;
        return result == GTK_PRINT_OPERATION_RESULT_CANCEL ? Result::Cancelled : Result::Printed;
    }

    bool ShowToolkitDialog() {
        wxDC* dc = m_printer.PrintDialog(nullptr);
        if (!dc) return false;
        delete dc;
        return true;
    }

    wxPrinter m_printer;
    wxString m_failure;
};

}  // namespace

bool CopyPrintSettings(wxPrintData& from, wxPrintData& to) {
    auto* source = dynamic_cast<wxGtkPrintNativeData*>(from.GetNativeData());
    auto* target = dynamic_cast<wxGtkPrintNativeData*>(to.GetNativeData());
    if (!source || !target) return false;
    from.ConvertToNative();
    CopySystemSettings(source->GetPrintConfig(), target->GetPrintConfig());
    ReadSystemPrintSettings(to);
    return true;
}

void ReadSystemPrintSettings(wxPrintData& data) {
    data.ConvertFromNative();
    // The toolkit reads a paper of no known size in tenths of a millimetre but writes it in
    // millimetres: unchanged, the job would print on a paper ten times as large.
    if (data.GetPaperId() == wxPAPER_NONE) {
        const wxSize tenths = data.GetPaperSize();
        data.SetPaperSize(wxSize(static_cast<int>(std::lround(tenths.x / 10.0)),
                                 static_cast<int>(std::lround(tenths.y / 10.0))));
    }
}

std::unique_ptr<IPrintJob> NewToolkitPrintJob() {
    return std::make_unique<CToolkitPrintJob>();
}

CPrintoutPrinter::CPrintoutPrinter() = default;
CPrintoutPrinter::~CPrintoutPrinter() = default;

tolv::P<CPrintoutPrinter> CPrintoutPrinter::NewInstance() {
    return tolv::newObject<CPrintoutPrinter>();
}

void CPrintoutPrinter::Print(const tolv::P<CPrintoutSheet>& sheet, bool cutMarks) {
    const std::unique_ptr<IPrintJob> job = NewToolkitPrintJob();
    Print(sheet, cutMarks, *job);
}

namespace {

// The sheet as the job prints it, its copies packed onto sheets of their own.
IPrintJob::Result PrintSheets(const tolv::P<CPrintoutSheet>& sheet, bool cutMarks, IPrintJob& job) {
    // The printer prints every page once; the copies are packed onto the sheets instead.
    const int copies = job.GetDialogData().GetPrintData().GetNoCopies();
    job.GetDialogData().GetPrintData().SetNoCopies(1);
    CPrintout printout(TranslateToWx("jek.CPrinter.PrintTitle", "Title"));
    printout.m_cutMarks = cutMarks;
    if (copies <= 1) {
        printout.AddSheet(sheet);
    } else {
        const tolv::P<CPrintoutDocument> document =
            CPrintoutGenerator::NewInstance()->GenerateCopies(*sheet, copies);
        for (std::int32_t i = 0; i < document->GetSheetCount(); ++i)
            printout.AddSheet(document->GetSheet(i));
    }
    return job.Print(printout);
}

}  // namespace

CPrintoutPrinter::SPaper CPrintoutPrinter::PaperOf(const CSheetFormat& sheetFormat) {
    SPaper paper;
    paper.orientation = static_cast<wxPrintOrientation>(sheetFormat.m_orientation);
    // A number the toolkit does not know, read from a file, counts as a custom paper.
    const std::int32_t paperId = sheetFormat.m_paperId;
    const bool known = paperId > wxPAPER_NONE && paperId <= wxPAPER_A1;
    paper.id = known ? static_cast<wxPaperSize>(paperId) : wxPAPER_NONE;
    // A custom paper needs its size too, or the print system falls back to its default paper.
    if (!known) {
        paper.size = wxSize(static_cast<int>(std::lround(sheetFormat.m_width)),
                            static_cast<int>(std::lround(sheetFormat.m_height)));
    }
    return paper;
}

void CPrintoutPrinter::Print(const tolv::P<CPrintoutSheet>& sheet, bool cutMarks, IPrintJob& job) {
    const SPaper paper = PaperOf(*sheet->GetSheetFormat());
    wxPrintData& data = job.GetDialogData().GetPrintData();
    // The printer, file, copies and the rest of what the last dialog chose: the next sheet goes
    // where the last one went unless the user says otherwise.
    if (m_hasChosen) CopyPrintSettings(m_chosen, data);
    // The paper chosen for another sheet's paper is not this sheet's; one chosen for the same
    // (a tray's paper for discs, say) is kept.
    if (!m_hasChosen || paper != m_chosenFor) {
        data.SetOrientation(paper.orientation);
        data.SetPaperId(paper.id);
        if (paper.id == wxPAPER_NONE) data.SetPaperSize(paper.size);
    }
    data.SetColour(true);
    // The printout is printed whole: without this the dialog offers a page range from page 0.
    job.GetDialogData().SetAllPages(true);
    if (!job.ShowDialog()) return;
    // Kept before the copies are packed onto sheets, which leaves the job one copy to print.
    if (CopyPrintSettings(data, m_chosen)) {
        m_hasChosen = true;
        m_chosenFor = paper;
    }

    const IPrintJob::Result result = PrintSheets(sheet, cutMarks, job);
    // Every item went through bitmaps of its printed size at the printer's resolution, megabytes
    // to tens of megabytes each, with their masks and the decoded photographs: all freed with the
    // job, but the C library keeps freed memory for the process until it is asked to give it
    // back (after one jewel-case sheet, some 40 MB).
    malloc_trim(0);
    if (result != IPrintJob::Result::Failed) return;
    const wxString reason = job.GetFailureText();
    if (reason.empty())
        throw wxutil::CWXError(TranslateToWx("jek.CPrinter.PrintFailed", "Printing failed."));
    throw wxutil::CWXError(
        SubstKey(TranslateToWx("jek.CPrinter.PrintFailedBecause", "Printing failed: %REASON%"),
                 wxS("REASON"), reason));
}

}  // namespace jek
