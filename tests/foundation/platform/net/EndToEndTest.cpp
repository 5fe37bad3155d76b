// An HTTP exchange through the whole stack, as the CD-database client runs it: resolve the
// server's name, connect through the connection manager, write the request with CHTTPRequest and
// read the reply with CHTTPResponse, driving both in non-blocking steps. The server is a plain
// POSIX one on 127.0.0.1 run by the test.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/core/URI.h"
#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/net/Connection.h"
#include "foundation/platform/net/HTTPRequest.h"
#include "foundation/platform/net/HTTPResponse.h"
#include "foundation/platform/net/NetNameResolver.h"
#include "foundation/platform/net/TCPAddress.h"
#include "foundation/platform/net/win32/SocketError.h"
#include "tests/foundation/platform/RaisedError.h"
#include "tests/foundation/platform/net/LoopbackServer.h"
#include "tests/foundation/platform/net/NetLibrary.h"

namespace tolv::net {
namespace {

using testing::chunked;
using testing::driveUntil;
using testing::LoopbackServer;
using testing::LoopbackSocket;

// Makes test data in which displaced or repeated blocks are noticed. The multiplication alone
// would repeat every 256 bytes; the shifted index changes the pattern every 512. With seed 1, byte
// 0 is 1 while byte 512 is 0. The text contains zero bytes, so its length has to travel with it.
std::string patterned(std::size_t size, int seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) ^ (i >> 9));
    return bytes;
}

// The client's side of one POST to the server at `port`, step by step.
class Exchange {
public:
    // The body is copied because callers pass temporaries that are gone once the constructor
    // returns. Connection errors may already surface here, before the first call to send.
    Exchange(std::uint16_t port, const std::string& body) : m_body(body) {
        const P<INetAddress> host = mustResolveName(*newURIFromText("dns:localhost"));
        // The resolved host has no port of its own, so its IP part is combined with the server's
        // port into a new TCP address.
        const P<CTCPAddress> address = newObject<CTCPAddress>(*mustFindIPAddress(host.get()), port);
        m_connection = IConnectionManager::global->mustCreateConnection(address.get(), 0, true);
        m_request = newObject<CHTTPRequest>(String(), nullptr, P<IOutStream>());
        m_request->setURI(*newURIFromText("/~cddb/cddb.cgi"));
        m_request->setMethod("POST");
        m_request->setHeader("Host",
                             makeLatin1StringCopy(("localhost:" + std::to_string(port)).c_str()));
        m_request->setHeader("Content-Type", "application/x-www-form-urlencoded");
        m_request->setHeader("Content-Length",
                             makeLatin1StringCopy(std::to_string(body.size()).c_str()));
        m_request->setHeader("Connection", "close");
        // The request is created without a stream and gets one after the method, URI and headers
        // are set, so nothing can reach the server before they are complete.
        m_request->setOutStream(m_connection->getOutStream());
    }

    // One step of sending; true once the whole request is out.
    bool send() {
        // writeBody may take less than it is offered, so m_sent moves on by what it reports and
        // the next call offers the rest. The call that hands over the last bytes still returns
        // false; the header check below waits for the following call.
        if (m_sent < m_body.size()) {
            m_sent += static_cast<std::size_t>(m_request->writeBody(
                m_body.data() + m_sent, static_cast<std::int32_t>(m_body.size() - m_sent)));
            return false;
        }
        // An empty body skips the block above, so this call is what gets its header out.
        if (!m_request->sendHeader()) return false;
        m_request->finish();
        // Created once sending is over, so receive and response must wait until send has returned
        // true. Calling send again after that would replace the response and lose its progress.
        m_response = newObject<CHTTPResponse>(m_connection->getInStream());
        return true;
    }

    // One step of receiving, growing the buffer by 1024 bytes whenever a read fills it, as the
    // client does; true once the body is complete.
    bool receive() {
        if (!m_response->receiveHeader()) return false;
        for (;;) {
            // Guarantees at least one free byte, so a read that returns nothing counts as short
            // and ends the loop. With 1024 bytes filled the buffer grows to 2048; if the next read
            // gives 300, the loop stops at 1324 and the next step offers the remaining 724.
            if (m_filled == m_reply.size()) m_reply.resize(m_reply.size() + 1024);
            const std::size_t space = m_reply.size() - m_filled;
            const std::int32_t got =
                m_response->readBody(m_reply.data() + m_filled, static_cast<std::int32_t>(space));
            m_filled += static_cast<std::size_t>(got);
            if (static_cast<std::size_t>(got) < space) break;
        }
        return m_response->isBodyComplete();
    }

    // The buffer is usually larger than the data, so its unused tail is cut off.
    std::string body() const { return m_reply.substr(0, m_filled); }
    CHTTPResponse& response() { return *m_response; }
    IConnection& connection() { return *m_connection; }

private:
    std::string m_body;
    std::size_t m_sent = 0;
    // Declared before the request and response that use its streams, so it is destroyed after
    // them.
    P<IConnection> m_connection;
    P<CHTTPRequest> m_request;
    P<CHTTPResponse> m_response;
    std::string m_reply;
    std::size_t m_filled = 0;
};

