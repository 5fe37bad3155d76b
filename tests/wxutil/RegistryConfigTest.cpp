/*
 * Checks that CRegistryConfig and the value stores opened by registry URI work on the same keys,
 * by writing through one and reading through the other. The fixture gives each test a fresh
 * temporary folder, a config over the user's store and a machine-wide file, and a helper that
 * opens a value store beside it. Further tests cover listing, renaming and deleting, the machine's
 * values behind the user's, and the limit on key depth.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/core/URI.h"
#include "foundation/platform/SettingsStore.h"
#include "foundation/platform/win32/RegistryValueStore.h"
#include "tests/TemporaryFolder.h"
#include "wxutil/RegistryConfig.h"

namespace jek {
namespace {

using tolv::settings::KeyStore;

class RegistryConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the stores are asked for, so that a path taken from this variable lies in the
        // temporary folder.
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        // machine.xml does not exist yet. The test of machine values writes it with this config
        // already open and expects its values to be seen.
        m_config = std::make_unique<CRegistryConfig>(
            KeyStore::forRoot(KeyStore::Root::CurrentUser),
            KeyStore::forFile(m_folder + "/machine.xml", false), "Software\\Vendor\\Program");
    }
    void TearDown() override {
        m_config.reset();
        unsetenv("XDG_CONFIG_HOME");
    }

    tolv::P<tolv::IValueStore> store(const char* uri) {
        return tolv::win32::CRegistryValueStoreFactory().openValueStore(*tolv::newURIFromText(uri),
                                                                        3);
    }

    // The order of these members matters: m_folder is initialised from m_temporary, and
    // destruction in reverse order lets the folder outlive the config.
    testsupport::TemporaryFolder m_temporary{"regconfig"};
    std::string m_folder = m_temporary.path();
    std::unique_ptr<CRegistryConfig> m_config;
};

TEST_F(RegistryConfigTest, TheConfigAndAValueStoreReadEachOthersValues) {
    tolv::P<tolv::IValueStore> program =
        store("registry:HKEY_CURRENT_USER/Software/Vendor/Program");
    // The literal is split because a hex escape takes every hex digit after it, and the "a" of
    // "ais" is one. The length counts bytes: 4 + 2 for the UTF-8 letter + 3 = 9.
    program->setString("language", tolv::makeUTF8String("fran\xC3\xA7"
                                                        "ais",
                                                        9));
    program->setInt("width", -640);
    program->setBool("maximized", true);
    program->setDouble("zoom", 1.25);
    // Needs more than 32 bits, so a value cut to an int on the way would show.
    program->setInt64("big", std::int64_t(1) << 40);
    program->openSubStore("default-pathes", 3)->setString("load-images", "/home/u/img");

    EXPECT_EQ(m_config->Read("language", "x"), wxString::FromUTF8("fran\xC3\xA7"
                                                                  "ais"));
    EXPECT_EQ(m_config->Read("width", 0L), -640);
    EXPECT_TRUE(m_config->ReadBool("maximized", false));
    EXPECT_EQ(m_config->ReadDouble("zoom", 0), 1.25);
    wxLongLong_t big = 0;
    EXPECT_TRUE(m_config->Read("big", &big));
    EXPECT_EQ(big, static_cast<wxLongLong_t>(1) << 40);
    EXPECT_EQ(m_config->Read("/default-pathes/load-images", ""), "/home/u/img");
    EXPECT_EQ(m_config->Read("missing", "dflt"), "dflt");

    m_config->SetPath("/written");
    EXPECT_TRUE(m_config->Write("name", "value"));
    EXPECT_TRUE(m_config->Write("count", 7L));
    EXPECT_TRUE(m_config->Write("flag", false));
    EXPECT_TRUE(m_config->Write("ratio", 0.5));
    // The path is resolved before the write: from /written, "sub/.." cancels out and the value
    // lands in /written/deeper, where the value store looks for it below.
    EXPECT_TRUE(m_config->Write("sub/../deeper/x", 1L));
    // The case differs from the path given to the config on purpose: key names match without
    // regard to it.
    tolv::P<tolv::IValueStore> written =
        store("registry:HKEY_CURRENT_USER/software/vendor/program/WRITTEN");
    bool found = false;
    EXPECT_EQ(tolv::toStdString(written->getString("name", "", &found)), "value");
    EXPECT_EQ(written->getInt("count", 0, &found), 7);
    // The default is the opposite of the stored value, so false can only come from the store.
    EXPECT_FALSE(written->getBool("flag", true, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(written->getDouble("ratio", 0, &found), 0.5);
    EXPECT_EQ(written->openSubStore("deeper", 1)->getInt("x", 0, nullptr), 1);
}

TEST_F(RegistryConfigTest, GroupsAndEntriesAreListedRenamedAndDeleted) {
    m_config->Write("/a/one", 1L);
    m_config->Write("/a/two", 2L);
    m_config->Write("/b/three", 3L);
    // Without the recursive flag only the groups directly under the current path count, here a and
    // b; the entries are counted through both groups.
    EXPECT_EQ(m_config->GetNumberOfGroups(), 2u);
    EXPECT_EQ(m_config->GetNumberOfEntries(true), 3u);
    wxString name;
    long index = 0;
    std::vector<wxString> groups;
    for (bool more = m_config->GetFirstGroup(name, index); more;
         more = m_config->GetNextGroup(name, index))
        groups.push_back(name);
    EXPECT_EQ(groups, (std::vector<wxString>{"a", "b"}));

    m_config->SetPath("/a");
    EXPECT_TRUE(m_config->RenameEntry("one", "uno"));
    EXPECT_FALSE(m_config->RenameEntry("two", "UNO"));  // names compare without case
    EXPECT_EQ(m_config->Read("uno", 0L), 1);
    EXPECT_FALSE(m_config->HasEntry("one"));
    // RenameGroup and the later DeleteGroup take names relative to the current path, so it has to
    // be the root again.
    m_config->SetPath("/");
    EXPECT_TRUE(m_config->RenameGroup("b", "c"));
    EXPECT_EQ(m_config->Read("/c/three", 0L), 3);

    EXPECT_TRUE(m_config->DeleteEntry("/c/three"));  // the emptied group goes with it
    EXPECT_FALSE(m_config->HasGroup("/c"));
    EXPECT_TRUE(m_config->DeleteGroup("a"));
    EXPECT_FALSE(m_config->HasGroup("a"));
    // Both groups are gone by now, so this gives DeleteAll a value to remove. Afterwards the
    // program's own key is missing from its parent too, not merely empty.
    m_config->Write("kept", 1L);
    EXPECT_TRUE(m_config->DeleteAll());
    EXPECT_FALSE(store("registry:HKEY_CURRENT_USER/Software/Vendor")->hasSubStore("Program"));
}

TEST_F(RegistryConfigTest, MachineValuesShowBehindTheUsersOwn) {
    // The machine-wide file is written by an administrator, never by the program.
    tolv::settings::KeyNode root;
    auto& key = *KeyStore::findOrCreate(root, "Software\\Vendor\\Program");
    key.values["shared"] = {"shared", tolv::settings::KindString,
                            tolv::settings::stringValueData("m")};
    key.values["both"] = {"both", tolv::settings::KindString, tolv::settings::stringValueData("m")};
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the first read.
    std::ofstream(m_folder + "/machine.xml") << tolv::settings::writeKeyStoreText(root);
    m_config->Write("both", "user");
    EXPECT_EQ(m_config->Read("shared", ""), "m");
    EXPECT_EQ(m_config->Read("both", ""), "user");
    // "both" exists in the two stores but counts once, beside "shared".
    EXPECT_EQ(m_config->GetNumberOfEntries(), 2u);
    // Counted alike whether flat or recursive.
    EXPECT_EQ(m_config->GetNumberOfEntries(true), m_config->GetNumberOfEntries(false));
    m_config->Write("/sub/mine", 1L);
    // "shared", "both" and "sub/mine".
    EXPECT_EQ(m_config->GetNumberOfEntries(true), 3u);
    EXPECT_EQ(m_config->GetNumberOfGroups(true), 1u);
}

TEST_F(RegistryConfigTest, AKeyDeeperThanTheFileHoldsIsNotWritten) {
    // Built to exactly the greatest depth. Were the limit 5, the loop would add /k3/k4 below the
    // three base levels; the value's own name takes no level.
    wxString deepest;
    // The base key takes three levels.
    for (std::size_t i = 3; i < tolv::settings::MaxKeyDepth; ++i)
        deepest += wxString::Format("/k%zu", i);
    EXPECT_TRUE(m_config->Write(deepest + "/v", 1L));
    // One level more is refused as a whole: the value above it keeps its 1, and no empty group is
    // left behind.
    EXPECT_FALSE(m_config->Write(deepest + "/deeper/v", 2L));
    EXPECT_EQ(m_config->Read(deepest + "/v", 0L), 1);
    EXPECT_FALSE(m_config->HasGroup(deepest + "/deeper"));
}

}  // namespace
}  // namespace jek
