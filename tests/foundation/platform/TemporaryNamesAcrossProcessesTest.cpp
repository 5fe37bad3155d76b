// Names that must differ between processes (temporary files of a replacement, files set aside,
// lock bytes of write-only openers) drawn in processes forked from one parent that drew such
// names before: a generator seeded once per process would give every child the parent's next
// numbers, so the children would all draw the same ones.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/platform/os/File.h"
#include "foundation/platform/os/FileOperations.h"
#include "foundation/platform/os/FileReplace.h"
#include "tests/TemporaryFolder.h"

namespace tolv::os {
namespace {

// Children that draw names where nothing else is: with a shared seed they would all draw one.
constexpr int Drawers = 24;
// More killed savers than a replacement makes attempts at a free name (100).
constexpr int KilledSavers = 110;

// Runs `work` in a forked child, which writes what it answers to the parent and then dies by
// SIGKILL, as a writer killed before it could finish; an empty answer stands for a failure.
// Answers what the child wrote.
std::string AnswerOfKilledChild(const std::function<std::string()>& work) {
    int channel[2];
    if (pipe(channel) != 0) return "";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::string answer = work() + "\n";
        if (write(channel[1], answer.data(), answer.size()) < 0) _exit(1);
        raise(SIGKILL);
        _exit(1);
    }
    close(channel[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!answer.empty()) answer.pop_back();
    return answer;
}

std::string NameIn(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The name of the temporary file a replacement of the target begins. The replacement is held
// until the process ends, so that a child killed meanwhile leaves the file as a killed writer does.
std::string LeftTemporary(const std::string& target) {
    static std::vector<std::unique_ptr<FileReplacement>> held;
    held.push_back(std::make_unique<FileReplacement>());
    if (!held.back()->begin(target).ok()) return "";
    return NameIn(held.back()->temporaryPath());
}

class TemporaryNamesAcrossProcessesTest : public ::testing::Test {
protected:
    testsupport::TemporaryFolder m_folder{"temporary-names"};
};

// Each child draws its name where no other child's file is, so that nothing but the drawing can
// make the names differ.
TEST_F(TemporaryNamesAcrossProcessesTest, ChildrenOfOneParentDrawDifferentNames) {
    struct Case {
        const char* label;
        // Draws a name for the file "document" in the folder and answers its random part.
        std::function<std::string(const std::string&)> draw;
    };
    const Case cases[] = {
        {"a replacement's temporary file",
         [](const std::string& folder) {
             const std::string name = LeftTemporary(folder + "/document");
             return name.substr(std::min(name.size(), std::string("document.~").size()));
         }},
        {"a file set aside",
         [](const std::string& folder) -> std::string {
             std::ofstream(folder + "/document") << "old";
             const Result<std::string> aside = renameAside(folder + "/document");
             if (!aside.ok()) return "";
             const std::string name = NameIn(aside.value());
             return name.substr(std::string("document.~").size());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string parentFolder = m_folder.path(std::string(c.label) + " parent");
        std::filesystem::create_directory(parentFolder);
        // The parent draws first, as a program does long before it forks.
        ASSERT_FALSE(c.draw(parentFolder).empty());
        std::set<std::string> drawn;
        for (int i = 0; i < Drawers; ++i) {
            const std::string folder =
                m_folder.path(std::string(c.label) + " " + std::to_string(i));
            std::filesystem::create_directory(folder);
            const std::string name = AnswerOfKilledChild([&] { return c.draw(folder); });
            ASSERT_FALSE(name.empty()) << "child " << i;
            drawn.insert(name);
        }
        EXPECT_EQ(drawn.size(), std::size_t(Drawers)) << "names repeated";
    }
}

// Savers of one file killed before the rename leave their temporary files; more of them than a
// saver makes attempts at a free name do not make later savers fail.
TEST_F(TemporaryNamesAcrossProcessesTest, SavesAfterManyKilledSaversSucceed) {
    const std::string target = m_folder.path("document.xml");
    ASSERT_FALSE(LeftTemporary(target).empty());
    std::set<std::string> left;
    for (int i = 0; i < KilledSavers; ++i) {
        const std::string name = AnswerOfKilledChild([&] { return LeftTemporary(target); });
        ASSERT_FALSE(name.empty()) << "killed saver " << i << " found no free name";
        left.insert(name);
    }
    EXPECT_EQ(left.size(), std::size_t(KilledSavers));
    for (const std::string& name : left)
        EXPECT_TRUE(std::filesystem::exists(m_folder.path(name))) << name;

    // Savers started together, each of them forked after all those kills.
    std::vector<pid_t> savers;
    for (int i = 0; i < 8; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string bytes = "saved by " + std::to_string(i);
            FileReplacement replacement;
            const bool saved = replacement.begin(target).ok() &&
                               replacement.write(bytes.data(), bytes.size()).ok() &&
                               replacement.commit().ok();
            _exit(saved ? 0 : 1);
        }
        savers.push_back(child);
    }
    for (const pid_t saver : savers) {
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a saver failed";
    }
    std::ifstream in(target);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(saved.starts_with("saved by ")) << saved;
}

// A file its owner may only write is opened with a write-only descriptor, whose open announces
// itself by a lock on a byte drawn at random; openers forked from one parent all hold it at once.
// Root may read any file, so the openers run as an ordinary user where the test is root.
TEST_F(TemporaryNamesAcrossProcessesTest, ForkedWriteOnlyOpenersOfOneFileAllOpenIt) {
    const std::string path = m_folder.path("write-only");
    std::ofstream(path) << "data";
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    ASSERT_EQ(chmod(m_folder.path().c_str(), 0755), 0);
    // Write-only, sharing reading and writing with the others.
    const auto opens = [&](File& file) {
        return file
            .open(path, File::Write, File::ShareRead | File::ShareWrite,
                  File::Creation::OpenExisting)
            .ok();
    };
    // 0 when every opener held the file at once.
    const auto openers = [&]() -> int {
        File first;
        if (!opens(first)) return 2;
        first.close();
        int release[2];
        if (pipe(release) != 0) return 3;
        int opened = 0;
        std::vector<pid_t> children;
        for (int i = 0; i < 24; ++i) {
            int answer[2];
            if (pipe(answer) != 0) return 3;
            const pid_t child = fork();
            if (child == 0) {
                close(release[1]);
                close(answer[0]);
                File file;
                const char result = opens(file) ? 'y' : 'n';
                if (write(answer[1], &result, 1) != 1) _exit(1);
                // Held open until the parent lets every child go.
                char ignored = 0;
                while (read(release[0], &ignored, 1) > 0) {
                }
                _exit(0);
            }
            close(answer[1]);
            char result = 0;
            if (read(answer[0], &result, 1) == 1 && result == 'y') ++opened;
            close(answer[0]);
            children.push_back(child);
        }
        close(release[1]);
        for (const pid_t child : children) waitpid(child, nullptr, 0);
        return opened == 24 ? 0 : 1;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(openers(), 0);
        return;
    }
    const uid_t nobody = 65534;
    ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(4);
        // Only a write-only descriptor can be had now.
        if (::open(path.c_str(), O_RDWR) >= 0) _exit(5);
        _exit(openers());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: an opener was refused";
}

}  // namespace
}  // namespace tolv::os
