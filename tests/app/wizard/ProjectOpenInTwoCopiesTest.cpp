// One project open in two running copies of the program, and a project file that another program
// replaces, appends to, truncates or deletes while it is open: a save never replaces a file that
// changed on disk since this copy read or wrote it without asking, the answer No keeps that file
// and the user's work, and nothing is left behind that could stand in the way of a later open or
// save. Each copy is the real main window; the second one runs in a child process of this test
// program, which it starts again for that.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <wx/filedlg.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/wizard/FrameWizard.h"
#include "tests/FileContents.h"
#include "tests/FileSizeLimit.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/ProgramRun.h"
#include "tests/app/wizard/MainWindowFixture.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testsupport::FolderNames;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Set in a copy's environment: the case ChildCopy then obeys the commands on this descriptor and
// answers on the next one.
const char* const CopyVariable = "JEK_TEST_PROJECT_COPY";
constexpr int CommandsIn = 3;
constexpr int RepliesOut = 4;
const char* const ChangedQuestion = "was changed on disk since it was opened or saved here";

// One line from the descriptor, without its end; false at the end of the stream.
bool ReadLine(int descriptor, std::string& line) {
    line.clear();
    for (char c = 0;;) {
        const ssize_t n = ::read(descriptor, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (c == '\n') return true;
        line += c;
    }
}

void WriteLine(int descriptor, const std::string& line) {
    const std::string text = line + "\n";
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(descriptor, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ASSERT_GT(n, 0) << "the other end of the pipe is gone";
        done += static_cast<std::size_t>(n);
    }
}

// What a save through the main window's Save command showed: the questions it asked, with the
// first one's text, caption and style, and whether the title still marks changes and the project
// is still changed.
struct SaveOutcome {
    int asked = 0;
    std::string question;
    std::string caption;
    long style = 0;
    bool starred = false;
    bool changed = false;
};

// One line with the fields apart by tabs, the question's line ends written as "\n".
std::string Encode(const SaveOutcome& outcome) {
    std::string question = outcome.question;
    for (std::size_t at = 0; (at = question.find('\n', at)) != std::string::npos; at += 2) {
        question.replace(at, 1, "\\n");
    }
    return std::to_string(outcome.asked) + "\t" + std::to_string(outcome.style) + "\t" +
           std::to_string(outcome.starred) + "\t" + std::to_string(outcome.changed) + "\t" +
           outcome.caption + "\t" + question;
}

SaveOutcome Decode(const std::string& reply) {
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        const std::size_t tab = reply.find('\t', from);
        fields.push_back(reply.substr(from, tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
    SaveOutcome outcome;
    if (fields.size() != 6) {
        ADD_FAILURE() << "not a save's outcome: " << reply;
        return outcome;
    }
    outcome.asked = std::stoi(fields[0]);
    outcome.style = std::stol(fields[1]);
    outcome.starred = fields[2] == "1";
    outcome.changed = fields[3] == "1";
    outcome.caption = fields[4];
    outcome.question = fields[5];
    for (std::size_t at = 0; (at = outcome.question.find("\\n", at)) != std::string::npos; ++at) {
        outcome.question.replace(at, 2, "\n");
    }
    return outcome;
}

// The title a project file holds, read as a fresh project reads it.
std::string TitleIn(const std::string& path) {
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(path));
    return project->GetContent()->GetTitle().utf8_string();
}

// A project with the title and one target in use, so that the main window's pages can be left.
void WriteProject(const std::string& path, const std::string& title) {
    const tolv::P<CProject> project = CProject::NewInstance();
    project->GetContent()->SetTitle(wxString::FromUTF8(title));
    const tolv::P<CDocument> document = project->GetDocument(TargetBluRayCase);
    CDocumentFormat* format =
        CFormatsManager::GetInstance()->FindDefaultFormat(TargetBluRayCase, wxPAPER_A4);
    ASSERT_NE(format, nullptr);
    document->SetFormat(tolv::P<CDocumentFormat>(format));
    document->m_used = true;
    project->Save(wxString::FromUTF8(path));
}

void AppendTo(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::app) << "appended by another program";
}

// Waits until a change made now gives the file a later change time than the one it has: the
// system stamps files from a clock that moves in steps of a few milliseconds.
void WaitUntilTheClockPassesTheChangeTimeOf(const std::string& path) {
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    const auto passed = [&] {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now.tv_sec > status.st_ctim.tv_sec ||
               (now.tv_sec == status.st_ctim.tv_sec && now.tv_nsec > status.st_ctim.tv_nsec);
    };
    const auto deadline = testing::GuardEnd(testing::Guard::Condition);
    while (!passed()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the clock stands still";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Another copy of the program: this test program started again, running ChildCopy with its own
// real main window, driven through two pipes.
class CopyOfTheProgram {
public:
    explicit CopyOfTheProgram(const std::string& log) : m_log(log) {
        int commands[2] = {-1, -1};
        int replies[2] = {-1, -1};
        if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(replies, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], CommandsIn);
        posix_spawn_file_actions_adddup2(&actions, replies[1], RepliesOut);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // A copy that ended early must fail the test, not end it: a write to its pipe is an
        // error here. The copy itself starts with the signal as usual.
        m_pipeHandler = ::signal(SIGPIPE, SIG_IGN);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t usual;
        sigemptyset(&usual);
        sigaddset(&usual, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &usual);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=ProjectOpenInTwoCopiesTest.ChildCopy";
        char* arguments[] = {program.data(), filter.data(), nullptr};
        // The display's keys and buttons are the parent's: the copy leaves them alone. It keeps
        // the test's time, so that its own waits end before the wait for it here.
        std::map<std::string, std::string> changes = testing::TimeOfTheTest();
        changes[CopyVariable] = "1";
        changes["VELLUMOR_SHARED_DISPLAY"] = "";
        std::vector<std::string> variables = testsupport::EnvironmentWith(changes);
        std::vector<char*> environment;
        for (std::string& variable : variables) environment.push_back(variable.data());
        environment.push_back(nullptr);
        const int failed = posix_spawn(&m_pid, program.c_str(), &actions, &attributes, arguments,
                                       environment.data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(commands[0]);
        ::close(replies[1]);
        m_commands = commands[1];
        m_replies = replies[0];
        if (failed != 0) {
            ADD_FAILURE() << "the copy did not start";
            m_pid = -1;
        }
    }
    CopyOfTheProgram(const CopyOfTheProgram&) = delete;
    CopyOfTheProgram& operator=(const CopyOfTheProgram&) = delete;
    ~CopyOfTheProgram() {
        if (m_commands >= 0) ::close(m_commands);
        if (m_replies >= 0) ::close(m_replies);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::signal(SIGPIPE, m_pipeHandler);
    }

    // Opens the project file through the main window; the title it shows then.
    std::string Open(const std::string& path) { return Ask("open " + path); }
    // Gives the project the title, as the data page does, then saves through the main window's
    // Save command; a question about the file is answered as given ("yes", "no" or "none" when
    // none is expected: OK, which is no Yes).
    SaveOutcome Save(const std::string& answer, const std::string& title) {
        return Decode(Ask("save " + answer + " " + title));
    }
    // Closes the copy the hard way, as a crash does.
    void Kill() {
        ASSERT_GT(m_pid, 0);
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    // Ends the copy; it must have passed.
    void Quit() {
        if (m_pid <= 0) return;
        WriteLine(m_commands, "quit");
        int status = 0;
        // A copy under the sanitizers on a busy machine may take long to end; the guard only
        // keeps a copy that hangs from hanging the suite.
        const auto deadline = testing::GuardEnd(testing::Guard::Process);
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the copy did not end";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_pid = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy failed:\n"
                                                                   << ReadFileBytes(m_log);
    }

private:
    std::string Ask(const std::string& command) {
        if (m_pid <= 0) return {};
        WriteLine(m_commands, command);
        std::string reply;
        // A copy under the sanitizers on a busy machine may take long to start and to answer.
        const auto deadline = testing::GuardEnd(testing::Guard::Condition);
        for (char c = 0;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{m_replies, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) == 0) {
                ADD_FAILURE() << "no answer to \"" << command << "\":\n" << ReadFileBytes(m_log);
                return {};
            }
            const ssize_t n = ::read(m_replies, &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ADD_FAILURE() << "the copy ended at \"" << command << "\":\n"
                              << ReadFileBytes(m_log);
                return {};
            }
            if (c == '\n') return reply;
            reply += c;
        }
    }

    std::string m_log;
    void (*m_pipeHandler)(int) = SIG_DFL;
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_replies = -1;
};

class ProjectOpenInTwoCopiesTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        wizard->ShowWizard();
    }

    std::string Title() const { return wizard->GetFrame()->GetTitle().utf8_string(); }
    bool Starred() const { return Title().ends_with(" *]"); }

    // A change the data page would make.
    void Edit(const std::string& title) {
        Project().GetContent()->SetTitle(wxString::FromUTF8(title));
        wizard->SetChanged(true);
    }
    // The main window's Save command, the answers given to the questions it asks.
    SaveOutcome SaveThroughTheWindow(std::deque<int> answers) {
        prompts.messages.clear();
        prompts.answers = std::move(answers);
        Command(CFrameWizard::SaveId);
        return Outcome();
    }
    // What the last command showed.
    SaveOutcome Outcome() {
        SaveOutcome outcome;
        outcome.asked = static_cast<int>(prompts.messages.size());
        if (!prompts.messages.empty()) {
            outcome.question = prompts.messages.front().text;
            outcome.caption = prompts.messages.front().caption;
            outcome.style = prompts.messages.front().style;
        }
        outcome.starred = Starred();
        outcome.changed = Project().IsChanged();
        return outcome;
    }
    // The title changed, then saved; a question about the file answered "yes", "no" or, where
    // none is expected, "none" (OK, which is no Yes).
    SaveOutcome EditAndSave(const std::string& answer, const std::string& title) {
        Edit(title);
        return SaveThroughTheWindow({answer == "yes"  ? wxID_YES
                                     : answer == "no" ? wxID_NO
                                                      : wxID_OK});
    }
    // The question about a file changed on disk, asked once, naming the file, No its default.
    void ExpectAskedAbout(const SaveOutcome& outcome, const std::string& path) {
        EXPECT_EQ(outcome.asked, 1);
        EXPECT_NE(outcome.question.find("\"" + path + "\""), std::string::npos) << outcome.question;
        EXPECT_NE(outcome.question.find(ChangedQuestion), std::string::npos) << outcome.question;
        EXPECT_EQ(outcome.style & (wxYES_NO | wxCANCEL), wxYES_NO);
        EXPECT_TRUE(outcome.style & wxNO_DEFAULT);
        EXPECT_EQ(outcome.caption, "Save project");
    }

    testsupport::TemporaryFolder folder{"two-copies"};
};

// A copy of the program for the case below: obeys "open <path>", "save <answer> <title>" and
// "quit" from its parent, answering each on the other pipe.
TEST_F(ProjectOpenInTwoCopiesTest, ChildCopy) {
    if (!std::getenv(CopyVariable)) GTEST_SKIP() << "a copy of the program that a case starts";
    for (std::string command; ReadLine(CommandsIn, command) && command != "quit";) {
        const std::size_t blank = command.find(' ');
        const std::string verb = command.substr(0, blank);
        const std::string rest = blank == std::string::npos ? "" : command.substr(blank + 1);
        std::string reply;
        try {
            if (verb == "open") {
                prompts.answers.clear();
                EXPECT_TRUE(wizard->OpenProject(wxString::FromUTF8(rest)));
                reply = "opened " + Project().GetContent()->GetTitle().utf8_string();
            } else if (verb == "save") {
                const std::size_t title = rest.find(' ');
                reply = Encode(EditAndSave(rest.substr(0, title), rest.substr(title + 1)));
            } else {
                ADD_FAILURE() << "unknown command " << command;
            }
        } catch (const std::exception& error) {
            reply = std::string("failed ") + error.what();
        }
        WriteLine(RepliesOut, reply);
    }
}

// The project open in this window and in another copy, each changing the title and saving in
// turn: a save over the other copy's saved file is asked about, and answered No it writes
// nothing and leaves the project changed; answered Yes it replaces the file. The file always
// holds the last save that succeeded.
TEST_F(ProjectOpenInTwoCopiesTest, TheLaterSaveNeverReplacesTheEarlierOneUnasked) {
    const testsupport::TemporaryFolder logs{"two-copies-logs"};
    const std::string path = folder.path("disc.jekprj");
    WriteProject(path, "As opened");
    CopyOfTheProgram other(logs.path("other.log"));
    ASSERT_TRUE(wizard->OpenProject(wxString::FromUTF8(path)));
    ASSERT_EQ(other.Open(path), "opened As opened");

    enum Copy { This, Other };
    struct Step {
        const char* name;
        Copy copy;
        const char* answer;
        const char* title;
        bool asked;
        bool replaces;
    };
    const Step steps[] = {
        {"this copy saves first: nothing changed since it opened the file", This, "none",
         "Saved here", false, true},
        {"the other copy would replace that save: No", Other, "no", "Saved there", true, false},
        {"asked again at the next save: No", Other, "no", "Saved there", true, false},
        {"this copy saves over its own save", This, "none", "Saved here again", false, true},
        {"the other copy replaces it when the user says Yes", Other, "yes", "Saved there", true,
         true},
        {"now this copy is the one asked: No", This, "no", "Here once more", true, false},
        {"the other copy saves over its own save", Other, "none", "There again", false, true},
        {"this copy replaces it when the user says Yes", This, "yes", "Here at last", true, true},
    };
    std::string saved = "As opened";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string before = ReadFileBytes(path);
        const SaveOutcome outcome = step.copy == This ? EditAndSave(step.answer, step.title)
                                                      : other.Save(step.answer, step.title);
        if (step.asked) {
            ExpectAskedAbout(outcome, path);
        } else {
            EXPECT_EQ(outcome.asked, 0) << outcome.question;
        }
        EXPECT_EQ(outcome.starred, !step.replaces);
        EXPECT_EQ(outcome.changed, !step.replaces);
        if (step.replaces) {
            saved = step.title;
        } else {
            EXPECT_TRUE(ReadFileBytes(path) == before) << "the file was replaced unasked";
        }
        EXPECT_EQ(TitleIn(path), saved);
        EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"disc.jekprj"});
    }

    // A copy that ends the hard way leaves nothing that stands in a later copy's way.
    other.Kill();
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"disc.jekprj"});
    CopyOfTheProgram third(logs.path("third.log"));
    EXPECT_EQ(third.Open(path), "opened " + saved);
    const SaveOutcome outcome = third.Save("none", "Saved by a third copy");
    EXPECT_EQ(outcome.asked, 0) << outcome.question;
    EXPECT_FALSE(outcome.starred);
    EXPECT_EQ(TitleIn(path), "Saved by a third copy");
    third.Quit();
}

