/*
 * Tests how the connection and dock managers choose among registered factories, and that the TCP
 * factories they hand out really work over loopback. The fixture installs a mutex factory, then
 * registers one TCP factory with each manager. Recording factories write each request into a
 * shared journal and decline it, which exposes the order in which a manager asks and the arguments
 * it passes on. The last test opens a dock, connects to it and exchanges bytes both ways.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/platform/net/ConnectionDockManager.h"
#include "foundation/platform/net/ConnectionManager.h"
#include "foundation/platform/net/IPAddress.h"
#include "foundation/platform/net/TCPAddress.h"
#include "foundation/platform/net/win32/TCPConnectionDockFactory.h"
#include "foundation/platform/net/win32/TCPConnectionFactory.h"
#include "tests/foundation/platform/RaisedError.h"
#include "tests/foundation/platform/net/LoopbackServer.h"
#include "tests/foundation/platform/net/NetLibrary.h"

namespace tolv::net {
namespace {

using testing::driveUntil;
using testing::LoopbackSocket;

constexpr std::uint32_t Loopback = 0x7F000001;

// Shared by all recording factories, so entries of several factories keep their relative order.
// SetUp empties it before each test.
std::vector<std::string> journal;

// A factory that records what it was asked and serves nothing.
class CRecordingFactory : public CObject, public IConnectionFactory {
public:
    explicit CRecordingFactory(const char* name) : m_name(name) {}
    // The empty result means the address is declined, which makes the manager move on to the next
    // factory.
    P<IConnection> tryCreateConnection(const INetAddress* address, std::int32_t number,
                                       bool flag) override {
        journal.push_back(m_name + " " + toStdString(address->toString()) + " " +
                          std::to_string(number) + (flag ? " true" : " false"));
        return P<IConnection>();
    }
    P<IConnection> mustCreateConnection(const INetAddress*, std::int32_t, bool) override {
        // Throwing shows that a manager's must form goes through the try form of its factories; a
        // call here would end the test with this error.
        throw CError("not used");
    }

private:
    std::string m_name;
};

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal outlives the fixture, so entries from an earlier test have to go first.
        journal.clear();
        IMutexFactory::global = newObject<tolv::win32::CMutexFactory>();
        manager = newObject<CConnectionManager>();
        docks = newObject<CConnectionDockManager>();
        manager->addFactory(tcpFactory.get());
        docks->addFactory(dockFactory.get());
    }
    void TearDown() override { IMutexFactory::global = nullptr; }

    // The two factories are created with the fixture, before SetUp runs, and so before the mutex
    // factory is installed.
    P<win32::CTCPConnectionFactory> tcpFactory = newObject<win32::CTCPConnectionFactory>();
    P<win32::CTCPConnectionDockFactory> dockFactory = newObject<win32::CTCPConnectionDockFactory>();
    P<CConnectionManager> manager;
    P<CConnectionDockManager> docks;
};

TEST_F(ConnectionTest, AddressesThatNoFactoryServesAreRefused) {
    const P<CIPAddress> withoutPort = newObject<CIPAddress>(Loopback);
    // A plain IP address carries no port, so the TCP factories decline it. The try forms answer
    // with an empty pointer, the managers' must forms with a message about the address type, and
    // the factories' own must forms with a cast error.
    EXPECT_FALSE(manager->tryCreateConnection(withoutPort.get(), 0, true));
    EXPECT_FALSE(docks->tryCreateDock(withoutPort.get(), 0, true));
    EXPECT_FALSE(tcpFactory->tryCreateConnection(withoutPort.get(), 0, true));

    const P<CException> connectionError =
        raisedBy<CError>([&] { manager->mustCreateConnection(withoutPort.get(), 0, true); });
    ASSERT_TRUE(connectionError);
    EXPECT_EQ(toStdString(connectionError->getMessage()),
              "Cannot create network connection. The address type is not supported.");
    const P<CException> dockError =
        raisedBy<CError>([&] { docks->mustCreateDock(withoutPort.get(), 0, true); });
    ASSERT_TRUE(dockError);
    EXPECT_EQ(toStdString(dockError->getMessage()),
              "Cannot create network connection dock. The address type is not supported.");

    EXPECT_TRUE(raisedBy<CCastError>(
        [&] { tcpFactory->mustCreateConnection(withoutPort.get(), 0, true); }));
    EXPECT_TRUE(
        raisedBy<CCastError>([&] { dockFactory->mustCreateDock(withoutPort.get(), 0, true); }));
}

TEST_F(ConnectionTest, TheLastRegisteredFactoryIsAskedFirstWithTheArgumentsUnchanged) {
    LoopbackSocket listener;
    const P<CTCPAddress> address = newObject<CTCPAddress>(Loopback, listener.port());
    const P<CRecordingFactory> older = newObject<CRecordingFactory>("older");
    const P<CRecordingFactory> newer = newObject<CRecordingFactory>("newer");
    // Registered before the TCP factory: never asked, since the TCP factory answers.
    const P<CConnectionManager> fresh = newObject<CConnectionManager>();
    // Registration order is older, TCP, newer, and asking runs backwards: newer declines, TCP
    // connects, older is not reached.
    fresh->addFactory(older.get());
    fresh->addFactory(tcpFactory.get());
    fresh->addFactory(newer.get());

    const P<IConnection> connection = fresh->mustCreateConnection(address.get(), 42, false);
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->isOpen());
    const std::string text = toStdString(address->toString());
    // A single entry proves both the order and that number and flag arrive as given, here 42 and
    // false.
    EXPECT_EQ(journal, std::vector<std::string>{"newer " + text + " 42 false"});

    EXPECT_TRUE(fresh->removeFactory(newer.get()));
    // The first call already took the factory out, so the second finds nothing and says false.
    EXPECT_FALSE(fresh->removeFactory(newer.get()));
    EXPECT_TRUE(fresh->removeFactory(tcpFactory.get()));
    journal.clear();
    // With the other two gone, older is the last one left; it declines as well, so the manager
    // returns an empty connection.
    EXPECT_FALSE(fresh->tryCreateConnection(address.get(), 7, true));
    EXPECT_EQ(journal, std::vector<std::string>{"older " + text + " 7 true"});
}

TEST_F(ConnectionTest, ADockAndAConnectionFromTheManagersTalkToEachOther) {
    const P<IConnectionDock> dock =
        docks->mustCreateDock(newObject<CTCPAddress>(Loopback, 0).get(), 0, true);
    const P<IConnection> client =
        manager->mustCreateConnection(dock->getLocalAddress().get(), 0, true);
    P<IConnection> server;
    // accept may return an empty pointer while the connection is still on its way, so it is
    // repeated until one arrives.
    ASSERT_TRUE(driveUntil([&] { return static_cast<bool>(server = dock->accept()); }));

    client->getOutStream()->write("question", 8);
    char buffer[8];
    server->getInStream()->readExactly(buffer, 8);
    EXPECT_EQ(std::string(buffer, 8), "question");
    server->getOutStream()->write("answer", 6);
    server->close();
    EXPECT_FALSE(server->isOpen());
    // Asks for 8 bytes but gets the 6 that were sent: closing the server side must not discard
    // data already written.
    EXPECT_EQ(client->getInStream()->read(buffer, 8), 6);
    EXPECT_EQ(std::string(buffer, 6), "answer");
    // The end shows after those six bytes have been taken out of the stream.
    EXPECT_TRUE(client->getInStream()->isEndOfStream());
}

}  // namespace
}  // namespace tolv::net
