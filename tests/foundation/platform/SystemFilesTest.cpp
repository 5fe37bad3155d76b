// Tests and operations on files and folders through the system object.
#include <sys/stat.h>

#include <cstring>

#include "RaisedError.h"
#include "SystemFixture.h"
#include "foundation/platform/URIError.h"
#include "tests/TemporaryFolder.h"

namespace tolv {
namespace {

namespace fs = std::filesystem;

// The trash is found through HOME and XDG_DATA_HOME, which GLib reads once: they point into a
// folder of this program's own before anything asks, and the folder goes with the program.
struct TrashHome {
    testsupport::TemporaryFolder folder{"tolv-trash-home"};
    const std::string& path = folder.path();
    TrashHome() {
        if (path.empty()) return;
        setenv("HOME", path.c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
    }
};
const TrashHome trashHomeFolder;
const std::string& trashHome = trashHomeFolder.path;

class SystemFilesTest : public SystemFixture {
protected:
    void TearDown() override {
        SystemFixture::TearDown();
        std::error_code ignored;
        fs::remove_all(trashHome + "/data", ignored);
    }

    // The message of the error the action raised; empty when it raised none of that class.
    template <class Error>
    static std::string messageOf(const std::function<void()>& action) {
        const P<CException> error = raisedBy<Error>(action);
        return error ? toStdString(error->getMessage()) : std::string();
    }

    std::string moveMessage(const char* kind, const P<IURI>& from, const P<IURI>& to) {
        return std::string("Error moving ") + kind + " '" + toStdString(from->toString()) +
               "' to '" + toStdString(to->toString()) + "'.";
    }

