#include "app/startup/Startup.h"

#include <glib.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "app/chf/LanguageTag.h"
#include "app/locale/LocaleManager.h"
#include "app/shell/AppIdentity.h"
#include "app/shell/LogManager.h"
#include "app/shell/UserLocale.h"
#include "app/shell/ZindarexApp.h"
#include "app/skin/SkinManager.h"
#include "app/startup/CommandLine.h"
#include "app/startup/ServerList.h"
#include "app/startup/WxApp.h"
#include "app/wizard/HiddenFrameExtents.h"
#include "app/wizard/StatusFrameDisplay.h"
#include "dialogs/ElementDialogsInstall.h"
#include "formats/FormatsManager.h"
#include "foundation/platform/LogManager.h"
#include "foundation/platform/Package.h"
#include "foundation/platform/SettingsStore.h"
#include "foundation/platform/net/Package.h"
#include "foundation/platform/net/win32/Package.h"
#include "foundation/platform/win32/KeyboardManager.h"
#include "foundation/platform/win32/Package.h"
#include "project/Theme.h"
#include "wxutil/DisabledWindowKeyboard.h"
#include "wxutil/ErrorReport.h"
#include "wxutil/QuestionInputGate.h"
#include "wxutil/RegistryConfig.h"
#include "wxutil/SettingsWait.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The messages of the libraries below, kept until the log opens.
struct StartupMessages {
    std::mutex mutex;
    std::deque<std::string> waiting;
    bool logOpen = false;
};

StartupMessages& Messages() {
    static StartupMessages* const messages = new StartupMessages();
    return *messages;
}

void WriteToLog(const std::string& text) {
    if (tolv::ILogManager::global)
        tolv::ILogManager::global->warning(tolv::String("jek"), FromWxString(wxString::FromUTF8(text)));
}

// Writes the text to the application log, or keeps it until the log opens. The log is written
// without the lock: what the write meets (a toolkit check, a library's warning) comes back here
// on the same thread.
void KeepForLog(std::string text) {
    StartupMessages& messages = Messages();
    {
        std::lock_guard<std::mutex> lock(messages.mutex);
        if (!messages.logOpen) {
            // A library that repeats itself before the log opens does not fill the memory.
            if (messages.waiting.size() < 100) messages.waiting.push_back(std::move(text));
            return;
        }
    }
    WriteToLog(text);
}

void OnLibraryMessage(const gchar* domain, GLogLevelFlags level, const gchar* message,
                      gpointer data) {
    g_log_default_handler(domain, level, message, data);
    if (!(level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))) return;
    std::string text = domain ? std::string(domain) + ": " : std::string();
    text += message ? message : "";
    KeepForLog(std::move(text));
}

void OnToolkitCheckFailed(const wxString& file, int line, const wxString& function,
                          const wxString& condition, const wxString& message) {
    // A check that fails while the report of another is written (the log asks the toolkit too)
    // is left out rather than reported within it, without end.
    thread_local bool reporting = false;
    if (reporting) return;
    reporting = true;
    wxString text = wxString::Format(wxS("toolkit assertion failed in %s() at %s(%d): %s"), function,
                                     file, line, condition);
    if (!message.empty()) text += wxS(" (") + message + wxS(")");
    const std::string utf8(text.utf8_str().data());
    std::fprintf(stderr, "quoravel-vellumor: %s\n", utf8.c_str());
    KeepForLog(utf8);
    reporting = false;
}

bool ToolkitKeyState(std::int32_t virtualKey, bool /*now*/) {
    switch (virtualKey) {
        case 0x10:  // VK_SHIFT
        case 0xA0:  // VK_LSHIFT
        case 0xA1:  // VK_RSHIFT
            return wxGetKeyState(WXK_SHIFT);
        case 0x11:  // VK_CONTROL
        case 0xA2:  // VK_LCONTROL
        case 0xA3:  // VK_RCONTROL
            return wxGetKeyState(WXK_CONTROL);
        case 0x12:  // VK_MENU
        case 0xA4:  // VK_LMENU
        case 0xA5:  // VK_RMENU
            return wxGetKeyState(WXK_ALT);
        default:
            return false;
    }
}

void Report(const wxString& activity, const tolv::CException& error) {
    if (tolv::ILogManager::global) {
        LogException(FromWxString(activity), error);
    } else {
        std::fprintf(stderr, "quoravel-vellumor: %s\n",
                     ToWxString(LogExceptionText(FromWxString(activity), error)).utf8_str().data());
    }
    if (wxTheApp && wxTheApp->IsGUI()) ShowErrorDialog(error);
}

// Starts the foundation: its core package, then the platform and the network packages, loaded
// in that order; they create the foundation's global services.
void LoadFoundation() {
    tolv::initializeLibrary();
    tolv::IPackageManager::global->addPackage(tolv::newObject<tolv::win32::CPackage>().get());
    tolv::IPackageManager::global->addPackage(tolv::newObject<tolv::net::CPackage>().get());
    tolv::IPackageManager::global->addPackage(tolv::newObject<tolv::net::win32::CPackage>().get());
    tolv::IPackageManager::global->loadAll();
}

}  // namespace

