/*
 * Exercises the atomic file stream against real files: bytes written to it must stay out of the
 * target until Commit, and failures must reach the caller as exceptions. Each test works in a
 * temporary folder held by the fixture, so a listing of that folder shows whether the stream's
 * working file is still there. Tests usually write through the stream, end it by Commit, Discard
 * or destruction, then compare the target's bytes and the folder's names. The last test also
 * changes process-wide limits, which have to be put back before later tests run.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "wxutil/AtomicFileOutputStream.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testsupport::FolderNames;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

unsigned ModeOf(const std::string& path) {
    // Zeroed first, so the mask below keeps just the permission, set-id and sticky bits and drops
    // the file type.
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

// The message of the error Commit throws; empty when it commits.
wxString CommitError(CAtomicFileOutputStream& stream) {
    // Only CWXError is turned into text; any other exception passes on and fails the test.
    try {
        stream.Commit();
    } catch (const wxutil::CWXError& error) {
        return error.GetWxMessage();
    }
    return wxString();
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and can
// compare the whole list of names.
class AtomicFileOutputStreamTest : public ::testing::Test {
protected:
    std::string Target() const { return m_folder.path("project.jekprj"); }
    testsupport::TemporaryFolder m_folder;
};

TEST_F(AtomicFileOutputStreamTest, TheTargetChangesOnlyAtTheCommit) {
    WriteFileBytes(Target(), "old contents");
    // 0640 differs from the common 0644 of a new file and the 0600 of a private temporary one, so
    // finding it after the commit shows that the old file's mode was carried over.
    ASSERT_EQ(chmod(Target().c_str(), 0640), 0);
    {
        CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
        ASSERT_TRUE(stream.IsOk());
        EXPECT_TRUE(stream.IsSeekable());
        stream.Write("new contents, long", 18);
        // A writer of a package goes back to fill in a size.
        EXPECT_EQ(stream.TellO(), 18);
        // Offset 4 is the "c" of "contents": the three bytes replace "con", giving "new NEWtents,
        // long", and the length stays 18.
        EXPECT_EQ(stream.SeekO(4), 4);
        stream.Write("NEW", 3);
        EXPECT_EQ(stream.SeekO(0, wxFromEnd), 18);
        EXPECT_EQ(ReadFileBytes(Target()), "old contents");
        // The target and the stream's working file, which lies in the same folder.
        EXPECT_EQ(FolderNames(m_folder.path()).size(), 2u);
        EXPECT_NO_THROW(stream.Commit());
        EXPECT_THROW(stream.Commit(), wxutil::CWXError);
    }
    EXPECT_EQ(ReadFileBytes(Target()), "new NEWtents, long");
    EXPECT_EQ(ModeOf(Target()), 0640u);
    EXPECT_EQ(FolderNames(m_folder.path()), std::vector<std::string>{"project.jekprj"});
}

TEST_F(AtomicFileOutputStreamTest, AStreamDroppedOrDiscardedLeavesTheTarget) {
    WriteFileBytes(Target(), "old");
    {
        // The inner scope destroys the stream without a commit, which has to remove its working
        // file.
        CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
        stream.Write("never", 5);
    }
    EXPECT_EQ(ReadFileBytes(Target()), "old");
    EXPECT_EQ(FolderNames(m_folder.path()), std::vector<std::string>{"project.jekprj"});

    CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
    stream.Write("never", 5);
    stream.Discard();
    EXPECT_THROW(stream.Commit(), wxutil::CWXError);
    EXPECT_EQ(ReadFileBytes(Target()), "old");
    // The stream is still alive here, so Discard itself must have removed the working file, not
    // the destructor.
    EXPECT_EQ(FolderNames(m_folder.path()), std::vector<std::string>{"project.jekprj"});
}

TEST_F(AtomicFileOutputStreamTest, FailuresAreToldAndLeaveNothingBehind) {
    // A read-only file is not replaced, also for a process that could.
    WriteFileBytes(Target(), "old");
    // Renaming over a file needs write permission on its folder, not on the file, so this mode
    // alone would not prevent a replacement.
    ASSERT_EQ(chmod(Target().c_str(), 0444), 0);
    {
        CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
        EXPECT_FALSE(stream.IsOk());
        EXPECT_NE(CommitError(stream).find(wxS("\"") + stream.GetTarget() + wxS("\": ")),
                  wxString::npos);
        // The failure sticks: a later write takes 0 bytes, and asking again still throws.
        stream.Write("x", 1);
        EXPECT_EQ(stream.LastWrite(), 0u);
        EXPECT_THROW(stream.ThrowIfFailed(), wxutil::CWXError);
        EXPECT_THROW(stream.Commit(), wxutil::CWXError);
    }
    EXPECT_EQ(ReadFileBytes(Target()), "old");

    // A folder that does not exist.
    CAtomicFileOutputStream missing(wxString::FromUTF8(m_folder.path("none/file.xml")));
    EXPECT_FALSE(missing.IsOk());
    const wxString reason = CommitError(missing);
    EXPECT_NE(reason.find(wxS("\"") + missing.GetTarget() + wxS("\": ")), wxString::npos);
    // The text after the last colon, without its leading spaces, is the reason; it must not be
    // empty.
    EXPECT_FALSE(reason.AfterLast(':').Trim(false).empty()) << reason;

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
    // The pair is access time, then modification time; both go two minutes back, while the young
    // file keeps the present time.
    const timespec old[2] = {{longAgo, 0}, {longAgo, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, stale.c_str(), old, 0), 0);

    CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
    stream.Write("fresh", 5);
    EXPECT_NO_THROW(stream.Commit());
    EXPECT_EQ(ReadFileBytes(Target()), "fresh");
    EXPECT_EQ(FolderNames(m_folder.path()),
              (std::vector<std::string>{"project.jekprj", "project.jekprj.~Xyz789"}));
}

TEST_F(AtomicFileOutputStreamTest, GatheredWritesLandInOrderAroundSeeks) {
    // Small pieces gather in the buffer, large ones pass it; seeks and tells see every byte
    // written so far wherever it waits.
    struct Step {
        size_t size;        // bytes to write
        wxFileOffset seek;  // then seek here (-1: stay)
    };
    const size_t chunk = CAtomicFileOutputStream::kBufferSize;
    // Sizes lie around the buffer's edge. In the third case chunk - 10 bytes and then 20 cross it
    // by 10, and after the seek to 0, chunk + 50 bytes overwrite everything. In the last, 20 bytes
    // at 69990 lengthen the file from 70000 to 70010.
    const std::vector<std::vector<Step>> cases = {
        {{1, -1}, {chunk - 1, -1}, {1, -1}},
        {{100, 10}, {5, -1}, {chunk * 2 + 3, 7}, {3, -1}},
        {{chunk - 10, -1}, {20, 0}, {chunk + 50, -1}, {1, -1}},
        {{3, -1}, {70000, 69990}, {20, 2}, {1, -1}},
    };
    for (size_t index = 0; index < cases.size(); ++index) {
        std::string expected;
        size_t position = 0;
        CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
        ASSERT_TRUE(stream.IsOk());
        char fill = 'a';
        for (const Step& step : cases[index]) {
            const std::string piece(step.size, fill);
            // A new letter for each write makes misplaced or reordered bytes show in the
            // comparison.
            fill = fill == 'z' ? 'a' : char(fill + 1);
            stream.Write(piece.data(), piece.size());
            ASSERT_EQ(stream.LastWrite(), piece.size());
            // The model file grows only when a write passes its end; a write after a seek back
            // overwrites in place.
            if (expected.size() < position + piece.size()) expected.resize(position + piece.size());
            expected.replace(position, piece.size(), piece);
            position += piece.size();
            EXPECT_EQ(stream.TellO(), wxFileOffset(position)) << index;
            if (step.seek >= 0) {
                EXPECT_EQ(stream.SeekO(step.seek), step.seek) << index;
                position = size_t(step.seek);
            }
        }
        EXPECT_NO_THROW(stream.Commit()) << index;
        EXPECT_EQ(ReadFileBytes(Target()), expected) << index;
    }
}

TEST_F(AtomicFileOutputStreamTest, AFailureWhileTheBufferGoesOutIsToldByCommit) {
    // A file size limit makes the writes fail as a full disk does, after the stream took the
    // bytes into its buffer.
    WriteFileBytes(Target(), "old");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, so an unprivileged process can raise it again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    wxString reason;
    {
        CAtomicFileOutputStream stream(wxString::FromUTF8(Target()));
        ASSERT_TRUE(stream.IsOk());
        const std::string piece(3000, 'x');
        stream.Write(piece.data(), piece.size());
        reason = CommitError(stream);
    }
    // Limit and signal handling go back before the checks, which need only the saved message and
    // the folder.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(reason.find(wxS("\"") + wxString::FromUTF8(Target()) + wxS("\": ")), wxString::npos)
        << reason;
    EXPECT_EQ(ReadFileBytes(Target()), "old");
    EXPECT_EQ(FolderNames(m_folder.path()), std::vector<std::string>{"project.jekprj"});
}

}  // namespace
}  // namespace jek
