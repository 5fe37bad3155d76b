// The program started as a user starts it, each case in a process of its own with its own home,
// XDG folders and display; and the first phase of the start-up run inside the test.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/stdpaths.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/shell/AppIdentity.h"
#include "app/shell/LogManager.h"
#include "app/shell/ZindarexApp.h"
#include "app/locale/LocaleManager.h"
#include "formats/FormatsManager.h"
#include "foundation/platform/Package.h"
#include "foundation/platform/SettingsStore.h"
#include "foundation/platform/win32/KeyboardManager.h"
#include "media/freedb/ServerSettings.h"
#include "project/Theme.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/ProgramRun.h"
#include "wxutil/RegistryConfig.h"
#include "wxutil/SkinServices.h"
#include "wxutil/StatusDisplay.h"

namespace jek {
namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::ReadFile;

// A user's world of the program's own: home, settings and data folders in a temporary folder.
class ProgramWorld {
public:
    ProgramWorld() {
        fs::create_directories(Config());
        fs::create_directories(Home());
    }
    std::string Home() const { return m_folder.path("home"); }
    std::string Config() const { return m_folder.path("config"); }
    std::string Data() const { return m_folder.path("data"); }
    std::string UserFolder() const { return Data() + "/Quoravel Vellumor"; }
    std::string Settings() const { return Config() + "/Quoravel/registry.xml"; }
    std::string Path(const std::string& name) const { return m_folder.path(name); }

    std::map<std::string, std::string> Environment(const std::string& display) const {
        return {{"HOME", Home()},
                {"XDG_CONFIG_HOME", Config()},
                {"XDG_DATA_HOME", Data()},
                {"XDG_CACHE_HOME", m_folder.path("cache")},
                {"DISPLAY", display},
                {"WAYLAND_DISPLAY", ""},
                {"NO_AT_BRIDGE", "1"},
                {"GDK_BACKEND", ""}};
    }
    // The log files of the user folder, by name.
    std::vector<std::string> Logs() const {
        std::vector<std::string> logs;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(UserFolder(), ignored)) {
            const std::string name = entry.path().filename();
            if (name.rfind("log", 0) == 0) logs.push_back(name);
        }
        return logs;
    }

private:
    testsupport::TemporaryFolder m_folder{"startup"};
};

// Answers the message box of that title with the key, as a user at the keyboard would.
void AnswerBox(const ProgramWorld& world, const std::string& display, const std::string& title,
               const std::string& key) {
    const auto environment = world.Environment(display);
    std::string windows;
    ASSERT_EQ(testsupport::RunTool({"/usr/bin/timeout", "60", "xdotool", "search", "--sync",
                                    "--onlyvisible", "--name", "^" + title + "$"},
                                   environment, &windows, world.Path("")),
              0)
        << "no window \"" << title << "\" came";
    const std::string window = windows.substr(0, windows.find('\n'));
    ASSERT_EQ(testsupport::RunTool({"xdotool", "windowfocus", "--sync", window, "key", key},
                                   environment, nullptr, world.Path("")),
              0);
}

TEST(StartupGuiTest, WithoutADisplayALineOnTheStandardErrorAndExitCode1) {
    ProgramWorld world;
    const std::string output = world.Path("output.txt");
    ChildProcess program(VELLUMOR_PROGRAM, {}, world.Environment(""), output);
    EXPECT_EQ(program.Wait(), 1);
    EXPECT_NE(ReadFile(output).find("quoravel-vellumor: cannot open the display"), std::string::npos)
        << ReadFile(output);
}