class EndToEndTest : public ::testing::Test {
protected:
    // A member, so it exists before the test body starts and outlasts it; Exchange needs the
    // global connection manager for its whole run.
    testing::NetLibrary library;
};

TEST_F(EndToEndTest, APostGetsItsReplyInEitherTransferCoding) {
    // Large enough that neither side moves it in one call.
    const std::string requestBody = "cmd=cddb+query&data=" + patterned(300000, 1);
    const std::string replyBody = patterned(500000, 2);
    struct Row {
        const char* name;
        std::string reply;
    };
    // The same body framed in three ways: by a stated length, by the end of the connection, and in
    // chunks of 7000 bytes.
    const Row rows[] = {
        {"identity with length",
         "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(replyBody.size()) +
             "\r\nContent-Type: text/plain\r\n\r\n" + replyBody},
        {"identity to the end", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + replyBody},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(replyBody, 7000)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string received;
        LoopbackServer server([&](int fd) {
            // Stored before the reply is sent, so the request is complete by the time the client
            // has its whole answer and the checks below read it.
            received = testing::receiveRequest(fd);
            testing::sendAll(fd, row.reply);
        });
        Exchange exchange(server.port(), requestBody);
        ASSERT_TRUE(driveUntil([&] { return exchange.send(); }));
        ASSERT_TRUE(driveUntil([&] { return exchange.receive(); }));
        EXPECT_EQ(exchange.response().getStatusCode(), 200);
        EXPECT_EQ(toStdString(exchange.response().getReasonPhrase()), "OK");
        // Compared as a plain condition, so a failure prints the byte count and not half a million
        // bytes.
        EXPECT_TRUE(exchange.body() == replyBody) << exchange.body().size() << " bytes";
        exchange.connection().close();

        const std::size_t headerEnd = received.find("\r\n\r\n");
        ASSERT_NE(headerEnd, std::string::npos);
        // Keeps the line break of the last header line, so each field can be searched with a break
        // on both sides and a partial match does not count.
        const std::string header = received.substr(0, headerEnd + 2);
        EXPECT_EQ(header.substr(0, header.find("\r\n")), "POST /~cddb/cddb.cgi HTTP/1.1");
        // The list needs a single element type, which is why the plain literals are wrapped in
        // std::string.
        for (const std::string& field :
             {"Host: localhost:" + std::to_string(server.port()),
              std::string("Content-Type: application/x-www-form-urlencoded"),
              "Content-Length: " + std::to_string(requestBody.size()),
              std::string("Connection: close")}) {
            EXPECT_NE(header.find("\r\n" + field + "\r\n"), std::string::npos) << field;
        }
        EXPECT_TRUE(received.substr(headerEnd + 4) == requestBody);
    }
}

// A peer that closes before the reply is whole is reported, never taken for a complete reply.
TEST_F(EndToEndTest, APeerThatClosesEarlyIsReported) {
    const std::string body = patterned(20000, 3);
    // The replies break off inside the header, inside a body of known length, inside the data of a
    // later chunk, and right behind the first chunk. Assuming a bare size line of four hex digits
    // and a line break, a 5000-byte chunk takes 6 + 5000 + 2 bytes, so 5007 cuts between the two
    // characters that close it.
    const std::vector<std::string> replies = {
        "HTTP/1.1 200 OK\r\nContent-Le",
        "HTTP/1.1 200 OK\r\nContent-Length: 20000\r\n\r\n" + body.substr(0, 12000),
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
            chunked(body, 5000).substr(0, 12000),
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
            chunked(body, 5000).substr(0, 5007),
    };
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(i);
        LoopbackServer server([&](int fd) {
            testing::receiveRequest(fd);
            testing::sendAll(fd, replies[i]);
        });
        Exchange exchange(server.port(), "cmd=hello");
        ASSERT_TRUE(driveUntil([&] { return exchange.send(); }));
        bool complete = false;
        EXPECT_TRUE(raisedBy<CEndOfStreamError>(
            [&] { complete = driveUntil([&] { return exchange.receive(); }); }));
        EXPECT_FALSE(complete);
        EXPECT_FALSE(exchange.response().isBodyComplete());
    }
}

TEST_F(EndToEndTest, ARefusedConnectionRaisesTheConnectionRefusedError) {
    // Bound but not listening: every connect to it is refused.
    const LoopbackSocket refusing(false);
    const P<CException> error = raisedBy<win32::CSocketError>([&] {
        // Both construction and sending are inside the callable, because a non-blocking connect
        // may report the refusal at either point.
        Exchange exchange(refusing.port(), "cmd=hello");
        driveUntil([&] { return exchange.send(); });
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(dynamic_cast<win32::CSocketError&>(*error).getCode(), 10061);
    // The system's own text is fetched at run time, as its wording depends on the platform.
    EXPECT_EQ(toStdString(error->getMessage()),
              std::string("Connection refused by the remote side (code=10061). ") +
                  std::strerror(ECONNREFUSED) + ".");
}

}  // namespace
}  // namespace tolv::net
