/*
 * Lists and changes real entries on disk through the cursors and file objects of
 * win32::CFileSystem. SetUp lays five entries in the root, one of them a folder with a file inside
 * and one a link to that folder; the counts the tests expect rest on this layout. A cursor is read
 * by calling next() and then its getters, which describe the current entry, and openFolder() goes
 * one level down. The last test checks an error class and needs no folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "RaisedError.h"
#include "SystemFixture.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/win32/FileSystem.h"
#include "foundation/platform/win32/FileSystemFileObject.h"
#include "foundation/platform/win32/FileSystemFolderCursor.h"

namespace tolv {
namespace {

class FolderCursorTest : public SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        fileSystem = newObject<win32::CFileSystem>();
        // The entries are made in another order than the sorted one, so a listing in creation
        // order would fail the tests.
        std::filesystem::create_directory(at("b-folder"));
        writeFile(at("b-folder/inner.txt"), "inner");
        writeFile(at("c.txt"), "12345");
        writeFile(at(".hidden"), "");
        writeFile(at("A-upper"), "");
        std::filesystem::create_directory_symlink(at("b-folder"), at("d-link"));
    }
    void TearDown() override {
        fileSystem = nullptr;
        SystemFixture::TearDown();
    }

    P<IURI> folderURI(const std::string& path) {
        return uriOf(path.ends_with('/') ? path : path + "/");
    }

    struct Seen {
        std::string name;
        bool folder;
        std::int32_t flags;
        std::int64_t size;
    };
    // Uses the cursor up. The getters describe only the current entry, so its values are copied
    // out before next() is called again.
    static std::vector<Seen> list(IFileObjectCursor& cursor) {
        std::vector<Seen> seen;
        while (cursor.next()) {
            seen.push_back({toStdString(cursor.getName()), cursor.isFolder(), cursor.getFlags(),
                            cursor.getSize()});
        }
        return seen;
    }

    P<win32::CFileSystem> fileSystem;
};

TEST_F(FolderCursorTest, ListsEntriesByNameWithoutDotsAndFlagsHiddenOnes) {
    for (const std::string& folder : {root, root + "/"}) {
        SCOPED_TRACE(folder);
        P<IFileObjectCursor> cursor = fileSystem->openFolderCursor(*uriOf(folder));
        std::vector<Seen> seen = list(*cursor);
        // Stops the test before the loop below can index past the five expected entries. Five also
        // means that . and .. are left out and that inner.txt, one level down, is not listed.
        ASSERT_EQ(seen.size(), 5u);
        // A folder reports size 0. A link reports the length of the path it holds, as lstat does:
        // a link to /t/b-folder has size 11.
        const Seen expected[] = {
            {".hidden", false, IFileObject::FlagHidden, 0},
            {"A-upper", false, 0, 0},
            {"b-folder", true, 0, 0},
            {"c.txt", false, 0, 5},
            {"d-link", false, 0, std::int64_t(at("b-folder").size())},  // the link, not its target
        };
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].name, expected[i].name);
            EXPECT_EQ(seen[i].folder, expected[i].folder) << seen[i].name;
            EXPECT_EQ(seen[i].flags, expected[i].flags) << seen[i].name;
            EXPECT_EQ(seen[i].size, expected[i].size) << seen[i].name;
        }
        EXPECT_FALSE(cursor->next());
    }
}

TEST_F(FolderCursorTest, DescribesTheFirstEntryBeforeTheFirstNext) {
    P<IFileObjectCursor> cursor = fileSystem->openFolderCursor(*folderURI(root));
    EXPECT_EQ(toStdString(cursor->getName()), ".hidden");
    // The first next() stays on the entry the cursor already shows, so a while loop over next()
    // misses nothing. The second moves to A-upper and the third to b-folder.
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(toStdString(cursor->getName()), ".hidden");
    ASSERT_TRUE(cursor->next());
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(toStdString(cursor->getURI()->toString()),
              toStdString(folderURI(at("b-folder"))->toString()));
}

TEST_F(FolderCursorTest, ARecursiveWalkDoesNotFollowFolderLinks) {
    std::vector<std::string> visited;
    std::function<void(IFileObjectCursor&)> walk = [&](IFileObjectCursor& cursor) {
        while (cursor.next()) {
            visited.push_back(toStdString(cursor.getURI()->toString()));
            if (cursor.isFolder()) walk(*cursor.openFolder());
        }
    };
    walk(*fileSystem->openFolderCursor(*folderURI(root)));
    std::size_t inner = 0;
    for (const std::string& uri : visited) inner += uri.ends_with("/inner.txt") ? 1 : 0;
    // The root's five entries and inner.txt make six. Following d-link would reach inner.txt a
    // second time and give 2 and 7.
    EXPECT_EQ(inner, 1u);
    EXPECT_EQ(visited.size(), 6u);

    P<IFileObjectCursor> cursor = fileSystem->openFolderCursor(*folderURI(root));
    while (cursor->next() && toStdString(cursor->getName()) != "d-link") {
    }
    P<CException> error = raisedBy<CError>([&] { cursor->openFolder(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(toStdString(error->getMessage()), "The file object is not a folder.");
}

TEST_F(FolderCursorTest, MissingFoldersAreReportedAsMissing) {
    // A path with nothing there and a plain file addressed as a folder count as missing alike, and
    // the error carries the URI that was asked for, closing slash included.
    for (const std::string& path : {at("missing/"), at("c.txt/")}) {
        P<IURI> uri = uriOf(path);
        P<CException> error =
            raisedBy<CFileNotFoundError>([&] { fileSystem->openFolderCursor(*uri); });
        ASSERT_TRUE(error) << path;
        EXPECT_EQ(toStdString(dynamic_cast<CURIError&>(*error).getURI()->toString()),
                  toStdString(uri->toString()));
    }
    P<IURI> missingFile = uriOf(at("missing.txt"));
    P<CException> error =
        raisedBy<CFileNotFoundError>([&] { fileSystem->getFileObject(*missingFile); });
    ASSERT_TRUE(error);
    EXPECT_EQ(toStdString(dynamic_cast<CURIError&>(*error).getURI()->toString()),
              toStdString(missingFile->toString()));

    std::filesystem::create_directory(at("empty"));
    EXPECT_FALSE(fileSystem->openFolderCursor(*folderURI(at("empty")))->next());
}

TEST_F(FolderCursorTest, FileObjectsReadTheirEntryAndChangeReadOnly) {
    P<IFileObject> folder = fileSystem->getFileObject(*folderURI(at("b-folder")));
    EXPECT_TRUE(folder->isFolder());
    EXPECT_EQ(folder->getType(), 1);
    EXPECT_EQ(toStdString(folder->getName()), "b-folder");

    P<IFileObject> file = fileSystem->getFileObject(*uriOf(at("c.txt")));
    EXPECT_TRUE(file->isFile());
    EXPECT_EQ(file->getSize(), 5);
    // 2208988800 is the number of seconds from 1900-01-01 to 1970-01-01: 25567 days of 86400
    // seconds. Nanoseconds are cut to whole microseconds, so 1999 gives 1.
    struct stat status {};
    ASSERT_EQ(stat(at("c.txt").c_str(), &status), 0);
    // Microseconds since 1900-01-01.
    EXPECT_EQ(file->getModificationTime(),
              (2208988800LL + status.st_mtim.tv_sec) * 1000000LL + status.st_mtim.tv_nsec / 1000);

    file->setFlags(IFileObject::FlagReadOnly);
    EXPECT_EQ(file->getFlags(), IFileObject::FlagReadOnly);
    ASSERT_EQ(stat(at("c.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);
    // Setting read-only took the write bits of owner, group and others; after clearing it the test
    // requires only the owner's bit to be back.
    file->setFlags(0);
    EXPECT_EQ(file->getFlags(), 0);
    ASSERT_EQ(stat(at("c.txt").c_str(), &status), 0);
    EXPECT_NE(status.st_mode & S_IWUSR, 0u);
}

TEST_F(FolderCursorTest, HiddenFlagAndCreationTimeCannotBeSet) {
    P<IFileObject> file = fileSystem->getFileObject(*uriOf(at("c.txt")));
    P<IFileObject> hidden = fileSystem->getFileObject(*uriOf(at(".hidden")));
    // The hidden flag follows the leading dot of the name, so a call that would turn it on or off
    // is refused. The checks after the loop show that a refused call leaves the flags as they
    // were.
    const std::function<void()> actions[] = {
        [&] { file->setFlags(IFileObject::FlagHidden); },
        [&] { hidden->setFlags(0); },
        [&] { file->setCreationTime(0); },
    };
    for (const auto& action : actions) raisedBy<CMethodNotImplementedError>(action);
    EXPECT_EQ(file->getFlags(), 0);
    EXPECT_EQ(hidden->getFlags(), IFileObject::FlagHidden);
    // Keeping the hidden bit as it is while changing read-only is fine.
    hidden->setFlags(IFileObject::FlagHidden | IFileObject::FlagReadOnly);
    EXPECT_EQ(hidden->getFlags(), IFileObject::FlagHidden | IFileObject::FlagReadOnly);
}

TEST(ReadOnlyErrorTest, NamesTheObjectAndClonesToItsOwnClass) {
    CReadOnlyError error("Desktop");
    EXPECT_EQ(toStdString(error.getMessage()),
              "The object (Desktop) is read-only and cannot be changed.");
    P<CException> copy = error.clone();
    // clone() hands back the base type; the cast shows that the copy kept its own class and was
    // not cut down to CException.
    ASSERT_NE(dynamic_cast<CReadOnlyError*>(copy.get()), nullptr);
    EXPECT_EQ(toStdString(copy->getMessage()), toStdString(error.getMessage()));
}

}  // namespace
}  // namespace tolv
