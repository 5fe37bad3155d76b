/*
 * Checks TCP connections, their two streams and the listening dock over the loopback interface,
 * together with the texts of the socket errors. SocketTest connects the code under test to a plain
 * socket and drives the far end with direct system calls, so a fault cannot cancel itself out by
 * sitting on both sides. The "Some" calls transfer what is possible now and may return 0, so tests
 * repeat them with driveUntil; the other transfers block, and a second thread serves the far end
 * where they would otherwise wait forever.
 */
#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/net/TCPAddress.h"
#include "foundation/platform/net/win32/SocketError.h"
#include "foundation/platform/net/win32/TCPConnectionDockFactory.h"
#include "foundation/platform/net/win32/TCPConnectionFactory.h"
#include "tests/foundation/platform/RaisedError.h"
#include "tests/foundation/platform/net/LoopbackServer.h"
#include "tests/foundation/platform/net/NetLibrary.h"

namespace tolv::net::win32 {
namespace {

using testing::driveUntil;
using testing::LoopbackSocket;
using testing::receiveAll;
using testing::sendAll;

constexpr std::uint32_t Loopback = 0x7F000001;

// Builds the expected form: the library's sentence, a space, the system's description and a
// closing full stop.
std::string withSystemText(const char* text, const char* systemText) {
    return std::string(text) + " " + systemText + ".";
}

TEST(SocketErrorTest, TextsNameTheCodeAndCarryTheSystemsDescription) {
    struct Row {
        std::int32_t code;
        std::string message;
    };
    // Codes from 10052 to 10065 are matched with errno descriptions, while 11001 and 11002 belong
    // to name lookups and take theirs from gai_strerror.
    const Row rows[] = {
        {10052, withSystemText("The connection was closed due to a network failure (code=10052).",
                               std::strerror(ENETRESET))},
        {10053, withSystemText("The connection was closed due to a timeout or protocol failure "
                               "(code=10053).",
                               std::strerror(ECONNABORTED))},
        {10054, withSystemText("The connection was closed by the remote host (code=10054).",
                               std::strerror(ECONNRESET))},
        {10060, withSystemText("The connection timed out (code=10060).", std::strerror(ETIMEDOUT))},
        {10061, withSystemText("Connection refused by the remote side (code=10061).",
                               std::strerror(ECONNREFUSED))},
        {10064, withSystemText("The remote host is not available (code=10064).",
                               std::strerror(EHOSTDOWN))},
        {10065,
         withSystemText("No route to remote host (code=10065).", std::strerror(EHOSTUNREACH))},
        {11001, withSystemText("Network socket error (code=11001).", gai_strerror(EAI_NONAME))},
        {11002, withSystemText("Network socket error (code=11002).", gai_strerror(EAI_AGAIN))},
        // A code the system has no description for keeps the bare text.
        {0, "Network socket error (code=0)."},
        {10035, "Network socket error (code=10035)."},
    };
    for (const Row& row : rows) {
        const CSocketError error(row.code);
        EXPECT_EQ(error.getCode(), row.code);
        EXPECT_EQ(toStdString(error.getMessage()), row.message);
        EXPECT_EQ(toStdString(error.getTitle()), "Error");
        // The copy must keep the concrete type, the code and the text, or a handler that receives
        // a clone could no longer ask for the code.
        const P<CException> copy = error.clone();
        const auto* socketCopy = dynamic_cast<const CSocketError*>(copy.get());
        ASSERT_NE(socketCopy, nullptr);
        EXPECT_EQ(socketCopy->getCode(), row.code);
        EXPECT_EQ(toStdString(copy->getMessage()), row.message);
    }
}

// A connection of ours to a plain socket that the test accepted, so that the far end is not the
// code under test.
class SocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Connecting before accept works on one thread, because the kernel completes the
        // connection while it waits in the listener's queue.
        connection = connectTCP(*newObject<CTCPAddress>(Loopback, listener.port()));
        peer = listener.accept();
        ASSERT_GE(peer, 0);
        in = connection->getInStream();
        out = connection->getOutStream();
    }
    void TearDown() override {
        // A test that closes the peer itself leaves -1 behind, so the descriptor is not closed
        // twice.
        if (peer >= 0) ::close(peer);
    }

