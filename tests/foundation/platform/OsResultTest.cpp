// The one form in which the Linux layer answers an operation that can fail.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileLock.h"
#include "foundation/platform/os/FileOperations.h"
#include "foundation/platform/os/Result.h"
#include "foundation/platform/os/Sysfs.h"
#include "foundation/platform/os/UserFolders.h"
#include "tests/TemporaryFolder.h"

namespace {

using namespace tolv::os;

// Starts a chain through three result types: the failure made here is passed on by failingName as
// a string result and by failingStep as a void result.
Result<int> failingCount(std::uint32_t code) {
    return failure(code);
}

// Passes a failure on twice, as callers that cannot go on pass their callee's failure up.
Result<std::string> failingName(std::uint32_t code) {
    const Result<int> count = failingCount(code);
    // failure() carries the error without the value type, which lets a Result<int> hand it to a
    // Result<std::string>.
    if (!count.ok()) return count.failure();
    return std::to_string(count.value());
}

Result<void> failingStep(std::uint32_t code) {
    const Result<std::string> name = failingName(code);
    if (!name.ok()) return name.failure();
    // With no value to return, empty braces are the success of a void result.
    return {};
}

TEST(OsResultTest, AFailuresCodeSurvivesBeingPassedOn) {
    // The codes come from three sources: platform constants, an errno and a GIO error. None may
    // change on the way up.
    for (const std::uint32_t code :
         {ErrorFileNotFound, ErrorFileExists, ErrorSharingViolation, systemErrorCode(EISDIR),
          systemCodeOfGioError(G_IO_ERROR_NOT_SUPPORTED)}) {
        SCOPED_TRACE(code);
        const Result<void> step = failingStep(code);
        EXPECT_FALSE(step.ok());
        EXPECT_EQ(step.code(), code);
        EXPECT_EQ(step.failure().code(), code);
    }
}

TEST(OsResultTest, ASuccessHoldsItsValueAndNoCode) {
    Result<std::string> name = std::string("value");
    ASSERT_TRUE(name.ok());
    EXPECT_EQ(name.code(), ErrorSuccess);
    EXPECT_EQ(name.valueOr("fallback"), "value");
    // The move comes last, since it may empty the string that name holds.
    EXPECT_EQ(std::move(name).value(), "value");
    const Result<std::string> failed = failure(ErrorAccessDenied);
    EXPECT_EQ(failed.valueOr("fallback"), "fallback");
    const Result<void> done;
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.code(), ErrorSuccess);
}

TEST(OsResultTest, AFailureWithoutACodeNeverReadsAsSuccess) {
    // A failure must not carry the success code, so ErrorUnspecified takes its place, and that
    // code has a text to show.
    const Result<void> step = failure(ErrorSuccess);
    EXPECT_FALSE(step.ok());
    EXPECT_EQ(step.code(), ErrorUnspecified);
    EXPECT_FALSE(systemErrorText(step.code()).empty());
    // The same replacement applies when the error is a record whose own code is 0.
    const Result<void, DeleteFailure> deletion = failure(DeleteFailure{0, "/x", true});
    EXPECT_FALSE(deletion.ok());
    EXPECT_EQ(deletion.code(), ErrorUnspecified);
}

TEST(OsResultTest, AFailureRecordKeepsWhereItHappened) {
    const Result<void, DeleteFailure> deletion =
        failure(DeleteFailure{ErrorAccessDenied, "/a/b", true});
    EXPECT_EQ(deletion.code(), ErrorAccessDenied);
    EXPECT_EQ(deletion.failure().error().path, "/a/b");
    EXPECT_TRUE(deletion.failure().error().isFolder);
}

TEST(OsResultTest, AGioCodeTravelsApartFromErrorNumbersAndPlatformCodes) {
    // "Not found" exists as a GIO error and as a platform code, and the two stay different
    // numbers. Each decoder reports a code of another kind as foreign: 0 for errno, and -1 for
    // GIO, where 0 is itself an error.
    const std::uint32_t code = systemCodeOfGioError(G_IO_ERROR_NOT_FOUND);
    EXPECT_EQ(gioErrorOfSystemCode(code), G_IO_ERROR_NOT_FOUND);
    EXPECT_NE(code, ErrorFileNotFound);
    EXPECT_EQ(errnoOfSystemCode(code), 0);
    EXPECT_EQ(gioErrorOfSystemCode(systemErrorCode(EISDIR)), -1);
    EXPECT_EQ(gioErrorOfSystemCode(ErrorFileNotFound), -1);
}

TEST(OsResultDeathTest, TheValueOfAFailureStopsTheProgram) {
    // EXPECT_DEATH runs the statement in a child process and looks for the text in its error
    // output, so the test program itself goes on.
    const Result<int> count = failure(ErrorFileNotFound);
    EXPECT_DEATH(static_cast<void>(count.value()), "the value of a result that failed");
}

// Where nothing is found as a matter of course, the answer is a value; only what could not be
// looked at is a failure.
TEST(OsResultTest, AbsenceIsAValueAndAnUnreadablePlaceAFailure) {
    testsupport::TemporaryFolder folder{"os result test"};
    const std::string missing = folder.path("missing");

    const Result<FileStamp> stamp = fileStamp(missing);
    ASSERT_TRUE(stamp.ok());
    EXPECT_FALSE(stamp.value().exists);

    const Result<std::string> attribute = readAttribute(folder.path(), "missing");
    EXPECT_EQ(attribute.code(), ErrorFileNotFound);

    // setenv may overwrite the storage that getenv points to, so the old value is copied first.
    // The pointer then serves to tell an unset variable from an empty one.
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", missing.c_str(), 1);
    // The configuration folder is missing, so the outer result is ok and the optional inside it is
    // empty.
    const Result<std::optional<std::string>> desktop = userDirectory("DESKTOP");
    // The variable is restored before the next ASSERT, which could leave the test with the
    // environment still changed.
    if (saved) {
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    ASSERT_TRUE(desktop.ok());
    EXPECT_FALSE(desktop.value());

    // The folder that would hold the lock file is missing, so this is a failure and not an
    // absence.
    const Result<FileLock> lock = FileLock::tryAcquire(folder.path("missing/lock"));
    EXPECT_EQ(lock.code(), ErrorFileNotFound);
}

}  // namespace
