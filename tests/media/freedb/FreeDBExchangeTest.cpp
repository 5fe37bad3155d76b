// The commands' HTTP exchange against servers the test runs on 127.0.0.1, driven step by step
// as the application's loop drives it. The proxy variables are cleared; no test reaches any
// other address, and names other than address literals go to a resolver of the test's own.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/core/URI.h"
#include "media/freedb/FreeDBQueryCommand.h"
#include "media/freedb/FreeDBReadCommand.h"
#include "tests/foundation/platform/net/NetLibrary.h"
#include "tests/foundation/platform/net/TestHostResolver.h"
#include "tests/media/freedb/FreeDBTestSupport.h"

namespace freedb {
namespace {

using testing::CTestHandler;
using testing::text;
using tolv::P;
using tolv::testing::chunked;
using tolv::testing::LoopbackServer;

const char* const QueryBody =
    "cmd=cddb+query+0e01ed02+2+182+17150+492&hello=anon+anon+Client+2.0&proto=6";
const char* const ReadBody = "cmd=cddb+read+rock+7a0b9c0d&hello=anon+anon+Client+2.0&proto=6";

// An entry of that many tracks; 99 make the reply buffer grow several times.
std::string entryOf(int tracks) {
    std::string entry =
        "210 rock 7a0b9c0d CD database entry follows\r\n# xmcd\r\n"
        "DTITLE=Some Band / The Long Album\r\nDYEAR=2001\r\n";
    for (int i = 0; i < tracks; ++i) {
        entry += "TTITLE" + std::to_string(i) + "=Track number " + std::to_string(i) +
                 " with a title of some length\r\n";
    }
    return entry + ".\r\n";
}

class FreeDBExchangeTest : public ::testing::Test {
protected:
    P<tolv::IURI> serverURI(const std::string& host, int port) {
        return tolv::newURIFromText(
            tolv::makeLatin1StringCopy(("//" + host + ":" + std::to_string(port)).c_str()));
    }
    P<CFreeDBQueryCommand> newQuery(const std::string& host, int port) {
        const P<tolv::IURI> uri = serverURI(host, port);
        return tolv::newObject<CFreeDBQueryCommand>(*disc, "Client", "2.0", handler.get(),
                                                    uri.get());
    }
    P<CFreeDBReadCommand> newRead(int port) {
        const P<tolv::IURI> uri = serverURI("127.0.0.1", port);
        const P<CFreeDBDiscDesc> match =
            tolv::newObject<CFreeDBDiscDesc>("rock", 0x7a0b9c0d, "Artist / Album");
        return tolv::newObject<CFreeDBReadCommand>(*match, "Client", "2.0", handler.get(),
                                                   uri.get());
    }
    static void run(CFreeDBCommand& command) {
        ASSERT_TRUE(tolv::testing::driveUntil([&] { return command.work(); }));
    }

    testing::CleanEnvironment environment;
    tolv::testing::NetLibrary library;
    P<CFreeDBDiscInfo> disc = [] {
        P<CFreeDBDiscInfo> info = tolv::newObject<CFreeDBDiscInfo>();
        info->addTrack(32, 16968);
        info->addTrack(17000, 20000);
        info->calculate();
        return info;
    }();
    P<CTestHandler> handler = tolv::newObject<CTestHandler>();
};

// The request as the server receives it: the request line, the four fields (in the order the
// request's field list gives them) and the body, nothing else.
void expectRequest(const std::string& request, const std::string& requestLine,
                   const std::string& host, const std::string& body) {
    const std::size_t headerEnd = request.find("\r\n\r\n");
    ASSERT_NE(headerEnd, std::string::npos) << request;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < headerEnd + 2;) {
        const std::size_t end = request.find("\r\n", at);
        lines.push_back(request.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], requestLine);
    std::vector<std::string> fields(lines.begin() + 1, lines.end());
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "Connection: close", "Content-Length: " + std::to_string(body.size()),
                          "Content-Type: application/x-www-form-urlencoded", "Host: " + host}));
    EXPECT_EQ(request.substr(headerEnd + 4), body);
}

