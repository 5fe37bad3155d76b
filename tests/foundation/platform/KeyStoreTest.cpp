#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "foundation/platform/SettingsStore.h"
#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileReplace.h"
#include "tests/GLibWarnings.h"
#include "tests/LockHolder.h"
#include "tests/TemporaryFolder.h"
#include "tests/WatchedFifo.h"

namespace tolv::settings {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class KeyStoreTest : public ::testing::Test {
protected:
    testsupport::TemporaryFolder m_temporary{"keystore"};
    std::string m_folder = m_temporary.path();
    std::string m_path = m_folder + "/sub/registry.xml";
};

TEST(KeyStoreFileTest, AwkwardNamesAndAllKindsSurviveAWriteAndRead) {
    KeyNode root;
    const std::string names[] = {"plain",
                                 "a&b<c>d\"e'f",
                                 "tab\tnew\nline\x01",
                                 "\xC3\x9F\xE2\x82\xAC",
                                 std::string("nul\0inside", 10),
                                 ""};
    std::uint32_t kind = 1;
    for (const std::string& name : names) {
        KeyNode& key = *KeyStore::findOrCreate(root, "Top\\" + (name.empty() ? "x" : name));
        key.values[foldKeyName(name)] = KeyValue{name, kind++, {0, 0x7F, 0x80, 0xFF}};
    }
    std::string text = writeKeyStoreText(root);
    KeyNode back;
    std::string error;
    ASSERT_TRUE(parseKeyStoreText(text, back, error)) << error;
    EXPECT_EQ(writeKeyStoreText(back), text);
    const KeyNode* key = KeyStore::find(back, "TOP\\A&B<C>D\"E'F");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->values.size(), 1u);
    EXPECT_EQ(key->values.begin()->second.name, names[1]);
    EXPECT_EQ(key->values.begin()->second.data, (std::vector<std::uint8_t>{0, 0x7F, 0x80, 0xFF}));
}

TEST(KeyStoreFileTest, MalformedDocumentsAreRefused) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry>\n";
    const std::string tail = "</registry>\n";
    std::string deep = head;
    for (int i = 0; i < 300; ++i) deep += "<key name=\"k\">";
    for (int i = 0; i < 300; ++i) deep += "</key>";
    deep += tail;
    const std::string bad[] = {
        "",
        head,
        head + "<value name=\"a\" kind=\"4\" size=\"4\">0100</value>" + tail,
        head + "<value name=\"a\" kind=\"4\" size=\"2\">01zz</value>" + tail,
        head + "<value name=\"a\" kind=\"4\" size=\"99999999999999\">00</value>" + tail,
        head + "<value name=\"a\" kind=\"x\" size=\"1\">00</value>" + tail,
        head + "<value name=\"a&bogus;\" kind=\"4\" size=\"1\">00</value>" + tail,
        head + "<value name=\"\xFF\" kind=\"4\" size=\"1\">00</value>" + tail,
        head +
            "<value name=\"a\" kind=\"4\" size=\"1\">00</value><value name=\"A\" kind=\"4\" "
            "size=\"1\">00</value>" +
            tail,
        head + "<key name=\"a\"></key><key name=\"A\"></key>" + tail,
        head + "<key name=\"a\">" + tail,
        head + "<other/>" + tail,
        head + tail + "junk",
        deep,
    };
    for (const std::string& text : bad) {
        KeyNode root;
        std::string error;
        EXPECT_FALSE(parseKeyStoreText(text, root, error)) << text.substr(0, 200);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(root.values.empty() && root.children.empty());
    }
}

