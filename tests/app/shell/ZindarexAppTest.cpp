/*
 * Checks what the application object holds: the measurement system, the remembered load folders,
 * the program's and the user's folders, the default paper and the language. Most tests work on the
 * one shared instance, whose configuration and measurement system the fixture clears after each
 * test; tests that need untouched state make a NewInstance. Tests that depend on the environment
 * set it through ScopedEnvironment before the call that reads it, so SetupFolders follows each
 * change of XDG_DATA_HOME that it should see. Configurations are kept in memory, which leaves the
 * user's own settings alone.
 */
#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/chf/LanguageTag.h"
#include "app/shell/StandardPaths.h"
#include "app/shell/UserLocale.h"
#include "app/shell/ZindarexApp.h"
#include "model/Enumerations.h"
#include "model/ValueText.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

using testing::Utf8;

// A configuration held in memory only: read from an empty text, never written to a file.
std::unique_ptr<wxFileConfig> NewMemoryConfig() {
    // The constructor reads the stream to its end, so `empty` need not outlive this function.
    wxStringInputStream empty(wxEmptyString);
    return std::make_unique<wxFileConfig>(empty);
}

class ZindarexAppTest : public ::testing::Test {
protected:
    // Several tests hand the shared object a raw pointer to a configuration of their own. That
    // configuration is already destroyed when TearDown runs, so the pointer is cleared here before
    // the next test can use it.
    void TearDown() override {
        app->SetConfig(nullptr);
        app->SetMeasurementSystem(0);
    }

    CZindarexApp* app = CZindarexApp::GetInstance().get();
};

TEST_F(ZindarexAppTest, IsOneObjectThatTheModelReadsItsUnitFrom) {
    EXPECT_EQ(CZindarexApp::GetInstance().get(), app);
    EXPECT_EQ(GetApplicationSettings(), app);

    struct Case {
        std::int32_t system;
        const char* unitName;
        const char* length;
    };
    // Metric systems show centimetres, the US one inches, an unknown one millimetres.
    const Case cases[] = {{0, "mm", "210.0 mm"}, {1, "cm", "21 cm"}, {2, "inches", "8.27 \""}};
    // The length is 210 mm in each case: 210 / 10 gives 21 cm, and 210 / 25.4 = 8.2677 is shown as
    // 8.27 inches.
    for (const Case& c : cases) {
        app->SetMeasurementSystem(c.system);
        EXPECT_EQ(Utf8(UnitToStr(true)), c.unitName) << c.system;
        EXPECT_EQ(Utf8(FormatLength(210, 1, true)), c.length) << c.system;
    }
}

