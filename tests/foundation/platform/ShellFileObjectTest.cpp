/*
 * Checks the shell view of the file system: paths become item ID lists, the lists become shellid
 * URIs, and CFileSystem turns these into file objects, folder cursors and icons. A fixture builds
 * a small folder whose entries differ in sort order, visibility and type, and the tests compare
 * the shell route with the plain "file" route to the same entries. Items that have a path report a
 * "file" URI, while the desktop, which has none, keeps its shellid URI. Errors are checked by type
 * and, in many places, by exact message.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "RaisedError.h"
#include "SystemFixture.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/win32/FileSystem.h"
#include "foundation/platform/win32/ShellFileObject.h"
#include "foundation/platform/win32/ShellIcons.h"
#include "foundation/platform/win32/SystemImageList.h"

namespace tolv {
namespace {

using win32::CItemIDList;

// A null URI becomes a visible word, so a failed comparison prints instead of crashing.
std::string textOf(const P<IURI>& uri) {
    return uri ? toStdString(uri->toString()) : std::string("(null)");
}

class ShellFileObjectTest : public SystemFixture {
protected:
    // The base class is set up first because the entries below are made inside the folder it
    // provides.
    void SetUp() override {
        SystemFixture::SetUp();
        fileSystem = newObject<win32::CFileSystem>();
        std::filesystem::create_directory(at("sub"));
        writeFile(at("sub/inner.txt"), "inner");
        writeFile(at("b.txt"), "12345");
        writeFile(at("a10"), "");
        writeFile(at("a9"), "");
        writeFile(at(".hidden"), "");
        std::filesystem::create_symlink(at("b.txt"), at("link"));
    }
    void TearDown() override {
        // Released before the base class takes its own state down, the reverse of SetUp.
        fileSystem = nullptr;
        SystemFixture::TearDown();
    }

    // The folder flag decides the final '/' of the URI, not what is on disk: the root gives
    // shellid:/2f/ with true. The path must be absolute, as pathToItemIDList raises an error
    // otherwise.
    P<IURI> shellURIOf(const std::string& path, bool folder) {
        return win32::makeShellIDURI(*win32::pathToItemIDList(pathText(path)), folder);
    }
    static String pathText(const std::string& bytes) {
        return makeUTF8String(bytes.data(), static_cast<int>(bytes.size()));
    }

    // A copy of what the cursor showed for one item, taken because the cursor's answers change
    // when it moves on. In these tests type 0 is a file and 1 a folder.
    struct Seen {
        std::string name;
        std::int32_t type;
        std::int32_t flags;
        std::string uri;
    };
    // Runs the cursor to its end, so a caller that wants the items again must open a new one.
    static std::vector<Seen> list(IFileObjectCursor& cursor) {
        std::vector<Seen> seen;
        while (cursor.next()) {
            seen.push_back({toStdString(cursor.getName()), cursor.getType(), cursor.getFlags(),
                            tolv::textOf(cursor.getURI())});
        }
        return seen;
    }

    // The text form of a "winsysicon:" URI's icon.
    static std::string iconText(const P<IURI>& icon) {
        // The part after the scheme is an index, so "winsysicon:3" asks for icon 3. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value; a null icon is recorded
        // as a failure and then gives an empty string.
        EXPECT_TRUE(icon);
        if (!icon) return std::string();
        EXPECT_TRUE(icon->isScheme("winsysicon")) << textOf(icon);
        const std::string text = toStdString(icon->getSchemeSpecificPart());
        return toStdString(win32::getSystemImageListIcon(std::stoi(text)));
    }

    P<win32::CFileSystem> fileSystem;
};

// Each item of a shellid URI is a name in hex: 2f is "/", 757372 is "usr" and 6c6962 is "lib". The
// final '/' of "/usr/lib/" adds no item. Among the lists without a path below, 2e2e is ".." and
// 612f62 is "a/b", a name that holds a separator and so cannot be one step.
TEST_F(ShellFileObjectTest, PathsAndItemIDListsConvertBothWays) {
    // The desktop holds the root; every further item is one name.
    EXPECT_EQ(textOf(win32::makeShellIDURI(*win32::pathToItemIDList("/usr/lib/"), false)),
              "shellid:/2f/757372/6c6962");
    EXPECT_EQ(textOf(win32::makeShellIDURI(*win32::pathToItemIDList("/"), true)), "shellid:/2f/");

    // Names that are not UTF-8 keep their bytes.
    const std::string odd = at("\xff\xfe name");
    writeFile(odd, "");
    // The odd name goes to a list and back, then through the URI as well, so neither step may
    // re-encode it.
    P<CItemIDList> list = win32::pathToItemIDList(pathText(odd));
    EXPECT_EQ(win32::itemIDListToPath(*list), odd);
    EXPECT_EQ(win32::itemIDListToPath(*win32::parseShellIDURI(*win32::makeShellIDURI(*list, false))),
              odd);

    // Relative paths and steps up or in place name no single item.
    for (const char* path : {"", "usr/lib", "/usr/../etc", "/usr/./lib"}) {
        P<CException> error = raisedBy<CError>([&] { win32::pathToItemIDList(path); });
        ASSERT_TRUE(error) << path;
        EXPECT_EQ(toStdString(error->getMessage()),
                  "Error obtaining ITEMIDLIST from path or name.");
    }
    // Lists that do not start at the root, and the desktop, have no path.
    for (const char* uri : {"shellid:/", "shellid:/ab/2f", "shellid:/2f/2e2e", "shellid:/2f/612f62"})
        EXPECT_FALSE(win32::itemIDListToPath(*win32::parseShellIDURI(*newURIFromText(uri)))) << uri;
}

TEST_F(ShellFileObjectTest, TheFileSystemTurnsShellIDsIntoPaths) {
    // A shellid URI reaches the volume of its path, as its "file" URI does.
    P<IFileSystemVolume> volume = fileSystem->getVolumeForURI(*shellURIOf("/", true));
    EXPECT_EQ(toStdString(volume->getID()), "osfs:/");

    // The list in shellid:/ab does not begin with the root item, so there is no path whose free
    // space could be asked for.
    P<CException> error =
        raisedBy<CError>([&] { fileSystem->getFreeSpace(*newURIFromText("shellid:/ab")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(toStdString(error->getMessage()), "The ITEMIDLIST does not refer to a path.");

    // Collects the chain of URIs from the desktop down to the item itself.
    auto texts = [&](const char* uri) {
        std::vector<std::string> result;
        P<IConstArray> uris = fileSystem->getPathURIs(*newURIFromText(uri));
        for (std::int32_t i = 0; i < uris->getCount(); ++i)
            result.push_back(toStdString(dynamic_cast<const IURI*>(uris->get(i))->toString()));
        return result;
    };
    EXPECT_EQ(texts("shellid:/"), std::vector<std::string>{"shellid:/"});
    // The desktop has no path and stays a shellid URI; the root and usr have one and become "file"
    // URIs, with a final '/'.
    EXPECT_EQ(texts("shellid:/2f/757372"),
              (std::vector<std::string>{"shellid:/", "file:///", "file:///usr/"}));
    // An ancestor without a path keeps its shellid URI.
    EXPECT_EQ(texts("shellid:/ab/cd"),
              (std::vector<std::string>{"shellid:/", "shellid:/ab/", "shellid:/ab/cd/"}));
    raisedBy<CURITypeNotSupportedError>([&] { texts("registry:/HKCU"); });
}

// Names sort with digits taken as numbers, so a9 comes before a10, and .hidden is left out. That
// leaves five of the six entries.
TEST_F(ShellFileObjectTest, ACursorListsVisibleItemsAsAFileManagerSortsThem) {
    P<IFileObjectCursor> cursor = fileSystem->openShellFolderCursor(*uriOf(root + "/"));
    // Blank until the first item.
    EXPECT_EQ(cursor->getType(), -1);
    EXPECT_EQ(toStdString(cursor->getName()), "");
    EXPECT_FALSE(cursor->getURI());

    std::vector<Seen> seen = list(*cursor);
    // An assertion, since the loop below indexes expected by the size of seen; a sixth item would
    // read past the array.
    ASSERT_EQ(seen.size(), 5u);
    const std::string base = textOf(uriOf(root + "/"));
    const Seen expected[] = {
        {"a9", 0, 0, base + "a9"},           {"a10", 0, 0, base + "a10"},
        {"b.txt", 0, 0, base + "b.txt"},     {"link", 0, 0, base + "link"},
        {"sub", 1, 0, base + "sub/"},
    };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].name, expected[i].name);
        EXPECT_EQ(seen[i].type, expected[i].type) << seen[i].name;
        EXPECT_EQ(seen[i].flags, expected[i].flags) << seen[i].name;
        EXPECT_EQ(seen[i].uri, expected[i].uri);
    }
    // The last item stays current after the end.
    EXPECT_FALSE(cursor->next());
    // The failed next() must not blank the item, unlike the state before the first call.
    EXPECT_EQ(toStdString(cursor->getName()), "sub");

    // The same folder through its shellid URI, with or without the final '/'.
    for (bool folder : {true, false}) {
        // The same folder is opened from 2 spellings of its URI, and the number of items must not
        // depend on the final '/'.
        P<IFileObjectCursor> shell = fileSystem->openShellFolderCursor(*shellURIOf(root, folder));
        EXPECT_EQ(list(*shell).size(), seen.size());
    }
    // Hidden items are listed by the plain cursor only.
    EXPECT_EQ(list(*fileSystem->openFolderCursor(*uriOf(root + "/"))).size(), 6u);
}

// Walks from the desktop to the fixture's folder by cursors alone: next() finds an item and
// openFolder() enters the current one.
TEST_F(ShellFileObjectTest, TheDesktopHoldsTheRootAndCursorsOpenFolders) {
    P<IFileObjectCursor> desktop = fileSystem->openShellFolderCursor(*newURIFromText("shellid:/"));
    ASSERT_TRUE(desktop->next());
    EXPECT_EQ(toStdString(desktop->getName()), "/");
    EXPECT_EQ(textOf(desktop->getURI()), "file:///");
    EXPECT_TRUE(desktop->isFolder());
    EXPECT_TRUE(desktop->isFileSystemAncestor());
    EXPECT_FALSE(desktop->next());

    // Down from the root to the test's folder, one folder at a time.
    P<IFileObjectCursor> cursor = desktop;
    std::string path;
    // The relative path drops the leading "/", which the desktop cursor already stands on, so the
    // first name is looked up inside the root.
    for (const auto& name : std::filesystem::path(root).relative_path()) {
        cursor = cursor->openFolder();
        path += "/" + name.string();
        // The loop tests found before it calls next(), so the cursor stays on the matching item.
        // One step more and openFolder() in the next round would enter the wrong folder.
        bool found = false;
        while (!found && cursor->next()) found = toStdString(cursor->getName()) == name.string();
        ASSERT_TRUE(found) << path;
    }
    EXPECT_EQ(textOf(cursor->getURI()), textOf(uriOf(root + "/")));
    cursor = cursor->openFolder();
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(toStdString(cursor->getName()), "a9");
    // A file cannot be opened as a folder.
    P<CException> error = raisedBy<CError>([&] { cursor->openFolder(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(toStdString(error->getMessage()), "Error binding to shell folder.");
}

// A folder that cannot be bound raises an error when the cursor is opened, whereas one that is
// empty or unreadable opens and then has no items.
TEST_F(ShellFileObjectTest, FoldersThatCannotBeBoundOrReadAreReportedOrEmpty) {
    // Three causes with one message: a path that does not exist, a file in place of a folder, and
    // a list that has no path.
    for (const std::string& uri :
         {textOf(uriOf(at("missing/"))), textOf(uriOf(at("b.txt"))), std::string("shellid:/ab/")}) {
        P<CException> error =
            raisedBy<CError>([&] { fileSystem->openShellFolderCursor(*newURIFromText(pathText(uri))); });
        ASSERT_TRUE(error) << uri;
        EXPECT_EQ(toStdString(error->getMessage()), "Error binding to shell folder.");
    }
    raisedBy<CURITypeNotSupportedError>(
        [&] { fileSystem->openShellFolderCursor(*newURIFromText("registry:/HKCU/")); });

    std::filesystem::create_directory(at("empty"));
    EXPECT_FALSE(fileSystem->openShellFolderCursor(*uriOf(at("empty/")))->next());
    // A folder that cannot be read lists nothing (the administrator reads everything).
    if (geteuid() != 0) {
        // With mode 0 the owner cannot list the folder either, so the cursor opens but its first
        // next() returns false, as for an empty folder.
        ASSERT_EQ(chmod(at("sub").c_str(), 0), 0);
        EXPECT_FALSE(fileSystem->openShellFolderCursor(*uriOf(at("sub/")))->next());
    }
}

TEST_F(ShellFileObjectTest, ShellItemsReadAndChangeTheirFileThroughItsPath) {
    // The shell item and the plain object name the same file, so their times can be compared
    // without knowing the values.
    P<IFileObject> item = fileSystem->getFileObject(*shellURIOf(at("b.txt"), false));
    P<IFileObject> plain = fileSystem->getFileObject(*uriOf(at("b.txt")));
    EXPECT_TRUE(item->isFile());
    EXPECT_EQ(toStdString(item->getName()), "b.txt");
    EXPECT_EQ(textOf(item->getURI()), textOf(uriOf(at("b.txt"))));
    EXPECT_EQ(item->getSize(), 5);
    EXPECT_EQ(item->getModificationTime(), plain->getModificationTime());
    EXPECT_EQ(item->getCreationTime(), plain->getCreationTime());

    // Setting the read-only flag has to take the write bits from owner, group and others on disk,
    // which the mask below checks.
    item->setFlags(IFileObject::FlagReadOnly);
    EXPECT_EQ(item->getFlags(), IFileObject::FlagReadOnly);
    struct stat status {};
    ASSERT_EQ(stat(at("b.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);
    // A new object is asked, so the flag must come from the file and not from what item remembers.
    EXPECT_EQ(fileSystem->getFileObject(*shellURIOf(at("b.txt"), false))->getFlags(),
              IFileObject::FlagReadOnly);
    raisedBy<CMethodNotImplementedError>([&] { item->setFlags(IFileObject::FlagHidden); });
    raisedBy<CMethodNotImplementedError>([&] { item->setCreationTime(0); });

    // The URI is made without the final '/', yet the object is a folder and its own URI ends in
    // '/': the type comes from the disk.
    P<IFileObject> folder = fileSystem->getFileObject(*shellURIOf(at("sub"), false));
    EXPECT_TRUE(folder->isFolder());
    // True although sub holds just inner.txt, so the answer does not promise that a subfolder
    // exists.
    EXPECT_TRUE(folder->hasSubFolders());
    EXPECT_EQ(textOf(folder->getURI()), textOf(uriOf(at("sub/"))));
    EXPECT_EQ(textOf(fileSystem->getFileObject(*shellURIOf(at(".hidden"), false))->getURI()),
              textOf(uriOf(at(".hidden"))));
    EXPECT_EQ(fileSystem->getFileObject(*shellURIOf(at(".hidden"), false))->getFlags(),
              IFileObject::FlagHidden);

    // Times are read when first asked for: a file gone by then is an error of its own.
    P<IFileObject> gone = fileSystem->getFileObject(*shellURIOf(at("a9"), false));
    // The file goes away after its object was made and before the size is first asked for.
    std::filesystem::remove(at("a9"));
    raisedBy<CFileNotFoundError>([&] { gone->getSize(); });

    // A path that is missing from the start fails earlier, when the object is requested.
    P<CException> error = raisedBy<CError>(
        [&] { fileSystem->getFileObject(*shellURIOf(at("missing"), false)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(toStdString(error->getMessage()), "Error obtaining shell folder item information.");
}

// With no path behind it, the desktop answers -1 for size and modification time, and callers must
// not take that for a real value.
TEST_F(ShellFileObjectTest, TheDesktopIsAReadOnlyFolderWithoutTimes) {
    P<IFileObject> desktop = fileSystem->getFileObject(*newURIFromText("shellid:/"));
    EXPECT_EQ(desktop->getType(), 1);
    EXPECT_TRUE(desktop->isFolder());
    EXPECT_FALSE(desktop->isFile());
    EXPECT_TRUE(desktop->hasSubFolders());
    EXPECT_EQ(desktop->getFlags(), 0);
    EXPECT_EQ(desktop->getSize(), -1);
    EXPECT_EQ(desktop->getModificationTime(), -1);
    EXPECT_EQ(textOf(desktop->getURI()), "shellid:/");
    EXPECT_FALSE(toStdString(desktop->getName()).empty());
    // Both changes are refused with the same error. Flags of 0 are what the desktop already has,
    // so even a change without effect is rejected.
    const std::function<void()> changes[] = {[&] { desktop->setFlags(0); },
                                             [&] { desktop->setCreationTime(0); }};
    for (const auto& change : changes) {
        P<CException> error = raisedBy<CReadOnlyError>(change);
        ASSERT_TRUE(error);
        EXPECT_EQ(toStdString(error->getMessage()),
                  "The object (desktop) is read-only and cannot be changed.");
    }
    EXPECT_EQ(iconText(desktop->getIcon(false)), "user-desktop");
}

TEST_F(ShellFileObjectTest, IconsNameTheSystemImageListOrAnIconFile) {
    EXPECT_EQ(textOf(win32::makeSystemIconURI(3)), "winsysicon:3");
    // The icon's number becomes the fragment, and the space is escaped in the URI text but comes
    // back plain from getPath().
    P<IURI> file = win32::makeIconFileURI("/usr/share/icons/a b.png", 2);
    EXPECT_EQ(textOf(file), "iconfile:///usr/share/icons/a%20b.png#2");
    EXPECT_EQ(toStdString(file->getPath()), "/usr/share/icons/a b.png");
    // An index far beyond the list gives a null icon instead of an error.
    EXPECT_TRUE(win32::getSystemImageListIcon(1 << 30)->isNull());

    // A folder's open icon is the open folder, its own icon behind it.
    P<IFileObject> folder = fileSystem->getFileObject(*shellURIOf(at("sub"), true));
    const std::string closed = iconText(folder->getIcon(false));
    const std::string open = iconText(folder->getIcon(true));
    EXPECT_NE(closed.find("folder"), std::string::npos) << closed;
    // Checked apart because "folder" is also part of "folder-open", so the line above alone would
    // accept the open icon.
    EXPECT_EQ(closed.find("folder-open"), std::string::npos) << closed;
    EXPECT_NE(open.find("folder-open"), std::string::npos) << open;
    // Takes the last word of the closed icon's text and looks for it in the open one. Without a
    // space rfind gives npos, and adding 1 wraps to 0, so the whole text is used.
    EXPECT_NE(open.find(closed.substr(closed.rfind(' ') + 1)), std::string::npos) << open;
    // Each state is looked up once; one icon has one index.
    EXPECT_EQ(folder->getIcon(false).get(), folder->getIcon(false).get());
    // Two separate objects for the same folder must give the same index, so equal icons can be
    // compared by their URIs.
    EXPECT_EQ(textOf(folder->getIcon(false)),
              textOf(fileSystem->getFileObject(*shellURIOf(at("sub"), true))->getIcon(false)));

    // The plain objects answer the icon of their path.
    EXPECT_EQ(textOf(fileSystem->getFileObject(*uriOf(at("sub/")))->getIcon(true)),
              textOf(folder->getIcon(true)));
    EXPECT_EQ(textOf(fileSystem->getFileObject(*uriOf("/"))->getIcon(false)),
              textOf(fileSystem->getFileObject(*shellURIOf("/", true))->getIcon(false)));
    // A link carries the link emblem; a file is no folder, open or not.
    P<IFileObject> link = fileSystem->getFileObject(*uriOf(at("link")));
    EXPECT_NE(iconText(link->getIcon(false)).find("emblem-symbolic-link"), std::string::npos);
    P<IFileObject> text = fileSystem->getFileObject(*uriOf(at("b.txt")));
    // Asking for the open state of a file changes nothing, because only folders have an open icon.
    EXPECT_EQ(iconText(text->getIcon(true)), iconText(text->getIcon(false)));
    EXPECT_EQ(iconText(text->getIcon(false)).find("folder"), std::string::npos);

    // A plain cursor looks the icons of each entry up afresh.
    P<IFileObjectCursor> cursor = fileSystem->openFolderCursor(*uriOf(root + "/"));
    std::vector<std::string> icons;
    while (cursor->next()) icons.push_back(iconText(cursor->getIcon(false)));
    // The plain cursor lists .hidden too and puts a10 before a9. Index 5 is therefore sub and
    // index 3 is b.txt; the assertion guards those two accesses.
    ASSERT_EQ(icons.size(), 6u);  // .hidden a10 a9 b.txt link sub
    EXPECT_NE(icons[5], icons[3]);
    EXPECT_EQ(icons[5], closed);
    // A path that names nothing has no icon.
    EXPECT_FALSE(win32::getPathIcon(*uriOf(at("missing")), false));
}

}  // namespace
}  // namespace tolv
