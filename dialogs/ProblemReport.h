// The problem report: fills the page template with the form's labels, the application's log and
// a few facts about the program, writes it into a new temporary file private to the user and
// opens that in the browser. The program sends nothing itself; the page's form posts to the
// configured address, and without one the page shows the report for copying.
#pragma once

#include <wx/string.h>

#include <string>

#include "dialogs/ProblemReportPage.h"
#include "foundation/core/Object.h"
#include "foundation/core/URI.h"

namespace jek {

class CProblemReport : public tolv::CObject {
public:
    // The report of the template file with the facts.
    static tolv::P<CProblemReport> NewInstance(const wxString& templatePath,
                                               ProblemReportFacts facts);

    // Reads the template and the log file (null when the program has none), fills the page,
    // writes it into a new temporary file "jek*.htm" and opens that through the link launcher. A
    // failing stage is logged and shown in the error dialog, and ends the report; when the page
    // cannot be written, its file is deleted. A page written but not opened stays, and the
    // message names its file. True when the page was opened.
    bool Open(const tolv::P<tolv::IURI>& logFile);

    const ProblemReportFacts& GetFacts() const { return m_facts; }
    const wxString& GetTemplatePath() const { return m_templatePath; }

protected:
    CProblemReport(const wxString& templatePath, ProblemReportFacts facts);

private:
    wxString m_templatePath;
    ProblemReportFacts m_facts;
};

}  // namespace jek
