// Sending one printout sheet to a printer: the system print dialog preset from the sheet, a copy
// count above one turned into packed copy sheets, and the print job. The dialog and the job sit
// behind IPrintJob, so that everything around them runs without a printer. A printer that prints
// several sheets offers each dialog what the last one chose (printer, file, copies and the rest).
#pragma once

#include <wx/cmndata.h>
#include <wx/prntbase.h>

#include <memory>

#include "printout/PrintoutDocument.h"

namespace jek {

class IPrintJob {
public:
    enum class Result { Printed, Cancelled, Failed };

    virtual ~IPrintJob() = default;
    // The dialog data whose print data is preset before the dialog and read after it.
    virtual wxPrintDialogData& GetDialogData() = 0;
    // Shows the system print dialog; false when the user cancelled it.
    virtual bool ShowDialog() = 0;
    // Prints the printout with the dialog data, without showing the dialog again.
    virtual Result Print(wxPrintout& printout) = 0;
    // Why the last Print failed, in the print system's words; empty when it said nothing.
    virtual wxString GetFailureText() const { return wxString(); }
};

// The toolkit's printer with its own print dialog.
std::unique_ptr<IPrintJob> NewToolkitPrintJob();

// Takes the system's print settings (as its dialog left them) into the print data, so that they
// convert back unchanged.
void ReadSystemPrintSettings(wxPrintData& data);

// Makes to hold what from holds, in system settings of to's own (a copy of a wxPrintData shares
// them with the original, which may go on to change them); false, changing nothing, when either
// has no GTK settings.
bool CopyPrintSettings(wxPrintData& from, wxPrintData& to);

class CPrintoutPrinter : public tolv::CObject {
public:
    CPrintoutPrinter();
    static tolv::P<CPrintoutPrinter> NewInstance();

    // Prints the sheet through the toolkit's printer. A cancelled dialog or job prints nothing
    // and says nothing; a failed job throws wxutil::CWXError, with the print system's reason
    // when it gave one. The dialog offers what this printer's last accepted dialog chose; the
    // paper and orientation are the sheet's unless that dialog was shown for the same ones.
    void Print(const tolv::P<CPrintoutSheet>& sheet, bool cutMarks);
    void Print(const tolv::P<CPrintoutSheet>& sheet, bool cutMarks, IPrintJob& job);

protected:
    ~CPrintoutPrinter() override;

private:
    // The paper and orientation a sheet asks its dialog for.
    struct SPaper {
        wxPrintOrientation orientation = wxPORTRAIT;
        wxPaperSize id = wxPAPER_NONE;
        wxSize size;
        bool operator==(const SPaper&) const = default;
    };
    static SPaper PaperOf(const CSheetFormat& sheetFormat);

    // What the last accepted dialog chose; only when m_hasChosen.
    wxPrintData m_chosen;
    bool m_hasChosen = false;
    // The paper the sheet asked for when it was chosen.
    SPaper m_chosenFor;
};

}  // namespace jek