// A child saves in a loop and is killed at some point of it; the file is then one whole version,
// never a mixture or a truncated one.
TEST_F(KeyStoreTest, AProcessKilledWhileSavingLeavesAWholeFile) {
    for (int round = 0; round < 5; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, true);
            for (std::uint8_t n = 0;; ++n) {
                store->modify([&](KeyNode& root) {
                    KeyNode& key = *KeyStore::findOrCreate(root, "Software\\Test");
                    key.values["n"] = KeyValue{"n", KindBinary, {n}};
                    key.values["blob"] =
                        KeyValue{"blob", KindBinary, std::vector<std::uint8_t>(200000, n)};
                    // Announced just before the file is written, so the kill lands in a save.
                    if (write(ready[1], "x", 1) != 1) _exit(1);
                    return 0u;
                });
            }
        }
        close(ready[1]);
        // Let it start a few saves (more in later rounds) so it dies at varying points.
        char byte = 0;
        for (int saves = 0; saves < 3 + round; ++saves) ASSERT_EQ(read(ready[0], &byte, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(ready[0]);

        KeyNode root;
        std::string error;
        ASSERT_TRUE(parseKeyStoreText(readFile(m_path), root, error)) << error;
        const KeyNode* key = KeyStore::find(root, "Software\\Test");
        ASSERT_TRUE(key);
        const KeyValue& n = key->values.at("n");
        const KeyValue& blob = key->values.at("blob");
        ASSERT_EQ(n.data.size(), 1u);
        EXPECT_EQ(blob.data, std::vector<std::uint8_t>(200000, n.data[0]));
    }
}

// Two programs incrementing one counter take turns under the file lock, each trying again while
// another holds it: no update is lost.
TEST_F(KeyStoreTest, ConcurrentProgramsDoNotLoseEachOthersChanges) {
    constexpr int Children = 3;
    constexpr int Steps = 40;
    std::vector<pid_t> children;
    for (int c = 0; c < Children; ++c) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, true);
            for (int i = 0; i < Steps; ++i) {
                std::string name = "child" + std::to_string(c);
                std::uint32_t code = os::ErrorLockViolation;
                while (code == os::ErrorLockViolation) {
                    code = store->modify([&](KeyNode& root) {
                        KeyValue& counter = root.values["count"];
                        counter.name = "count";
                        counter.kind = KindBinary;
                        counter.data.resize(1);
                        ++counter.data[0];
                        root.values[name] = KeyValue{name, KindBinary, {std::uint8_t(i)}};
                        return 0u;
                    });
                    if (code == os::ErrorLockViolation) usleep(1000);
                }
                if (code) _exit(2);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, true);
    store->read([&](const KeyNode& root) {
        ASSERT_EQ(root.values.size(), 1u + Children);
        EXPECT_EQ(root.values.at("count").data, std::vector<std::uint8_t>{Children * Steps});
    });
}

// Sets the number value of that name at the root.
KeyStore::Change setNumber(const std::string& name, std::int32_t number) {
    return [=](KeyNode& root) {
        root.values[foldKeyName(name)] = KeyValue{name, KindDWord, int32ValueData(number)};
        return 0u;
    };
}

// The root's number values as "a=1 b=2".
std::string numbersOf(const KeyNode& root) {
    std::string text;
    for (const auto& [folded, value] : root.values) {
        if (!text.empty()) text += ' ';
        text += value.name + "=" + std::to_string(int32OfValue(value).value_or(-1));
    }
    return text;
}

std::string numbersIn(KeyStore& store) {
    std::string text;
    store.read([&](const KeyNode& root) { text = numbersOf(root); });
    return text;
}

std::string numbersInFile(const std::string& path) {
    KeyNode root;
    std::string error;
    if (!parseKeyStoreText(readFile(path), root, error)) return "unreadable: " + error;
    return numbersOf(root);
}

// The code of a store's call made while another program holds the lock; one that does not come
// back within a share of the test's time has waited for the lock, which is then let go so that
// the call ends and the test reports it.
std::uint32_t whileHeld(testsupport::CLockHolder& holder,
                        const std::function<std::uint32_t()>& call) {
    std::future<std::uint32_t> answer = std::async(std::launch::async, call);
    if (answer.wait_for(jek::testing::ReportRoom()) != std::future_status::ready) {
        ADD_FAILURE() << "the store waited for the lock another program holds";
        holder.LetGo();
    }
    return answer.get();
}

