// The one application object of the process: created on first use, it knows the program's
// folders, owns the configuration, the language setting, the help and the paper database, keeps
// the log manager, and offers the small services the whole program uses.
#pragma once

#include <wx/event.h>
#include <wx/filename.h>

#include <cstdint>
#include <memory>

#include "app/shell/LogManager.h"
#include "app/shell/SkarnInetManager.h"
#include "foundation/core/Object.h"
#include "wxutil/ApplicationSettings.h"

class wxConfigBase;
class wxEvtHandler;
class wxIcon;
class wxPrintPaperDatabase;
class wxWindow;

namespace jek {

class CHelpController;
class CWizard;

// Makes the folder with every missing parent, private to the user (0700); true when it exists
// afterwards, else false with the system's reason in `reason` when one is given.
bool MakeFolder(const wxString& folder, wxString* reason = nullptr);
// MakeFolder, and then a file made and removed in the folder: true when that worked, else false
// with the system's reason.
bool MakeWritableFolder(const wxString& folder, wxString* reason = nullptr);

class CZindarexApp : public tolv::CObject, public IApplicationSettings {
public:
    // The holder of the process-wide instance, which is created on the first call and installed
    // as the settings the model reads.
    static tolv::P<CZindarexApp>& GetInstance();
    // A new application object; only GetInstance installs one.
    static tolv::P<CZindarexApp> NewInstance();

    // The toolkit's paper id of the default printer paper: 1 (US Letter) or 3 (A4), from the
    // user's paper setting.
    std::int32_t DefaultPaper = 3;

    // The measurement system: 0 unknown, 1 metric, 2 US. It is also the unit setting through
    // which lengths are shown (1 centimetres, 2 inches, anything else millimetres).
    std::int32_t GetMeasurementSystem() const { return m_measurementSystem; }
    void SetMeasurementSystem(std::int32_t system) { m_measurementSystem = system; }
    std::int32_t GetUnitSetting() const override { return m_measurementSystem; }
    std::int32_t GetDefaultPaper() const override { return DefaultPaper; }

    // The folders, from the program file's path: the base folder is the parent of the program's
    // folder when that holds "skins" (the build tree), else "share/quoravel-vellumor" below that
    // parent (the installed tree); the others lie below it, but the user folder, which is the
    // user's data folder of the program. Every folder name ends with the separator.
    void SetupFolders(const wxString& executablePath);
    // MakeFolder of the user folder.
    bool CreateUserFolder(wxString* reason = nullptr) const;
    wxFileName GetBaseFolder() const { return m_baseFolder; }
    wxFileName GetMiscFolder() const { return m_miscFolder; }
    wxFileName GetSkinFolder() const { return m_skinFolder; }
    wxFileName GetImagesFolder() const override { return m_imagesFolder; }
    wxFileName GetLangFolder() const { return m_langFolder; }
    wxFileName GetDataFolder() const { return m_dataFolder; }
    wxFileName GetThemesFolder() const override { return m_themesFolder; }
    wxFileName GetUserFolder() const { return m_userFolder; }

    // "Software\Quoravel\Quoravel Vellumor".
    const wxString& GetRegistryKey() const { return m_registryKey; }

    // The configuration in use, or null. The first form leaves ownership with the caller, who
    // keeps it alive while it is set; the second hands it over.
    wxConfigBase* GetConfig() const { return m_config; }
    void SetConfig(wxConfigBase* config);
    void SetConfig(std::unique_ptr<wxConfigBase> config);

    // The language tag text (such as "en-us"); empty until one is set.
    const wxString& GetLanguage() const { return m_language; }
    // Takes the configuration's "language" value of the root group when it is not empty.
    void ReadLanguage(wxConfigBase& config);
    // Makes the text the language at once (the translation in use stays until the next start)
    // and stores it as "language" in the root group of the configuration, when there is one:
    // the empty text when it is the system's default language, so that a later start follows
    // the system.
    void SetLanguage(const wxString& language);

    // The folder a file dialog of that kind (LoadMode) starts in: the configuration value of
    // the mode's name in "/default-pathes"; empty when there is none.
    wxFileName GetDefaultPath(std::int32_t mode) const override;
    // Remembers the folder's full path under the same value.
    void SetDefaultPath(std::int32_t mode, const wxFileName& folder) override;

