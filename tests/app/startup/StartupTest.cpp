#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/cmdline.h>

#include <string>
#include <vector>

#include "app/startup/CommandLine.h"
#include "app/startup/ServerList.h"
#include "foundation/core/String.h"

namespace jek {
namespace {

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str().data());
}

// The first parameter the program's command line yields for the arguments after the program's
// name, with the toolkit's own entries (help, verbose) in the table as the program has them.
std::string FileNamed(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "quoravel-vellumor");
    CArguments converted(static_cast<int>(arguments.size()), arguments.data());
    wxCmdLineParser parser(converted.Count(), converted.Vector());
    wxAppConsole::GetInstance()->OnInitCmdLine(parser);
    AddProgramCommandLine(parser);
    return Utf8(FirstParameter(parser));
}

TEST(StartupTest, TheCommandLineNamesAtMostOneFile) {
    struct Case {
        std::vector<const char*> arguments;
        const char* file;
    };
    const Case cases[] = {
        {{}, ""},
        {{"cover.jekprj"}, "cover.jekprj"},
        {{"/home/user/Discs/cover.jekprj"}, "/home/user/Discs/cover.jekprj"},
        // The switch is declared and read by nobody.
        {{"--open"}, ""},
        {{"--open", "a.jekprj"}, "a.jekprj"},
        {{"a.jekprj", "--open"}, "a.jekprj"},
        {{"--verbose", "a.jekprj"}, "a.jekprj"},
        // File names are UTF-8.
        {{"/tmp/K\xc3\xa4se \xe2\x80\x93 Lieder.jekprj"}, "/tmp/K\xc3\xa4se \xe2\x80\x93 Lieder.jekprj"},
        {{"with blank.jekprj"}, "with blank.jekprj"},
        // A rejected command line (an unknown option, a second file) still names the first file
        // the toolkit took; it takes none after an option it does not know.
        {{"a.jekprj", "b.jekprj"}, "a.jekprj"},
        {{"a.jekprj", "--bogus"}, "a.jekprj"},
        {{"--bogus", "a.jekprj"}, ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* argument : c.arguments) shown += std::string(argument) + " ";
        EXPECT_EQ(FileNamed(c.arguments), c.file) << shown;
    }
}

TEST(StartupTest, ArgumentsAreWideCopiesEndedByANullEntry) {
    const char* arguments[] = {"quoravel-vellumor", "\xc3\xa4.jekprj", "",
                               // Not UTF-8: decoded by the system's file-name rule, not dropped.
                               "caf\xe9.jekprj"};
    CArguments converted(4, arguments);
    ASSERT_EQ(converted.Count(), 4);
    EXPECT_EQ(converted.Vector()[4], nullptr);
    EXPECT_EQ(Utf8(converted.Vector()[1]), "\xc3\xa4.jekprj");
    EXPECT_EQ(Utf8(converted[1]), "\xc3\xa4.jekprj");
    EXPECT_EQ(Utf8(converted.Vector()[2]), "");
    EXPECT_FALSE(converted[3].empty());
    EXPECT_TRUE(converted[3].EndsWith(wxS(".jekprj")));
}

TEST(StartupTest, TheServerListNamesHostsAndPorts) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, int>> servers;
    };
    const Case cases[] = {
        {"", {}},
        {"127.0.0.1:8880", {{"127.0.0.1", 8880}}},
        {"cddb.example.org", {{"cddb.example.org", 80}}},
        {"a.example:81, b.example:82 ,c.example", {{"a.example", 81}, {"b.example", 82}, {"c.example", 80}}},
        // Entries that name no server are left out; the others stay in their order.
        {",,a.example:81,", {{"a.example", 81}}},
        {":80,a.example:0,a.example:65536,a.example:x,a.example:,b.example:65535",
         {{"b.example", 65535}}},
        {"a.example:-5,a.example:+5,a.example:8 0,a.example:0000080", {}},
    };
    for (const Case& c : cases) {
        const std::vector<freedb::ServerEntry> servers = ParseServerList(wxString::FromUTF8(c.text));
        ASSERT_EQ(servers.size(), c.servers.size()) << c.text;
        for (size_t i = 0; i < servers.size(); ++i) {
            EXPECT_EQ(tolv::toStdString(servers[i].host), c.servers[i].first) << c.text;
            EXPECT_EQ(servers[i].port, c.servers[i].second) << c.text;
        }
    }
}

}  // namespace
}  // namespace jek
