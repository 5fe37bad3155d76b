#include "printout/PrintoutPrinter.h"

#include <wx/print.h>

#include <cmath>

#include "printout/Printout.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

class CToolkitPrintJob : public IPrintJob {
public:
    wxPrintDialogData& GetDialogData() override { return m_printer.GetPrintDialogData(); }

    bool ShowDialog() override {
        wxDC* dc = m_printer.PrintDialog(nullptr);
        if (!dc) return false;
        delete dc;
        return true;
    }

    Result Print(wxPrintout& printout) override {
        if (m_printer.Print(nullptr, &printout, false)) return Result::Printed;
        return wxPrinter::GetLastError() == wxPRINTER_ERROR ? Result::Failed : Result::Cancelled;
    }

private:
    wxPrinter m_printer;
};

}  // namespace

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

void CPrintoutPrinter::Print(const tolv::P<CPrintoutSheet>& sheet, bool cutMarks, IPrintJob& job) {
    const tolv::P<CSheetFormat> sheetFormat = sheet->GetSheetFormat();
    wxPrintData& data = job.GetDialogData().GetPrintData();
    data.SetOrientation(static_cast<wxPrintOrientation>(sheetFormat->m_orientation));
    // A number the toolkit does not know, read from a file, counts as a custom paper.
    const std::int32_t paperId = sheetFormat->m_paperId;
    const bool known = paperId > wxPAPER_NONE && paperId <= wxPAPER_A1;
    data.SetPaperId(known ? static_cast<wxPaperSize>(paperId) : wxPAPER_NONE);
    // A custom paper needs its size too, or the print system falls back to its default paper.
    if (!known) {
        data.SetPaperSize(wxSize(static_cast<int>(std::lround(sheetFormat->m_width)),
                                 static_cast<int>(std::lround(sheetFormat->m_height))));
    }
    data.SetColour(true);
    if (!job.ShowDialog()) return;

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
    if (job.Print(printout) == IPrintJob::Result::Failed)
        throw wxutil::CWXError(TranslateToWx("jek.CPrinter.PrintFailed", "Printing failed."));
}

}  // namespace jek
