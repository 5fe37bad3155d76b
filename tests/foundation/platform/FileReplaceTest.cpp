// Replacing a file in one step, and the settings store that saves through it, under writers that
// die at any point.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/platform/FileReplacement.h"
#include "foundation/platform/SettingsStore.h"
#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileOperations.h"
#include "foundation/platform/os/FileReplace.h"
#include "tests/TemporaryFolder.h"

namespace tolv::os {
namespace {

// Read in one piece: the test reads the file after each of two hundred writers.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> temporaries(const std::string& target) {
    std::vector<std::string> found;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(target).parent_path())) {
        if (isTemporaryNameOf(entry.path().filename(), target)) found.push_back(entry.path());
    }
    return found;
}

unsigned modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

class FileReplaceTest : public ::testing::Test {
protected:
    testsupport::TemporaryFolder m_folder{"replace"};
    std::string m_target = m_folder.path("document.xml");
};

TEST_F(FileReplaceTest, ANewFileTakesTheModeLessTheUmaskAndAnOldOneKeepsItsOwn) {
    const mode_t saved = umask(022);
    EXPECT_EQ(CFileReplacement::replaceContents(m_target, "one", 3), ErrorSuccess);
    umask(saved);
    EXPECT_EQ(readFile(m_target), "one");
    EXPECT_EQ(modeOf(m_target), 0644u);
    ASSERT_EQ(chmod(m_target.c_str(), 0604), 0);
    EXPECT_EQ(CFileReplacement::replaceContents(m_target, "two", 3, 0600), ErrorSuccess);
    EXPECT_EQ(readFile(m_target), "two");
    EXPECT_EQ(modeOf(m_target), 0604u);
    EXPECT_TRUE(temporaries(m_target).empty());
}

TEST_F(FileReplaceTest, AReadOnlyFileOrAFolderIsNotReplaced) {
    writeFile(m_target, "old");
    ASSERT_EQ(chmod(m_target.c_str(), 0444), 0);
    EXPECT_EQ(CFileReplacement::replaceContents(m_target, "new", 3), ErrorAccessDenied);
    EXPECT_EQ(readFile(m_target), "old");
    EXPECT_EQ(modeOf(m_target), 0444u);
    std::filesystem::create_directory(m_folder.path("folder"));
    EXPECT_NE(CFileReplacement::replaceContents(m_folder.path("folder"), "new", 3), ErrorSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.path("folder")));
    EXPECT_TRUE(temporaries(m_target).empty());
}

TEST_F(FileReplaceTest, AnAbandonedOrFailedReplacementLeavesTheOldFileAndNoTemporary) {
    writeFile(m_target, "old");
    {
        FileReplacement replacement;
        ASSERT_EQ(replacement.begin(m_target).code(), ErrorSuccess);
        EXPECT_EQ(replacement.write("new", 3).code(), ErrorSuccess);
        EXPECT_EQ(temporaries(m_target).size(), 1u);
    }
    EXPECT_EQ(readFile(m_target), "old");
    EXPECT_TRUE(temporaries(m_target).empty());

    // Without replacing, a target that appeared meanwhile fails the rename.
    const std::string fresh = m_folder.path("fresh");
    FileReplacement replacement;
    ASSERT_EQ(replacement.begin(fresh).code(), ErrorSuccess);
    EXPECT_EQ(replacement.write("mine", 4).code(), ErrorSuccess);
    writeFile(fresh, "theirs");
    EXPECT_EQ(replacement.commit(false).code(), ErrorFileExists);
    EXPECT_EQ(readFile(fresh), "theirs");
    EXPECT_TRUE(temporaries(fresh).empty());
}

// The check before the rename sees the whole new file on its descriptor while the old one is
// still at the target; a refusal thrown there leaves the old file and no temporary, and passes on.
TEST_F(FileReplaceTest, TheCheckBeforeTheRenameSeesTheWholeFileAndMayRefuse) {
    struct Refused {};
    writeFile(m_target, "old");
    const std::string contents = "the new contents";
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "refused" : "let through");
        CFileReplacement replacement;
        ASSERT_EQ(replacement.begin(m_target), ErrorSuccess);
        ASSERT_EQ(replacement.write(contents.data(), contents.size()), ErrorSuccess);
        int checks = 0;
        const auto check = [&](int descriptor) {
            ++checks;
            struct stat status {};
            ASSERT_EQ(fstat(descriptor, &status), 0);
            EXPECT_EQ(static_cast<std::size_t>(status.st_size), contents.size());
            EXPECT_EQ(readFile(m_target), "old");
            if (refuse) throw Refused{};
        };
        if (refuse) {
            EXPECT_THROW(replacement.commit(check), Refused);
            EXPECT_EQ(readFile(m_target), "old");
        } else {
            EXPECT_EQ(replacement.commit(check), ErrorSuccess);
            EXPECT_EQ(readFile(m_target), contents);
        }
        EXPECT_EQ(checks, 1);
        EXPECT_FALSE(replacement.isOpen());
        EXPECT_TRUE(temporaries(m_target).empty());
    }
}