TEST_F(FreeDBExchangeTest, TheExactRequestsOfAQueryAndARead) {
    std::string received;
    {
        LoopbackServer server([&](int fd) {
            received = tolv::testing::receiveRequest(fd);
            tolv::testing::sendAll(fd, testing::httpReply("200 rock 7a0b9c0d Artist / Album\r\n"));
        });
        const P<CFreeDBQueryCommand> query = newQuery("127.0.0.1", server.port());
        run(*query);
        EXPECT_EQ(query->getResultCode(), 2);
        expectRequest(received, "POST /~cddb/cddb.cgi HTTP/1.1",
                      "127.0.0.1:" + std::to_string(server.port()), QueryBody);
    }
    {
        LoopbackServer server([&](int fd) {
            received = tolv::testing::receiveRequest(fd);
            tolv::testing::sendAll(fd, testing::httpReply(entryOf(99)));
        });
        const P<CFreeDBReadCommand> read = newRead(server.port());
        run(*read);
        EXPECT_EQ(read->getResultCode(), 1);
        expectRequest(received, "POST /~cddb/cddb.cgi HTTP/1.1",
                      "127.0.0.1:" + std::to_string(server.port()), ReadBody);
    }
    EXPECT_TRUE(handler->errors.empty());
}

// Sends a byte at a time with a pause, so that the client meets the reply in pieces.
void drip(int fd, const std::string& bytes) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    for (const char byte : bytes) {
        if (!tolv::testing::sendAll(fd, std::string(1, byte))) return;
        ::usleep(20);
    }
}

TEST_F(FreeDBExchangeTest, RepliesArriveInAnyTransferCoding) {
    const std::string entry = entryOf(99);
    // Past 2048 bytes: the buffer grows twice on the way.
    const std::string dripped = entryOf(40);
    ASSERT_GT(entry.size(), 4096u);
    ASSERT_GT(dripped.size(), 2048u);
    struct Row {
        const char* name;
        std::string reply;
        bool drip;
        int tracks;
    };
    const Row rows[] = {
        {"identity with length", testing::httpReply(entry), false, 99},
        {"identity to the end", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + entry, false, 99},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(entry, 300),
         false, 99},
        {"one byte at a time", testing::httpReply(dripped), true, 40},
        {"chunked, one byte at a time",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(dripped, 1000), true,
         40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer server([&](int fd) {
            tolv::testing::receiveRequest(fd);
            if (row.drip) {
                drip(fd, row.reply);
            } else {
                tolv::testing::sendAll(fd, row.reply);
            }
        });
        const P<CFreeDBReadCommand> read = newRead(server.port());
        run(*read);
        ASSERT_EQ(read->getResultCode(), 1) << text(read->getErrorText());
        const P<CAudioCDInfo> info = read->getAudioCDInfo();
        EXPECT_EQ(text(info->getTitle()), "The Long Album");
        EXPECT_EQ(text(info->getArtist()), "Some Band");
        ASSERT_EQ(info->getTrackCount(), row.tracks);
        EXPECT_EQ(
            text(info->getTrack(row.tracks - 1)->getTitle()),
            "Track number " + std::to_string(row.tracks - 1) + " with a title of some length");
    }
    EXPECT_TRUE(handler->errors.empty());
}

// Failures of the exchange end the command with the text the handler was told.
TEST_F(FreeDBExchangeTest, FailuresReachTheHandler) {
    struct Row {
        const char* name;
        std::string reply;
        std::string message;  // empty: any text
    };
    const Row rows[] = {
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n",
         "The freedb server has answered with an HTTP error response (404 Not Found)."},
        {"302", "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n",
         "The freedb server has answered with an HTTP error response (302 Found)."},
        {"closed in the body",
         "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n200 rock 7a0b9c0d Artist / Album\r\n", ""},
        {"closed in the header", "HTTP/1.1 200 OK\r\nContent-Le", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        handler->errors.clear();
        LoopbackServer server([&](int fd) {
            tolv::testing::receiveRequest(fd);
            tolv::testing::sendAll(fd, row.reply);
        });
        const P<CFreeDBQueryCommand> query = newQuery("127.0.0.1", server.port());
        run(*query);
        EXPECT_EQ(query->getResultCode(), -1);
        EXPECT_EQ(query->getMatchCount(), 0);
        ASSERT_EQ(handler->errors.size(), 1u);
        EXPECT_EQ(handler->errors[0].context, "CFreeDBCommand: work");
        EXPECT_EQ(handler->errors[0].message, text(query->getErrorText()));
        if (!row.message.empty()) {
            EXPECT_EQ(text(query->getErrorText()), row.message);
        }
        EXPECT_FALSE(text(query->getErrorText()).empty());
    }
}

