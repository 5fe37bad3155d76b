// Settings written while another program holds the settings file's lock (another copy of the
// program stopped in the middle of its save): the write never waits for it. The setting is in
// effect at once and written once the lock is let go; a lock kept past the bound of a lock's wait
// drops what waited and tells the user once which settings were not kept and why, in the error
// box while the program runs, on the standard error at its end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/platform/SettingsStore.h"
#include "tests/LockHolder.h"
#include "tests/TemporaryFolder.h"
#include "tests/support/CapturedStandardError.h"
#include "tests/support/EventPump.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/LockWait.h"
#include "wxutil/RegistryConfig.h"
#include "wxutil/SettingsWait.h"

namespace jek {
namespace {

using tolv::settings::KeyStore;
using Clock = std::chrono::steady_clock;

// What the bound allows past itself: the ticks of a busy loop.
constexpr std::chrono::seconds Slack(1);

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Says(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

class SettingsWaitGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", m_folder.path().c_str(), 1);
        m_config = std::make_unique<CRegistryConfig>(KeyStore::forRoot(KeyStore::Root::CurrentUser),
                                                     nullptr, "Software\\Vendor\\Program");
        ASSERT_TRUE(m_config->Write(wxS("/kept"), wxS("before")));
        m_before = FileText(Settings());
    }
    void TearDown() override {
        m_config.reset();
        unsetenv("XDG_CONFIG_HOME");
    }

    std::string Settings() const { return m_folder.path("Quoravel/registry.xml"); }
    wxString Read(const wxString& key) const { return m_config->Read(key, wxS("none")); }

    testsupport::TemporaryFolder m_folder{"settingswait"};
    std::unique_ptr<CRegistryConfig> m_config;
    std::string m_before;
    testing::CScriptedPrompts m_prompts;
    testing::CPromptsScope m_scope{m_prompts};
};

TEST_F(SettingsWaitGuiTest, AWriteTheLockKeepsIsInEffectAtOnceAndWrittenWhenItIsLetGo) {
    testsupport::CLockHolder holder(Settings() + ".lock");
    ASSERT_TRUE(holder.Holding());
    EXPECT_TRUE(m_config->Write(wxS("/paths/pictures"), wxS("/home/u/pictures")));
    EXPECT_EQ(Read(wxS("/paths/pictures")), wxS("/home/u/pictures"));
    EXPECT_EQ(FileText(Settings()), m_before);
    const auto letGo = Clock::now();
    holder.LetGo();
    EXPECT_TRUE(testing::WaitFor([&] { return Says(FileText(Settings()), "/home/u/pictures"); }));
    EXPECT_LE(Clock::now() - letGo, CLockWait::Bound) << "written long after the lock was let go";
    EXPECT_TRUE(Says(FileText(Settings()), "before"));
    ASSERT_TRUE(testing::Settle());
    EXPECT_TRUE(m_prompts.messages.empty()) << m_prompts.messages.front().text;
}

TEST_F(SettingsWaitGuiTest, ALockKeptPastTheBoundDropsTheWritesAndSaysOnceWhich) {
    testsupport::CLockHolder holder(Settings() + ".lock");
    ASSERT_TRUE(holder.Holding());
    const auto written = Clock::now();
    EXPECT_TRUE(m_config->Write(wxS("/paths/pictures"), wxS("/home/u/pictures")));
    EXPECT_TRUE(m_config->Write(wxS("/target0/format"), wxS("u.1")));
    EXPECT_TRUE(testing::WaitFor([&] { return !m_prompts.messages.empty(); }))
        << "no word of the settings not kept";
    const auto told = Clock::now() - written;
    EXPECT_GE(told, CLockWait::Bound) << "given up before the bound";
    EXPECT_LE(told, CLockWait::Bound + Slack) << "told long after the bound";
    ASSERT_TRUE(testing::Settle());
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    const std::string& text = m_prompts.messages.front().text;
    for (const std::string& what :
         {std::string("/paths/pictures"), std::string("/target0/format"), Settings(),
          std::string("another copy of the program keeps it locked")})
        EXPECT_TRUE(Says(text, what)) << what << " not in: " << text;
    // Not kept: gone from memory as from the file, which is as it was.
    EXPECT_EQ(Read(wxS("/paths/pictures")), wxS("none"));
    EXPECT_EQ(Read(wxS("/kept")), wxS("before"));
    EXPECT_EQ(FileText(Settings()), m_before);
    EXPECT_TRUE(holder.Holding());
}

TEST_F(SettingsWaitGuiTest, AtTheEndAKeptWriteHasTheEndsBoundThenGoesToStandardError) {
    testsupport::CLockHolder holder(Settings() + ".lock");
    ASSERT_TRUE(holder.Holding());
    const auto written = Clock::now();
    EXPECT_TRUE(m_config->Write(wxS("/print-cutmarks"), 1L));
    testing::CCapturedStandardError error;
    FinishSettingsWrites();
    const auto ended = Clock::now() - written;
    const std::string said = error.Release();
    EXPECT_GE(ended, SettingsEndBound) << "given up before the bound";
    EXPECT_LE(ended, SettingsEndBound + Slack) << "the end waited long after the bound";
    EXPECT_TRUE(Says(said, "/print-cutmarks")) << said;
    EXPECT_TRUE(Says(said, "another copy of the program keeps it locked")) << said;
    EXPECT_EQ(said.find("/print-cutmarks"), said.rfind("/print-cutmarks")) << said;
    EXPECT_EQ(FileText(Settings()), m_before);
    ASSERT_TRUE(testing::Settle());
    EXPECT_TRUE(m_prompts.messages.empty()) << m_prompts.messages.front().text;
}

}  // namespace
}  // namespace jek
