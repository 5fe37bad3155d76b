// What the jobs run in the program's own windows share: finding and pressing their windows,
// steps that wait for a modal window, and running the case again as a process of its own, in a
// world (home, XDG folders, a disc image) and on an X server of its own, with the toolkit reading
// that world when it starts.
//
// A job keeps the time of its test (tests/support/TestLimit.h): the test waits for the job's
// process until the guard of a process ends, and the job's own waits for conditions and loops end
// before that, at the same points as its test's. A new job or step names no time of its own:
// CWhenReady, WaitFor and QuitThroughTheButton guard it.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/html/helpfrm.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/AppIdentity.h"
#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "foundation/platform/SettingsStore.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/ProgramRun.h"
#include "tests/support/Deadline.h"
#include "wxutil/RegistryConfig.h"

namespace jek::testing {

// The window of that resource name below the parent, of that class; null when there is none.
template <typename T>
T* Named(wxWindow* parent, const char* name) {
    return dynamic_cast<T*>(wxWindow::FindWindowByName(wxString::FromUTF8(name), parent));
}

// A button press as the toolkit sends it.
inline void Press(wxWindow* button) {
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Runs the step once the condition holds, looking every 20 ms from a timer (a timer fires in
// every modal loop, the toolkit's own dialogs' too) until the hang guard of a condition ends,
// never from inside a yield (InsideYield). Lives for a step.
class CWhenReady {
public:
    CWhenReady(std::function<bool()> ready, std::function<void()> step)
        : m_ready(std::move(ready)), m_step(std::move(step)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (InsideYield() && !m_deadline.Passed()) return;
            const bool now = m_ready();
            if (!now && !m_deadline.Passed()) return;
            m_timer.Stop();
            if (now) {
                ran = true;
                m_step();
            }
        });
        m_timer.Start(20);
    }
    bool ran = false;

private:
    std::function<bool()> m_ready;
    std::function<void()> m_step;
    wxTimer m_timer;
    CDeadline m_deadline;
};

// A tick in the check box of that resource name, as a click gives it.
inline void Tick(wxWindow* parent, const char* name) {
    auto* box = Named<wxCheckBox>(parent, name);
    ASSERT_NE(box, nullptr) << name;
    box->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, box->GetId());
    tick.SetEventObject(box);
    tick.SetInt(1);
    box->GetEventHandler()->ProcessEvent(tick);
}

// The texts of the message boxes shown while it lives, each answered with OK without showing.
class CShownMessageBoxes : public wxModalDialogHook {
public:
    CShownMessageBoxes() { Register(); }
    ~CShownMessageBoxes() override { Unregister(); }
    std::vector<std::string> texts;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) return wxID_NONE;
        texts.push_back(box->GetMessage().utf8_string());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// The toolkit's modal dialog of that class that runs and shows now, or null.
template <typename T>
T* RunningDialog() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<T*>(window);
        if (dialog && dialog->IsModal() && dialog->IsShownOnScreen()) return dialog;
    }
    return nullptr;
}

// The program's modal frame (an editor) of that class that runs and shows now, or null.
template <typename T>
T* RunningFrame() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* frame = dynamic_cast<T*>(window);
        if (frame && frame->IsModalRunning() && frame->IsShownOnScreen()) return frame;
    }
    return nullptr;
}

// The help window while it shows, or null.
inline wxHtmlHelpFrame* ShownHelpFrame() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* help = dynamic_cast<wxHtmlHelpFrame*>(window);
        if (help && help->IsShownOnScreen()) return help;
    }
    return nullptr;
}

// The toolkit's message box while one shows, or null.
inline GtkWidget* ShownMessageBox() {
    GtkWidget* shown = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
        auto* window = GTK_WIDGET(entry->data);
        if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(window)) shown = window;
    }
    g_list_free(windows);
    return shown;
}

// How many of the program's windows show now.
inline int ShownWindows() {
    int shown = 0;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next)
        if (gtk_widget_get_mapped(GTK_WIDGET(entry->data))) ++shown;
    g_list_free(windows);
    return shown;
}

// The program's CD-database setting names the server on the loopback's port.
inline void UseCdDatabaseAt(int port) {
    CRegistryConfig settings(
        tolv::settings::KeyStore::forRoot(tolv::settings::KeyStore::Root::CurrentUser), nullptr,
        RegistryKey);
    ASSERT_TRUE(
        settings.Write(wxS("/freedb/servers"), wxString::Format(wxS("127.0.0.1:%d"), port)));
}

// The program's start-up as the program runs it, its files found beside the executable path
// given (this program's own by default); the main window's wizard, null when the start-up failed.
inline CStandAloneWizard* StartProgram(
    const wxString& executablePath = wxStandardPaths::Get().GetExecutablePath()) {
    // The test main installed the image handlers, which the start-up installs itself: twice,
    // the toolkit logs each as a duplicate.
    wxImage::CleanUpHandlers();
    wxTheApp->SetAppName(ApplicationName);
    wxTheApp->SetVendorName(VendorName);
    CZindarexApp& app = *CZindarexApp::GetInstance();
    app.SetupFolders(executablePath);
    if (app.Init() != CZindarexApp::StartOutcome::MainWindowShown) return nullptr;
    return dynamic_cast<CStandAloneWizard*>(app.GetWizard());
}