// A body that does not begin with a reply code is no reply of the protocol: the command fails
// with the client's own text, and no exception reaches the handler.
TEST_F(FreeDBExchangeTest, AReplyWithoutCodeCannotBeRead) {
    const char* const rows[] = {
        "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 14\r\n\r\nInternal error",
        "HTTP/1.1 200 OK\r\nContent-Length: 15\r\n\r\n<html>\r\n</html>",
    };
    for (const char* reply : rows) {
        SCOPED_TRACE(reply);
        LoopbackServer server([&](int fd) {
            tolv::testing::receiveRequest(fd);
            tolv::testing::sendAll(fd, reply);
        });
        const P<CFreeDBQueryCommand> query = newQuery("127.0.0.1", server.port());
        run(*query);
        EXPECT_EQ(query->getResultCode(), -1);
        EXPECT_EQ(text(query->getErrorText()), "The server returned an invalid reply.");
    }
    EXPECT_TRUE(handler->errors.empty());
}

TEST_F(FreeDBExchangeTest, ARefusedConnectionIsReported) {
    const tolv::testing::LoopbackSocket refusing(false);
    const P<CFreeDBQueryCommand> query = newQuery("127.0.0.1", refusing.port());
    run(*query);
    EXPECT_EQ(query->getResultCode(), -1);
    ASSERT_EQ(handler->errors.size(), 1u);
    EXPECT_EQ(handler->errors[0].context, "CFreeDBCommand: work");
    EXPECT_NE(handler->errors[0].message.find("Connection refused"), std::string::npos)
        << handler->errors[0].message;
    EXPECT_EQ(text(query->getErrorText()), handler->errors[0].message);
}

TEST_F(FreeDBExchangeTest, AServerNameIsResolved) {
    tolv::testing::TestHostResolver resolver;
    resolver.add("cddb.example.test", "127.0.0.1");
    LoopbackServer server([&](int fd) {
        tolv::testing::receiveRequest(fd);
        tolv::testing::sendAll(fd, testing::httpReply("202 No match\r\n"));
    });
    const P<CFreeDBQueryCommand> query = newQuery("cddb.example.test", server.port());
    query->work();
    EXPECT_EQ(query->getState(), CFreeDBCommand::WaitResolve);
    run(*query);
    EXPECT_EQ(query->getResultCode(), 1) << text(query->getErrorText());
    EXPECT_EQ(resolver.asked(), (std::vector<std::string>{"cddb.example.test"}));
}

TEST_F(FreeDBExchangeTest, AnUnknownServerCannotBeLocated) {
    const tolv::testing::TestHostResolver resolver;
    const P<CFreeDBQueryCommand> query = newQuery("cddb.example.invalid", 80);
    run(*query);
    EXPECT_EQ(query->getResultCode(), -1);
    EXPECT_EQ(text(query->getErrorText()),
              "The internet music database server could not be located.");
    EXPECT_TRUE(handler->errors.empty());
    EXPECT_EQ(resolver.asked(), (std::vector<std::string>{"cddb.example.invalid"}));
}

// Waits until the client goes away, answering nothing.
void stayMute(int fd) {
    tolv::testing::receiveAll(fd);
}

TEST_F(FreeDBExchangeTest, ASilentExchangeEndsWithTheTimeout) {
    setExchangeTimeout(std::chrono::milliseconds(200));
    {
        SCOPED_TRACE("silent server");
        LoopbackServer server(stayMute);
        const P<CFreeDBQueryCommand> query = newQuery("127.0.0.1", server.port());
        run(*query);
        EXPECT_EQ(query->getResultCode(), -1);
        EXPECT_EQ(text(query->getErrorText()),
                  "The internet music database server did not answer in time.");
    }
    {
        SCOPED_TRACE("silent name server");
        tolv::testing::TestHostResolver resolver;
        resolver.hold("cddb.example.test");
        const P<CFreeDBQueryCommand> query = newQuery("cddb.example.test", 80);
        run(*query);
        EXPECT_EQ(text(query->getErrorText()),
                  "The internet music database server did not answer in time.");
    }
    EXPECT_TRUE(handler->errors.empty());
}