// While another program holds the file lock (another copy stopped in the middle of its save), no
// change waits for it: one is refused, nothing changed; one kept is in effect here at once, the
// file untouched, and once the lock is let go it is written with every change kept before it.
TEST_F(KeyStoreTest, AChangeNeverWaitsForTheLockAnotherProgramHolds) {
    std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, true);
    ASSERT_EQ(store->modify(setNumber("a", 1)), os::ErrorSuccess);
    const std::string before = readFile(m_path);
    testsupport::CLockHolder holder(m_path + ".lock");
    ASSERT_TRUE(holder.Holding());

    EXPECT_EQ(whileHeld(holder, [&] { return store->modify(setNumber("b", 2)); }),
              KeyStore::LockHeldElsewhere);
    EXPECT_EQ(numbersIn(*store), "a=1");
    EXPECT_EQ(whileHeld(holder, [&] { return store->modifyLater("/b", setNumber("b", 2)); }),
              KeyStore::KeptForLater);
    EXPECT_EQ(whileHeld(holder, [&] { return store->modifyLater("/c", setNumber("c", 3)); }),
              KeyStore::KeptForLater);
    EXPECT_EQ(whileHeld(holder, [&] { return store->modifyLater("/b", setNumber("b", 4)); }),
              KeyStore::KeptForLater);
    EXPECT_EQ(numbersIn(*store), "a=1 b=4 c=3");
    EXPECT_EQ(whileHeld(holder, [&] { return store->writeWaiting(); }),
              KeyStore::LockHeldElsewhere);
    EXPECT_EQ(readFile(m_path), before);
    EXPECT_TRUE(store->hasWaiting());

    holder.LetGo();
    EXPECT_EQ(store->writeWaiting(), os::ErrorSuccess);
    EXPECT_FALSE(store->hasWaiting());
    EXPECT_EQ(numbersInFile(m_path), "a=1 b=4 c=3");
}

// Changes kept while another program holds the lock go on top of what that program saves
// meanwhile, in memory and in the file; dropped, they are gone from memory as they never reached
// the file, each named once.
TEST_F(KeyStoreTest, KeptChangesGoOnTopOfAnotherProgramsSaveOrAreDroppedWhole) {
    std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, true);
    ASSERT_EQ(store->modify(setNumber("a", 1)), os::ErrorSuccess);
    {
        testsupport::CLockHolder holder(m_path + ".lock");
        ASSERT_TRUE(holder.Holding());
        ASSERT_EQ(store->modifyLater("/x", setNumber("x", 1)), KeyStore::KeptForLater);
        // The other program's save, under its lock: the file replaced whole.
        KeyNode theirs;
        setNumber("a", 1)(theirs);
        setNumber("y", 2)(theirs);
        const std::string replacement = m_path + ".theirs";
        std::ofstream(replacement) << writeKeyStoreText(theirs);
        ASSERT_EQ(std::rename(replacement.c_str(), m_path.c_str()), 0);
        EXPECT_EQ(numbersIn(*store), "a=1 x=1 y=2");
    }
    EXPECT_EQ(store->writeWaiting(), os::ErrorSuccess);
    EXPECT_EQ(numbersInFile(m_path), "a=1 x=1 y=2");

    const std::string before = readFile(m_path);
    testsupport::CLockHolder holder(m_path + ".lock");
    ASSERT_TRUE(holder.Holding());
    const std::pair<std::string, std::int32_t> kept[] = {{"x", 5}, {"z", 1}, {"x", 6}};
    for (const auto& [name, number] : kept)
        ASSERT_EQ(store->modifyLater("/" + name, setNumber(name, number)), KeyStore::KeptForLater);
    EXPECT_EQ(numbersIn(*store), "a=1 x=6 y=2 z=1");
    EXPECT_EQ(store->dropWaiting(), (std::vector<std::string>{"/x", "/z"}));
    EXPECT_FALSE(store->hasWaiting());
    EXPECT_EQ(numbersIn(*store), "a=1 x=1 y=2");
    EXPECT_EQ(readFile(m_path), before);
}

