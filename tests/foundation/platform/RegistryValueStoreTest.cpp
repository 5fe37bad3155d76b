/*
 * Checks a settings store that is addressed by registry URIs and keeps typed values in a tree of
 * keys saved as one XML file. The fixture points XDG_CONFIG_HOME at a temporary folder before a
 * test opens anything, so the tests work on files of their own. Stores come from the factory with
 * flags, 3 where a test writes and 1 where it only reads, and stores of one root see each other's
 * changes. Some tests go beneath the store interface, putting raw bytes into the key tree or
 * parsing the saved file, to check what is really held.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/MemoryBlock.h"
#include "foundation/core/URI.h"
#include "foundation/platform/SettingsStore.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/win32/RegistryValueStore.h"
#include "tests/TemporaryFolder.h"
#include "tests/foundation/platform/RaisedError.h"

namespace tolv::win32 {
namespace {

String text(const std::string& s) {
    return makeUTF8String(s.data(), static_cast<int>(s.size()));
}

// Reads the enumerator to its end and keeps its order, which the comparisons with whole lists
// depend on.
std::vector<std::string> namesOf(P<IConstEnum> names) {
    std::vector<std::string> result;
    while (names->hasMore()) result.push_back(toStdString(String(nextString(names))));
    return result;
}

class RegistryValueStoreTest : public ::testing::Test {
protected:
    // Has to run before the first store is opened. The environment belongs to the whole process,
    // so tests of this fixture cannot run side by side in one process.
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    P<IValueStore> open(const std::string& uri, std::int32_t flags) {
        // The factory is a temporary that is gone when this returns, so the store has to work
        // without it. A URI the factory does not serve gives null.
        return CRegistryValueStoreFactory().openValueStore(*newURIFromText(text(uri)), flags);
    }

    std::string file() const { return m_folder + "/Quoravel/registry.xml"; }

    testsupport::TemporaryFolder m_temporary{"regstore"};
    std::string m_folder = m_temporary.path();
};

TEST_F(RegistryValueStoreTest, TypedValuesReadBackAsWrittenAndOtherKindsGiveTheDefault) {
    P<IValueStore> store = open("registry:HKEY_CURRENT_USER/Software/Test", 3);
    ASSERT_TRUE(store);
    store->setBool("bool", true);
    store->setInt("int", -5);
    // Minus 2 to the power of 40 does not fit into 32 bits, so a value cut short on the way would
    // show.
    store->setInt64("int64", -(std::int64_t(1) << 40));
    store->setDouble("double", 2.5);
    store->setString("string", text("h\xC3\xA9llo"));
    store->setString("empty", String::empty());
    const unsigned char bytes[] = {0, 1, 2, 255};
    store->setBytes("binary", bytes, 4);

    bool found = false;
    EXPECT_TRUE(store->getBool("bool", false, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt("bool", 0, &found), 1);  // a bool is a 32-bit number
    EXPECT_EQ(store->getInt("int", 0, &found), -5);
    EXPECT_TRUE(store->getBool("int", false, &found));  // any number but 0 is true
    EXPECT_EQ(store->getInt64("int64", 0, &found), -(std::int64_t(1) << 40));
    EXPECT_EQ(store->getDouble("double", 0, &found), 2.5);
    EXPECT_EQ(toStdString(store->getString("string", "x", &found)), "h\xC3\xA9llo");
    // A stored empty string is a value: it comes back as such with found true, not as the default.
    EXPECT_EQ(toStdString(store->getString("empty", "x", &found)), "");
    EXPECT_TRUE(found);
    P<IMemoryBlock> block = store->getMemoryBlock("binary", P<IMemoryBlock>(), &found);
    ASSERT_TRUE(block);
    EXPECT_EQ(std::vector<unsigned char>(block->getData(), block->getData() + block->getSize()),
              std::vector<unsigned char>(bytes, bytes + 4));

    // Each reader against a missing value and against values of every other kind: the default
    // and found false, never an error (a long string read as a number included).
    store->setString("long", "a long string value");
    // "bool" and "int" are left out because both are 32-bit numbers that getInt and getBool
    // accept. "int64" is in the list: a wider number is not narrowed, even if it would fit.
    const char* others[] = {"missing", "long", "int64", "double", "binary", "string"};
    for (const char* name : others) {
        SCOPED_TRACE(name);
        // Set to true before each call, so the check below passes only if the reader itself writes
        // false.
        found = true;
        EXPECT_EQ(store->getInt(name, 42, &found), 42);
        EXPECT_FALSE(found);
        found = true;
        EXPECT_EQ(store->getBool(name, true, &found), true);
        EXPECT_FALSE(found);
    }
    for (const char* name : {"missing", "int", "double", "string"}) {
        found = true;
        EXPECT_EQ(store->getInt64(name, 7, &found), 7) << name;
        EXPECT_FALSE(found) << name;
    }
    for (const char* name : {"missing", "int", "int64", "binary", "string"}) {
        found = true;
        EXPECT_EQ(store->getDouble(name, 0.25, &found), 0.25) << name;
        EXPECT_FALSE(found) << name;
    }
    for (const char* name : {"missing", "int", "binary"}) {
        found = true;
        EXPECT_EQ(toStdString(store->getString(name, "dflt", &found)), "dflt") << name;
        EXPECT_FALSE(found) << name;
        // For the block reader "binary" is the matching kind, so the string value takes its place
        // as the wrong one.
        EXPECT_FALSE(store->getMemoryBlock(name == std::string("binary") ? "string" : name,
                                           P<IMemoryBlock>(), &found));
    }
    // Writing replaces a value whatever its kind was; names compare without case.
    store->setInt("STRING", 9);
    EXPECT_EQ(store->getInt("string", 0, nullptr), 9);
    // The eight are bool, int, int64, double, string, empty, binary and long; writing "STRING"
    // replaced "string" instead of adding a ninth.
    EXPECT_EQ(namesOf(store->getValueNames()).size(), 8u);
}

TEST_F(RegistryValueStoreTest, StringsKeepTheirLastCharacterWhenStoredWithoutTerminator) {
    P<IValueStore> store = open("registry:HKEY_CURRENT_USER/Software/Test", 3);
    // The tree behind the store opened above, which lets the test write bytes that setString might
    // never produce.
    std::shared_ptr<settings::KeyStore> root =
        settings::KeyStore::forRoot(settings::KeyStore::Root::CurrentUser);
    struct Case {
        // Text as UTF-16 with the low byte first, so 'a', 0 is one character.
        std::vector<std::uint8_t> data;
        const char* expected;
        bool found;
    };
    const Case cases[] = {
        {{'a', 0, 'b', 0, 'c', 0}, "abc", true},  // no terminator
        {{'a', 0, 'b', 0, 0, 0}, "ab", true},     // terminator dropped
        {{0, 0}, "", true},                       // empty string
        {{}, "dflt", false},                      // nothing stored
        {{'a'}, "dflt", false},                   // one byte is no character
        {{'a', 0, 'b', 0, 'c'}, "ab", true},      // an odd byte is ignored
    };
    for (const Case& c : cases) {
        // All cases write the same value of the same key, each replacing the one before, and the
        // store that is already open has to see every change. The 0 returned by the action is
        // handed back by modify as success.
        ASSERT_EQ(root->modify([&](settings::KeyNode& tree) {
            settings::KeyStore::findOrCreate(tree, "Software\\Test")->values["raw"] =
                settings::KeyValue{"raw", settings::KindString, c.data};
            return 0u;
        }),
                  0u);
        // Starts as the opposite of the expected answer, so a flag left untouched fails the check.
        bool found = !c.found;
        EXPECT_EQ(toStdString(store->getString("raw", "dflt", &found)), c.expected);
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(RegistryValueStoreTest, NestedKeysAreCreatedAndDeletedWithEverythingBelow) {
    // Opening with 3 creates the whole path, A and B included.
    P<IValueStore> deep = open("registry:HKEY_CURRENT_USER/Software/A/B/C", 3);
    deep->setInt("x", 1);
    P<IValueStore> software = open("registry:HKEY_CURRENT_USER/software", 1);
    // Lookup ignores case, as "software" shows, but names are listed in the spelling they were
    // created with.
    EXPECT_EQ(namesOf(software->getSubStoreNames()), std::vector<std::string>{"A"});
    // Paths below a store are separated by backslashes, whereas the URI uses slashes.
    EXPECT_TRUE(software->hasSubStore("a\\b\\c"));

    P<IValueStore> created = software->openSubStore("A\\New\\Deeper", 3);
    EXPECT_TRUE(created);  // the parent was opened for reading only; the child asked to write
    created->setString("name", "v");
    P<IValueStore> a = software->openSubStore("A", 3);
    EXPECT_EQ(namesOf(a->getSubStoreNames()), (std::vector<std::string>{"B", "New"}));

    // Deletes B by another spelling, together with the C below it; the sibling New has to survive.
    a->deleteSubStore("b");
    EXPECT_FALSE(software->hasSubStore("A\\B\\C"));
    EXPECT_FALSE(a->hasSubStore("B"));
    EXPECT_TRUE(a->hasSubStore("New"));
    // The deleted key's store reads defaults and can no longer be written.
    EXPECT_EQ(deep->getInt("x", -1, nullptr), -1);
    EXPECT_TRUE(raisedBy<CFileNotFoundError>([&] { deep->setInt("x", 2); }));
    // Deleting what is already gone is an error, for keys and for values alike.
    EXPECT_TRUE(raisedBy<CFileNotFoundError>([&] { a->deleteSubStore("B"); }));
    EXPECT_TRUE(raisedBy<CFileNotFoundError>([&] { a->deleteValue("none"); }));

    // What the file holds after reloading it from disk.
    std::ifstream in(file());
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    settings::KeyNode tree;
    std::string error;
    // Parsed into a fresh tree, so the checks below see what was saved and not what the open
    // stores hold in memory.
    ASSERT_TRUE(settings::parseKeyStoreText(content, tree, error)) << error;
    EXPECT_TRUE(settings::KeyStore::find(tree, "Software\\A\\New\\Deeper"));
    EXPECT_FALSE(settings::KeyStore::find(tree, "Software\\A\\B"));
    struct stat info {};
    ASSERT_EQ(stat(file().c_str(), &info), 0);
    // The mask keeps the permission bits alone: the owner may read and write, nobody else
    // anything.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RegistryValueStoreTest, AMissingKeyOpenedForReadingGivesDefaultsAndRefusesWrites) {
    P<IValueStore> store = open("registry:HKEY_CURRENT_USER/Software/Missing/Key", 1);
    bool found = true;
    EXPECT_EQ(store->getInt("x", 3, &found), 3);
    EXPECT_FALSE(found);
    EXPECT_FALSE(store->hasValue("x"));
    EXPECT_FALSE(store->hasSubStore("y"));
    EXPECT_FALSE(store->getValueNames()->hasMore());
    EXPECT_FALSE(store->getSubStoreNames()->hasMore());
    P<CException> error = raisedBy<CError>([&] { store->setInt("x", 1); });
    // The refusal to write must not pass for a missing key, although the key is missing too;
    // deleting a sub-store below it does report not found.
    EXPECT_TRUE(error && !dynamic_cast<CFileNotFoundError*>(error.get()));
    EXPECT_TRUE(raisedBy<CFileNotFoundError>([&] { store->deleteSubStore("y"); }));
    EXPECT_FALSE(std::filesystem::exists(file()));  // reading creates nothing

    // The machine-wide root is read only.
    EXPECT_TRUE(raisedBy<CError>([&] { open("registry:HKEY_LOCAL_MACHINE/Software/T", 3); }));
}

TEST_F(RegistryValueStoreTest, TwoStoresOfOneRootSeeEachOthersWrites) {
    P<IValueStore> first = open("registry:HKEY_CURRENT_USER/Software/Shared", 3);
    // Differs from the first URI only in case and therefore names the same key.
    P<IValueStore> second = open("registry:HKEY_CURRENT_USER/SOFTWARE/shared", 3);
    first->setInt("count", 1);
    EXPECT_EQ(second->getInt("Count", 0, nullptr), 1);
    // Changes the kind from number to string through the other store, so the first one must not go
    // on using what it knew of the value.
    second->setString("count", "two");
    EXPECT_EQ(toStdString(first->getString("count", "", nullptr)), "two");
    second->deleteValue("COUNT");
    EXPECT_FALSE(first->hasValue("count"));
    EXPECT_EQ(namesOf(first->getValueNames()), std::vector<std::string>{});
}

TEST_F(RegistryValueStoreTest, TheFactoryServesRegistryURIsOfKnownRoots) {
    // The scheme is compared without case, unlike the root name, whose lower-case form is refused
    // at the end of this test.
    EXPECT_TRUE(open("Registry:HKEY_CURRENT_USER/Software/X", 3));
    EXPECT_FALSE(open("file:///tmp/x", 3));
    P<IValueStore> root = open("registry:HKEY_CURRENT_USER", 1);
    ASSERT_TRUE(root);
    // A URI without a path opens the root itself; Software is there because the first open of this
    // test created it.
    EXPECT_EQ(namesOf(root->getSubStoreNames()), std::vector<std::string>{"Software"});
    P<CException> error = raisedBy<CError>([&] { open("registry:HKEY_CLASSES_ROOT/x", 1); });
    ASSERT_TRUE(error);
    EXPECT_EQ(toStdString(error->getMessage()), "Unknown registry base key: HKEY_CLASSES_ROOT");
    EXPECT_TRUE(raisedBy<CError>([&] { open("registry:hkey_current_user/x", 1); }));
}

TEST_F(RegistryValueStoreTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    std::filesystem::create_directories(m_folder + "/Quoravel");
    // Well-formed up to where it breaks off, with two elements left open, as in a file that was
    // cut short.
    const std::string damaged =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry>\n<key name=\"Software\">";
    std::ofstream(file()) << damaged;
    P<IValueStore> store = open("registry:HKEY_CURRENT_USER/Software/Test", 1);
    EXPECT_FALSE(store->hasSubStore("x"));
    std::vector<std::string> aside;
    // The name ends in a part the test does not know, so the file is looked up by its prefix.
    // There has to be exactly one, holding the damaged bytes unchanged.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder + "/Quoravel"))
        if (entry.path().filename().string().rfind("registry.xml.corrupt-", 0) == 0)
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0]);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, damaged);
    // A fresh file replaces it on the next write.
    open("registry:HKEY_CURRENT_USER/Software/Test", 3)->setInt("x", 1);
    // Opened anew to show that the fresh file can be written and read after the damaged one was
    // put aside.
    EXPECT_EQ(open("registry:HKEY_CURRENT_USER/Software/Test", 1)->getInt("x", 0, nullptr), 1);
}

TEST_F(RegistryValueStoreTest, AKeyDeeperThanTheFileHoldsIsRefusedWithNothingLost) {
    std::string deepest = "registry:HKEY_CURRENT_USER";
    // Names k0, k1 and so on, MaxKeyDepth of them, so the last key lies exactly at the limit and
    // one more level is too deep.
    for (std::size_t i = 0; i < settings::MaxKeyDepth; ++i) deepest += "/k" + std::to_string(i);
    open("registry:HKEY_CURRENT_USER/Software", 3)->setInt("kept", 1);
    P<IValueStore> store = open(deepest, 3);
    store->setString("v", "deep");
    // The local name hides the fixture's file() method, so the path is spelled out.
    const std::string file = m_folder + "/Quoravel/registry.xml";
    std::ifstream in(file, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading is refused as well as writing: a key beyond the limit counts as an invalid argument,
    // not as a missing key that reads defaults.
    for (std::int32_t flags : {1, 3}) {
        SCOPED_TRACE(flags);
        EXPECT_TRUE(raisedBy<CInvalidArgError>([&] { store->openSubStore("deeper", flags); }));
        EXPECT_TRUE(raisedBy<CInvalidArgError>([&] { open(deepest + "/deeper", flags); }));
    }
    std::ifstream again(file, std::ios::binary);
    // Equal bytes show that none of the four refused opens changed the file.
    EXPECT_EQ(
        std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
        saved);
    // The key at the limit and the shallow one both still read back, so the refusals cost no
    // stored value.
    EXPECT_EQ(toStdString(open(deepest, 1)->getString("v", "", nullptr)), "deep");
    EXPECT_EQ(open("registry:HKEY_CURRENT_USER/Software", 1)->getInt("kept", 0, nullptr), 1);
}

}  // namespace
}  // namespace tolv::win32