TEST(StartupGuiTest, WithoutTheSkinTheBoxShowsAndTheProgramEndsWithExitCode1) {
    // The program where nothing of its own stands beside it or below share/: it looks for its
    // files in the installed tree's place, which is empty.
    ProgramWorld world;
    fs::create_directories(world.Path("bare/bin"));
    const std::string program = world.Path("bare/bin/quoravel-vellumor");
    fs::copy_file(VELLUMOR_PROGRAM, program);
    testsupport::Xvfb display;
    const std::string output = world.Path("output.txt");
    ChildProcess run(program, {}, world.Environment(display.Display()), output);
    AnswerBox(world, display.Display(), "Error", "Return");
    EXPECT_EQ(run.Wait(), 1) << ReadFile(output);
    // The log was open by then, private to the user like its folder.
    EXPECT_TRUE(fs::exists(world.UserFolder() + "/log.txt"));
    EXPECT_EQ(fs::status(world.UserFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(StartupGuiTest, DamagedSettingsAreSetAsideWholeAndLogged) {
    ProgramWorld world;
    fs::create_directories(world.Config() + "/Quoravel");
    const std::string damaged = "<registry><key name=\"Software\"><value \x01 not closed";
    { std::ofstream(world.Settings(), std::ios::binary) << damaged; }
    testsupport::Xvfb display;
    const std::string output = world.Path("output.txt");
    ChildProcess program(VELLUMOR_PROGRAM, {}, world.Environment(display.Display()), output);
    program.Wait();
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(world.Config() + "/Quoravel")) {
        const std::string name = entry.path().filename();
        if (name.rfind("registry.xml.corrupt-", 0) == 0) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u) << ReadFile(output);
    EXPECT_EQ(ReadFile(aside.front()), damaged);
    const std::string log = ReadFile(world.UserFolder() + "/log.txt");
    EXPECT_NE(log.find("registry.xml is damaged"), std::string::npos) << log;
}

// The first phase inside this process: everything it starts is there afterwards.
TEST(StartupPhaseOneGuiTest, StartsEveryServiceWithoutWindows) {
    ProgramWorld world;
    for (const auto& [name, value] : world.Environment(""))
        if (name.rfind("XDG_", 0) == 0) setenv(name.c_str(), value.c_str(), 1);
    {
        // The servers as a user's settings hold them.
        CRegistryConfig settings(
            tolv::settings::KeyStore::forRoot(tolv::settings::KeyStore::Root::CurrentUser), nullptr,
            RegistryKey);
        ASSERT_TRUE(settings.Write(wxS("/freedb/servers"), wxS("127.0.0.1:8880,cddb.example.org")));
    }
    ASSERT_TRUE(fs::exists(world.Settings()));
    CZindarexApp& app = *CZindarexApp::GetInstance();
    app.SetupFolders(wxStandardPaths::Get().GetExecutablePath());
    ASSERT_TRUE(app.InitBasics());

    EXPECT_TRUE(app.IsInitialised());
    ASSERT_NE(app.GetConfig(), nullptr);
    // The settings were read from the user's store.
    EXPECT_EQ(app.GetConfig()->Read(wxS("/freedb/servers"), wxString()),
              wxS("127.0.0.1:8880,cddb.example.org"));
    const std::vector<freedb::ServerEntry> servers = freedb::getServers();
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(tolv::toStdString(servers[0].host), "127.0.0.1");
    EXPECT_EQ(servers[0].port, 8880);
    EXPECT_EQ(tolv::toStdString(servers[1].host), "cddb.example.org");
    EXPECT_EQ(servers[1].port, 80);
    EXPECT_FALSE(app.GetLanguage().empty());

    // The foundation's four packages, loaded in order.
    ASSERT_TRUE(tolv::IPackageManager::global);
    for (const char* name : {"tolv", "tolv::win32", "tolv::net", "tolv::net::win32"}) {
        const tolv::P<tolv::IPackage> package =
            tolv::IPackageManager::global->findPackage(tolv::String(name));
        ASSERT_TRUE(package) << name;
        EXPECT_TRUE(package->isLoaded()) << name;
    }
    // The help book of the build tree; the user folder, private; the log in it.
    EXPECT_EQ(app.GetHelpFile().GetFullName(), wxS("zindarex-en-us.htb"));
    EXPECT_TRUE(app.GetHelpFile().FileExists());
    EXPECT_EQ(fs::status(world.UserFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    ASSERT_TRUE(app.GetLogManager());
    EXPECT_NE(ReadFile(world.UserFolder() + "/log.txt").find("Quoravel Vellumor"), std::string::npos);
    // The standard paper formats, the shipped themes, the windows' resources.
    EXPECT_GT(CFormatsManager::GetInstance()->GetFormatCount(), 0);
    EXPECT_EQ(CThemeManager::GetInstance().GetThemeCount(), 3u);
    EXPECT_NE(wxXmlResource::Get()->GetResourceNode(wxS("WizardPanel")), nullptr);
    // The program's answers to the layers below.
    EXPECT_NE(GetSkinServices(), nullptr);
    EXPECT_NE(GetStatusDisplayProvider(), nullptr);
    EXPECT_NE(tolv::win32::setKeyStateHook(nullptr), nullptr);
    app.ReleaseWindows();
}

}  // namespace
}  // namespace jek
