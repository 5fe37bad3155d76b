// Replacing a file in one step, and the settings store that saves through it, under writers that
// die at any point.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "foundation/platform/SettingsStore.h"
#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileOperations.h"
#include "foundation/platform/os/FileReplace.h"
#include "tests/TemporaryFolder.h"

namespace tolv::os {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    EXPECT_EQ(replaceFileContents(m_target, "one", 3), ErrorSuccess);
    umask(saved);
    EXPECT_EQ(readFile(m_target), "one");
    EXPECT_EQ(modeOf(m_target), 0644u);
    ASSERT_EQ(chmod(m_target.c_str(), 0604), 0);
    EXPECT_EQ(replaceFileContents(m_target, "two", 3, 0600), ErrorSuccess);
    EXPECT_EQ(readFile(m_target), "two");
    EXPECT_EQ(modeOf(m_target), 0604u);
    EXPECT_TRUE(temporaries(m_target).empty());
}

TEST_F(FileReplaceTest, AReadOnlyFileOrAFolderIsNotReplaced) {
    writeFile(m_target, "old");
    ASSERT_EQ(chmod(m_target.c_str(), 0444), 0);
    EXPECT_EQ(replaceFileContents(m_target, "new", 3), ErrorAccessDenied);
    EXPECT_EQ(readFile(m_target), "old");
    EXPECT_EQ(modeOf(m_target), 0444u);
    std::filesystem::create_directory(m_folder.path("folder"));
    EXPECT_NE(replaceFileContents(m_folder.path("folder"), "new", 3), ErrorSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.path("folder")));
    EXPECT_TRUE(temporaries(m_target).empty());
}

TEST_F(FileReplaceTest, AnAbandonedOrFailedReplacementLeavesTheOldFileAndNoTemporary) {
    writeFile(m_target, "old");
    {
        FileReplacement replacement;
        ASSERT_EQ(replacement.begin(m_target), ErrorSuccess);
        EXPECT_EQ(replacement.write("new", 3), ErrorSuccess);
        EXPECT_EQ(temporaries(m_target).size(), 1u);
    }
    EXPECT_EQ(readFile(m_target), "old");
    EXPECT_TRUE(temporaries(m_target).empty());

    // Without replacing, a target that appeared meanwhile fails the rename.
    const std::string fresh = m_folder.path("fresh");
    FileReplacement replacement;
    ASSERT_EQ(replacement.begin(fresh), ErrorSuccess);
    EXPECT_EQ(replacement.write("mine", 4), ErrorSuccess);
    writeFile(fresh, "theirs");
    EXPECT_EQ(replacement.commit(false), ErrorFileExists);
    EXPECT_EQ(readFile(fresh), "theirs");
    EXPECT_TRUE(temporaries(fresh).empty());
}

TEST_F(FileReplaceTest, ACopyReplacesItsTargetInOneStep) {
    const std::string source = m_folder.path("source");
    writeFile(source, std::string(100000, 's'));
    ASSERT_EQ(chmod(source.c_str(), 0640), 0);
    writeFile(m_target, "old");
    EXPECT_EQ(copyFile(source, m_target, false), ErrorFileExists);
    EXPECT_EQ(readFile(m_target), "old");
    EXPECT_EQ(copyFile(source, m_target, true), ErrorSuccess);
    EXPECT_EQ(readFile(m_target), std::string(100000, 's'));
    EXPECT_EQ(modeOf(m_target), 0640u);
    EXPECT_TRUE(temporaries(m_target).empty());
}

// A writer that dies at any moment of a save leaves the old settings or the new ones, never a
// mixture; its temporary file goes at a later save once it is old enough to be no writer's.
TEST_F(FileReplaceTest, AWriterKilledAtRandomPointsLeavesTheOldOrTheNewFile) {
    using namespace tolv::settings;
    const std::string settings = m_folder.path("registry.xml");
    const auto save = [&](std::int32_t generation) {
        return KeyStore::forFile(settings, true)->modify([&](KeyNode& root) {
            root.values["generation"] =
                KeyValue{"generation", KindDWord, int32ValueData(generation)};
            // Large enough that the data takes many writes.
            root.values["payload"] = KeyValue{
                "payload", KindBinary,
                std::vector<std::uint8_t>(16 * 1024, static_cast<std::uint8_t>(generation))};
            return 0u;
        });
    };
    const auto generationOnDisk = [&] {
        KeyNode root;
        std::string error;
        EXPECT_TRUE(parseKeyStoreText(readFile(settings), root, error)) << error;
        const std::optional<std::int32_t> generation =
            root.values.count("generation") ? int32OfValue(root.values.at("generation"))
                                            : std::nullopt;
        EXPECT_TRUE(generation.has_value());
        const std::vector<std::uint8_t>& payload = root.values["payload"].data;
        EXPECT_EQ(payload, std::vector<std::uint8_t>(
                               16 * 1024, static_cast<std::uint8_t>(generation.value_or(-1))));
        return generation.value_or(-1);
    };
    ASSERT_EQ(save(0), ErrorSuccess);

    std::mt19937 random(20240115);
    std::int32_t generation = 0;
    int killedWhileSaving = 0;
    for (int run = 0; run < 200; ++run) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            const char go = 'g';
            if (write(ready[1], &go, 1) != 1) _exit(2);
            _exit(save(generation + 1) == ErrorSuccess ? 0 : 1);
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        // Somewhere from before the save starts to after it ends.
        volatile std::uint32_t spin = 0;
        for (std::uint32_t steps = random() % 200000; steps > 0; --steps) spin = spin + 1;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++killedWhileSaving;
        const std::int32_t found = generationOnDisk();
        ASSERT_TRUE(found == generation || found == generation + 1)
            << "run " << run << ": generation " << found << " after " << generation;
        generation = found;
    }
    // The spin covered both ends: some writers finished, some were killed.
    EXPECT_GT(killedWhileSaving, 0);

    // Leftovers of killed writers are removed at the next save once they are a minute old.
    const std::time_t longAgo = std::time(nullptr) - 120;
    const timespec old[2] = {{longAgo, 0}, {longAgo, 0}};
    for (const std::string& leftover : temporaries(settings))
        ASSERT_EQ(utimensat(AT_FDCWD, leftover.c_str(), old, 0), 0);
    ASSERT_EQ(save(generation + 1), ErrorSuccess);
    EXPECT_TRUE(temporaries(settings).empty());
    EXPECT_EQ(generationOnDisk(), generation + 1);
}

}  // namespace
}  // namespace tolv::os
