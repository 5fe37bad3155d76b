// A failed check of the toolkit, with the answer the program's entry installs for one: a line
// with the check's place on the standard error and in the application log, no window, and the
// program goes on. The toolkit's own answer was a modal window whose Stop ended the program. So
// it goes on, and so it does after a library's warning, when the log cannot be written.
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/debug.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/LogManager.h"
#include "app/startup/Startup.h"
#include "tests/FileSizeLimit.h"
#include "tests/PlatformPackages.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/ProgramRun.h"
#include "tests/app/startup/ToolkitLines.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/CapturedStandardError.h"
#include "tests/support/EventPump.h"

namespace jek {
namespace {

std::set<GtkWidget*> GtkWindows() {
    std::set<GtkWidget*> windows;
    GList* list = gtk_window_list_toplevels();
    for (GList* item = list; item; item = item->next)
        windows.insert(static_cast<GtkWidget*>(item->data));
    g_list_free(list);
    return windows;
}

TEST(ToolkitChecksGuiTest, AFailedCheckIsLoggedWithItsPlaceAndShowsNoWindow) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("checks"));
    auto* grid = new wxGrid(frame, wxID_ANY);
    grid->CreateGrid(2, 1);
    frame->Show();
    ASSERT_TRUE(testing::Settle());
    const std::set<GtkWidget*> before = GtkWindows();

    testing::CLogCapture log;
    StartupMessagesLogOpened();
    // The program's answer in place of the test main's, which fails a case on any check.
    const wxAssertHandler_t testMain = wxSetAssertHandler(nullptr);
    CaptureToolkitChecks();
    int pos = 0;
    std::string written;
    {
        testing::CCapturedStandardError captured;
        // The check the data page's grid failed: a column it does not have. The call returns.
        pos = grid->GetColPos(1);
        written = captured.Release();
    }
    wxSetAssertHandler(testMain);
    ASSERT_TRUE(testing::Settle());

    EXPECT_EQ(pos, 1);
    // The place: the toolkit's function, file and line, and what it checked.
    EXPECT_EQ(written.rfind("quoravel-vellumor: toolkit assertion failed in GetColPos() at ", 0),
              0u)
        << written;
    for (const char* part : {"grid.cpp(", "idx < m_numCols", "invalid column index"})
        EXPECT_NE(written.find(part), std::string::npos) << part << " in " << written;
    // The lines the runs of the program are checked for name it.
    EXPECT_EQ(testing::ToolkitLines(written).size(), 1u) << written;
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ("quoravel-vellumor: " + log.Messages()[0] + "\n", written);
    EXPECT_EQ(GtkWindows(), before);
    frame->Destroy();
    ASSERT_TRUE(testing::Settle());
}

// What meets the program's log first once its writes fail.
enum class FirstOnTheFailingLog { ToolkitCheck, LibraryWarning };

void FailAToolkitCheck() {
    wxFAIL_MSG("a check that fails while the disk is full");
}

void WarnAsALibrary() {
    g_warning("a library's warning while the disk is full");
}

// Runs in a process of its own (it changes what the process may write, and on a fault it hangs
// or ends): the program's log in the folder, the program's answers to the toolkit's checks and
// to the libraries' messages, then the log's writes failing as on a full disk, and the failed
// check and the library's warning in the given order, and each once more. Its standard error
// goes to `errors`. Returns the exit code: 0 once everything returned.
int RunOnAFailingLog(const std::string& folder, int errors, FirstOnTheFailingLog first) {
    if (dup2(errors, STDERR_FILENO) < 0) return 2;
    if (tolv::IPackageManager::global) testsupport::UnloadPlatformPackages();
    testsupport::LoadPlatformPackages();
    const tolv::P<CLogManager> log = CLogManager::NewInstance(tolv::String((folder + "/").c_str()));
    CaptureStartupMessages();
    wxSetAssertHandler(nullptr);
    CaptureToolkitChecks();
    StartupMessagesLogOpened();
    // Nothing past the header reaches the file, as when the disk filled up after the start.
    const testsupport::FileSizeLimit full(std::filesystem::file_size(folder + "/log.txt"));
    if (first == FirstOnTheFailingLog::ToolkitCheck) {
        FailAToolkitCheck();
        WarnAsALibrary();
    } else {
        WarnAsALibrary();
        FailAToolkitCheck();
    }
    FailAToolkitCheck();
    WarnAsALibrary();
    tolv::ILogManager::global->warning(tolv::String("jek"), tolv::String("a later entry"));
    return 0;
}

// The lines of the text that hold the part.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
}

TEST(ToolkitChecksGuiTest, OnALogThatCannotBeWrittenFailedChecksAndLibraryWarningsReturn) {
    for (const FirstOnTheFailingLog first :
         {FirstOnTheFailingLog::ToolkitCheck, FirstOnTheFailingLog::LibraryWarning}) {
        SCOPED_TRACE(first == FirstOnTheFailingLog::ToolkitCheck ? "a failed check first"
                                                                 : "a library's warning first");
        const testsupport::TemporaryFolder folder("failing-log");
        // A pipe, which no file size limit cuts short; the lines are few, far below what it holds.
        int errors[2];
        ASSERT_EQ(pipe(errors), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(errors[0]);
            _exit(RunOnAFailingLog(folder.path(), errors[1], first));
        }
        close(errors[1]);
        const std::optional<int> status = testsupport::AwaitEnd(child, testing::Guard::Process);
        std::string written;
        char buffer[4096];
        for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;)
            written.append(buffer, static_cast<std::size_t>(n));
        close(errors[0]);
        if (!status) {
            ADD_FAILURE() << "hung: " << written;
            continue;
        }
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "wait status " << *status << ": " << written;
        // Every check and warning was told on the standard error.
        EXPECT_EQ(LinesWith(written, "a check that fails while the disk is full").size(), 2u)
            << written;
        EXPECT_EQ(LinesWith(written, "a library's warning while the disk is full").size(), 2u)
            << written;
        // The log's failure once, naming the log, and not as a library's warning.
        const std::vector<std::string> failure = LinesWith(written, "cannot be written");
        ASSERT_EQ(failure.size(), 1u) << written;
        EXPECT_NE(failure[0].find(folder.path("log.txt")), std::string::npos) << failure[0];
        EXPECT_EQ(testing::ToolkitLines(failure[0]), std::vector<std::string>()) << failure[0];
    }
}

}  // namespace
}  // namespace jek