TEST_F(KeyStoreTest, AReadOnlyStoreRefusesChangesAndAMissingFileIsEmpty) {
    std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, false);
    EXPECT_EQ(store->modify([](KeyNode&) { return 0u; }), os::ErrorAccessDenied);
    store->read([](const KeyNode& root) { EXPECT_TRUE(root.children.empty()); });
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/sub"));
}

std::string keyPathOfDepth(std::size_t depth) {
    std::string path;
    for (std::size_t i = 0; i < depth; ++i) path += (i ? "\\k" : "k") + std::to_string(i);
    return path;
}

TEST_F(KeyStoreTest, TheDeepestKeyRoundTripsAndADeeperOneChangesNothing) {
    std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, true);
    ASSERT_EQ(store->modify([](KeyNode& root) {
        root.values["kept"] = KeyValue{"kept", KindDWord, int32ValueData(7)};
        KeyNode* deepest = KeyStore::findOrCreate(root, keyPathOfDepth(MaxKeyDepth));
        if (!deepest) return 1u;
        deepest->values["v"] = KeyValue{"v", KindDWord, int32ValueData(1)};
        return 0u;
    }),
              os::ErrorSuccess);
    const std::string saved = readFile(m_path);
    // A store of its own reads the file afresh.
    KeyStore reader(m_path, false);
    reader.read([](const KeyNode& root) {
        const KeyNode* deepest = KeyStore::find(root, keyPathOfDepth(MaxKeyDepth));
        ASSERT_NE(deepest, nullptr);
        EXPECT_EQ(deepest->values.count("v"), 1u);
    });

    KeyNode scratch;
    EXPECT_EQ(KeyStore::findOrCreate(scratch, keyPathOfDepth(MaxKeyDepth + 1)), nullptr);
    EXPECT_TRUE(scratch.children.empty());
    // A tree made deeper by hand is not written either: the file keeps what it had.
    EXPECT_EQ(store->modify([](KeyNode& root) {
        KeyNode* node = KeyStore::find(root, keyPathOfDepth(MaxKeyDepth));
        node->children["deeper"] = std::make_unique<KeyNode>();
        return 0u;
    }),
              os::ErrorInvalidParameter);
    EXPECT_EQ(readFile(m_path), saved);
    // Nothing was renamed aside: the folder holds the file, its lock and nothing else.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder + "/sub"))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.xml", "registry.xml.lock"}));
    store->read([](const KeyNode& root) { EXPECT_EQ(root.values.count("kept"), 1u); });
}

TEST_F(KeyStoreTest, AKilledWritersTemporaryFileIsGoneAfterTheNextSave) {
    std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, true);
    ASSERT_EQ(store->modify([](KeyNode&) { return 0u; }), os::ErrorSuccess);
    // Two writers killed in the middle of a save: one long ago, one a moment ago (which might
    // still be at work, as far as the next save can tell).
    std::vector<std::string> leftovers;
    for (int i = 0; i < 2; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            os::FileReplacement replacement;
            if (!replacement.begin(m_path).ok() || !replacement.write("<?xml", 5).ok()) _exit(1);
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    for (const auto& entry : std::filesystem::directory_iterator(m_folder + "/sub")) {
        if (os::isTemporaryNameOf(entry.path().filename(), m_path))
            leftovers.push_back(entry.path());
    }
    ASSERT_EQ(leftovers.size(), 2u);
    const timespec old[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, leftovers[0].c_str(), old, 0), 0);
    ASSERT_EQ(store->modify([](KeyNode& root) {
        root.values["x"] = KeyValue{"x", KindDWord, int32ValueData(1)};
        return 0u;
    }),
              os::ErrorSuccess);
    EXPECT_FALSE(std::filesystem::exists(leftovers[0]));
    EXPECT_TRUE(std::filesystem::exists(leftovers[1]));
}

