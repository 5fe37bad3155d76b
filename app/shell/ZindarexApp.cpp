#include "app/shell/ZindarexApp.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/config.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/stdpaths.h>
#include <wx/sysopt.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include <cerrno>
#include <string>
#include <utility>

#include "app/chf/LanguageTag.h"
#include "app/shell/AppIdentity.h"
#include "app/shell/HelpController.h"
#include "app/shell/StandardPaths.h"
#include "app/shell/UserLocale.h"
#include "editor/EditorXmlHandler.h"
#include "editor/PrintPreview.h"
#include "editor/ViewXmlHandler.h"
#include "foundation/core/Singleton.h"
#include "foundation/platform/Package.h"
#include "foundation/platform/RegularFile.h"
#include "model/Enumerations.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

struct ZindarexAppTag {};

const wxString defaultPathsGroup = wxS("/default-pathes");

// An absolute key: the configuration is shared, so its current path stays as its other readers
// set it.
wxString DefaultPathKey(std::int32_t mode) {
    return defaultPathsGroup + wxS("/") + LoadModeToXml(mode);
}

// Whether the help book can be read: a regular file. A FIFO or a device under its name would keep
// the reader waiting; it is logged and left alone. The help is read before the program's log
// opens: the start-up keeps the line until it does.
bool IsHelpBook(const wxFileName& book) {
    const std::string path(book.GetFullPath().fn_str());
    int error = 0;
    const tolv::FileKind kind = tolv::fileKind(path, error);
    if (error != 0) return false;
    if (kind == tolv::FileKind::Regular) return true;
    g_warning("The help book \"%s\" is not read: %s", path.c_str(),
              tolv::describeRefusal(0, kind).c_str());
    return false;
}

wxFileName SubFolder(const wxFileName& base, const wxString& name) {
    wxFileName folder = base;
    folder.AppendDir(name);
    return folder;
}

}  // namespace

tolv::P<CZindarexApp>& CZindarexApp::GetInstance() {
    return tolv::InitStaticSingleton<ZindarexAppTag, CZindarexApp>([] {
        tolv::P<CZindarexApp> app = NewInstance();
        SetApplicationSettings(app.get());
        return app;
    });
}

tolv::P<CZindarexApp> CZindarexApp::NewInstance() {
    return tolv::P<CZindarexApp>(new CZindarexApp(), tolv::adopt);
}

CZindarexApp::CZindarexApp() : DefaultPaper(UserDefaultPaper()), m_registryKey(RegistryKey) {
    // The construction touches no file: start-up creates the user folder.
    if (wxAppConsole::GetInstance()) SetupFolders(wxStandardPaths::Get().GetExecutablePath());
}

CZindarexApp::~CZindarexApp() {
    if (GetApplicationSettings() == this) SetApplicationSettings(nullptr);
    if (m_initialised && tolv::IPackageManager::global) {
        tolv::IPackageManager::global->unloadAll();
        tolv::IPackageManager::global = nullptr;
    }
    ReleaseWindows();
    // The configuration, the log manager and the internet-services manager go with the members.
}

void CZindarexApp::SetupFolders(const wxString& executablePath) {
    m_baseFolder = wxutil::ProgramBaseFolder(executablePath);
    m_miscFolder = SubFolder(m_baseFolder, wxS("misc"));
    m_userFolder = wxFileName::DirName(wxutil::UserDataFolder());
    m_skinFolder = SubFolder(SubFolder(m_baseFolder, wxS("skins")), wxS("vellumor"));
    m_imagesFolder = SubFolder(m_baseFolder, wxS("images"));
    m_langFolder = SubFolder(m_baseFolder, wxS("lang"));
    m_dataFolder = SubFolder(m_baseFolder, wxS("data"));
    m_themesFolder = SubFolder(m_baseFolder, wxS("themes"));
}

bool MakeFolder(const wxString& folder, wxString* reason) {
    const wxFileName name = wxFileName::DirName(folder);
    if (name.DirExists()) return true;
    // Each missing level is made in turn, so that the level that cannot be made tells why (a
    // file standing in the way, a folder the user may not write); the toolkit's own folder
    // creation would report it in a message box of its own besides.
    const std::string path(name.GetPath().fn_str());
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string level = path.substr(0, end);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            if (reason) *reason = wxSysErrorMsgStr(static_cast<unsigned long>(errno));
            return false;
        }
        if (end == std::string::npos) break;
    }
    if (name.DirExists()) return true;
    // The last level is a file of that name.
    if (reason) *reason = wxSysErrorMsgStr(ENOTDIR);
    return false;
}

bool MakeWritableFolder(const wxString& folder, wxString* reason) {
    if (!MakeFolder(folder, reason)) return false;
    // A file made and removed again: the folder's mode alone does not tell (an administrator
    // writes where the mode forbids it, a read-only file system refuses whatever the mode).
    std::string probe(wxFileName::DirName(folder).GetPathWithSep().fn_str());
    probe += ".write-check-XXXXXX";
    const int file = ::mkstemp(probe.data());
    if (file < 0) {
        if (reason) *reason = wxSysErrorMsgStr(static_cast<unsigned long>(errno));
        return false;
    }
    ::close(file);
    ::unlink(probe.c_str());
    return true;
}

bool CZindarexApp::CreateUserFolder(wxString* reason) const {
    return MakeFolder(m_userFolder.GetFullPath(), reason);
}