    // Chooses the help book of the language ("zindarex-<language>.htb" in the lang folder, else
    // "zindarex-en-us.htb") and opens it in a new help controller.
    void InitHelp();
    const wxFileName& GetHelpFile() const { return m_helpFile; }
    // Shows the help book's page of the topic, every "-" turned into "_", with ".htm"; nothing
    // when no book could be opened. A help window that opens for it opens over the window given.
    void ShowHelpTopic(const wxString& topic, wxWindow* over = nullptr);

    // The toolkit's standard papers, created on the first call.
    wxPrintPaperDatabase* GetPaperDatabase() const override;

    // The toolkit's image and resource handlers and the program's own resource classes
    // ("CView", "CEditor", "CPrintPreview"), added once per process; start-up calls it before
    // LoadXrc.
    static void AddResourceHandlers();

    // Loads "jek.xrc" of the skin folder into the toolkit's XML resources. When that fails, a
    // message box says so and the program goes on without them; answers whether it loaded.
    bool LoadXrc();

    // Start-up, first phase, without windows: the configuration, the foundation's packages, the
    // measurement system, the language files, the help, the user folder and the log, the paper
    // formats, the resource handlers, the skin, the themes, the program's own services of the
    // layers below and the CD-database servers, then the windows' resources. False only when the
    // resources do not load (the windows cannot be built). Errors travel as exceptions.
    bool InitBasics();
    // How the whole start-up ended.
    enum class StartOutcome {
        // The main window shows: the main loop runs.
        MainWindowShown,
        // The first phase failed.
        Failed,
        // The user closed the splash: the program ends without showing its main window.
        ClosedByUser,
    };
    // The whole start-up: the first phase, then the windows: the splash, the main window, the
    // internet services, the project named on the command line or a new one. A close of the
    // splash ends it as soon as what runs has ended (the open of a project). Both are defined
    // with the program's start-up, which alone calls them.
    StartOutcome Init();
    // Set when the first phase begins: the foundation's packages are unloaded at destruction.
    bool IsInitialised() const { return m_initialised; }

    // The main window's wizard; null until start-up made it. The application owns it.
    CWizard* GetWizard() const { return m_wizard; }
    // `owner` is the wizard itself (a toolkit event handler), handed over.
    void SetWizard(CWizard* wizard, std::unique_ptr<wxEvtHandler> owner);
    // The program icon, the skin's "main.ico"; null until start-up loaded it.
    const wxIcon* GetIcon() const { return m_icon.get(); }
    void SetIcon(std::unique_ptr<wxIcon> icon);
    // Deletes what belongs to the toolkit's windows and drawing: the wizard, the help, the icon
    // and the paper database. Runs before the toolkit is cleaned up, which they must not outlive.
    void ReleaseWindows();

    tolv::P<CLogManager> GetLogManager() const { return m_logManager; }
    void SetLogManager(tolv::P<CLogManager> logManager) { m_logManager = std::move(logManager); }

    // The internet-services manager; null until start-up made it.
    tolv::P<CSkarnInetManager> GetInetManager() const { return m_inetManager; }
    void SetInetManager(tolv::P<CSkarnInetManager> manager) { m_inetManager = std::move(manager); }

    // The online-update command's check of that type: 1 opens the "update" page and answers
    // true; 2 and 3 run the modal update check (2 with its extra flags). When the check asks the
    // program to close, the top window is asked to close and the answer is false. Any other type,
    // and a missing manager, answers false and closes nothing.
    bool CheckForUpdate(std::int32_t updateType);

protected:
    CZindarexApp();
    ~CZindarexApp() override;

private:
    wxFileName m_baseFolder;
    wxFileName m_skinFolder;
    wxFileName m_langFolder;
    wxFileName m_dataFolder;
    wxFileName m_userFolder;
    wxFileName m_imagesFolder;
    wxFileName m_themesFolder;
    wxFileName m_miscFolder;
    wxFileName m_helpFile;
    wxString m_language;
    wxString m_registryKey;
    wxConfigBase* m_config = nullptr;
    std::unique_ptr<wxConfigBase> m_ownedConfig;
    std::unique_ptr<CHelpController> m_help;
    bool m_helpLoaded = false;
    // Made on the first request, which may come through the const settings.
    mutable std::unique_ptr<wxPrintPaperDatabase> m_paperDatabase;
    std::int32_t m_measurementSystem = 0;
    tolv::P<CLogManager> m_logManager;
    tolv::P<CSkarnInetManager> m_inetManager;
    CWizard* m_wizard = nullptr;
    std::unique_ptr<wxEvtHandler> m_wizardOwner;
    std::unique_ptr<wxIcon> m_icon;
    bool m_initialised = false;
};

}  // namespace jek