// Another program changes the project's file while it is open here: replaces it with a file
// renamed over it, appends to it, truncates it, or rewrites it in place keeping its size and its
// modification time. Each is asked about as another copy's save is: Escape and No keep that file
// and the user's work, Yes replaces it. A file deleted is written without a question, and one
// only read is no change.
TEST_F(ProjectOpenInTwoCopiesTest, AFileAnotherProgramChangedIsTreatedAlike) {
    enum class Change {
        RenamedOver,
        Appended,
        Truncated,
        RewrittenKeepingSizeAndTime,
        Deleted,
        Read
    };
    struct Case {
        const char* name;
        Change change;
        bool asked;
    };
    const Case cases[] = {
        {"replaced by a file renamed over it", Change::RenamedOver, true},
        {"appended to", Change::Appended, true},
        {"truncated", Change::Truncated, true},
        {"rewritten in place, its size and modification time kept",
         Change::RewrittenKeepingSizeAndTime, true},
        {"deleted", Change::Deleted, false},
        {"only read", Change::Read, false},
    };
    const std::string path = folder.path("disc.jekprj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProject(path, "As opened");
        ASSERT_TRUE(wizard->OpenProject(wxString::FromUTF8(path)));
        Edit("Changed here");
        switch (c.change) {
            case Change::RenamedOver: {
                const std::string other = folder.path("other.jekprj");
                WriteProject(other, "Another program's");
                std::filesystem::rename(other, path);
                break;
            }
            case Change::Appended:
                AppendTo(path);
                break;
            case Change::Truncated:
                ASSERT_EQ(::truncate(path.c_str(), off_t(std::filesystem::file_size(path) / 2)), 0);
                break;
            case Change::RewrittenKeepingSizeAndTime: {
                WaitUntilTheClockPassesTheChangeTimeOf(path);
                struct stat before {};
                ASSERT_EQ(::stat(path.c_str(), &before), 0);
                std::string bytes = ReadFileBytes(path);
                bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
                {
                    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
                    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                }
                const timespec times[2] = {before.st_atim, before.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
                struct stat after {};
                ASSERT_EQ(::stat(path.c_str(), &after), 0);
                ASSERT_EQ(after.st_ino, before.st_ino);
                ASSERT_EQ(after.st_size, before.st_size);
                ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
                ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
                break;
            }
            case Change::Deleted:
                std::filesystem::remove(path);
                break;
            case Change::Read:
                EXPECT_FALSE(ReadFileBytes(path).empty());
                break;
        }
        if (c.asked) {
            const std::string onDisk = ReadFileBytes(path);
            for (const int answer : {wxID_CANCEL, wxID_NO}) {
                SCOPED_TRACE(answer == wxID_NO ? "No" : "Escape");
                const SaveOutcome outcome = SaveThroughTheWindow({answer});
                ExpectAskedAbout(outcome, path);
                EXPECT_TRUE(outcome.starred);
                EXPECT_TRUE(outcome.changed);
                EXPECT_TRUE(ReadFileBytes(path) == onDisk) << "the file was replaced unasked";
                EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"disc.jekprj"});
            }
            const SaveOutcome outcome = SaveThroughTheWindow({wxID_YES});
            ExpectAskedAbout(outcome, path);
            EXPECT_FALSE(outcome.starred);
        } else {
            const SaveOutcome outcome = SaveThroughTheWindow({});
            EXPECT_EQ(outcome.asked, 0) << outcome.question;
            EXPECT_FALSE(outcome.starred);
        }
        EXPECT_EQ(TitleIn(path), "Changed here");
        EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"disc.jekprj"});
        // What the save wrote is this copy's file now: the next save asks nothing.
        const SaveOutcome next = EditAndSave("none", "Changed once more");
        EXPECT_EQ(next.asked, 0) << next.question;
        EXPECT_FALSE(next.starred);
        EXPECT_EQ(TitleIn(path), "Changed once more");
    }
}