TEST_F(FileReplaceTest, ACopyReplacesItsTargetInOneStep) {
    const std::string source = m_folder.path("source");
    writeFile(source, std::string(100000, 's'));
    ASSERT_EQ(chmod(source.c_str(), 0640), 0);
    writeFile(m_target, "old");
    EXPECT_EQ(copyFile(source, m_target, false).code(), ErrorFileExists);
    EXPECT_EQ(readFile(m_target), "old");
    EXPECT_EQ(copyFile(source, m_target, true).code(), ErrorSuccess);
    EXPECT_EQ(readFile(m_target), std::string(100000, 's'));
    EXPECT_EQ(modeOf(m_target), 0640u);
    EXPECT_TRUE(temporaries(m_target).empty());
}

// A writer that dies at any moment of a save leaves the old file or the new one, never a
// mixture; its temporary file goes at a later save of the settings store once it is old enough
// to be no writer's.
TEST_F(FileReplaceTest, AWriterKilledAtRandomPointsLeavesTheOldOrTheNewFile) {
    using namespace tolv::settings;
    const std::string settings = m_folder.path("registry.xml");
    // Each generation's document; large enough that it takes many writes.
    std::map<std::int32_t, std::string> documents;
    const auto document = [&](std::int32_t generation) -> const std::string& {
        std::string& text = documents[generation];
        if (!text.empty()) return text;
        KeyNode root;
        root.values["generation"] = KeyValue{"generation", KindDWord, int32ValueData(generation)};
        root.values["payload"] =
            KeyValue{"payload", KindBinary,
                     std::vector<std::uint8_t>(32 * 1024, static_cast<std::uint8_t>(generation))};
        text = writeKeyStoreText(root);
        return text;
    };
    const std::string next = m_folder.path("next");
    writeFile(settings, document(0));

    std::mt19937 random(20240115);
    std::int32_t generation = 0;
    int killed = 0;
    for (int run = 0; run < 200; ++run) {
        writeFile(next, document(generation + 1));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        char* const arguments[] = {const_cast<char*>(REPLACE_WRITER),
                                   const_cast<char*>(settings.c_str()),
                                   const_cast<char*>(next.c_str()), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, REPLACE_WRITER, &actions, nullptr, arguments, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        // Somewhere from before the replacement starts to after it ends; every tenth writer is
        // left to finish, so that the generations move on.
        if (run % 10 != 9) {
            usleep(static_cast<useconds_t>(random() % 3000));
            kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            ++killed;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run;
        }
        const std::string found = readFile(settings);
        if (found == document(generation + 1)) {
            ++generation;
        } else {
            ASSERT_EQ(found, document(generation)) << "run " << run << ": a torn file";
        }
    }
    // The spin covered both ends: some writers finished, some were killed.
    EXPECT_GT(killed, 0);
    EXPECT_GT(generation, 0);

    // Leftovers of killed writers are removed at the next save once they are a minute old.
    const std::time_t longAgo = std::time(nullptr) - 120;
    const timespec old[2] = {{longAgo, 0}, {longAgo, 0}};
    for (const std::string& leftover : temporaries(settings))
        ASSERT_EQ(utimensat(AT_FDCWD, leftover.c_str(), old, 0), 0);
    ASSERT_EQ(KeyStore::forFile(settings, true)->modify([](KeyNode& root) {
        root.values["saved"] = KeyValue{"saved", KindDWord, int32ValueData(1)};
        return 0u;
    }), ErrorSuccess);
    EXPECT_TRUE(temporaries(settings).empty());
}

// What a symbolic link holds; empty when the path is no link.
std::string linkText(const std::string& path) {
    std::error_code error;
    const std::filesystem::path text = std::filesystem::read_symlink(path, error);
    return error ? std::string() : text.string();
}

// Saving through a symbolic link replaces the file it leads to and leaves the link as it was,
// whatever form the link takes; a link that cannot lead anywhere fails and stays.
TEST_F(FileReplaceTest, ASaveThroughALinkReplacesTheFileItLeadsTo) {
    namespace fs = std::filesystem;
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, const char*>> links;  // name in the folder, text
        const char* saved;                                       // path the save is given
        const char* written;                                     // file that gets the bytes
        std::uint32_t code;
    };
    const Case cases[] = {
        {"relative", {{"doc.xml", "real.xml"}}, "doc.xml", "real.xml", ErrorSuccess},
        {"relative to the link's folder, not the working one",
         {{"links/doc.xml", "../data/real.xml"}},
         "links/doc.xml",
         "data/real.xml",
         ErrorSuccess},
        {"absolute", {{"doc.xml", "@/data/real.xml"}}, "doc.xml", "data/real.xml", ErrorSuccess},
        {"a chain",
         {{"doc.xml", "links/middle.xml"}, {"links/middle.xml", "../data/real.xml"}},
         "doc.xml",
         "data/real.xml",
         ErrorSuccess},
        // A dangling link gets the file it names, as writing through it would give.
        {"dangling", {{"doc.xml", "data/new.xml"}}, "doc.xml", "data/new.xml", ErrorSuccess},
        {"dangling into a missing folder",
         {{"doc.xml", "missing/new.xml"}},
         "doc.xml",
         nullptr,
         systemErrorCode(ENOENT)},
        {"a loop",
         {{"doc.xml", "other.xml"}, {"other.xml", "doc.xml"}},
         "doc.xml",
         nullptr,
         systemErrorCode(ELOOP)},
    };
    const char* const oldBytes = "old";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TemporaryFolder folder{"links"};
        fs::create_directories(folder.path("links"));
        fs::create_directories(folder.path("data"));
        writeFile(folder.path("real.xml"), oldBytes);
        writeFile(folder.path("data/real.xml"), oldBytes);
        ASSERT_EQ(chmod(folder.path("data/real.xml").c_str(), 0640), 0);
        std::map<std::string, std::string> links;
        for (const auto& [name, text] : c.links) {
            std::string target = text;
            if (target.starts_with('@')) target = folder.path() + target.substr(1);
            fs::create_symlink(target, folder.path(name));
            links[folder.path(name)] = target;
        }
        // From another working folder, so that a relative link could not resolve by chance.
        const fs::path working = fs::current_path();
        fs::current_path(folder.path("data"));
        const std::uint32_t code =
            CFileReplacement::replaceContents(folder.path(c.saved), "new", 3, 0600);
        fs::current_path(working);
        EXPECT_EQ(code, c.code) << toStdString(CFileReplacement::describeError(code));
        for (const auto& [link, text] : links) EXPECT_EQ(linkText(link), text) << link;
        if (c.written) {
            const std::string written = folder.path(c.written);
            EXPECT_EQ(readFile(written), "new");
            EXPECT_TRUE(linkText(written).empty());
            EXPECT_TRUE(temporaries(written).empty());
            if (std::string(c.written) == "data/real.xml") EXPECT_EQ(modeOf(written), 0640u);
        }
        for (const char* untouched : {"real.xml", "data/real.xml"}) {
            if (!c.written || untouched != std::string(c.written)) {
                EXPECT_EQ(readFile(folder.path(untouched)), oldBytes) << untouched;
            }
        }
        EXPECT_FALSE(fs::exists(folder.path("missing")));
    }
}

// The settings store saves through the same replacement: a settings file kept elsewhere and
// linked in stays linked.
TEST_F(FileReplaceTest, LinkedSettingsStayLinked) {
    using namespace tolv::settings;
    const std::string real = m_folder.path("kept-settings.xml");
    const std::string settings = m_folder.path("registry.xml");
    std::filesystem::create_symlink("kept-settings.xml", settings);
    ASSERT_EQ(KeyStore::forFile(settings, true)->modify([](KeyNode& root) {
        root.values["saved"] = KeyValue{"saved", KindDWord, int32ValueData(1)};
        return 0u;
    }), ErrorSuccess);
    EXPECT_EQ(linkText(settings), "kept-settings.xml");
    EXPECT_NE(readFile(real).find("saved"), std::string::npos) << readFile(real);
    EXPECT_TRUE(temporaries(real).empty());
}

}  // namespace
}  // namespace tolv::os
