#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "wxutil/AtomicFileOutputStream.h"

namespace jek {
namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

unsigned ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

class AtomicFileOutputStreamTest : public ::testing::Test {
protected:
    std::string Target() const { return m_folder.path("project.jekprj"); }
    testsupport::TemporaryFolder m_folder;
};

TEST_F(AtomicFileOutputStreamTest, TheTargetChangesOnlyAtTheCommit) {
    WriteFileBytes(Target(), "old contents");
    ASSERT_EQ(chmod(Target().c_str(), 0640), 0);
    {
        CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
        ASSERT_TRUE(stream.IsOk()) << stream.GetErrorText();
        EXPECT_TRUE(stream.IsSeekable());
        stream.Write("new contents, long", 18);
        // A writer of a package goes back to fill in a size.
        EXPECT_EQ(stream.TellO(), 18);
        EXPECT_EQ(stream.SeekO(4), 4);
        stream.Write("NEW", 3);
        EXPECT_EQ(stream.SeekO(0, wxFromEnd), 18);
        EXPECT_EQ(ReadFileBytes(Target()), "old contents");
        EXPECT_EQ(FolderNames(m_folder.path()).size(), 2u);
        EXPECT_TRUE(stream.Commit()) << stream.GetErrorText();
        EXPECT_FALSE(stream.Commit());
    }
    EXPECT_EQ(ReadFileBytes(Target()), "new NEWtents, long");
    EXPECT_EQ(ModeOf(Target()), 0640u);
    EXPECT_EQ(FolderNames(m_folder.path()), std::vector<std::string>{"project.jekprj"});
}

TEST_F(AtomicFileOutputStreamTest, AStreamDroppedOrDiscardedLeavesTheTarget) {
    WriteFileBytes(Target(), "old");
    {
        CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
        stream.Write("never", 5);
    }
    EXPECT_EQ(ReadFileBytes(Target()), "old");
    EXPECT_EQ(FolderNames(m_folder.path()), std::vector<std::string>{"project.jekprj"});

    CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
    stream.Write("never", 5);
    stream.Discard();
    EXPECT_FALSE(stream.Commit());
    EXPECT_EQ(ReadFileBytes(Target()), "old");
    EXPECT_EQ(FolderNames(m_folder.path()), std::vector<std::string>{"project.jekprj"});
}

TEST_F(AtomicFileOutputStreamTest, FailuresAreToldAndLeaveNothingBehind) {
    // A read-only file is not replaced, also for a process that could.
    WriteFileBytes(Target(), "old");
    ASSERT_EQ(chmod(Target().c_str(), 0444), 0);
    {
        CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
        EXPECT_FALSE(stream.IsOk());
        EXPECT_FALSE(stream.GetErrorText().empty());
        stream.Write("x", 1);
        EXPECT_EQ(stream.LastWrite(), 0u);
        EXPECT_FALSE(stream.Commit());
    }
    EXPECT_EQ(ReadFileBytes(Target()), "old");

    // A folder that does not exist.
    CAtomicFileOutputStream missing(wxString::FromUTF8(m_folder.path("none/file.xml")));
    EXPECT_FALSE(missing.IsOk());
    EXPECT_FALSE(missing.Commit());
    EXPECT_FALSE(missing.GetErrorText().empty());

    // A folder as the target.
    std::filesystem::create_directory(m_folder.path("folder"));
    CAtomicFileOutputStream folder(wxString::FromUTF8(m_folder.path("folder")));
    EXPECT_FALSE(folder.IsOk());
    EXPECT_EQ(FolderNames(m_folder.path()), (std::vector<std::string>{"folder", "project.jekprj"}));
}

TEST_F(AtomicFileOutputStreamTest, ANewFileIsCreatedAndOldLeftoversGo) {
    // A leftover of a writer killed long ago goes; a young one may be a live writer's.
    const std::string stale = Target() + ".~Abc123";
    const std::string young = Target() + ".~Xyz789";
    WriteFileBytes(stale, "stale");
    WriteFileBytes(young, "young");
    const std::time_t longAgo = std::time(nullptr) - 120;
    const timespec old[2] = {{longAgo, 0}, {longAgo, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, stale.c_str(), old, 0), 0);

    CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
    stream.Write("fresh", 5);
    EXPECT_TRUE(stream.Commit());
    EXPECT_EQ(ReadFileBytes(Target()), "fresh");
    EXPECT_EQ(FolderNames(m_folder.path()),
              (std::vector<std::string>{"project.jekprj", "project.jekprj.~Xyz789"}));
}

}  // namespace
}  // namespace jek