// Save As onto the project's own file is a save over it, asked about when the file changed on
// disk. Onto another existing file it is what the file dialog asked about, and no more; the file
// saved as is the one the next save compares.
TEST_F(ProjectOpenInTwoCopiesTest, SaveAsOntoTheOwnFileAsksAndOntoAnotherTheDialogAsked) {
    const std::string path = folder.path("disc.jekprj");
    const std::string other = folder.path("other.jekprj");
    const std::string fresh = folder.path("fresh.jekprj");
    WriteProject(path, "As opened");
    WriteProject(other, "Another project");
    ASSERT_TRUE(wizard->OpenProject(wxString::FromUTF8(path)));
    const auto saveAs = [&](const std::string& target, std::deque<int> answers) {
        prompts.files.clear();
        prompts.values = {wxString::FromUTF8(target)};
        prompts.messages.clear();
        prompts.answers = std::move(answers);
        Command(CFrameWizard::SaveAsId);
        EXPECT_EQ(prompts.files.size(), 1u);
        if (!prompts.files.empty()) EXPECT_TRUE(prompts.files[0].style & wxFD_OVERWRITE_PROMPT);
        return Outcome();
    };

    Edit("Changed here");
    AppendTo(path);
    const std::string onDisk = ReadFileBytes(path);
    SaveOutcome outcome = saveAs(path, {wxID_NO});
    ExpectAskedAbout(outcome, path);
    EXPECT_TRUE(outcome.starred);
    EXPECT_TRUE(ReadFileBytes(path) == onDisk);

    outcome = saveAs(other, {});
    EXPECT_EQ(outcome.asked, 0) << outcome.question;
    EXPECT_FALSE(outcome.starred);
    EXPECT_EQ(TitleIn(other), "Changed here");
    EXPECT_TRUE(ReadFileBytes(path) == onDisk);

    // The file saved as is the project's file now.
    Edit("Changed again");
    AppendTo(other);
    outcome = SaveThroughTheWindow({wxID_NO});
    ExpectAskedAbout(outcome, other);
    EXPECT_TRUE(outcome.starred);

    outcome = saveAs(fresh, {});
    EXPECT_EQ(outcome.asked, 0) << outcome.question;
    EXPECT_FALSE(outcome.starred);
    outcome = EditAndSave("none", "Saved to the new file again");
    EXPECT_EQ(outcome.asked, 0) << outcome.question;
    EXPECT_EQ(TitleIn(fresh), "Saved to the new file again");
    EXPECT_EQ(FolderNames(folder.path()),
              (std::vector<std::string>{"disc.jekprj", "fresh.jekprj", "other.jekprj"}));
}