TEST_F(KeyStoreTest, ASettingsFileReadOnlyForItsOwnerIsLeftAsItIs) {
    std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, true);
    ASSERT_EQ(store->modify([](KeyNode& root) {
        root.values["a"] = KeyValue{"a", KindDWord, int32ValueData(1)};
        return 0u;
    }),
              os::ErrorSuccess);
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    const std::string before = readFile(m_path);
    EXPECT_EQ(store->modify([](KeyNode& root) {
        root.values["b"] = KeyValue{"b", KindDWord, int32ValueData(2)};
        return 0u;
    }),
              os::ErrorAccessDenied);
    struct stat status {};
    ASSERT_EQ(stat(m_path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
    EXPECT_EQ(readFile(m_path), before);
    // Memory shows what the file holds.
    store->read([](const KeyNode& root) { EXPECT_EQ(root.values.count("b"), 0u); });
}

TEST_F(KeyStoreTest, ASavedFileKeepsItsModeAndANewOneIsPrivate) {
    std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, true);
    const auto touch = [&] { return store->modify([](KeyNode&) { return 0u; }); };
    ASSERT_EQ(touch(), os::ErrorSuccess);
    struct stat status {};
    ASSERT_EQ(stat(m_path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(chmod(m_path.c_str(), 0640), 0);
    ASSERT_EQ(touch(), os::ErrorSuccess);
    ASSERT_EQ(stat(m_path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A FIFO or a device at the settings file's path (a sync tool's pipe, a mistaken link) is never
// opened: a reader would wait for a writer, or read a device. The settings are empty, no change
// is written over it, and it is told about once however often the program writes.
TEST_F(KeyStoreTest, ASpecialFileAtThePathIsNeverOpenedNorReplacedAndToldOnce) {
    enum class Kind { Fifo, Device };
    struct Case {
        const char* what;
        Kind kind;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", Kind::Fifo, "it is a FIFO, not a regular file"},
        {"a link to a device", Kind::Device, "it is a device, not a regular file"},
    };
    std::filesystem::create_directories(m_folder + "/sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_path);
        std::optional<testsupport::CWatchedFifo> fifo;
        if (c.kind == Kind::Fifo) {
            fifo.emplace(m_path);
            ASSERT_TRUE(fifo->Made());
        } else {
            std::filesystem::create_symlink("/dev/null", m_path);
        }
        testsupport::CGLibWarnings warnings;
        {
            std::shared_ptr<KeyStore> store = KeyStore::forFile(m_path, true);
            store->read([](const KeyNode& root) {
                EXPECT_TRUE(root.values.empty() && root.children.empty());
            });
            for (int change = 0; change < 3; ++change) {
                EXPECT_EQ(store->modify([](KeyNode& root) {
                    root.values["a"] = KeyValue{"a", KindDWord, int32ValueData(1)};
                    return 0u;
                }),
                          os::ErrorAccessDenied);
            }
            store->read([](const KeyNode& root) { EXPECT_TRUE(root.values.empty()); });
        }
        if (fifo) {
            EXPECT_FALSE(fifo->Stop()) << "the store opened the FIFO";
            EXPECT_TRUE(std::filesystem::is_fifo(m_path));
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(m_path));
        }
        // Nothing beside it either: no file set aside, no temporary file left.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder + "/sub"))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"registry.xml", "registry.xml.lock"}));
        ASSERT_EQ(warnings.messages.size(), 1u) << ::testing::PrintToString(warnings.messages);
        EXPECT_NE(warnings.messages[0].find(m_path), std::string::npos) << warnings.messages[0];
        EXPECT_NE(warnings.messages[0].find(c.reason), std::string::npos) << warnings.messages[0];
    }
}

}  // namespace
}  // namespace tolv::settings