    // A folder with a file in it, for the moves.
    void makeTree(const std::string& folder, const std::string& content) {
        fs::create_directories(folder + "/inner");
        writeFile(folder + "/inner/file", content);
    }
};

TEST_F(SystemFilesTest, FilesAndFoldersAreToldApart) {
    writeFile(at("file"), "x");
    fs::create_directory(at("folder"));
    fs::create_symlink(at("file"), at("link-to-file"));
    struct Case {
        P<IURI> uri;
        bool file;
        bool folder;
    };
    const Case cases[] = {
        {uriOf(at("file")), true, false},
        {uriOf(at("folder")), false, true},
        {uriOf(at("folder/")), false, true},
        {uriOf(at("link-to-file")), true, false},
        {uriOf(at("missing")), false, false},
        {newURIFromText(String("http://example.com/tmp")), false, false},
        {newURIFromText(String("")), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toStdString(c.uri->toString()));
        EXPECT_EQ(system->fileExists(*c.uri), c.file);
        EXPECT_EQ(system->folderExists(*c.uri), c.folder);
    }
}

TEST_F(SystemFilesTest, TheSizeIsThatOfExactlyTheNamedFile) {
    writeFile(at("a*"), "12345");
    writeFile(at("abc"), "1234567890");
    EXPECT_EQ(system->getFileSize(*uriOf(at("a*"))), 5u);
    EXPECT_EQ(system->getFileSize(*uriOf(at("abc"))), 10u);
    const P<IURI> missing = uriOf(at("missing"));
    const P<CException> error =
        raisedBy<CFileNotFoundError>([&] { system->getFileSize(*missing); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(toStdString(dynamic_cast<CURIError&>(*error).getURI()->toString()),
              toStdString(missing->toString()));
}

TEST_F(SystemFilesTest, AFailedFileMoveLeavesBothFilesAsTheyWere) {
    const P<IURI> source = uriOf(at("source"));
    const P<IURI> destination = uriOf(at("destination"));
    // Onto an existing file without overwrite.
    writeFile(at("source"), "new");
    writeFile(at("destination"), "old");
    EXPECT_EQ(messageOf<CFileError>([&] { system->moveFile(*source, *destination, false); }),
              moveMessage("file", source, destination));
    EXPECT_EQ(readFile(at("source")), "new");
    EXPECT_EQ(readFile(at("destination")), "old");
    // A source that is missing must not cost the destination, overwrite or not.
    fs::remove(at("source"));
    for (const bool overwrite : {false, true}) {
        EXPECT_NE(raisedBy<CFileError>([&] { system->moveFile(*source, *destination, overwrite); }),
                  nullptr);
        EXPECT_EQ(readFile(at("destination")), "old");
    }
    // URIs that name no possible file.
    const P<IURI> nul = newURIFromText(String("file:///tmp/a%00b"));
    EXPECT_NE(raisedBy<CInvalidArgError>([&] { system->moveFile(*nul, *destination, true); }),
              nullptr);
}

TEST_F(SystemFilesTest, FileMovesReplaceOnlyWhenAsked) {
    const P<IURI> source = uriOf(at("source"));
    const P<IURI> destination = uriOf(at("destination"));
    writeFile(at("source"), "first");
    system->moveFile(*source, *destination, false);
    EXPECT_FALSE(exists(at("source")));
    EXPECT_EQ(readFile(at("destination")), "first");
    writeFile(at("source"), "second");
    system->moveFile(*source, *destination, true);
    EXPECT_FALSE(exists(at("source")));
    EXPECT_EQ(readFile(at("destination")), "second");
}

TEST_F(SystemFilesTest, MovesToAnotherFileSystemCopyAndThenRemove) {
    struct stat here {
    }, there{};
    if (stat(root.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev || access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "no second writable file system at /dev/shm";
    }
    const std::string away = "/dev/shm/tolv-system-move-" + std::to_string(getpid());
    struct Remove {
        std::string path;
        ~Remove() { fs::remove(path); }
    } cleanup{away};
    const P<IURI> source = uriOf(at("source"));
    const P<IURI> destination = uriOf(away);
    writeFile(at("source"), "travels");
    fs::permissions(at("source"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    system->moveFile(*source, *destination, false);
    EXPECT_FALSE(exists(at("source")));
    EXPECT_EQ(readFile(away), "travels");
    EXPECT_EQ(fs::status(away).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Back onto an existing file without overwrite: refused, both kept.
    writeFile(at("source"), "stays");
    EXPECT_NE(raisedBy<CFileError>([&] { system->moveFile(*destination, *source, false); }),
              nullptr);
    EXPECT_EQ(readFile(away), "travels");
    EXPECT_EQ(readFile(at("source")), "stays");
    system->moveFileAcrossVolumes(*destination, *source, true);
    EXPECT_FALSE(exists(away));
    EXPECT_EQ(readFile(at("source")), "travels");
}

TEST_F(SystemFilesTest, AMoveAcrossVolumesRemovesTheSourceAfterTheCopy) {
    const P<IURI> source = uriOf(at("source"));
    const P<IURI> destination = uriOf(at("destination"));
    writeFile(at("source"), "content");
    writeFile(at("destination"), "old");
    EXPECT_NE(
        raisedBy<CFileError>([&] { system->moveFileAcrossVolumes(*source, *destination, false); }),
        nullptr);
    EXPECT_EQ(readFile(at("source")), "content");
    EXPECT_EQ(readFile(at("destination")), "old");
    system->moveFileAcrossVolumes(*source, *destination, true);
    EXPECT_FALSE(exists(at("source")));
    EXPECT_EQ(readFile(at("destination")), "content");
    // No temporary copy is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST_F(SystemFilesTest, AFolderIsNeverMovedIntoItselfOrOverWhatHoldsIt) {
    makeTree(at("a"), "a's file");
    fs::create_directories(at("a/child"));
    struct Case {
        std::string from;
        std::string to;
        bool overwrite;
    };
    const Case cases[] = {
        {at("a"), at("a/child"), false},
        {at("a"), at("a/child"), true},
        {at("a"), at("a/child/new"), false},
        {at("a"), at("a"), true},
        {at("a/child"), at("a"), true},
        {at("a/inner"), root, true},
        {at("a"), at("a/./child/../child/x"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        const P<IURI> from = uriOf(c.from);
        const P<IURI> to = uriOf(c.to);
        EXPECT_EQ(messageOf<CFileError>([&] { system->moveFolder(*from, *to, c.overwrite); }),
                  moveMessage("folder", from, to));
        EXPECT_EQ(readFile(at("a/inner/file")), "a's file");
        EXPECT_TRUE(fs::is_directory(at("a/child")));
    }
}

TEST_F(SystemFilesTest, AFolderMovedOverAnotherReplacesItOnlyWhenAsked) {
    makeTree(at("source"), "new");
    makeTree(at("destination"), "old");
    const P<IURI> source = uriOf(at("source"));
    const P<IURI> destination = uriOf(at("destination"));
    EXPECT_NE(raisedBy<CFileError>([&] { system->moveFolder(*source, *destination, false); }),
              nullptr);
    EXPECT_EQ(readFile(at("destination/inner/file")), "old");
    system->moveFolder(*source, *destination, true);
    EXPECT_FALSE(exists(at("source")));
    EXPECT_EQ(readFile(at("destination/inner/file")), "new");
    // The replaced folder is gone, not parked beside the new one.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    // Into a place that does not exist yet.
    system->moveFolder(*destination, *uriOf(at("renamed")), false);
    EXPECT_EQ(readFile(at("renamed/inner/file")), "new");
}

TEST_F(SystemFilesTest, DeletingAFileAnswersWhetherThereWasOne) {
    writeFile(at("read-only"), "x");
    fs::permissions(at("read-only"), fs::perms::owner_read);
    EXPECT_TRUE(system->deleteFile(*uriOf(at("read-only"))));
    EXPECT_FALSE(exists(at("read-only")));
    EXPECT_FALSE(system->deleteFile(*uriOf(at("read-only"))));
    EXPECT_FALSE(system->deleteFile(*uriOf(at("missing/below"))));
    EXPECT_FALSE(system->deleteFile(*newURIFromText(String("http://example.com/x"))));
    // A link goes, its target stays.
    writeFile(at("target"), "x");
    fs::create_symlink(at("target"), at("link"));
    EXPECT_TRUE(system->deleteFile(*uriOf(at("link"))));
    EXPECT_TRUE(exists(at("target")));
}

TEST_F(SystemFilesTest, DeletionsThatFailNameThePathAndTheReason) {
    fs::create_directories(at("folder/inside"));
    EXPECT_EQ(messageOf<CError>([&] { system->deleteFile(*uriOf(at("folder"))); }),
              "Error deleting the file '" + at("folder") + "' (" + std::strerror(EISDIR) + ").");
    EXPECT_EQ(
        messageOf<CError>([&] { system->deleteFolder(*uriOf(at("folder"))); }),
        "Error deleting the folder '" + at("folder") + "' (" + std::strerror(ENOTEMPTY) + ").");
    EXPECT_TRUE(fs::is_directory(at("folder/inside")));
    EXPECT_TRUE(system->deleteFolder(*uriOf(at("folder/inside"))));
    EXPECT_FALSE(system->deleteFolder(*uriOf(at("folder/inside"))));
}

TEST_F(SystemFilesTest, ARecursiveDeleteStaysInsideItsFolder) {
    fs::create_directories(at("outside/sub"));
    writeFile(at("outside/keep"), "keep");
    writeFile(at("outside/sub/keep"), "keep");
    fs::create_directories(at("tree/sub/deeper"));
    writeFile(at("tree/file"), "x");
    writeFile(at("tree/sub/deeper/file"), "x");
    writeFile(at("tree/sub/read-only"), "x");
    fs::permissions(at("tree/sub/read-only"), fs::perms::owner_read);
    fs::create_directory_symlink(at("outside"), at("tree/link-to-folder"));
    fs::create_directory_symlink(at("outside/sub"), at("tree/sub/deeper/link-to-sub"));
    fs::create_symlink(at("outside/keep"), at("tree/link-to-file"));
    fs::create_symlink(at("nowhere"), at("tree/dangling"));

    EXPECT_TRUE(system->deleteFolderRecursive(*uriOf(at("tree/"))));
    EXPECT_FALSE(exists(at("tree")));
    EXPECT_EQ(readFile(at("outside/keep")), "keep");
    EXPECT_EQ(readFile(at("outside/sub/keep")), "keep");

    // A link to a folder is no folder to empty.
    fs::create_directory_symlink(at("outside"), at("link"));
    EXPECT_FALSE(system->deleteFolderRecursive(*uriOf(at("link"))));
    EXPECT_EQ(readFile(at("outside/keep")), "keep");
    EXPECT_FALSE(system->deleteFolderRecursive(*uriOf(at("missing"))));
}

TEST_F(SystemFilesTest, FoldersAreCreatedWithTheirParents) {
    const P<IURI> nested = uriOf(at("a/b c/d"));
    system->createFolder(*nested, true);
    EXPECT_TRUE(fs::is_directory(at("a/b c/d")));
    system->createFolder(*nested, false);
    // The folder named as the path the user opens, its space as it is.
    EXPECT_EQ(messageOf<CError>([&] { system->createFolder(*nested, true); }),
              "Error creating the folder '" + at("a/b c/d") + "' (" + std::strerror(EEXIST) + ").");
    // A file under the name is no folder, whether or not an existing folder would do.
    writeFile(at("file"), "x");
    for (const bool failIfExists : {false, true}) {
        EXPECT_NE(raisedBy<CError>([&] { system->createFolder(*uriOf(at("file")), failIfExists); }),
                  nullptr);
    }
    // A final "/" does not make a new folder count as existing.
    system->createFolder(*uriOf(at("fresh/with/slash/")), true);
    EXPECT_TRUE(fs::is_directory(at("fresh/with/slash")));
}

TEST_F(SystemFilesTest, TheRecycleBinIsTheUsersTrash) {
    ASSERT_FALSE(trashHome.empty());
    // The trash must be on the file system of the deleted files.
    ScopedEnvironment tmpdir("TMPDIR", trashHome);
    const P<IURI> file = system->createUniqueTempFile("trashed", ".txt");
    const P<IURI> folder = system->createUniqueTempFolder("trashed", ".d");
    EXPECT_TRUE(system->deleteFileToRecycleBin(*file));
    EXPECT_TRUE(system->deleteFolderToRecycleBin(*folder));
    EXPECT_FALSE(system->fileExists(*file));
    EXPECT_FALSE(system->folderExists(*folder));
    const std::string trash = trashHome + "/data/Trash";
    EXPECT_TRUE(fs::is_regular_file(trash + "/files/" + toStdString(file->getName())));
    EXPECT_TRUE(fs::is_directory(trash + "/files/" + toStdString(folder->getName())));
    EXPECT_FALSE(system->deleteFileToRecycleBin(*file));
    EXPECT_FALSE(system->deleteFolderToRecycleBin(*folder));
    EXPECT_FALSE(system->deleteFileToRecycleBin(*newURIFromText(String(""))));
}

}  // namespace
}  // namespace tolv