// Saving the changes before a new project, an open or the end: answered No, the question about
// the changed file stops the command, and the user's work stays.
TEST_F(ProjectOpenInTwoCopiesTest, ASaveBeforeNewOpenOrExitThatIsRefusedKeepsTheWork) {
    enum class Then { New, Open, Exit };
    const std::pair<const char*, Then> commands[] = {
        {"new project", Then::New}, {"open", Then::Open}, {"exit", Then::Exit}};
    const std::string path = folder.path("disc.jekprj");
    const std::string other = folder.path("other.jekprj");
    WriteProject(other, "Another project");
    for (const auto& [name, then] : commands) {
        SCOPED_TRACE(name);
        WriteProject(path, "As opened");
        Project().SetChanged(false);
        ASSERT_TRUE(wizard->OpenProject(wxString::FromUTF8(path)));
        Edit("Work here");
        AppendTo(path);
        const std::string onDisk = ReadFileBytes(path);
        prompts.messages.clear();
        // Save the changes: Yes; replace the changed file: No.
        prompts.answers = {wxID_YES, wxID_NO};
        bool done = true;
        switch (then) {
            case Then::New:
                done = wizard->NewProject();
                break;
            case Then::Open:
                done = wizard->OpenProject(wxString::FromUTF8(other));
                break;
            case Then::Exit:
                done = wizard->Exit();
                break;
        }
        EXPECT_FALSE(done);
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_NE(prompts.messages[1].text.find(ChangedQuestion), std::string::npos);
        EXPECT_EQ(Project().GetContent()->GetTitle(), wxS("Work here"));
        EXPECT_EQ(Project().m_path, wxString::FromUTF8(path));
        EXPECT_TRUE(Project().IsChanged());
        EXPECT_TRUE(Starred());
        EXPECT_TRUE(ReadFileBytes(path) == onDisk);
    }
}

