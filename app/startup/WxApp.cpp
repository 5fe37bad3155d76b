/*
 * Adds the program's command line entries and traits to the toolkit's start, and turns an
 * exception that leaves a handler or the main loop into a report instead of the program's end.
 */
#include "app/startup/WxApp.h"

#include "app/shell/AppTraits.h"
#include "app/startup/CommandLine.h"
#include "app/startup/Startup.h"

namespace jek {

bool CWxApp::OnInit() {
    wxApp::OnInit();
    return true;
}

void CWxApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    AddProgramCommandLine(parser);
}

wxAppTraits* CWxApp::CreateTraits() {
    return new wxutil::CAppTraits();
}

void CWxApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                              wxEvent& event) const {
    try {
        wxApp::CallEventHandler(handler, functor, event);
    } catch (...) {
        ReportCurrentException(wxS("main loop"));
        // Takes back a Skip the handler made before it threw: a skipped event would still go on to
        // the next window.
        event.Skip(false);
    }
}

bool CWxApp::OnExceptionInMainLoop() {
    ReportCurrentException(wxS("main loop"));
    return true;
}

}  // namespace jek