    // What readSome brings until `count` bytes have come or the stream has ended.
    std::string readSomeUntil(std::size_t count) {
        std::string bytes;
        char buffer[4096];
        // A timeout is not reported here; the bytes gathered so far are returned and the caller's
        // comparison fails on them.
        driveUntil([&] {
            // Returns 0 both when nothing has arrived yet and at the end of the stream, which is
            // why the end is asked for separately.
            const std::int32_t got = in->readSome(buffer, sizeof buffer);
            bytes.append(buffer, static_cast<std::size_t>(got));
            return bytes.size() >= count || in->isEndOfStream();
        });
        return bytes;
    }

    LoopbackSocket listener;
    P<IConnection> connection;
    P<IInStream> in;
    P<IOutStream> out;
    int peer = -1;
};

TEST_F(SocketTest, ConnectionKnowsBothEndsAndBytesFlowBothWays) {
    const P<ITCPAddress> local = findTCPAddress(connection->getLocalAddress().get(), true);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->getAddress(), Loopback);
    EXPECT_NE(local->getPort(), 0);
    const P<INetAddress> remote = connection->getRemoteAddress();
    // The remote address may be missing, so it is compared only when there is one.
    if (remote) {
        EXPECT_TRUE(remote->equals(newObject<CTCPAddress>(Loopback, listener.port()).get()));
    }

    const std::string request = "ping from the client";
    std::int32_t sent = 0;
    // writeSome may take just part of the request, so each step continues at the offset reached so
    // far.
    ASSERT_TRUE(driveUntil([&] {
        sent +=
            out->writeSome(request.data() + sent, static_cast<std::int32_t>(request.size()) - sent);
        return sent == static_cast<std::int32_t>(request.size());
    }));
    EXPECT_EQ(out->getPosition(), static_cast<std::int64_t>(request.size()));
    std::string received(request.size(), '\0');
    // MSG_WAITALL makes the plain socket wait for the whole request, even if it arrives in pieces.
    ASSERT_EQ(::recv(peer, received.data(), received.size(), MSG_WAITALL),
              static_cast<ssize_t>(request.size()));
    EXPECT_EQ(received, request);

    ASSERT_TRUE(sendAll(peer, "pong"));
    EXPECT_EQ(readSomeUntil(4), "pong");
    EXPECT_EQ(in->getPosition(), 4);
    EXPECT_FALSE(in->isEndOfStream());
    // A socket cannot know how much is still to come, so both streams report -1 as their size.
    EXPECT_EQ(in->getSize(), -1);
    EXPECT_EQ(out->getSize(), -1);
    EXPECT_FALSE(in->getURI());
    EXPECT_FALSE(out->getURI());
}

TEST_F(SocketTest, ThePeersCloseEndsTheInputStream) {
    ASSERT_TRUE(sendAll(peer, "hello"));
    ::close(std::exchange(peer, -1));
    // Asks for more than was sent, so the helper stops at the end of the stream and not at the
    // count. The five bytes queued before the close must still arrive.
    EXPECT_EQ(readSomeUntil(100), "hello");
    EXPECT_TRUE(in->isEndOfStream());
    char byte;
    EXPECT_EQ(in->readSome(&byte, 1), 0);
    // At the end, read reports 0 while readExactly raises, and neither moves the position.
    EXPECT_EQ(in->read(&byte, 1), 0);
    EXPECT_TRUE(raisedBy<CEndOfStreamError>([&] { in->readExactly(&byte, 1); }));
    EXPECT_EQ(in->getPosition(), 5);
}

