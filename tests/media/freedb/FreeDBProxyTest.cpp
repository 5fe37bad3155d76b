// The proxy settings of the exchange: the proxy and bypass texts, the environment's forms and
// the wildcard match of bypass entries. Nothing here touches the network.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/core/URI.h"
#include "media/freedb/FreeDBDiscInfo.h"
#include "media/freedb/FreeDBQueryCommand.h"
#include "tests/media/freedb/FreeDBTestSupport.h"

namespace freedb {
namespace {

using testing::text;

std::vector<std::string> strings(tolv::IArray& array) {
    std::vector<std::string> result;
    for (std::int32_t i = 0; i < array.getCount(); ++i) {
        const tolv::P<tolv::IString> s = tolv::queryInterface<tolv::IString>(array.get(i));
        result.push_back(s ? text(tolv::String(s)) : "<null>");
    }
    return result;
}

TEST(FreeDBProxyTest, ProxyTextTakesTheHttpEntryOrTheLastPlainOne) {
    struct Row {
        const char* proxyText;
        const char* host;
        int port;
    };
    const Row rows[] = {
        {"ftp=ftpgate:21;http=gateway:8080;gopher=old:70", "gateway", 8080},
        {"gateway:3128", "gateway", 3128},
        {"gateway:3128;http=other:8000", "other", 8000},
        {"first:1;;;second:2", "second", 2},
        {"HTTP=gateway:81;other:2", "gateway", 81},
        {"http=gateway", "gateway", 0},
        {"http=gateway:80xy", "gateway", 80},
        {"http=gateway:", "gateway", 0},
        {"https=secure:443", "", 0},
        {"socks=s:1080;ftp=f:21", "", 0},
        {"", "", 0},
    };
    for (const Row& row : rows) {
        tolv::String host;
        std::int32_t port = -1;
        CFreeDBCommand::parseProxyText(row.proxyText, host, port);
        EXPECT_EQ(text(host), row.host) << row.proxyText;
        EXPECT_EQ(port, row.port) << row.proxyText;
    }
}

TEST(FreeDBProxyTest, BypassTextSplitsAtRunsOfSemicolons) {
    struct Row {
        const char* bypass;
        std::vector<std::string> pieces;
    };
    const Row rows[] = {
        {"<local>;*.example.org", {"<local>", "*.example.org"}},
        {"a;;;b", {"a", "b"}},
        {";a", {"", "a"}},
        {" a ; b", {" a ", " b"}},
        {"", {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(strings(*CFreeDBCommand::splitBypassText(row.bypass)), row.pieces) << row.bypass;
    }
}

TEST(FreeDBProxyTest, ProxyVariableNamesHostAndPort) {
    struct Row {
        const char* value;
        const char* host;
        int port;
    };
    const Row rows[] = {
        {"http://proxy.example.org:3128/", "proxy.example.org", 3128},
        {"http://user:secret@proxy:8080", "proxy", 8080},
        {"HTTP://proxy", "proxy", 0},
        {"proxy:8000", "proxy", 8000},
        {"  10.0.0.1:3128  ", "10.0.0.1", 3128},
        {"https://proxy:443", "", 0},
        {"socks5://proxy:1080", "", 0},
    };
    for (const Row& row : rows) {
        tolv::String host;
        std::int32_t port = -1;
        CFreeDBCommand::parseProxyVariable(row.value, host, port);
        EXPECT_EQ(text(host), row.host) << row.value;
        EXPECT_EQ(port, row.port) << row.value;
    }
}

TEST(FreeDBProxyTest, NoProxyCoversHostsAndTheirSubdomains) {
    EXPECT_EQ(strings(*CFreeDBCommand::parseNoProxyVariable(
                  "localhost, .example.org,example.net,,*,<local>")),
              (std::vector<std::string>{"localhost", "*.localhost", "example.org", "*.example.org",
                                        "example.net", "*.example.net", "*", "<local>"}));
    // Every character is kept, a NUL character too.
    EXPECT_EQ(strings(*CFreeDBCommand::parseNoProxyVariable(tolv::makeUTF8String("\0a", 2))),
              (std::vector<std::string>{std::string("\0a", 2), std::string("*.\0a", 4)}));
}

// A command made with the proxy variables set, and whether it goes through the proxy to the
// server's host.
struct Setting {
    const char* httpProxy;
    const char* noProxy;
    const char* server;
    const char* proxyHost;
    int proxyPort;
};

TEST(FreeDBProxyTest, TheEnvironmentDecidesTheProxyOfACommand) {
    const Setting rows[] = {
        {nullptr, nullptr, "cddb.example.org", "", 0},
        {"http://gateway:8080/", nullptr, "cddb.example.org", "gateway", 8080},
        {"gateway", nullptr, "cddb.example.org", "gateway", 80},
        {"gateway:0", nullptr, "cddb.example.org", "gateway", 80},
        {"gateway:3128", "example.org", "cddb.example.org", "", 0},
        {"gateway:3128", ".example.org", "example.org", "", 0},
        {"gateway:3128", "example.org", "example.org.evil", "gateway", 3128},
        {"gateway:3128", "notexample.org", "cddb.example.org", "gateway", 3128},
        {"gateway:3128", "*", "anything", "", 0},
        {"gateway:3128", "<local>", "cddbhost", "", 0},
        {"gateway:3128", "<local>", "cddb.example.org", "gateway", 3128},
        {"gateway:3128", "CDDB.Example.ORG", "cddb.example.org", "", 0},
    };
    for (const bool upperCase : {false, true}) {
        for (const Setting& row : rows) {
            SCOPED_TRACE(std::string(row.httpProxy ? row.httpProxy : "-") + " / " +
                         (row.noProxy ? row.noProxy : "-") + " / " + row.server +
                         (upperCase ? " (upper-case names)" : ""));
            testing::CleanEnvironment environment;
            if (row.httpProxy) ::setenv(upperCase ? "HTTP_PROXY" : "http_proxy", row.httpProxy, 1);
            if (row.noProxy) ::setenv(upperCase ? "NO_PROXY" : "no_proxy", row.noProxy, 1);
            const tolv::P<tolv::IURI> server =
                tolv::newURIFromText(tolv::String("//") + row.server + ":80");
            const tolv::P<CFreeDBDiscInfo> disc = tolv::newObject<CFreeDBDiscInfo>();
            const tolv::P<CFreeDBQueryCommand> command =
                tolv::newObject<CFreeDBQueryCommand>(*disc, "Client", "2.0", nullptr, server.get());
            EXPECT_EQ(text(command->getProxyHost()), row.proxyHost);
            if (*row.proxyHost) {
                EXPECT_EQ(command->getProxyPort(), row.proxyPort);
            }
        }
    }
}

TEST(FreeDBProxyTest, BypassEntriesOfTheSystemForm) {
    testing::CleanEnvironment environment;
    ::setenv("http_proxy", "gateway:3128", 1);
    ::setenv("no_proxy", "<local>", 1);
    const tolv::P<tolv::IURI> server = tolv::newURIFromText("//cddb:80");
    const tolv::P<CFreeDBDiscInfo> disc = tolv::newObject<CFreeDBDiscInfo>();
    const tolv::P<CFreeDBQueryCommand> command =
        tolv::newObject<CFreeDBQueryCommand>(*disc, "Client", "2.0", nullptr, server.get());
    EXPECT_TRUE(command->isProxyBypassed("localhost"));
    EXPECT_FALSE(command->isProxyBypassed("cddb.example.org"));
    EXPECT_FALSE(command->isProxyBypassed("127.0.0.1"));
}

TEST(FreeDBProxyTest, AServerURIWithoutANumericPortIsRefused) {
    testing::CleanEnvironment environment;
    const tolv::P<CFreeDBDiscInfo> disc = tolv::newObject<CFreeDBDiscInfo>();
    for (const char* uri : {"//cddb.example.org", "//cddb.example.org:"}) {
        const tolv::P<tolv::IURI> server = tolv::newURIFromText(uri);
        try {
            tolv::newObject<CFreeDBQueryCommand>(*disc, "Client", "2.0", nullptr, server.get());
            ADD_FAILURE() << uri << " was accepted";
        } catch (const tolv::CParseError& error) {
            EXPECT_EQ(text(error.getMessage()), "Error parsing integer.") << uri;
        }
    }
}

TEST(FreeDBProxyTest, WildcardTable) {
    struct Row {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Row rows[] = {
        {"mycdserver", "*CD*", true},
        {"cd1server", "CD?SERVER", true},
        {"cdserver", "CD?SERVER", false},
        {"a", "a**", false},
        {"ab", "a**", true},
        {"a", "a*", true},
        {"", "*", true},
        {"", "**", false},
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"abc", "a*c", true},
        {"abc", "a*b", false},
        {"x.example.org", "*.example.org", true},
        {"example.org", "*.example.org", false},
        {"\xC4rger.de", "\xE4*", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*a*a*c", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CFreeDBCommand::matchWildcard(row.text, row.pattern), row.match)
            << '"' << row.text << "\" against \"" << row.pattern << '"';
    }
}

// The rule as a plain recursion: exponential, but exact on short inputs.
bool referenceMatch(const std::string& t, std::size_t i, const std::string& p, std::size_t j) {
    while (j >= p.size() || p[j] != '*') {
        if (j >= p.size()) return i >= t.size();
        if (i < t.size() && (std::tolower(p[j]) == std::tolower(t[i]) || p[j] == '?')) {
            ++i;
            ++j;
        } else {
            return false;
        }
    }
    if (j + 1 == p.size()) return true;
    for (; i < t.size(); ++i) {
        if (referenceMatch(t, i, p, j + 1)) return true;
    }
    return false;
}

TEST(FreeDBProxyTest, WildcardEqualsTheRecursiveRuleOnRandomInputs) {
    std::mt19937 random(31);
    const char textChars[] = "abAB.";
    const char patternChars[] = "abAB.*?";
    for (int round = 0; round < 20000; ++round) {
        std::string t;
        std::string p;
        for (int n = static_cast<int>(random() % 8); n > 0; --n) t += textChars[random() % 5];
        for (int n = static_cast<int>(random() % 8); n > 0; --n) p += patternChars[random() % 7];
        ASSERT_EQ(CFreeDBCommand::matchWildcard(tolv::makeLatin1StringCopy(t.c_str()),
                                                tolv::makeLatin1StringCopy(p.c_str())),
                  referenceMatch(t, 0, p, 0))
            << '"' << t << "\" against \"" << p << '"';
    }
}

}  // namespace
}  // namespace freedb
