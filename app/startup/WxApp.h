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
    // An error that escapes an event handler (a refused command) is logged and shown there, once,
    // and the event counts as handled: left to the toolkit, a key whose command failed would go
    // on to each window above the one it was pressed in, and run the command again at each.
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                          wxEvent& event) const override;
    // An error that escaped elsewhere in the main loop is logged and shown, and the loop goes on.
    bool OnExceptionInMainLoop() override;
};

}  // namespace jek