TEST_F(ZindarexAppTest, RemembersLoadFoldersUnderTheModeNames) {
    const std::unique_ptr<wxFileConfig> config = NewMemoryConfig();
    app->SetConfig(config.get());

    struct Case {
        std::int32_t mode;
        const char* key;
    };
    // Modes without a name of their own, here 7 and -1, share the key of LoadDefault.
    const Case cases[] = {{LoadImages, "load-images"},
                          {LoadBackground, "load-background"},
                          {LoadDefault, "default"},
                          {7, "default"},
                          {-1, "default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Cleared for each case, because modes 7 and -1 would otherwise find the folder just
        // stored for LoadDefault under the same key.
        config->DeleteAll();
        EXPECT_TRUE(app->GetDefaultPath(c.mode).GetFullPath().empty());

        // The empty file name makes this a folder, and a folder is stored with its closing slash:
        // ".../covers" is written as ".../covers/".
        const wxFileName folder(wxS("/home/user/Pictures/covers"), wxEmptyString);
        app->SetDefaultPath(c.mode, folder);
        EXPECT_EQ(Utf8(config->Read(wxS("/default-pathes/") + wxString::FromAscii(c.key))),
                  "/home/user/Pictures/covers/");
        EXPECT_EQ(app->GetDefaultPath(c.mode).GetFullPath(), folder.GetFullPath());
    }

    // The two named folders and the default one are separate values.
    config->DeleteAll();
    app->SetDefaultPath(LoadImages, wxFileName(wxS("/a/"), wxEmptyString));
    app->SetDefaultPath(LoadBackground, wxFileName(wxS("/b/"), wxEmptyString));
    EXPECT_EQ(Utf8(app->GetDefaultPath(LoadImages).GetFullPath()), "/a/");
    EXPECT_EQ(Utf8(app->GetDefaultPath(LoadBackground).GetFullPath()), "/b/");
    EXPECT_TRUE(app->GetDefaultPath(LoadDefault).GetFullPath().empty());
}

TEST_F(ZindarexAppTest, TheLoadFoldersLeaveTheSharedConfigurationsPathAlone) {
    const std::unique_ptr<wxFileConfig> config = NewMemoryConfig();
    app->SetConfig(config.get());
    config->Write(wxS("/window/width"), 640L);
    // Relative keys are resolved against the current path. If storing or reading a load folder
    // left the path elsewhere, the read of "width" below would give its default 0 and not 640.
    config->SetPath(wxS("/window"));
    app->SetDefaultPath(LoadImages, wxFileName(wxS("/a/"), wxEmptyString));
    EXPECT_EQ(config->GetPath(), wxS("/window"));
    EXPECT_EQ(Utf8(app->GetDefaultPath(LoadImages).GetFullPath()), "/a/");
    EXPECT_EQ(config->GetPath(), wxS("/window"));
    // The next reader of the configuration reads its own group.
    EXPECT_EQ(config->Read(wxS("width"), 0L), 640L);
}

TEST_F(ZindarexAppTest, WithoutAConfigurationNothingIsRemembered) {
    // Holds because TearDown takes the configuration away after each test that set one.
    ASSERT_EQ(app->GetConfig(), nullptr);
    app->SetDefaultPath(LoadImages, wxFileName(wxS("/a/"), wxEmptyString));
    EXPECT_TRUE(app->GetDefaultPath(LoadImages).GetFullPath().empty());

    // A configuration handed over stays with the application object.
    std::unique_ptr<wxConfigBase> owned = NewMemoryConfig();
    // Taken before the move, since `owned` is null afterwards. It only serves the comparison; the
    // application object is the owner from then on, unlike with the raw pointers of the other
    // tests.
    wxConfigBase* config = owned.get();
    app->SetConfig(std::move(owned));
    EXPECT_EQ(app->GetConfig(), config);
    app->SetDefaultPath(LoadImages, wxFileName(wxS("/a/"), wxEmptyString));
    EXPECT_EQ(Utf8(app->GetDefaultPath(LoadImages).GetFullPath()), "/a/");
}

// Sets environment variables for the length of one test and puts the old values back.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    // Goes backwards so that a variable set more than once ends with its oldest value. If it was
    // "x" and the test set "a" and then "b", the saved values are "x" and "a", and "x" is put back
    // last.
    ~ScopedEnvironment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }
    // A null value removes the variable for the length of the test.
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv runs, because the text that getenv points to may
        // change with it. A variable that was not set is saved as nullopt, which keeps it apart
        // from one set to the empty text.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    // One entry for each call of Set, in the order of the calls; the destructor relies on that
    // order.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(ZindarexAppTest, FoldersLieBesideTheProgramsFolderOrInItsShareFolder) {
    // The build tree has "skins" beside bin/; the installed tree keeps the program's files in
    // <prefix>/share/quoravel-vellumor/.
    testsupport::TemporaryFolder built("built");
    testsupport::TemporaryFolder installed("installed");
    std::filesystem::create_directories(built.path("skins"));
    std::filesystem::create_directories(installed.path("share/quoravel-vellumor/skins"));
    ScopedEnvironment environment;
    // Gives the user folder a known place, whatever the environment of the test run says.
    environment.Set("XDG_DATA_HOME", "/home/user/data");
    struct Tree {
        std::string program;
        std::string base;
    };
    // No program file exists in either tree, so the choice rests on the folders around the path.
    // With "skins" beside bin/ the base is the folder above bin/; otherwise it is
    // share/quoravel-vellumor/ under the same prefix.
    const Tree trees[] = {{built.path("bin/vellumor"), built.path() + "/"},
                          {installed.path("bin/vellumor"),
                           installed.path("share/quoravel-vellumor/")}};
    for (const Tree& tree : trees) {
        app->SetupFolders(wxString::FromUTF8(tree.program));
        struct Case {
            wxFileName folder;
            std::string path;
        };
        const Case cases[] = {{app->GetBaseFolder(), tree.base},
                              {app->GetSkinFolder(), tree.base + "skins/vellumor/"},
                              {app->GetLangFolder(), tree.base + "lang/"},
                              {app->GetDataFolder(), tree.base + "data/"},
                              {app->GetImagesFolder(), tree.base + "images/"},
                              {app->GetThemesFolder(), tree.base + "themes/"},
                              {app->GetMiscFolder(), tree.base + "misc/"},
                              {app->GetUserFolder(), "/home/user/data/Quoravel Vellumor/"}};
        for (const Case& c : cases) {
            EXPECT_EQ(Utf8(c.folder.GetFullPath()), c.path);
            // An empty name part shows that the value is a folder. Without the closing slash
            // "vellumor" would count as a file name and the folder would end at "skins/".
            EXPECT_TRUE(c.folder.GetFullName().empty()) << c.path;
        }
    }
    // Neither "skins" beside bin/ nor anything else: the installed tree's places, which the
    // start-up then reports missing.
    app->SetupFolders(wxS("/nonexistent/bin/vellumor"));
    EXPECT_EQ(Utf8(app->GetSkinFolder().GetFullPath()),
              "/nonexistent/share/quoravel-vellumor/skins/vellumor/");
    EXPECT_EQ(Utf8(app->GetRegistryKey()), "Software\\Quoravel\\Quoravel Vellumor");

    // The toolkit's own catalogues are looked for below the lang folder of the build tree the
    // tests run in.
    wxutil::CStandardPaths paths;
    const std::string executable = Utf8(paths.GetExecutablePath());
    // Cuts twice: "/x/bin/tests" becomes "/x/bin" here and "/x/" in the check below, where
    // "lang/de/" is added to it.
    const std::string base = executable.substr(0, executable.rfind('/'));
    EXPECT_EQ(Utf8(paths.GetLocalizedResourcesDir(wxS("de"))),
              base.substr(0, base.rfind('/') + 1) + "lang/de/");
}