void CZindarexApp::SetWizard(CWizard* wizard, std::unique_ptr<wxEvtHandler> owner) {
    m_wizardOwner = std::move(owner);
    m_wizard = wizard;
}

void CZindarexApp::SetIcon(std::unique_ptr<wxIcon> icon) {
    m_icon = std::move(icon);
}

void CZindarexApp::ReleaseWindows() {
    m_wizard = nullptr;
    m_wizardOwner.reset();
    m_help.reset();
    m_helpLoaded = false;
    m_icon.reset();
    m_paperDatabase.reset();
}

void CZindarexApp::SetConfig(wxConfigBase* config) {
    m_config = config;
    m_ownedConfig.reset();
}

void CZindarexApp::SetConfig(std::unique_ptr<wxConfigBase> config) {
    m_config = config.get();
    m_ownedConfig = std::move(config);
}

void CZindarexApp::ReadLanguage(wxConfigBase& config) {
    config.SetPath(wxS("/"));
    const wxString language = config.Read(wxS("language"), wxEmptyString);
    if (!language.empty()) m_language = language;
}

void CZindarexApp::SetLanguage(const wxString& language) {
    m_language = language;
    const wxString systemDefault(wxutil::CLanguageTag::SystemDefault().GetText());
    if (!m_config) return;
    m_config->SetPath(wxS("/"));
    m_config->Write(wxS("language"), language == systemDefault ? wxString() : language);
}

wxFileName CZindarexApp::GetDefaultPath(std::int32_t mode) const {
    if (!m_config) return wxFileName();
    return wxFileName(m_config->Read(DefaultPathKey(mode), wxEmptyString));
}

void CZindarexApp::SetDefaultPath(std::int32_t mode, const wxFileName& folder) {
    if (!m_config) return;
    m_config->Write(DefaultPathKey(mode), folder.GetFullPath());
}

void CZindarexApp::InitHelp() {
    m_helpFile = wxFileName(m_langFolder.GetPath(), wxS("zindarex-") + m_language + wxS(".htb"));
    const wxFileName fallback(m_langFolder.GetPath(), wxS("zindarex-en-us.htb"));
    bool readable = IsHelpBook(m_helpFile);
    if (!readable && m_helpFile != fallback) {
        m_helpFile = fallback;
        readable = IsHelpBook(m_helpFile);
    }
    // Help books are zip archives, read through the toolkit's zip file system.
    static const bool zipHandlerAdded = [] {
        wxFileSystem::AddHandler(new wxZipFSHandler());
        return true;
    }();
    // The toolkit's file system types each file it opens by the system's MIME database, which
    // gives "*.htm" both text/html and application/xhtml+xml; the toolkit takes the second, and
    // its HTML window then showed the help pages as source text. Reading that database was also a
    // fifth of a second of every start. The toolkit's own table of extensions types the book's
    // pages, and the pictures of the windows' resources read after this, as they need.
    wxSystemOptions::SetOption(wxS("filesys.no-mimetypesmanager"), 1);
    (void)zipHandlerAdded;
    m_help = std::make_unique<CHelpController>();
    m_helpLoaded = readable && m_help->AddBook(m_helpFile);
}

void CZindarexApp::ShowHelpTopic(const wxString& topic, wxWindow* over) {
    if (!m_help || !m_helpLoaded) return;
    wxString page = topic;
    page.Replace(wxS("-"), wxS("_"));
    m_help->DisplayOver(page + wxS(".htm"), over);
}

wxPrintPaperDatabase* CZindarexApp::GetPaperDatabase() const {
    if (!m_paperDatabase) {
        m_paperDatabase = std::make_unique<wxPrintPaperDatabase>();
        m_paperDatabase->CreateDatabase();
    }
    return m_paperDatabase.get();
}

void CZindarexApp::AddResourceHandlers() {
    static const bool added = [] {
        wxInitAllImageHandlers();
        wxXmlResource::Get()->InitAllHandlers();
        wxXmlResource::Get()->AddHandler(new CViewXmlHandler());
        wxXmlResource::Get()->AddHandler(new CEditorXmlHandler());
        wxXmlResource::Get()->AddHandler(new CPrintPreviewXmlHandler());
        return true;
    }();
    (void)added;
}

bool CZindarexApp::LoadXrc() {
    const wxFileName file(m_skinFolder.GetPath(), wxS("jek.xrc"));
    // The toolkit asserts on a folder that does not exist; a missing file fails the same way.
    if (file.FileExists() && wxXmlResource::Get()->Load(file.GetFullPath())) return true;
    wxMessageBox(wxS("Error loading XRC file"), TranslateToWx("jek.Error.Title", "Error"),
                 wxOK | wxCENTRE, nullptr);
    return false;
}

bool CZindarexApp::CheckForUpdate(std::int32_t updateType) {
    if (!m_inetManager) return false;
    bool answer = false;
    switch (updateType) {
        case 1:
            if (const tolv::P<tolv::IURI> link = m_inetManager->GetLink(wxS("update")))
                m_inetManager->OpenLink(*link);
            return true;
        case 2:
            answer = m_inetManager->DoUpdateCheck(CSkarnInetManager::UpdateCheckFlagsType2);
            break;
        case 3:
            answer = m_inetManager->DoUpdateCheck(0);
            break;
        default:
            // An unknown type is a setting gone wrong, no reason to end the program.
            return false;
    }
    if (!answer) {
        if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) top->Close();
    }
    return answer;
}

}  // namespace jek
