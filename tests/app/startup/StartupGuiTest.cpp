// The program started as a user starts it, each case in a process of its own with its own home,
// XDG folders and display; and the first phase of the start-up run inside the test.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/html/htmlwin.h>
#include <wx/stdpaths.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/locale/LocaleManager.h"
#include "app/shell/AppIdentity.h"
#include "app/shell/LogManager.h"
#include "app/shell/ZindarexApp.h"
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

// Last: it brings the X11 headers, whose macros would stand in the way of the toolkit's.
#include "tests/app/startup/ChooserField.h"

namespace jek {
namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::FrameTitle;
using testsupport::ProgramWorld;
using testsupport::Quit;
using testsupport::ReadFile;

// Answers the message box or chooser of that title with the key, as a user at the keyboard would.
// A box takes no key in its first moment on screen (a key typed ahead of it answers nothing), and
// the chooser's completion of a typed path now and then takes a Return for itself, so, as a user
// whose key did nothing, the key is given again while the window stands; a tool that gave it and
// hung is ended, and the key given again (RunToolOnce).
void AnswerBox(const ProgramWorld& world, const std::string& display, const std::string& title,
               const std::string& key) {
    const auto environment = world.Environment(display);
    std::string windows;
    ASSERT_TRUE(testsupport::SearchWindows(world, display, "^" + title + "$", windows))
        << "no window \"" << title << "\" came";
    const std::string window = windows.substr(0, windows.find('\n'));
    const auto deadline = testing::GuardEnd(testing::Guard::Condition);
    // A look that was ended tells nothing: the window may still stand.
    const auto stands = [&] {
        const int found = testsupport::RunToolOnce(
            {"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, environment,
            nullptr, world.Path(""));
        return found == 0 || found == -1;
    };
    for (bool first = true; stands() && std::chrono::steady_clock::now() < deadline;
         first = false) {
        const int sent =
            testsupport::RunToolOnce({"xdotool", "windowfocus", "--sync", window, "key", key},
                                     environment, nullptr, world.Path(""));
        // A tool that hung and was ended is no fault of the box's.
        if (first && sent != -1) EXPECT_EQ(sent, 0);
        const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (stands() && std::chrono::steady_clock::now() < again) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_FALSE(stands()) << "the window \"" << title << "\" took no " << key;
}

TEST(StartupGuiTest, WithoutADisplayALineOnTheStandardErrorAndExitCode1) {
    ProgramWorld world;
    const std::string output = world.Path("output.txt");
    ChildProcess program(VELLUMOR_PROGRAM, {}, world.Environment(""), output);
    EXPECT_EQ(program.Wait(), 1);
    EXPECT_NE(ReadFile(output).find("quoravel-vellumor: cannot open the display"),
              std::string::npos)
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
    std::string window;
    EXPECT_EQ(FrameTitle(world, display.Display(), window), "Quoravel Vellumor [unnamed]");
    Quit(world, display.Display(), window, program);
    EXPECT_EQ(program.Wait(), 0) << ReadFile(output);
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

// A formats file whose format is named by ten million characters was not written by the program:
// it is set aside whole and logged, as a formats file that does not read is, and the program
// shows its window as on any start.
TEST(StartupFormatsGuiTest, AFormatsFileWithANameNoOneTypesIsSetAsideAndTheWindowShows) {
    ProgramWorld world;
    fs::create_directories(world.UserFolder());
    const std::string damaged =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formats version=\"1\"><format id=\"long\" "
        "name=\"" +
        std::string(10000000, 'x') +
        "\" media-type=\"paper\"><sheet orientation=\"Portrait\" wx-format=\"9\" width=\"210\" "
        "height=\"297\"><item type=\"jewel-case-front\" top-distance=\"10\" left-distance=\"10\" "
        "width=\"120\" height=\"120\"/></sheet></format></formats>\n";
    const std::string formats = world.UserFolder() + "/formats.xml";
    { std::ofstream(formats, std::ios::binary) << damaged; }
    testsupport::Xvfb display;
    const std::string output = world.Path("output.txt");
    ChildProcess program(VELLUMOR_PROGRAM, {}, world.Environment(display.Display()), output);
    std::string window;
    EXPECT_EQ(FrameTitle(world, display.Display(), window), "Quoravel Vellumor [unnamed]");
    Quit(world, display.Display(), window, program);
    EXPECT_EQ(program.Wait(), 0) << ReadFile(output);
    EXPECT_TRUE(ReadFile(formats + ".bad") == damaged);
    const std::string log = ReadFile(world.UserFolder() + "/log.txt");
    EXPECT_NE(log.find("formats.xml\" could not be read; it was renamed to"), std::string::npos)
        << log;
}

// The cases that show the frame: suites of their own beside those without it, so that CTest
// runs them side by side (each start of the program takes its time on a busy machine).
TEST(StartupFrameGuiTest, TheFrameShowsTheProjectTheCommandLineNamesAndQuitGivesExitCode0) {
    const std::string project = VELLUMOR_SOURCE_DIR "/tests/fixtures/projects/small.jekprj";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        // The argument whose project opens; none, a new project.
        int opens;
        // What the program says of its command line on the standard error, once beside the usage
        // text; nothing for none.
        const char* told;
    };
    const Case cases[] = {
        {"no argument", {}, -1, nullptr},
        {"an existing project", {"@project"}, 0, nullptr},
        {"a missing file", {"@missing"}, -1, nullptr},
        {"the switch alone", {"--open"}, -1, nullptr},
        {"a project under a name that is not ASCII", {"@unicode"}, 0, nullptr},
        // The first opens; the second is named as unexpected once, beside the usage text.
        {"two files", {"@project", "@missing"}, 0, "Unexpected parameter '@missing'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramWorld world;
        const std::string unicode = world.Path("K\xc3\xa4se \xe2\x80\x93 Lieder.jekprj");
        fs::copy_file(project, world.Path("small.jekprj"));
        fs::copy_file(project, unicode);
        std::vector<std::string> arguments;
        std::string opened = "unnamed";
        for (const std::string& argument : c.arguments) {
            if (argument == "@project") {
                arguments.push_back(world.Path("small.jekprj"));
            } else if (argument == "@missing") {
                arguments.push_back(world.Path("missing.jekprj"));
            } else if (argument == "@unicode") {
                arguments.push_back(unicode);
            } else {
                arguments.push_back(argument);
            }
        }
        if (c.opens >= 0) opened = arguments[c.opens];
        testsupport::Xvfb display;
        const std::string output = world.Path("output.txt");
        ChildProcess program(VELLUMOR_PROGRAM, arguments, world.Environment(display.Display()),
                             output);
        std::string window;
        EXPECT_EQ(FrameTitle(world, display.Display(), window),
                  "Quoravel Vellumor [" + opened + "]");
        Quit(world, display.Display(), window, program);
        EXPECT_EQ(program.Wait(), 0) << ReadFile(output);
        const std::string said = ReadFile(output);
        const auto count = [&said](const std::string& text) {
            int found = 0;
            for (std::size_t at = said.find(text); at != std::string::npos;
                 at = said.find(text, at + text.size()))
                ++found;
            return found;
        };
        std::string told = c.told ? c.told : "";
        if (const std::size_t at = told.find("@missing"); at != std::string::npos)
            told.replace(at, 8, world.Path("missing.jekprj"));
        EXPECT_EQ(count("Unexpected parameter"), c.told ? 1 : 0) << said;
        if (c.told) {
            EXPECT_EQ(count(told), 1) << said;
            EXPECT_EQ(count("Usage:"), 1) << said;
        }
    }
}

// Each case that starts the program and answers its windows is a suite of its own, so that CTest
// runs them side by side: on a busy machine each start takes minutes.
TEST(StartupDamagedProjectGuiTest, AProjectThatDoesNotOpenIsShownAndANewProjectStarts) {
    ProgramWorld world;
    const std::string project = world.Path("damaged.jekprj");
    { std::ofstream(project, std::ios::binary) << "PK not a package"; }
    testsupport::Xvfb display;
    const std::string output = world.Path("output.txt");
    ChildProcess program(VELLUMOR_PROGRAM, {project}, world.Environment(display.Display()), output);
    AnswerBox(world, display.Display(), "Error", "Return");
    std::string window;
    EXPECT_EQ(FrameTitle(world, display.Display(), window), "Quoravel Vellumor [unnamed]");
    Quit(world, display.Display(), window, program);
    EXPECT_EQ(program.Wait(), 0) << ReadFile(output);
    const std::string log = ReadFile(world.UserFolder() + "/log.txt");
    EXPECT_NE(log.find("Exception during 'opening " + project + "'"), std::string::npos) << log;
}

TEST(StartupTwoInstancesGuiTest, ASecondInstanceStartsAndLogsApart) {
    ProgramWorld world;
    testsupport::Xvfb display;
    ChildProcess first(VELLUMOR_PROGRAM, {}, world.Environment(display.Display()),
                       world.Path("first.txt"));
    std::string firstWindow;
    FrameTitle(world, display.Display(), firstWindow);
    ChildProcess second(VELLUMOR_PROGRAM, {}, world.Environment(display.Display()),
                        world.Path("second.txt"));
    // The second frame is the one that is not the first.
    const auto environment = world.Environment(display.Display());
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(
        testing::GuardLeft(testing::Guard::Condition));
    ASSERT_EQ(
        testsupport::RunTool({"/usr/bin/timeout", std::to_string(left.count()), "sh", "-c",
                              "until [ $(xdotool search --onlyvisible --name "
                              "'^Quoravel Vellumor \\[' | wc -l) -ge 2 ]; do sleep 0.2; done"},
                             environment, nullptr, world.Path("")),
        0);
    std::string secondWindow;
    for (int which = 0; which < 2; ++which) {
        std::string window;
        FrameTitle(world, display.Display(), window, which);
        if (window != firstWindow) secondWindow = window;
    }
    ASSERT_NE(secondWindow, firstWindow);
    const std::vector<std::string> logs = world.Logs();
    ASSERT_EQ(logs.size(), 2u);
    Quit(world, display.Display(), secondWindow, second);
    EXPECT_EQ(second.Wait(), 0) << ReadFile(world.Path("second.txt"));
    Quit(world, display.Display(), firstWindow, first);
    EXPECT_EQ(first.Wait(), 0) << ReadFile(world.Path("first.txt"));
    // Each wrote its own log whole: both begin with the header.
    for (const std::string& name : logs)
        EXPECT_NE(ReadFile(world.UserFolder() + "/" + name).find("Quoravel Vellumor 1.01"),
                  std::string::npos)
            << name;
}

TEST(StartupRunsGuiTest, AnErrorThatEscapesACommandIsShownAndTheProgramGoesOn) {
    // Opening a damaged project through the File menu's Open: the open fails with an error that
    // no command catches.
    ProgramWorld world;
    const std::string project = world.Path("damaged.jekprj");
    { std::ofstream(project, std::ios::binary) << "PK not a package"; }
    testsupport::Xvfb display;
    const auto environment = world.Environment(display.Display());
    const std::string output = world.Path("output.txt");
    ChildProcess program(VELLUMOR_PROGRAM, {}, environment, output);
    std::string window;
    FrameTitle(world, display.Display(), window);
    ASSERT_EQ(testsupport::RunTool({"xdotool", "windowfocus", "--sync", window, "key", "ctrl+o"},
                                   environment, nullptr, world.Path("")),
              0);
    std::string chooser;
    ASSERT_TRUE(testsupport::SearchWindows(world, display.Display(), "^Open project$", chooser));
    chooser = chooser.substr(0, chooser.find('\n'));
    // The chooser's location field takes the path; Return opens it only once the field holds it
    // whole (Return before then opens what the field held so far, or nothing).
    std::string held;
    ASSERT_TRUE(
        testsupport::TypeIntoLocationField(world, display.Display(), chooser, project, held))
        << "the location field held \"" << held << "\"";
    AnswerBox(world, display.Display(), "Open project", "Return");
    AnswerBox(world, display.Display(), "Error", "Return");
    // The loop went on: the frame answers its Exit command.
    EXPECT_TRUE(program.Running());
    Quit(world, display.Display(), window, program);
    EXPECT_EQ(program.Wait(), 0) << ReadFile(output);
    const std::string log = ReadFile(world.UserFolder() + "/log.txt");
    EXPECT_NE(log.find("Exception during 'main loop'"), std::string::npos) << log;
}

// A suite of its own, run beside the others: its case starts the program twice.
TEST(StartupFoldersGuiTest, TheFoldersFollowHomeAndXdgDataHomeWhateverLettersTheyHold) {
    // Folders named with letters beyond ASCII, a home other than the account's; the settings'
    // folder left to follow the home.
    struct Case {
        const char* what;
        const char* home;
        const char* data;
        // Where the log lands, and the settings, below the world's folder.
        const char* log;
        const char* settings;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", "Heim \xc3\xa9", "D\xc3\xa4ten", "D\xc3\xa4ten/Quoravel Vellumor/log.txt",
         "Heim \xc3\xa9/.config/Quoravel/registry.xml"},
        {"HOME alone", "H\xc3\xa4user \xc3\xa9", nullptr,
         "H\xc3\xa4user \xc3\xa9/.local/share/Quoravel Vellumor/log.txt",
         "H\xc3\xa4user \xc3\xa9/.config/Quoravel/registry.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramWorld world;
        fs::create_directories(world.Path(c.home));
        testsupport::Xvfb display;
        auto environment = world.Environment(display.Display());
        environment["HOME"] = world.Path(c.home);
        environment["XDG_DATA_HOME"] = c.data ? world.Path(c.data) : "";
        environment["XDG_CONFIG_HOME"] = "";
        const std::string output = world.Path("output.txt");
        ChildProcess program(VELLUMOR_PROGRAM, {}, environment, output);
        std::string window;
        EXPECT_EQ(FrameTitle(world, display.Display(), window), "Quoravel Vellumor [unnamed]");
        Quit(world, display.Display(), window, program);
        EXPECT_EQ(program.Wait(), 0) << ReadFile(output);
        EXPECT_NE(ReadFile(world.Path(c.log)).find("Quoravel Vellumor"), std::string::npos)
            << c.log << " holds no log; " << ReadFile(output);
        EXPECT_TRUE(fs::exists(world.Path(c.settings))) << c.settings;
    }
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
    // The book was read whole, its pages typed by their names: a topic opens in the help window.
    app.ShowHelpTopic(wxS("print-page"));
    wxString opened;
    std::function<void(wxWindow*)> search = [&](wxWindow* window) {
        if (auto* html = dynamic_cast<wxHtmlWindow*>(window))
            if (!html->GetOpenedPage().empty()) opened = html->GetOpenedPage();
        for (wxWindow* child : window->GetChildren()) search(child);
    };
    for (wxWindow* window : wxTopLevelWindows) search(window);
    EXPECT_TRUE(opened.EndsWith(wxS("print_page.htm"))) << opened;
    for (wxWindow* window : wxTopLevelWindows) window->Hide();
    EXPECT_EQ(fs::status(world.UserFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    ASSERT_TRUE(app.GetLogManager());
    EXPECT_NE(ReadFile(world.UserFolder() + "/log.txt").find("Quoravel Vellumor"),
              std::string::npos);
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