TEST_F(SocketTest, BlockingReadsWaitForTheBytesOrTheEnd) {
    std::string data(200000, '\0');
    // The i / 251 term breaks the 256-byte repetition of i * 7: index 0 holds 0, and index 256
    // holds 1793, which is 1 in a byte. Data read from a wrong offset therefore shows up.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
    // Sends from its own thread, because the reads below block this one until the bytes are there.
    std::thread sender([&] {
        // In pieces with pauses, so that the reader has to wait between them.
        for (std::size_t at = 0; at < data.size(); at += 50000) {
            sendAll(peer, std::string_view(data).substr(at, 50000));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sendAll(peer, "tail");
        ::shutdown(peer, SHUT_WR);
    });
    std::string exact(100000, '\0');
    in->readExactly(exact.data(), static_cast<std::int32_t>(exact.size()));
    EXPECT_EQ(exact, data.substr(0, 100000));
    in->skipExactly(50000);
    // 100000 read and 150000 - 100000 skipped leave 50000 bytes of the data; this skips all but
    // the last two, which are then compared. With the four bytes of "tail" the final position is
    // 200004.
    EXPECT_EQ(in->skip(49998), 49998);
    char two[2];
    in->readExactly(two, 2);
    EXPECT_EQ(std::string(two, 2), data.substr(199998, 2));
    std::string rest(100, '\0');
    // The peer ends after four more bytes: read returns what came.
    EXPECT_EQ(in->read(rest.data(), 100), 4);
    EXPECT_EQ(rest.substr(0, 4), "tail");
    EXPECT_TRUE(in->isEndOfStream());
    EXPECT_EQ(in->getPosition(), 200004);
    EXPECT_EQ(in->skip(10), 0);
    EXPECT_TRUE(raisedBy<CEndOfStreamError>([&] { in->skipExactly(1); }));
    // The thread uses data and peer by reference, so it has to end before they go away.
    sender.join();
}

TEST_F(SocketTest, SkipMovesPastExactlyTheAskedBytes) {
    // The marker follows directly after 3000 filler bytes, so skipping one too few would read 'a'
    // and one too many 'Y'.
    std::string data(3000, 'a');
    data += "XYZ";
    ASSERT_TRUE(sendAll(peer, data));
    // skipSome takes only what has come; drive it until 3000 are gone.
    std::int32_t skipped = 0;
    ASSERT_TRUE(driveUntil([&] {
        // Asks for just the remainder, so that a step can never run past the 3000th byte.
        skipped += in->skipSome(3000 - skipped);
        return skipped == 3000;
    }));
    char next;
    in->readExactly(&next, 1);
    EXPECT_EQ(next, 'X');
    EXPECT_EQ(in->getPosition(), 3001);
}

TEST_F(SocketTest, AFullSendBufferTakesNothingAndWriteWaitsForTheReader) {
    const std::string block(65536, 'b');
    std::int64_t total = 0;
    // Starts at 1 merely to enter the loop; 0 is the sign that the buffer is full.
    std::int32_t sent = 1;
    // The peer does not read, so the buffers fill up. The limit of 4096 blocks, 256 MiB in all,
    // keeps the test from running on if they never do.
    for (int i = 0; i < 4096 && sent > 0; ++i) {
        sent = out->writeSome(block.data(), static_cast<std::int32_t>(block.size()));
        total += sent;
    }
    ASSERT_EQ(sent, 0) << "the send buffer never filled";
    EXPECT_EQ(out->getPosition(), total);
    // The kernel may still be moving queued bytes to the peer's side of the loopback, so a
    // further small write can find room again; whatever it takes is counted.
    const std::int32_t more = out->writeSome(block.data(), 1);
    EXPECT_TRUE(more == 0 || more == 1) << more;
    total += more;
    EXPECT_EQ(out->getPosition(), total);

    // The blocking write hands over every byte once the peer reads.
    std::string received;
    // Has to be running before the blocking write, which would otherwise wait forever on the full
    // buffer.
    std::thread reader([&] { received = receiveAll(peer); });
    const std::string last(300000, 'c');
    out->write(last.data(), static_cast<std::int32_t>(last.size()));
    // Ends the data for the peer. It must come before the join, because the reader collects until
    // the end of the stream.
    out->close();
    reader.join();
    EXPECT_EQ(received.size(), static_cast<std::size_t>(total) + last.size());
    EXPECT_EQ(received.substr(received.size() - last.size()), last);
}

TEST_F(SocketTest, EachStreamClosesOnItsOwnAndTheSecondClosesTheConnection) {
    out->close();
    // The peer sees the end of the data, while our input stream still reads.
    char byte;
    // A recv of 0 means the other side has finished sending, so closing the output stream shuts
    // down that direction alone.
    EXPECT_EQ(::recv(peer, &byte, 1, 0), 0);
    EXPECT_TRUE(connection->isOpen());
    EXPECT_FALSE(connection->getOutStream());
    ASSERT_TRUE(sendAll(peer, "late"));
    EXPECT_EQ(readSomeUntil(4), "late");

    // Closing the same stream again must not count as the second stream's close.
    out->close();
    EXPECT_TRUE(connection->isOpen());
    in->close();
    EXPECT_FALSE(connection->isOpen());
    EXPECT_FALSE(connection->getInStream());
    EXPECT_TRUE(in->isClosed());
    EXPECT_TRUE(out->isClosed());
    // Everything is closed by now, and further closes of the connection or a stream have no
    // effect.
    connection->close();
    in->close();

    // A closed stream refuses every transfer instead of touching a socket it no longer holds.
    EXPECT_TRUE(raisedBy<CStreamClosedError>([&] { in->readSome(&byte, 1); }));
    EXPECT_TRUE(raisedBy<CStreamClosedError>([&] { in->skip(1); }));
    EXPECT_TRUE(raisedBy<CStreamClosedError>([&] { out->writeSome("x", 1); }));
    EXPECT_TRUE(raisedBy<CStreamClosedError>([&] { out->write("x", 1); }));
}

TEST_F(SocketTest, StreamsOutliveTheirConnection) {
    // Drops the test's reference without closing; the streams keep the socket usable on their own.
    connection = nullptr;
    ASSERT_TRUE(sendAll(peer, "still here"));
    EXPECT_EQ(readSomeUntil(10), "still here");
    out->write("reply", 5);
    char buffer[5];
    ASSERT_EQ(::recv(peer, buffer, 5, MSG_WAITALL), 5);
    EXPECT_EQ(std::string(buffer, 5), "reply");
    EXPECT_TRUE(raisedBy<CMethodNotImplementedError>([&] { out->flush(); }));
}

TEST(SocketDockTest, ADockReportsItsPortAndHandsOutWaitingClientsOnly) {
    // Port 0 asks the system for a free port, so the real number has to be read back from the dock
    // before a client can connect.
    const P<IConnectionDock> dock = listenTCP(*newObject<CTCPAddress>(Loopback, 0));
    const P<ITCPAddress> local = findTCPAddress(dock->getLocalAddress().get(), true);
    ASSERT_TRUE(local);
    ASSERT_NE(local->getPort(), 0);
    EXPECT_EQ(toStdString(local->toString()), "127.0.0.1:" + std::to_string(local->getPort()));
    // accept does not wait; without a waiting client it returns null.
    EXPECT_FALSE(dock->accept());

    const P<IConnection> client = connectTCP(*local);
    P<IConnection> served;
    // Stores the connection in served and tests it in one step, repeating until the client has
    // reached the dock's queue.
    ASSERT_TRUE(driveUntil([&] { return static_cast<bool>(served = dock->accept()); }));
    // The two ends must mirror each other: what the server calls remote is the client's local
    // address, and the server's local address is the dock's.
    EXPECT_TRUE(served->getRemoteAddress()->equals(client->getLocalAddress().get()));
    EXPECT_TRUE(served->getLocalAddress()->equals(local.get()));
    EXPECT_FALSE(dock->accept());

    client->getOutStream()->write("abc", 3);
    client->close();
    char buffer[8];
    // Asks for 8 bytes but gets 3, because the client's close ends the stream after them.
    EXPECT_EQ(served->getInStream()->read(buffer, 8), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");

    EXPECT_EQ(dock->close(), 0);
    // The first close returns 0, and one on a closed dock returns -1.
    EXPECT_EQ(dock->close(), -1);
}

TEST(SocketDockTest, PortsOutsideTheRangeAreRefusedNotWrapped) {
    // 65616 cut to 16 bits would be port 80.
    for (std::int32_t port : {-1, 65536, 65616, -65456}) {
        SCOPED_TRACE(port);
        // The address object itself accepts such a port; the refusal is expected when connecting
        // or listening.
        const P<CTCPAddress> address = newObject<CTCPAddress>(Loopback, port);
        EXPECT_TRUE(raisedBy<CInvalidArgError>([&] { connectTCP(*address); }));
        EXPECT_TRUE(raisedBy<CInvalidArgError>([&] { listenTCP(*address); }));
    }
}

TEST(SocketDockTest, ListeningOnATakenPortFails) {
    // Holds its port until the end of the test, so the dock's attempt to use the same address and
    // port has to fail.
    LoopbackSocket taken;
    const P<CException> error =
        raisedBy<CSocketError>([&] { listenTCP(*newObject<CTCPAddress>(Loopback, taken.port())); });
    ASSERT_TRUE(error);
    EXPECT_NE(toStdString(error->getMessage()).find(std::strerror(EADDRINUSE)), std::string::npos);
}

}  // namespace
}  // namespace tolv::net::win32