void CaptureStartupMessages() {
    g_log_set_default_handler(OnLibraryMessage, nullptr);
}

void CaptureToolkitChecks() {
    wxSetAssertHandler(OnToolkitCheckFailed);
}

void StartupMessagesLogOpened() {
    StartupMessages& messages = Messages();
    std::deque<std::string> waiting;
    {
        std::lock_guard<std::mutex> lock(messages.mutex);
        messages.logOpen = true;
        waiting.swap(messages.waiting);
    }
    for (const std::string& text : waiting) WriteToLog(text);
}

void InstallKeyStateHook() {
    tolv::win32::setKeyStateHook(&ToolkitKeyState);
}

void ReportCurrentException(const wxString& activity) {
    try {
        throw;
    } catch (const tolv::CException& error) {
        Report(activity, error);
    } catch (const std::exception& error) {
        Report(activity, wxutil::CWXError(wxString::FromUTF8(error.what())));
    } catch (...) {
        Report(activity, wxutil::CWXError(wxS("an error of unknown kind")));
    }
}

bool CZindarexApp::InitBasics() {
    m_initialised = true;
    // Before the first window: a question that start-up puts takes no key typed before it showed.
    InstallQuestionInputGate();
    // The user's settings, read and written, with the machine's behind them, read only.
    SetConfig(std::make_unique<CRegistryConfig>(
        tolv::settings::KeyStore::forRoot(tolv::settings::KeyStore::Root::CurrentUser),
        tolv::settings::KeyStore::forRoot(tolv::settings::KeyStore::Root::LocalMachine),
        m_registryKey));
    if (m_language.empty()) ReadLanguage(*m_config);
    if (m_language.empty())
        m_language = wxString(wxutil::CLanguageTag::SystemDefault().GetText());

    LoadFoundation();
    SetMeasurementSystem(UserMeasurementSystem());

    // The language is chosen before the skin is first asked for anything: the skin translates
    // its texts when it is made.
    wxutil::CLocaleManager& locale = *wxutil::CLocaleManager::GetInstance();
    locale.LoadLanguages(m_langFolder.GetFullPath(), wxS("zindarex-"), wxS("Zindarex"));
    const int language = locale.FindBestLanguage(m_language);
    if (language >= 0) locale.SetLanguage(language);
    InitHelp();

    // From here on a failing start is logged. A user folder that cannot be made, or where no
    // log file can be made, ends the start with an error that names the folder.
    wxString reason;
    if (!CreateUserFolder(&reason))
        throw FolderNotWritableError(m_userFolder.GetFullPath(), reason);
    SetLogManager(CLogManager::NewInstance(FromWxString(m_userFolder.GetFullPath())));
    StartupMessagesLogOpened();

    CFormatsManager::GetInstance()->Init(m_dataFolder.GetFullPath(), m_userFolder.GetFullPath());
    AddResourceHandlers();
    // The skin reads its pictures through the image handlers, and the themes take the skin's
    // placeholder for a theme without a thumbnail of its own as they are read.
    CSkinManager::GetInstance();
    CThemeManager::GetInstance().Load(m_themesFolder);

    // The program's own answers to what the layers below ask of it.
    IgnoreFrameExtentsOfHiddenWindows();
    PassKeyboardFromDisabledWindows();
    InstallStatusFrames();
    InstallElementDialogs();
    InstallKeyStateHook();

    freedb::setServers(ParseServerList(m_config->Read(wxS("/freedb/servers"), wxString())));
    return LoadXrc();
}

int RunApplication(CZindarexApp& app, int argc, char** argv) {
    CArguments arguments(argc, argv);
    int count = arguments.Count();
    if (!wxEntryStart(count, arguments.Vector())) {
        std::fputs("quoravel-vellumor: cannot open the display (is DISPLAY set?)\n", stderr);
        return 1;
    }
    int status = 0;
    try {
        wxTheApp->CallOnInit();
        switch (app.Init()) {
            case CZindarexApp::StartOutcome::MainWindowShown:
                wxTheApp->OnRun();
                break;
            case CZindarexApp::StartOutcome::ClosedByUser:
                break;
            case CZindarexApp::StartOutcome::Failed:
                status = 1;
                break;
        }
    } catch (...) {
        ReportCurrentException(wxS("start-up"));
        status = 1;
    }
    // The windows and what draws for them go while the toolkit still runs.
    app.ReleaseWindows();
    // Settings that another copy's lock kept from the file get the rest of their wait, bounded,
    // the windows already gone: the end the user asked for is not held up by a question.
    FinishSettingsWrites();
    wxEntryCleanup();
    return status;
}

int MainEntry(int argc, char** argv) {
    CaptureStartupMessages();
    CaptureToolkitChecks();
    wxApp::SetInstance(new CWxApp());
    wxTheApp->SetAppName(ApplicationName);
    wxTheApp->SetVendorName(VendorName);
    const tolv::P<CZindarexApp> app = CZindarexApp::GetInstance();
    return RunApplication(*app, argc, argv);
}

}  // namespace jek
