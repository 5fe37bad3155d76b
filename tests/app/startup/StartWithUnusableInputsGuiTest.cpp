// The start-up with inputs it cannot use, as a user meets them: a home where the program cannot
// write (its folder cannot be made: a file stands where a folder of the path should be, which
// holds for the administrator too), a command-line argument that is a FIFO, a project that does
// not open, a folder or the name of nothing, and a FIFO among the themes. The user is told what
// went wrong, once and with its cause, or nothing where the start goes on as if no file had been
// named (and without the FIFO among the themes); nothing is written where it should not be, and
// nothing waits on a FIFO.
//
// Each case runs this test program again as a process of its own in a world of its own, whose
// start-up answers every message box and records what it showed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/StandardPaths.h"
#include "app/startup/Startup.h"
#include "project/Theme.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/wxutil/ScriptedPrompts.h"

namespace jek {
namespace {

namespace fs = std::filesystem;

// Set in the run of a case: its folder, which holds the argument the program is started with (a
// line, empty for none) and gets the report of what it showed. When it holds a folder "base",
// the program finds its files there, as it does beside its executable.
constexpr const char* WorldVariable = "VELLUMOR_UNUSABLE_INPUTS_WORLD";
constexpr const char* ArgumentName = "argument.txt";
constexpr const char* ReportName = "report.txt";
constexpr const char* BaseName = "base";

// What the user was shown, in order: the message boxes (answered with OK without showing), the
// program's questions and notices, and the messages of the toolkit's log, which a desktop
// program shows in a box of its own.
class CShownMessages : public wxModalDialogHook, public wxLog {
public:
    CShownMessages() {
        Register();
        m_oldLog = wxLog::SetActiveTarget(this);
        SetPrompts(&m_prompts);
    }
    ~CShownMessages() override {
        SetPrompts(nullptr);
        wxLog::SetActiveTarget(m_oldLog);
        Unregister();
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> all = m_shown;
        for (const auto& message : m_prompts.messages) all.push_back(message.text);
        return all;
    }

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) return wxID_NONE;
        m_shown.push_back(box->GetMessage().utf8_string());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Message) m_shown.push_back(message.utf8_string());
    }

private:
    std::vector<std::string> m_shown;
    testing::CScriptedPrompts m_prompts;
    wxLog* m_oldLog = nullptr;
};

// The run of a case: the program's start-up as it runs at start, the argument on its command
// line; the report names what was shown, a line each, and the main window's title.
void StartInWorld(const std::string& world) {
    std::string argument = testsupport::ReadFile(world + "/" + ArgumentName);
    if (!argument.empty() && argument.back() == '\n') argument.pop_back();
    std::vector<std::string> texts{"quoravel-vellumor"};
    if (!argument.empty()) texts.push_back(argument);
    std::vector<char*> arguments;
    for (std::string& text : texts) arguments.push_back(text.data());
    arguments.push_back(nullptr);
    wxTheApp->argc = static_cast<int>(texts.size());
    wxTheApp->argv.Init(wxTheApp->argc, arguments.data());

    std::vector<std::string> shown;
    std::string title;
    std::vector<std::string> themes;
    {
        CShownMessages messages;
        const std::string base = world + "/" + BaseName;
        const wxString executable = fs::is_directory(base)
                                        ? wxString::FromUTF8(base + "/bin/quoravel-vellumor")
                                        : wxStandardPaths::Get().GetExecutablePath();
        try {
            if (CStandAloneWizard* wizard = testing::StartProgram(executable))
                title = wizard->GetFrame()->GetTitle().utf8_string();
            const CThemeManager& manager = CThemeManager::GetInstance();
            for (std::size_t i = 0; i < manager.GetThemeCount(); ++i)
                themes.push_back(manager.GetTheme(i)->GetName().utf8_string());
        } catch (...) {
            // As the program's start reports what escaped it.
            ReportCurrentException(wxS("start-up"));
        }
        shown = messages.Messages();
    }
    CZindarexApp::GetInstance()->ReleaseWindows();
    std::ofstream report(world + "/" + ReportName, std::ios::binary);
    report << "title " << title << "\n";
    for (const std::string& theme : themes) report << "theme " << theme << "\n";
    for (std::string text : shown) {
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos;)
            text.replace(at, 1, "\\n");
        report << "shown " << text << "\n";
    }
}

struct SReport {
    std::string title;
    std::vector<std::string> shown;
    std::vector<std::string> themes;
};

SReport ReadReport(const std::string& file) {
    SReport report;
    std::istringstream lines(testsupport::ReadFile(file));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("title ", 0) == 0) report.title = line.substr(6);
        if (line.rfind("shown ", 0) == 0) report.shown.push_back(line.substr(6));
        if (line.rfind("theme ", 0) == 0) report.themes.push_back(line.substr(6));
    }
    return report;
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Whether a reader has the FIFO open now: only then can a writer open it without waiting.
bool FifoHasReader(const std::string& fifo) {
    const int end = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (end < 0) return false;
    ::close(end);
    return true;
}