// Answers with the header of a reply, then sends its body a byte at a time with pauses between
// them, until the client goes away or, some seconds on, the body is out.
void dripReply(int fd) {
    tolv::testing::receiveRequest(fd);
    const std::string body = "202 No match\r\n" + std::string(400, ' ');
    if (!tolv::testing::sendAll(
            fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"))
        return;
    for (const char byte : body) {
        ::poll(nullptr, 0, 25);
        if (!tolv::testing::sendAll(fd, std::string_view(&byte, 1))) return;
    }
}

// Every byte of the reply is progress, so the silence limit never ends the exchange; the
// command's deadline does.
TEST_F(FreeDBExchangeTest, ADrippingReplyEndsAtTheCommandDeadline) {
    setCommandDeadline(std::chrono::milliseconds(300));
    LoopbackServer server(dripReply);
    const P<CFreeDBQueryCommand> query = newQuery("127.0.0.1", server.port());
    run(*query);
    EXPECT_EQ(query->getResultCode(), -1);
    EXPECT_EQ(text(query->getErrorText()),
              "The internet music database server did not answer in time.");
    EXPECT_TRUE(handler->errors.empty());
}

TEST_F(FreeDBExchangeTest, CancelEndsTheExchange) {
    {
        SCOPED_TRACE("waiting for the reply");
        LoopbackServer server(stayMute);
        const P<CFreeDBQueryCommand> query = newQuery("127.0.0.1", server.port());
        ASSERT_TRUE(tolv::testing::driveUntil([&] {
            query->work();
            return query->getState() == CFreeDBCommand::Receive;
        }));
        query->cancel();
        EXPECT_EQ(query->getState(), CFreeDBCommand::Finished);
        EXPECT_EQ(query->getResultCode(), -1);
        EXPECT_EQ(text(query->getErrorText()), "The operation has been aborted");
        EXPECT_TRUE(query->work());
        EXPECT_EQ(text(query->getErrorText()), "The operation has been aborted");
    }
    {
        SCOPED_TRACE("resolving");
        tolv::testing::TestHostResolver resolver;
        resolver.hold("cddb.example.test");
        const P<CFreeDBQueryCommand> query = newQuery("cddb.example.test", 80);
        query->work();
        EXPECT_EQ(query->getState(), CFreeDBCommand::WaitResolve);
        query->cancel();
        EXPECT_EQ(text(query->getErrorText()), "The operation has been aborted");
        // A cancelled command stays as it is.
        query->cancel();
        resolver.releaseHeld();
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        EXPECT_TRUE(query->work());
        EXPECT_EQ(text(query->getErrorText()), "The operation has been aborted");
    }
    EXPECT_TRUE(handler->errors.empty());
}

TEST_F(FreeDBExchangeTest, AProxyGetsTheAbsoluteTargetAndTheServersHost) {
    std::string received;
    LoopbackServer proxy([&](int fd) {
        received = tolv::testing::receiveRequest(fd);
        tolv::testing::sendAll(fd, testing::httpReply("200 rock 7a0b9c0d Artist / Album\r\n"));
    });
    const std::string proxyURL = "http://127.0.0.1:" + std::to_string(proxy.port()) + "/";
    ::setenv("http_proxy", proxyURL.c_str(), 1);
    const P<CFreeDBQueryCommand> query = newQuery("cddb.example.test", 8880);
    EXPECT_EQ(text(query->getProxyHost()), "127.0.0.1");
    run(*query);
    EXPECT_EQ(query->getResultCode(), 2) << text(query->getErrorText());
    expectRequest(received, "POST http://cddb.example.test:8880/~cddb/cddb.cgi HTTP/1.1",
                  "cddb.example.test:8880", QueryBody);
}

TEST_F(FreeDBExchangeTest, ABypassedServerIsAskedDirectly) {
    const tolv::testing::LoopbackSocket refusingProxy(false);
    const std::string proxyURL = "127.0.0.1:" + std::to_string(refusingProxy.port());
    ::setenv("HTTP_PROXY", proxyURL.c_str(), 1);
    ::setenv("NO_PROXY", "example.org, 127.0.0.1", 1);
    LoopbackServer server([&](int fd) {
        tolv::testing::receiveRequest(fd);
        tolv::testing::sendAll(fd, testing::httpReply("202 No match\r\n"));
    });
    const P<CFreeDBQueryCommand> query = newQuery("127.0.0.1", server.port());
    run(*query);
    EXPECT_EQ(query->getResultCode(), 1) << text(query->getErrorText());
}

}  // namespace
}  // namespace freedb
