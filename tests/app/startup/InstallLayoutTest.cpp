// The program installed into a temporary prefix: where its files land, that the desktop's tools
// accept its entries, and that the installed program starts on its own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/TemporaryFolder.h"
#include "tests/app/startup/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::ReadFile;
using testsupport::RunTool;

class InstallLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string output;
        ASSERT_EQ(RunTool({"/usr/bin/cmake", "--install", VELLUMOR_BINARY_DIR, "--prefix", Prefix()},
                          {}, &output, m_folder.path()),
                  0)
            << output;
    }
    std::string Prefix() const { return m_folder.path("prefix"); }
    std::string Installed(const std::string& name) const { return Prefix() + "/" + name; }

    testsupport::TemporaryFolder m_folder{"install"};
};

TEST_F(InstallLayoutTest, PutsTheProgramItsFilesAndTheDesktopEntriesInPlace) {
    const char* const files[] = {
        "bin/quoravel-vellumor",
        "share/quoravel-vellumor/skins/vellumor/jek.xrc",
        "share/quoravel-vellumor/skins/vellumor/skin.xml",
        "share/quoravel-vellumor/skins/vellumor/main.ico",
        "share/quoravel-vellumor/skins/vellumor/Splash.png",
        "share/quoravel-vellumor/data/formats.xml",
        "share/quoravel-vellumor/lang/zindarex-en-us.htb",
        "share/quoravel-vellumor/lang/zindarex-en-us.SkarnLang",
        "share/quoravel-vellumor/themes/neutral.jektheme",
        "share/quoravel-vellumor/themes/music.jektheme",
        "share/quoravel-vellumor/themes/movie.jektheme",
        "share/quoravel-vellumor/misc/problemreport.html",
        "share/applications/quoravel-vellumor.desktop",
        "share/mime/packages/quoravel-vellumor.xml",
        "share/metainfo/com.quoravel.vellumor.metainfo.xml",
        "share/icons/hicolor/scalable/apps/quoravel-vellumor.svg",
    };
    for (const char* name : files) EXPECT_TRUE(fs::is_regular_file(Installed(name))) << name;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string name = "share/icons/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/quoravel-vellumor.png";
        EXPECT_TRUE(fs::is_regular_file(Installed(name))) << name;
        // A PNG of that size: the width and height stand in the header.
        const std::string png = ReadFile(Installed(name));
        ASSERT_GE(png.size(), 24u) << name;
        const auto big = [&](std::size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
        };
        EXPECT_EQ(big(16), static_cast<unsigned>(size)) << name;
        EXPECT_EQ(big(20), static_cast<unsigned>(size)) << name;
    }
    EXPECT_TRUE(fs::is_directory(Installed("share/quoravel-vellumor/images")));
    EXPECT_TRUE((fs::status(Installed("bin/quoravel-vellumor")).permissions() & fs::perms::owner_exec) !=
                fs::perms::none);
    // The installed tree has no "skins" beside bin/: that is how the program finds share/.
    EXPECT_FALSE(fs::exists(Installed("skins")));

    const std::string desktop = ReadFile(Installed("share/applications/quoravel-vellumor.desktop"));
    EXPECT_NE(desktop.find("\nExec=quoravel-vellumor %f\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nMimeType=application/x-quoravel-vellumor-project;\n"), std::string::npos)
        << desktop;
}

TEST_F(InstallLayoutTest, TheDesktopsToolsAcceptTheEntries) {
    std::string output;
    EXPECT_EQ(RunTool({"/usr/bin/desktop-file-validate",
                       Installed("share/applications/quoravel-vellumor.desktop")},
                      {}, &output, m_folder.path()),
              0)
        << output;
    EXPECT_EQ(output, "");
    EXPECT_EQ(RunTool({"/usr/bin/appstreamcli", "validate", "--no-net",
                       Installed("share/metainfo/com.quoravel.vellumor.metainfo.xml")},
                      {}, &output, m_folder.path()),
              0)
        << output;
}

TEST_F(InstallLayoutTest, AProjectFileGetsTheProgramsType) {
    std::string output;
    ASSERT_EQ(RunTool({"/usr/bin/update-mime-database", Installed("share/mime")}, {}, &output,
                      m_folder.path()),
              0)
        << output;
    // An empty zip archive under the project's name, and the same bytes under another name.
    const std::string emptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    for (const char* name : {"cover.jekprj", "cover.zip"})
        std::ofstream(m_folder.path(name), std::ios::binary) << emptyZip;
    const std::map<std::string, std::string> environment = {
        {"XDG_DATA_DIRS", Installed("share") + ":/usr/share"},
        {"XDG_DATA_HOME", m_folder.path("data")}};
    struct Case {
        const char* name;
        const char* type;
    };
    const Case cases[] = {{"cover.jekprj", "application/x-quoravel-vellumor-project"},
                          {"cover.zip", "application/zip"}};
    for (const Case& c : cases) {
        ASSERT_EQ(RunTool({"/usr/bin/gio", "info", "-a", "standard::content-type",
                           m_folder.path(c.name)},
                          environment, &output, m_folder.path()),
                  0)
            << output;
        EXPECT_NE(output.find(std::string("standard::content-type: ") + c.type + "\n"),
                  std::string::npos)
            << c.name << ": " << output;
    }
}

TEST_F(InstallLayoutTest, TheInstalledProgramShowsItsFrameAndQuitGivesExitCode0) {
    // Started from the prefix, in a folder outside the build tree: nothing but the prefix's share/
    // holds the skin, so a frame that shows was built from the installed files.
    testsupport::ProgramWorld world;
    testsupport::Xvfb display;
    const std::string output = world.Path("output.txt");
    ChildProcess program(Installed("bin/quoravel-vellumor"), {}, world.Environment(display.Display()),
                         output, world.Path(""));
    std::string window;
    EXPECT_EQ(testsupport::FrameTitle(world, display.Display(), window),
              "Quoravel Vellumor [unnamed]");
    // No file of the build tree is mapped into it, as a library found through a build path would be.
    const std::string maps = ReadFile("/proc/" + std::to_string(program.Pid()) + "/maps");
    EXPECT_FALSE(maps.empty());
    EXPECT_EQ(maps.find(VELLUMOR_BINARY_DIR "/"), std::string::npos) << maps;
    testsupport::Quit(world, display.Display(), window, program);
    EXPECT_EQ(program.Wait(), 0) << ReadFile(output);
    // The start went through the installed files: the log opened in the world's user folder.
    EXPECT_NE(ReadFile(world.UserFolder() + "/log.txt").find("Quoravel Vellumor"), std::string::npos);
}

}  // namespace