TEST_F(ZindarexAppTest, UserFolderIsMadeWithItsParentsPrivateToTheUser) {
    testsupport::TemporaryFolder home("home");
    ScopedEnvironment environment;
    // Missing levels above the program's own folder are made too.
    environment.Set("XDG_DATA_HOME", home.path("a/b").c_str());
    wxutil::CStandardPaths paths;
    app->SetupFolders(paths.GetExecutablePath());
    const std::string folder = home.path("a/b/Quoravel Vellumor");
    EXPECT_EQ(Utf8(app->GetUserFolder().GetFullPath()), folder + "/");
    // With the mask at 0 the permissions seen below are those that CreateUserFolder asks for. A
    // mask of 077 would turn even 0777 into 0700 and the check would prove nothing.
    const mode_t oldMask = umask(0);
    const bool made = app->CreateUserFolder();
    // The mask belongs to the whole process, so it is put back before the first ASSERT, which
    // leaves the test when it fails.
    umask(oldMask);
    ASSERT_TRUE(made);
    for (const std::string& level : {home.path("a"), home.path("a/b"), folder}) {
        struct stat info {};
        ASSERT_EQ(stat(level.c_str(), &info), 0) << level;
        // st_mode also holds the file type; 0777 keeps just the permission bits. 0700 gives the
        // owner full access and nobody else any.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << level;
    }
    // An existing folder is kept as it is.
    chmod(folder.c_str(), 0750);
    // 0750 differs from the 0700 of a new folder, so a call that set the permissions again would
    // be noticed.
    EXPECT_TRUE(app->CreateUserFolder());
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    // A folder that cannot be made (a file stands in the way) answers false, with the reason.
    { std::ofstream(home.path("file")) << "x"; }
    // The path leads through "file", which is a regular file, so no folder can be made below it.
    environment.Set("XDG_DATA_HOME", home.path("file/c").c_str());
    app->SetupFolders(paths.GetExecutablePath());
    EXPECT_FALSE(app->CreateUserFolder());
    wxString reason;
    EXPECT_FALSE(app->CreateUserFolder(&reason));
    // This is the C library's text for ENOTDIR, so the check expects untranslated system messages.
    EXPECT_EQ(reason.utf8_string(), "Not a directory");
    EXPECT_FALSE(std::filesystem::exists(home.path("file/c")));
}