// The resource name of the main window's current page; empty when none shows.
inline std::string CurrentPage(CStandAloneWizard& wizard) {
    CWizardPage* page = wizard.GetCurrentPage();
    return page ? page->GetName().utf8_string() : std::string();
}

// Quit through the frame's button, as a user does, with the main loop running: answers whether
// the loop ended with the frame (before the hang guard of a loop ended it).
inline bool QuitThroughTheButton(wxFrame* frame) {
    bool timedOut = false;
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        timedOut = true;
        wxTheApp->ExitMainLoop();
    });
    wxTheApp->CallAfter([&] {
        Press(Named<wxWindow>(frame, "QuitButton"));
        guard.StartOnce(GuardMilliseconds(Guard::Loop));
    });
    wxTheApp->OnRun();
    guard.Stop();
    return !timedOut;
}

// The folders and the disc image of a job's world. The environment of the process that runs the
// job names it by `worldVariable`.
struct JobWorld {
    std::string home;
    std::string config;
    std::string image;
};

// What runs on the job's X server beside the program.
enum class Desktop {
    Bare,           // nothing: windows are placed by the toolkit and keys go where they are sent
    WindowManager,  // a window manager, as users have one (openbox unless another is named)
};

// Runs the current case again as a process of its own in the world, on an X server of the
// screen's size ("<width>x<height>x<depth>"), and expects it to pass; its output (standard output
// and error). The extra variables are set besides the world's. A desktop with a window manager
// has the one of that kind; a manager that does not manage windows fails the test at once, and the
// case is not run (no output).
inline std::string RunCaseInOwnWorld(
    const testsupport::TemporaryFolder& folder, const JobWorld& world, const char* worldVariable,
    const std::string& screen = "1280x1024x24", Desktop desktop = Desktop::Bare,
    const std::map<std::string, std::string>& extra = {},
    testsupport::ManagerKind managerKind = testsupport::ManagerKind::Openbox) {
    testsupport::Xvfb display(screen);
    std::optional<testsupport::WindowManager> manager;
    if (desktop == Desktop::WindowManager)
        manager.emplace(display.Display(), folder.path(), managerKind);
    // The job's windows would wait for a manager that is not there until its hang guards ended.
    if (manager && !manager->Managing()) return std::string();
    std::map<std::string, std::string> environment = {
        {worldVariable, folder.path()},
        {"HOME", world.home},
        {"XDG_CONFIG_HOME", world.config},
        {"XDG_DATA_HOME", folder.path("data")},
        {"XDG_CACHE_HOME", folder.path("cache")},
        {"XDG_RUNTIME_DIR", ""},
        {"DISPLAY", display.Display()},
        {"WAYLAND_DISPLAY", ""},
        {"GDK_BACKEND", "x11"},
        {"NO_AT_BRIDGE", "1"},
        // The desktop's settings store: the world has no session bus for the system's one.
        {"GSETTINGS_BACKEND", "memory"},
        {"VELLUMOR_SHARED_DISPLAY", ""},
        {"VELLUMOR_DISC_IMAGES", world.image},
        {"http_proxy", ""},
        {"HTTP_PROXY", ""},
        {"no_proxy", ""},
        {"NO_PROXY", ""},
    };
    for (const auto& [name, value] : extra) environment[name] = value;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string output = folder.path("output.txt");
    testsupport::ChildProcess job(
        std::filesystem::read_symlink("/proc/self/exe"),
        {std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()},
        environment, output, world.home);
    // Before the limit of the test: a job that hangs is ended with its output shown, where
    // CTest's limit would end the suite and show nothing of it. The job keeps the test's time, so
    // its own guards end first: a wait of its own that hung is in its output.
    const int code = job.Wait(Guard::Process);
    const std::string text = testsupport::ReadFile(output);
    EXPECT_EQ(code, 0) << text;
    return text;
}

// Runs the current case again as a process of its own under a window manager (openbox unless
// another is named), in a world of an empty home and settings folder below the scratch folder of
// that name; the variable names the world. The screen and extra variables as for
// RunCaseInOwnWorld; the output of that process.
inline std::string RunCaseInEmptyWorld(
    const char* scratch, const char* worldVariable, const std::string& screen = "1280x1024x24",
    const std::map<std::string, std::string>& extra = {},
    testsupport::ManagerKind managerKind = testsupport::ManagerKind::Openbox) {
    testsupport::TemporaryFolder folder(scratch);
    const JobWorld world{folder.path("home"), folder.path("config"), ""};
    std::filesystem::create_directories(world.home);
    std::filesystem::create_directories(world.config);
    return RunCaseInOwnWorld(folder, world, worldVariable, screen, Desktop::WindowManager, extra,
                             managerKind);
}

}  // namespace jek::testing