TEST(StartWithUnusableInputsGuiTest, TheUserIsToldTheCauseOrNothingAndNothingWaits) {
    if (const char* world = std::getenv(WorldVariable)) {
        StartInWorld(world);
        return;
    }
    enum class Kind { BlockedHome, Fifo, Damaged, Folder, Nothing, ThemeFifo };
    struct Case {
        const char* what;
        Kind kind;
    };
    const Case cases[] = {
        {"a home where the program's folder cannot be made", Kind::BlockedHome},
        {"a FIFO as the project", Kind::Fifo},
        {"a project that does not open", Kind::Damaged},
        {"a folder as the project", Kind::Folder},
        {"the name of nothing as the project", Kind::Nothing},
        {"a FIFO among the themes", Kind::ThemeFifo},
    };
    // The program's own files, which a case's base folder shows beside its own themes folder.
    const fs::path ownBase = wxutil::ProgramBaseFolder(wxStandardPaths::Get().GetExecutablePath())
                                 .GetPath()
                                 .utf8_string();
    const std::string unnamed = "Quoravel Vellumor [unnamed]";
    const std::string openFailure =
        "An error occurred:\\n\\nThe project could not be opened from \"";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::TemporaryFolder folder("unusable");
        // The home, empty; the settings and data folders, and the cache, for the blocked home
        // below or at a file, where no folder can be made.
        const bool blocked = c.kind == Kind::BlockedHome;
        const testing::JobWorld world{folder.path("home"),
                                      folder.path(blocked ? "blocked/config" : "config"), ""};
        fs::create_directories(world.home);
        if (blocked) {
            for (const char* file : {"blocked", "data", "cache"})
                std::ofstream(folder.path(file)) << "a file where a folder should be";
        }
        const std::string argument = folder.path("argument.jekprj");
        // The FIFO that nothing may open.
        std::string fifo = argument;
        switch (c.kind) {
            case Kind::Fifo:
                ASSERT_EQ(mkfifo(argument.c_str(), 0600), 0);
                break;
            case Kind::Damaged:
                std::ofstream(argument, std::ios::binary) << "PK not a package";
                break;
            case Kind::Folder:
                fs::create_directory(argument);
                break;
            case Kind::ThemeFifo: {
                const fs::path base = folder.path(BaseName);
                fs::create_directories(base / "bin");
                for (const char* files : {"skins", "misc", "images", "lang", "data"})
                    fs::create_directory_symlink(ownBase / files, base / files);
                fs::create_directory(base / "themes");
                for (const auto& theme : fs::directory_iterator(ownBase / "themes"))
                    fs::create_symlink(theme.path(), base / "themes" / theme.path().filename());
                fifo = (base / "themes" / "pipe.jektheme").string();
                ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
                break;
            }
            default:
                break;
        }
        const bool named = !blocked && c.kind != Kind::ThemeFifo;
        std::ofstream(folder.path(ArgumentName)) << (named ? argument : std::string()) << "\n";
        const std::set<std::string> before = Entries(folder.path());
        // Nothing may open the FIFO while the program starts: a reader would wait for a writer
        // that never comes.
        std::atomic<bool> started{true};
        std::atomic<bool> fifoRead{false};
        std::thread watch([&] {
            while (started && (c.kind == Kind::Fifo || c.kind == Kind::ThemeFifo)) {
                if (FifoHasReader(fifo)) fifoRead = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        testing::RunCaseInOwnWorld(folder, world, WorldVariable);
        started = false;
        watch.join();
        EXPECT_FALSE(fifoRead) << "the program opened the FIFO to read it";
        const SReport report = ReadReport(folder.path(ReportName));

        std::set<std::string> after = before;
        after.insert({ReportName, "output.txt"});
        switch (c.kind) {
            case Kind::BlockedHome: {
                // One message that names the folder and that it cannot be written, and why; no
                // window, and nothing written anywhere.
                const std::string userFolder = folder.path("data/Quoravel Vellumor/");
                EXPECT_EQ(report.shown.size(), 1u) << ::testing::PrintToString(report.shown);
                if (report.shown.empty()) break;
                EXPECT_EQ(report.shown[0], "An error occurred:\\n\\nThe program's folder \"" +
                                               userFolder +
                                               "\" cannot be written: Not a directory");
                EXPECT_EQ(report.title, "");
                EXPECT_EQ(Entries(folder.path()), after);
                EXPECT_TRUE(fs::is_empty(world.home));
                for (const char* file : {"blocked", "data", "cache"})
                    EXPECT_TRUE(fs::is_regular_file(folder.path(file))) << file;
                break;
            }
            case Kind::Fifo:
            case Kind::Damaged: {
                // The wizard's message for a project that does not open, then a new project.
                EXPECT_EQ(report.shown.size(), 1u) << ::testing::PrintToString(report.shown);
                if (report.shown.empty()) break;
                EXPECT_EQ(report.shown[0].rfind(openFailure + argument + "\": ", 0), 0u)
                    << report.shown[0];
                if (c.kind == Kind::Fifo) {
                    EXPECT_EQ(report.shown[0],
                              openFailure + argument + "\": it is no regular file");
                    EXPECT_TRUE(fs::is_fifo(argument));
                }
                EXPECT_EQ(report.title, unnamed);
                break;
            }
            case Kind::ThemeFifo: {
                // A new project, without a word, and every theme but the FIFO.
                EXPECT_EQ(report.shown, std::vector<std::string>{});
                EXPECT_EQ(report.title, unnamed);
                std::vector<std::string> shipped;
                for (const auto& theme : fs::directory_iterator(ownBase / "themes"))
                    shipped.push_back(theme.path().stem().string());
                std::sort(shipped.begin(), shipped.end());
                EXPECT_FALSE(shipped.empty());
                EXPECT_EQ(report.themes, shipped);
                EXPECT_TRUE(fs::is_fifo(fifo));
                break;
            }
            case Kind::Folder:
            case Kind::Nothing:
                // A new project, without a word; the folder stays empty, nothing takes the name.
                EXPECT_EQ(report.shown, std::vector<std::string>{});
                EXPECT_EQ(report.title, unnamed);
                if (c.kind == Kind::Folder) {
                    EXPECT_TRUE(fs::is_empty(argument));
                } else {
                    EXPECT_FALSE(fs::exists(argument));
                }
                break;
        }
    }
}

}  // namespace
}  // namespace jek