TEST_F(ZindarexAppTest, TheUserFolderFollowsXdgDataHome) {
    ScopedEnvironment environment;
    environment.Set("HOME", "/home/someone");
    environment.Set("XDG_DATA_HOME", nullptr);
    // The environment is read on each call: the results below change with the variable, with no
    // set-up call in between.
    EXPECT_EQ(Utf8(wxutil::UserDataFolder()), "/home/someone/.local/share/Quoravel Vellumor");
    // A relative value is not a folder the user chose: the default applies.
    environment.Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(Utf8(wxutil::UserDataFolder()), "/home/someone/.local/share/Quoravel Vellumor");
    environment.Set("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(Utf8(wxutil::CStandardPaths().GetUserDataDir()), "/srv/data/Quoravel Vellumor");
}

TEST_F(ZindarexAppTest, PaperAndMeasurementFollowTheUsersLocale) {
    ScopedEnvironment environment;
    // LC_ALL outranks the single categories and LANG is the fallback behind them. With the first
    // removed and the second fixed, LC_PAPER and LC_MEASUREMENT decide.
    environment.Set("LC_ALL", nullptr);
    environment.Set("LANG", "C");
    struct Case {
        const char* locale;
        std::int32_t paper;
        std::int32_t measurement;
    };
    // Letter-sized paper (216 mm wide) gives US Letter, any other A4; a locale that cannot be
    // loaded gives A4 and an unknown system.
    const Case cases[] = {
        {"en_US.UTF-8", 1, 2}, {"de_DE.UTF-8", 3, 1}, {"C", 3, 1}, {"xx_NOWHERE.UTF-8", 3, 0}};
    // In the table, paper 1 is US Letter and 3 is A4; measurement 1 is metric, 2 is US and 0 is
    // unknown. The en_US and de_DE locales must be installed, since a locale that cannot be loaded
    // gives 3 and 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        environment.Set("LC_PAPER", c.locale);
        environment.Set("LC_MEASUREMENT", c.locale);
        EXPECT_EQ(UserDefaultPaper(), c.paper);
        EXPECT_EQ(UserMeasurementSystem(), c.measurement);
        // DefaultPaper is checked on a new object in each round, made after the environment was
        // changed.
        EXPECT_EQ(CZindarexApp::NewInstance()->DefaultPaper, c.paper);
    }
    // LC_ALL overrides the single categories.
    environment.Set("LC_ALL", "en_US.UTF-8");
    // LC_PAPER still holds the unknown locale of the last round, which alone would give 3.
    EXPECT_EQ(UserDefaultPaper(), 1);
}

TEST_F(ZindarexAppTest, ReadsTheLanguageOnlyWhenOneIsStored) {
    const std::unique_ptr<wxFileConfig> config = NewMemoryConfig();
    tolv::P<CZindarexApp> fresh = CZindarexApp::NewInstance();
    EXPECT_TRUE(fresh->GetLanguage().empty());
    // Another group is made current to show that the language is read from the top of the
    // configuration, wherever its path stands.
    config->SetPath(wxS("/default-pathes"));
    fresh->ReadLanguage(*config);
    EXPECT_TRUE(fresh->GetLanguage().empty());

    config->Write(wxS("/language"), wxS("de-de"));
    fresh->ReadLanguage(*config);
    EXPECT_EQ(Utf8(fresh->GetLanguage()), "de-de");
    // Unlike the load folders, ReadLanguage does not put the path back: it leaves the
    // configuration at its root, whose path is the empty text.
    EXPECT_EQ(Utf8(config->GetPath()), "");

    // An empty value keeps what the object has.
    config->Write(wxS("/language"), wxEmptyString);
    fresh->ReadLanguage(*config);
    EXPECT_EQ(Utf8(fresh->GetLanguage()), "de-de");
}

TEST_F(ZindarexAppTest, StoresTheSystemsLanguageAsTheEmptyText) {
    ScopedEnvironment environment;
    // LANGUAGE is removed as well, so that LC_ALL alone settles what the system's language is.
    environment.Set("LANGUAGE", nullptr);
    environment.Set("LC_ALL", "de_DE.UTF-8");
    const wxString system(wxutil::CLanguageTag::SystemDefault().GetText());
    // The later checks need the system's language to be German and different from "fr-fr", so the
    // test stops here if it is not.
    ASSERT_EQ(Utf8(system), "de-de");

    tolv::P<CZindarexApp> fresh = CZindarexApp::NewInstance();
    // Without a configuration only the object's language changes.
    fresh->SetLanguage(wxS("fr-fr"));
    EXPECT_EQ(Utf8(fresh->GetLanguage()), "fr-fr");

    const std::unique_ptr<wxFileConfig> config = NewMemoryConfig();
    fresh->SetConfig(config.get());
    config->SetPath(wxS("/default-pathes"));
    fresh->SetLanguage(wxS("fr-fr"));
    EXPECT_EQ(Utf8(config->Read(wxS("/language"), wxS("none"))), "fr-fr");
    EXPECT_EQ(Utf8(config->GetPath()), "");

    fresh->SetLanguage(system);
    EXPECT_EQ(Utf8(fresh->GetLanguage()), "de-de");
    // The fallback "none" would come back if the entry were missing, so the empty result shows
    // that an empty value was stored.
    EXPECT_EQ(Utf8(config->Read(wxS("/language"), wxS("none"))), "");
    // A later start reads nothing and follows the system.
    tolv::P<CZindarexApp> next = CZindarexApp::NewInstance();
    next->ReadLanguage(*config);
    EXPECT_TRUE(next->GetLanguage().empty());
    // `config` was declared after `fresh` and is destroyed before it, so the pointer is cleared
    // while both still exist.
    fresh->SetConfig(nullptr);
}

}  // namespace
}  // namespace jek
