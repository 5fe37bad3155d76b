// The program's toolkit application object: its command line, its standard paths, and what
// happens to an error that a command lets through.
#pragma once

#include <wx/app.h>

namespace jek {

class CWxApp : public wxApp {
public:
    // The toolkit's own start, which parses the command line (an error or the usage text goes
    // to the standard error); answers true whatever that found, so that start-up goes on.
    bool OnInit() override;
    // The toolkit's entries (help, verbose), then the program's.
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    // The program's traits, whose standard paths follow the program's folder rules.
    wxAppTraits* CreateTraits() override;
    // An error that escaped a command is logged and shown, and the main loop goes on.
    bool OnExceptionInMainLoop() override;
};

}  // namespace jek
