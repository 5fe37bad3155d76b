// A settings folder that cannot be made or written (a file stands where it or a folder above it
// should be, which holds for the administrator too) keeps none of the settings: the user is told
// so once at start, the folder and the reason named, and the program goes on as usual: the
// session's project is saved and the program quits without a further word.
//
// Each case runs this test program again as a process of its own in a world of its own, whose
// start-up answers every message box and records what it showed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "project/Project.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/wxutil/ScriptedPrompts.h"

namespace jek {
namespace {

namespace fs = std::filesystem;

// Set in the run of a case: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_SETTINGS_FOLDER_WORLD";

void StartAndWork(const std::string& world) {
    const std::string settings = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Quoravel";
    testing::CShownMessageBoxes shown;
    testing::CScriptedPrompts prompts;
    testing::CPromptsScope scope(prompts);
    CStandAloneWizard* wizard = testing::StartProgram();
    ASSERT_NE(wizard, nullptr) << "the program did not start";
    const std::vector<std::string> atStart = shown.texts;
    EXPECT_EQ(atStart,
              std::vector<std::string>{"An error occurred:\n\nThe program's folder \"" + settings +
                                       "\" cannot be written: Not a directory"});
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().text;

    // The session's work: a target chosen, the project saved.
    wxFrame* frame = wizard->GetFrame();
    testing::Tick(frame, "JewelCaseCheckbox");
    const std::string package = world + "/kept.jekprj";
    EXPECT_TRUE(wizard->SaveProjectTo(wxString::FromUTF8(package)));
    EXPECT_TRUE(fs::is_regular_file(package));
    EXPECT_FALSE(wizard->GetProject()->IsChanged());

    EXPECT_TRUE(testing::QuitThroughTheButton(frame)) << "the main loop did not end with the frame";
    CZindarexApp::GetInstance()->ReleaseWindows();
    EXPECT_EQ(shown.texts, atStart) << "shown after the start";
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().text;
}

TEST(SettingsFolderUnwritableGuiTest, TheFolderIsNamedAtStartAndTheWorkGoesOn) {
    if (const char* world = std::getenv(WorldVariable)) {
        StartAndWork(world);
        return;
    }
    const struct {
        const char* what;
        const char* config;  // below the case's folder
        const char* file;    // where a file stands in the way
    } cases[] = {
        {"a file where a folder above the settings folder should be", "blocked/config", "blocked"},
        {"a file where the settings folder should be", "config", "config/Quoravel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::TemporaryFolder folder("settings-folder");
        const testing::JobWorld world{folder.path("home"), folder.path(c.config), ""};
        fs::create_directories(world.home);
        fs::create_directories(fs::path(folder.path(c.file)).parent_path());
        std::ofstream(folder.path(c.file)) << "a file where a folder should be";
        testing::RunCaseInOwnWorld(folder, world, WorldVariable);
        EXPECT_TRUE(fs::is_regular_file(folder.path(c.file)));
        EXPECT_TRUE(fs::is_regular_file(folder.path("kept.jekprj")));
    }
}

}  // namespace
}  // namespace jek
