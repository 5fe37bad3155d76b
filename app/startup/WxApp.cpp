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

bool CWxApp::OnExceptionInMainLoop() {
    ReportCurrentException(wxS("main loop"));
    return true;
}

}  // namespace jek