// An open that fails and a save that fails leave what the project knows of its file: the next
// save over the unchanged file asks nothing, and one over a file changed since is still asked
// about.
TEST_F(ProjectOpenInTwoCopiesTest, AFailedOpenOrSaveKeepsWhatTheProjectKnowsOfItsFile) {
    const std::string path = folder.path("disc.jekprj");
    const std::string damaged = folder.path("damaged.jekprj");
    WriteProject(path, "As opened");
    WriteFileBytes(damaged, "This is a letter, not a project.\n");
    ASSERT_TRUE(wizard->OpenProject(wxString::FromUTF8(path)));
    EXPECT_THROW(wizard->OpenProject(wxString::FromUTF8(damaged)), tolv::CException);
    SaveOutcome outcome = EditAndSave("none", "After a failed open");
    EXPECT_EQ(outcome.asked, 0) << outcome.question;
    EXPECT_FALSE(outcome.starred);
    EXPECT_EQ(TitleIn(path), "After a failed open");

    // A save that fails half way: the file-size limit lets only part of the package out.
    Edit("After a failed save");
    {
        const testsupport::FileSizeLimit limit(64);
        EXPECT_THROW(wizard->SaveProject(), tolv::CException);
    }
    EXPECT_TRUE(Starred());
    EXPECT_EQ(TitleIn(path), "After a failed open");
    outcome = SaveThroughTheWindow({});
    EXPECT_EQ(outcome.asked, 0) << outcome.question;
    EXPECT_FALSE(outcome.starred);
    EXPECT_EQ(TitleIn(path), "After a failed save");

    outcome = [&] {
        Edit("Over a changed file");
        AppendTo(path);
        return SaveThroughTheWindow({wxID_NO});
    }();
    ExpectAskedAbout(outcome, path);
    EXPECT_TRUE(outcome.starred);
}

// A caller that cannot ask: the save over a file changed on disk stops with the save's error,
// which names the file and the cause, and writes nothing.
TEST_F(ProjectOpenInTwoCopiesTest, WithoutAQuestionASaveOverAChangedFileIsTheSaveError) {
    const std::string path = folder.path("disc.jekprj");
    WriteProject(path, "As opened");
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(path));
    project->GetContent()->SetTitle(wxS("Changed here"));
    AppendTo(path);
    const std::string onDisk = ReadFileBytes(path);
    try {
        project->Save(wxString::FromUTF8(path));
        ADD_FAILURE() << "saved over a file changed on disk";
    } catch (const wxutil::CWXError& error) {
        const std::string message = error.GetWxMessage().utf8_string();
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        EXPECT_NE(message.find("changed on disk"), std::string::npos) << message;
    }
    EXPECT_TRUE(ReadFileBytes(path) == onDisk);
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"disc.jekprj"});
}

}  // namespace
}  // namespace jek
