// The second phase of the start-up: the windows.
#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/icon.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/shell/ZindarexApp.h"
#include "app/startup/CommandLine.h"
#include "app/startup/Startup.h"
#include "app/wizard/SplashFrame.h"
#include "app/wizard/StandAloneWizard.h"
#include "foundation/platform/LogManager.h"
#include "foundation/platform/SettingsStore.h"
#include "wxutil/ErrorReport.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Runs a loop of its own for the splash until the time has passed or the user closed it; it
// ends at the deadline even when no event comes, as on a quiet display.
void RunSplashLoop(std::chrono::milliseconds duration, const CSplashFrame& splash) {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (!splash.IsClosed()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        loop.DispatchTimeout(static_cast<unsigned long>(left.count()));
    }
}

// The settings are written as they change, into a folder of their own: where that folder cannot
// be made or written, none of them is kept. The user is told at start, the folder and the reason
// named as for the user folder, and the program goes on: the session's work does not depend on
// its settings.
void ReportUnwritableSettingsFolder() {
    const std::string file =
        tolv::settings::KeyStore::forRoot(tolv::settings::KeyStore::Root::CurrentUser)->path();
    const wxString folder = wxFileName(wxString::FromUTF8(file)).GetPath();
    wxString reason;
    if (MakeWritableFolder(folder, &reason)) return;
    const wxutil::CWXError error = FolderNotWritableError(folder, reason);
    LogException(tolv::String("start-up"), error);
    ShowErrorDialog(error);
}

}  // namespace

CZindarexApp::StartOutcome CZindarexApp::Init() {
    if (!InitBasics()) return StartOutcome::Failed;
    ReportUnwritableSettingsFolder();
    auto splash = std::make_unique<CSplashFrame>();
    splash->Centre(wxBOTH);
    splash->Layout();
    splash->Show();
    RunSplashLoop(SplashTime, *splash);
    // The user closed the program before anything of the session was made: nothing to keep.
    if (splash->IsClosed()) return StartOutcome::ClosedByUser;

    const wxFileName iconFile(m_skinFolder.GetPath(), wxS("main.ico"));
    auto icon = std::make_unique<wxIcon>();
    if (iconFile.FileExists() && icon->LoadFile(iconFile.GetFullPath(), wxBITMAP_TYPE_ICO))
        SetIcon(std::move(icon));

    auto* wizard = new CStandAloneWizard();
    SetWizard(wizard, std::unique_ptr<wxEvtHandler>(wizard));

    SetInetManager(CSkarnInetManager::NewInstance(
        wizard->GetFrame(), FromWxString(ReadInetSettings().edition), FromWxString(m_registryKey),
        FromWxString(m_language), FromWxString(m_baseFolder.GetFullPath())));

    // The toolkit's own entries, then the program's, as CWxApp gives them: also where another
    // application object runs the start-up (a test's), the table is the program's.
    wxCmdLineParser parser(wxTheApp->argc, wxTheApp->argv);
    wxTheApp->wxApp::OnInitCmdLine(parser);
    AddProgramCommandLine(parser);
    const wxString file = FirstParameter(parser);
    bool opened = false;
    // Whatever stands under the name but a folder is offered to the project, which refuses what
    // is no project file (a FIFO, a device) without reading it; the user is told as for any
    // project that does not open. A folder or a name of nothing starts a new project silently.
    if (!file.empty() && wxFileName::Exists(file, wxFILE_EXISTS_ANY) &&
        !wxFileName::DirExists(file)) {
        // The splash stays above every window, the open's status window too, and a long
        // project takes seconds to open: the splash says so meanwhile.
        splash->SetStatus(SubstKey(TranslateToWx("jek.CSplashFrame.OpeningProject",
                                                 "Opening the project %FILENAME%"),
                                   wxS("FILENAME"), wxFileName(file).GetFullName()));
        try {
            opened = wizard->OpenProject(file);
        } catch (const tolv::CException& error) {
            // A project that does not open leaves the start with a new one.
            LogException(FromWxString(wxS("opening ") + file), error);
            ShowErrorDialog(error);
        }
    }
    // Closed while the project opened: the open only read it, and the main window is not shown
    // to a user who has ended the program.
    if (splash->IsClosed()) return StartOutcome::ClosedByUser;
    // A new project takes the targets and print flags of the previous run.
    if (!opened) wizard->NewProject();

    // A close the manager sent the splash while the start worked without reading events, or as
    // it goes, is read before the splash goes (it would be lost with it) and before the main
    // window shows, and ends the start as any close of the splash does.
    splash->TakeDown(SplashLetGoTime);
    if (splash->IsClosed()) return StartOutcome::ClosedByUser;
    splash.reset();
    wizard->ShowWizard();

    // The main loop runs whatever the information check answers; what it answered is logged.
    if (!m_inetManager->GetInfoCheck()) {
        tolv::ILogManager::global->info(tolv::String("jek"),
                                        tolv::String("the information check is not available"));
    } else if (m_inetManager->StartInfoCheck() == -1) {
        tolv::ILogManager::global->info(tolv::String("jek"),
                                        tolv::String("the information check did not start"));
    }
    return StartOutcome::MainWindowShown;
}

}  // namespace jek
