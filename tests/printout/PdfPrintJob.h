// Printing through the toolkit's printer into a PDF file, as the system dialog's "Print to File"
// writes it, without showing the dialog: the print data's system settings name the file, and a
// print job answers its dialog with them.
#pragma once

#include <glib.h>
#include <gtk/gtk.h>
#include <wx/cmndata.h>
#include <wx/gtk/print.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "printout/Printout.h"
#include "printout/PrintoutPrinter.h"

namespace jek::testing {

// Points the print data's system settings at the PDF file at the quality; false when the data
// has no GTK settings to point.
inline bool SetPdfFile(wxPrintData& data, const std::string& pdf,
                       wxPrintQuality quality = wxPRINT_QUALITY_LOW) {
    data.SetQuality(quality);
    data.ConvertToNative();
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    if (!native) return false;
    gchar* uri = g_filename_to_uri(pdf.c_str(), nullptr, nullptr);
    gtk_print_settings_set(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    gtk_print_settings_set(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    return true;
}

// The toolkit's print job whose dialog is answered with "Print to File" into the PDF file, the
// paper and orientation left as the sheet preset them. The printouts it prints are bounded by
// the given physical memory; 0 leaves them the machine's.
class CPrintToPdfJob : public IPrintJob {
public:
    CPrintToPdfJob(std::string pdf, std::uint64_t physicalMemory,
                   wxPrintQuality quality = wxPRINT_QUALITY_LOW)
        : m_pdf(std::move(pdf)), m_physicalMemory(physicalMemory), m_quality(quality) {}
    wxPrintDialogData& GetDialogData() override { return m_job->GetDialogData(); }
    bool ShowDialog() override {
        return SetPdfFile(GetDialogData().GetPrintData(), m_pdf, m_quality);
    }
    Result Print(wxPrintout& printout) override {
        if (auto* own = dynamic_cast<CPrintout*>(&printout); own && m_physicalMemory > 0)
            own->SetPhysicalMemory(m_physicalMemory);
        return m_job->Print(printout);
    }

private:
    std::unique_ptr<IPrintJob> m_job = NewToolkitPrintJob();
    std::string m_pdf;
    std::uint64_t m_physicalMemory;
    wxPrintQuality m_quality;
};

}  // namespace jek::testing
