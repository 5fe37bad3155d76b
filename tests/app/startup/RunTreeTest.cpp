// The build tree as the program runs from it: building the program's target alone makes every
// file that the installation puts into share/quoravel-vellumor/, and the language dialog finds
// the program's language there.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/locale/LocaleManager.h"
#include "app/shell/ZindarexApp.h"
#include "app/skin/SkinManager.h"
#include "app/wizard/ShellDialogs.h"
#include "controls/ResourceControls.h"
#include "dialogs/SelectLanguageDialog.h"
#include "tests/PlatformPackages.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/ProgramRun.h"
#include "tests/controls/ControlsFixture.h"

namespace jek {
namespace {

namespace fs = std::filesystem;
using testsupport::RunTool;

const char* const ProgramTarget = "quoravel-vellumor";
const char* const ShareFolder = "share/quoravel-vellumor";

// The files of the folder and below it, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
    }
    return files;
}

// Every file the build system knows the program's target to need, made or read, as absolute
// paths: the nodes of the build graph below the target.
std::set<std::string> FilesTheProgramsTargetBuilds(const std::string& scratch) {
    std::string graph;
    EXPECT_EQ(
        RunTool({VELLUMOR_MAKE_PROGRAM, "-C", VELLUMOR_BINARY_DIR, "-t", "graph", ProgramTarget},
                {}, &graph, scratch),
        0)
        << graph.substr(0, 2000);
    std::set<std::string> nodes;
    static const std::regex label(R"re(\[label="([^"]*)"\])re");
    std::istringstream lines(graph);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (!std::regex_search(line, match, label)) continue;
        fs::path path(match[1].str());
        if (path.is_relative()) path = fs::path(VELLUMOR_BINARY_DIR) / path;
        nodes.insert(path.lexically_normal().string());
    }
    return nodes;
}

TEST(RunTreeTest, TheProgramsTargetMakesEveryFileTheInstallationShares) {
    testsupport::TemporaryFolder folder{"runtree"};
    const std::string prefix = folder.path("prefix");
    std::string output;
    ASSERT_EQ(
        RunTool({VELLUMOR_CMAKE_COMMAND, "--install", VELLUMOR_BINARY_DIR, "--prefix", prefix}, {},
                &output, folder.path()),
        0)
        << output;
    const std::set<std::string> installed = FilesBelow(fs::path(prefix) / ShareFolder);
    // The files a start needs are among them, so an empty or misplaced installation fails here.
    for (const char* name :
         {"lang/zindarex-en-us.SkarnLang", "lang/zindarex-en-us.htb", "skins/vellumor/jek.xrc",
          "data/formats.xml", "themes/neutral.jektheme", "misc/problemreport.html"})
        EXPECT_EQ(installed.count(name), 1u) << name;

    const std::set<std::string> built = FilesTheProgramsTargetBuilds(folder.path());
    for (const std::string& name : installed) {
        const fs::path inRunTree = (fs::path(VELLUMOR_BINARY_DIR) / name).lexically_normal();
        EXPECT_EQ(built.count(inRunTree.string()), 1u)
            << name << " is installed but building " << ProgramTarget << " does not make it";
        EXPECT_TRUE(fs::is_regular_file(inRunTree)) << name;
        if (fs::is_regular_file(inRunTree)) {
            EXPECT_EQ(fs::file_size(inRunTree),
                      fs::file_size(fs::path(prefix) / ShareFolder / name))
                << name;
        }
    }
    // The installation's empty folder for the theme frame's pictures stands in the run tree too.
    EXPECT_TRUE(fs::is_directory(fs::path(VELLUMOR_BINARY_DIR) / "images"));
}

// The language dialog as Settings > Language opens it over the run tree's languages.
TEST(RunTreeTest, TheLanguageDialogListsTheRunTreesLanguage) {
    testsupport::LoadPlatformPackages();
    CZindarexApp::AddResourceHandlers();
    testing::LoadProgramResources();
    tolv::P<CSkinManager> previousSkin = CSkinManager::GetInstance();
    CSkinManager::GetInstance() = CSkinManager::NewInstance(
        wxFileName::DirName(wxString::FromUTF8(VELLUMOR_BINARY_DIR "/skins/vellumor")));
    wxutil::CLocaleManager& locales = *wxutil::CLocaleManager::GetInstance();
    locales.LoadLanguages(wxString::FromUTF8(VELLUMOR_BINARY_DIR "/lang"), wxS("zindarex-"),
                          wxS("Zindarex"));

    CApplicationLanguages languages;
    auto* dialog = new CSelectLanguageDialog(nullptr, languages, DialogHeaderPicture());
    dialog->FillList();
    const wxListCtrl& list = *FindControl<wxListCtrl>(dialog, "LangsListctrl");
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), wxS("English - United States of America"));
    dialog->Destroy();
    testing::Settle();

    locales.LoadLanguages(wxString(), wxS("zindarex-"), wxS("Zindarex"));
    CSkinManager::GetInstance() = previousSkin;
    testsupport::UnloadPlatformPackages();
}

}  // namespace
}  // namespace jek
