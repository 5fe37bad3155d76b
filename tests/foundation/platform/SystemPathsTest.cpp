// URIs and paths, the user's folders and unique names.
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "RaisedError.h"
#include "SystemFixture.h"
#include "foundation/core/RandomNumberGenerator.h"
#include "foundation/platform/URIError.h"

namespace tolv {
namespace {

class SystemPathsTest : public SystemFixture {};

// What uriToPath gives; kNull where it answers the null string.
constexpr const char* kNull = nullptr;

std::optional<std::string> asText(const String& text) {
    if (text->isNull()) return std::nullopt;
    return toStdString(text);
}

std::optional<std::string> expected(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

TEST_F(SystemPathsTest, URIsMapToPOSIXPathsAndRefuseWhatNamesNoFile) {
    struct Case {
        const char* uri;
        const char* path;        // textWhenNoFile false
        const char* pathOrText;  // textWhenNoFile true
    };
    const Case cases[] = {
        {"file:///tmp/a%20b/c", "/tmp/a b/c", "/tmp/a b/c"},
        {"file:///tmp/100%25", "/tmp/100%", "/tmp/100%"},
        {"file:///tmp/caf%C3%A9", "/tmp/caf\xC3\xA9", "/tmp/caf\xC3\xA9"},
        {"file:///tmp/a%5Cb", "/tmp/a\\b", "/tmp/a\\b"},
        {"file:///tmp/d/", "/tmp/d/", "/tmp/d/"},
        {"FILE:///tmp/x", "/tmp/x", "/tmp/x"},
        {"file://localhost/tmp/x", "/tmp/x", "/tmp/x"},
        {"/tmp/no/scheme", "/tmp/no/scheme", "/tmp/no/scheme"},
        {"rel/a%20b", "rel/a b", "rel/a b"},
        // An escaped "/" would split a name, and "..%2F" climb out of a folder.
        {"file:///tmp/a%2Fb", kNull, "file:///tmp/a%2Fb"},
        {"file:///tmp/x/..%2f..%2fetc", kNull, "file:///tmp/x/..%2f..%2fetc"},
        // The system would end the name at the NUL.
        {"file:///tmp/a%00b", kNull, "file:///tmp/a%00b"},
        {"file://server/share/x", kNull, "file://server/share/x"},
        {"http://example.com/x", "", "http://example.com/x"},
        {"http://user:secret@example.com/", "", "http://user@example.com/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const P<IURI> uri = newURIFromText(String(c.uri));
        EXPECT_EQ(asText(system->uriToPath(*uri, false)), expected(c.path));
        EXPECT_EQ(asText(system->uriToPath(*uri, true)), expected(c.pathOrText));
        // Error texts name files through the same conversion.
        EXPECT_EQ(asText(toWindowsPath(*uri, false)), expected(c.path));
    }
}

TEST_F(SystemPathsTest, PathsBecomeURIsThatLeadBackToThem) {
    struct Case {
        const char* path;
        const char* uriText;
        const char* pathBack;
    };
    const Case cases[] = {
        {"/tmp/a b", "file:///tmp/a%20b", "/tmp/a b"},
        {"/tmp/100%", "file:///tmp/100%25", "/tmp/100%"},
        {"/tmp/#hash?q;@", "file:///tmp/%23hash%3fq;@", "/tmp/#hash?q;@"},
        {"/tmp/back\\slash", "file:///tmp/back%5cslash", "/tmp/back\\slash"},
        {"/tmp/caf\xC3\xA9", "file:///tmp/caf\xC3\xA9", "/tmp/caf\xC3\xA9"},
        {"/tmp/folder/", "file:///tmp/folder/", "/tmp/folder/"},
        {"//tmp//x", "file:///tmp/x", "/tmp/x"},
        {"/", "file:///", "/"},
        {"relative/a b", "relative/a%20b", "relative/a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const P<IURI> uri = uriOf(c.path);
        EXPECT_EQ(toStdString(uri->toString()), c.uriText);
        EXPECT_EQ(toStdString(system->uriToPath(*uri, false)), c.pathBack);
        // The URI's text read back names the same path.
        const P<IURI> reread = newURIFromText(uri->toString());
        EXPECT_EQ(toStdString(system->uriToPath(*reread, false)), c.pathBack);
    }
}

TEST_F(SystemPathsTest, PathsThatNoURICanNameAreRefused) {
    const char nonUTF8[] =
        "/tmp/a\xFF"
        "b";
    const char withNul[] = "/tmp/a\0b";
    for (const String& path : {makeUTF8String(nonUTF8, sizeof nonUTF8 - 1),
                               makeUTF8String(withNul, sizeof withNul - 1)}) {
        EXPECT_NE(raisedBy<CInvalidArgError>([&] { system->pathToURI(path); }), nullptr);
    }
}

TEST_F(SystemPathsTest, FilesWithAwkwardNamesAreFoundThroughTheirURIs) {
    for (const char* name : {"a b", "100%", "#hash?", "x:y", "back\\slash", "\xC3\xBC"}) {
        SCOPED_TRACE(name);
        writeFile(at(name), "x");
        const P<IURI> uri = uriOf(at(name));
        EXPECT_TRUE(system->fileExists(*uri));
        EXPECT_TRUE(system->fileExists(*newURIFromText(uri->toString())));
        EXPECT_TRUE(system->fileExists(*newURIFromText(uri->toASCIIString())));
    }
}

TEST_F(SystemPathsTest, UniqueFilesAndFoldersAreNewAndPrivate) {
    struct Case {
        bool folder;
        const char* pattern;
        mode_t mode;
    };
    for (const Case& c : {Case{false, "^pre-[0-9A-F]{8}\\.tmp$", 0600},
                          Case{true, "^pre-[0-9A-F]{8}\\.tmp/$", 0700}}) {
        SCOPED_TRACE(c.folder);
        const P<IURI> folder = uriOf(root + "/");
        const P<IURI> created = c.folder ? system->createUniqueFolder(*folder, "pre-", ".tmp")
                                         : system->createUniqueFile(*folder, "pre-", ".tmp");
        const std::string path = toStdString(system->uriToPath(*created, false));
        ASSERT_TRUE(path.starts_with(root + "/"));
        EXPECT_TRUE(std::regex_match(path.substr(root.size() + 1), std::regex(c.pattern)));
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, c.mode);
        EXPECT_EQ(S_ISDIR(status.st_mode), c.folder);
        if (!c.folder) {
            EXPECT_EQ(status.st_size, 0);
        }
    }
}

TEST_F(SystemPathsTest, UniqueNamesNeverReuseWhatExists) {
    constexpr std::uint32_t Seed = 4711;
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder);
        // The names the generator yields first, from the same seed.
        auto generator = newObject<CMersenneTwisterRandomNumberGenerator>();
        generator->seed(Seed);
        char first[32];
        std::snprintf(first, sizeof first, "u%08X", generator->next());
        // Taken by a file with content and by a link that points out of the folder.
        writeFile(at(std::string(first) + ".keep"), "keep");
        std::filesystem::create_symlink(at("outside-target"), at(std::string(first) + ".link"));

        for (const char* suffix : {".keep", ".link"}) {
            CMersenneTwisterRandomNumberGenerator::getInstance()->seed(Seed);
            const P<IURI> folderURI = uriOf(root + "/");
            const P<IURI> created = folder ? system->createUniqueFolder(*folderURI, "u", suffix)
                                           : system->createUniqueFile(*folderURI, "u", suffix);
            EXPECT_NE(toStdString(created->getName()), std::string(first) + suffix);
        }
        EXPECT_EQ(readFile(at(std::string(first) + ".keep")), "keep");
        EXPECT_FALSE(exists(at("outside-target")));
        std::filesystem::remove(at(std::string(first) + ".keep"));
        std::filesystem::remove(at(std::string(first) + ".link"));
    }
}

TEST_F(SystemPathsTest, UniqueNamesInAMissingFolderFailAsNotFound) {
    const P<IURI> missing = uriOf(at("missing/"));
    EXPECT_NE(raisedBy<CFileNotFoundError>([&] { system->createUniqueFile(*missing, "a", ""); }),
              nullptr);
    EXPECT_NE(raisedBy<CFileNotFoundError>([&] { system->createUniqueFolder(*missing, "a", ""); }),
              nullptr);
}

TEST_F(SystemPathsTest, TemporaryNamesGoToTheTemporaryFolder) {
    ScopedEnvironment tmpdir("TMPDIR", root);
    EXPECT_EQ(toStdString(system->getTempFolder()->toString()), "file://" + root + "/");
    const P<IURI> file = system->createUniqueTempFile("t", ".x");
    const P<IURI> folder = system->createUniqueTempFolder("t", ".d");
    EXPECT_TRUE(system->fileExists(*file));
    EXPECT_TRUE(system->folderExists(*folder));
    EXPECT_EQ(toStdString(system->uriToPath(*file->getParent(), false)), root + "/");
    // A relative TMPDIR is no folder to rely on.
    ScopedEnvironment relative("TMPDIR", "relative");
    EXPECT_EQ(toStdString(system->getTempFolder()->toString()), "file:///tmp/");
}

TEST_F(SystemPathsTest, UserFoldersFollowTheXDGConventions) {
    const std::string home = at("home");
    std::filesystem::create_directories(at("config"));
    writeFile(at("config/user-dirs.dirs"),
              "# written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
              "XDG_MUSIC_DIR=\"/srv/music\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Bilder \\\"neu\\\"\"\n"
              "XDG_VIDEOS_DIR=\"videos-without-home\"\n");
    ScopedEnvironment homeVariable("HOME", home);
    ScopedEnvironment config("XDG_CONFIG_HOME", at("config"));
    ScopedEnvironment data("XDG_DATA_HOME", at("data"));
    auto path = [&](const P<IURI>& uri) { return toStdString(system->uriToPath(*uri, false)); };

    EXPECT_EQ(path(system->getDesktopFolder()), home + "/Schreibtisch/");
    EXPECT_EQ(path(system->getAppDataFolder()), at("data/"));
    struct Kind {
        std::int32_t kind;
        std::string folder;
    };
    for (const Kind& k : {Kind{ISystem::DocumentsFolder, home + "/Dokumente/"},
                          Kind{ISystem::MusicFolder, "/srv/music/"},
                          Kind{ISystem::VideosFolder, home + "/Dokumente/"},
                          Kind{ISystem::PicturesFolder, home + "/Bilder \"neu\"/"},
                          Kind{ISystem::PersonalFolder, home + "/Dokumente/"},
                          Kind{ISystem::SharedPicturesFolder, home + "/Dokumente/"},
                          Kind{99, home + "/Dokumente/"}}) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(path(system->getDocumentsFolder(k.kind)), k.folder);
    }

    // Without the file and the variables: the conventions' defaults.
    std::filesystem::remove(at("config/user-dirs.dirs"));
    ScopedEnvironment relativeData("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(path(system->getDesktopFolder()), home + "/Desktop/");
    EXPECT_EQ(path(system->getDocumentsFolder(ISystem::MusicFolder)), home + "/");
    EXPECT_EQ(path(system->getAppDataFolder()), home + "/.local/share/");
    ScopedEnvironment noConfig("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnvironment noData("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(path(system->getAppDataFolder()), home + "/.local/share/");
}

TEST_F(SystemPathsTest, TheProgramFileIsTheRunningExecutable) {
    const P<IURI> program = system->getApplicationFile();
    ASSERT_TRUE(program);
    EXPECT_TRUE(system->fileExists(*program));
    EXPECT_EQ(toStdString(system->uriToPath(*program, false)),
              std::filesystem::read_symlink("/proc/self/exe").string());
}

}  // namespace
}  // namespace tolv
