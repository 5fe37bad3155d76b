/*
 * Tests the plain IP address and the TCP address, which adds a port: printing, strict parsing,
 * comparison, lookup inside other objects and cloning. The value is one 32-bit number with the
 * first octet in the highest byte, and tables of rows drive the printing, parsing and comparison
 * checks. Both classes go through the same parsing rows, since they share the address interface. A
 * small wrapper object that exposes an address as a sub-object lets the comparison and lookup
 * tests search through a container instead of being handed the address itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/platform/net/IPAddress.h"
#include "foundation/platform/net/TCPAddress.h"
#include "tests/foundation/platform/RaisedError.h"

namespace tolv::net {
namespace {

// Packs four octets with the first one on top: 10, 0, 0, 255 gives 0x0A0000FF. Nothing is masked,
// so an argument above 255 would spill into its neighbour.
constexpr std::uint32_t bytes(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

const char* const AddressError = "Error parsing IP address.";
// Raised when an octet has no digits where it should start or its number does not fit in 32 bits;
// a number that parses but exceeds 255, or a wrong separator or tail, gives the address error
// instead.
const char* const IntegerError = "Error parsing integer.";

TEST(AddressTest, PrintsDottedTextWithThePortWhenThereIsOne) {
    struct Row {
        std::uint32_t value;
        std::int32_t port;  // -2: a plain IP address
        const char* text;
    };
    // A TCP address with port -1 prints like a plain one, while port 0 counts as a port and is
    // printed.
    const Row rows[] = {
        {bytes(127, 0, 0, 1), -2, "127.0.0.1"},     {0, -2, "0.0.0.0"},
        {0xFFFFFFFF, -2, "255.255.255.255"},        {bytes(192, 168, 0, 1), 80, "192.168.0.1:80"},
        {bytes(192, 168, 0, 1), -1, "192.168.0.1"}, {bytes(10, 0, 0, 1), 65535, "10.0.0.1:65535"},
        {bytes(10, 0, 0, 1), 0, "10.0.0.1:0"},
    };
    for (const Row& row : rows) {
        // Both branches are wrapped as P<IBase> because the conditional operator needs one common
        // type for two unrelated pointer classes.
        const P<IBase> address = row.port == -2
                                     ? P<IBase>(newObject<CIPAddress>(row.value))
                                     : P<IBase>(newObject<CTCPAddress>(row.value, row.port));
        EXPECT_EQ(toStdString(address->toString()), row.text);
    }
}

// Both address classes parse the same way; a failed parse leaves the value as it was.
TEST(AddressTest, ParsesDottedTextStrictly) {
    struct Row {
        const char* text;
        // Empty when the text must be refused; error then holds the expected message.
        std::optional<std::uint32_t> value;
        const char* error;
    };
    const Row rows[] = {
        {"10.0.0.255", bytes(10, 0, 0, 255), nullptr},
        {"010.000.000.001", bytes(10, 0, 0, 1), nullptr},
        {"255.255.255.255", 0xFFFFFFFF, nullptr},
        {"0.0.0.0", 0, nullptr},
        {"10.0.0.256", {}, AddressError},
        {"256.0.0.1", {}, AddressError},
        {"10.0.0", {}, AddressError},
        {"10.0.0.1x", {}, AddressError},
        {"10.0.0.1.", {}, AddressError},
        {"10.0.0.1 ", {}, AddressError},
        {"10,0.0.1", {}, AddressError},
        {"10..0.1", {}, IntegerError},
        {"", {}, IntegerError},
        {" 10.0.0.1", {}, IntegerError},
        {"-1.0.0.1", {}, IntegerError},
        {"+1.0.0.1", {}, IntegerError},
        {"10.0.0.", {}, IntegerError},
        // Octets that overflow the number parser or the byte never wrap into range.
        {"4294967295.0.0.1", {}, AddressError},
        {"4294967296.0.0.1", {}, IntegerError},
        {"1.2.3.4294967553", {}, IntegerError},
        {"1.2.3.99999999999999999999", {}, IntegerError},
        {"1.2.3.65537", {}, AddressError},
    };
    // Differs from the value of each row that parses, so a setter that did nothing would fail
    // those rows, and a partly stored result shows in the rows that must fail.
    const std::uint32_t before = bytes(1, 2, 3, 4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const P<CIPAddress> ip = newObject<CIPAddress>(before);
        const P<CTCPAddress> tcp = newObject<CTCPAddress>(before, 7);
        for (IIPAddress* address : std::vector<IIPAddress*>{ip.get(), tcp.get()}) {
            if (row.value) {
                EXPECT_EQ(address->setAddressText(row.text), *row.value);
                EXPECT_EQ(address->getAddress(), *row.value);
            } else {
                // Hands back the exception the callable raised, so its message can be checked
                // after the throw.
                const P<CException> error =
                    raisedBy<CParseError>([&] { address->setAddressText(row.text); });
                ASSERT_TRUE(error);
                EXPECT_EQ(toStdString(error->getMessage()), row.error);
                EXPECT_EQ(address->getAddress(), before);
            }
        }
        // Parsing replaces the host part alone; the port survives both success and failure.
        EXPECT_EQ(tcp->getPort(), 7);
    }
}

TEST(AddressTest, PrintedTextParsesBackToTheSameValue) {
    for (std::uint32_t value : {0u, 1u, 0x7F000001u, 0x0A0B0C0Du, 0xC0A80001u, 0xFFFFFFFEu}) {
        const P<CIPAddress> address = newObject<CIPAddress>(value);
        EXPECT_EQ(newObject<CIPAddress>(0)->setAddressText(address->toString()), value);
    }
}

// Shows an address only as a sub-object, as an address-like object of an application would.
class CEndpoint : public CObject {
public:
    explicit CEndpoint(P<IBase> address) : m_address(std::move(address)) {}
    // Ignores the requested type and leaves the provider argument untouched, so a search has to go
    // on into the sub-object. That pointer may be null, which the tests use on purpose.
    bool queryProvider(const std::type_info&, P<IBase>&,
                       std::vector<P<IBase>>& subObjects) const override {
        subObjects.push_back(m_address);
        return true;
    }

private:
    P<IBase> m_address;
};

// Equality is not symmetric. An IP receiver compares the host alone, so it equals a TCP address on
// that host whatever the port; a TCP receiver also needs a matching port, so it refuses a plain IP
// address.
TEST(AddressTest, EqualityFollowsTheAddressKindOfTheReceiver) {
    const P<CIPAddress> ip = newObject<CIPAddress>(bytes(10, 0, 0, 1));
    const P<CTCPAddress> tcp80 = newObject<CTCPAddress>(bytes(10, 0, 0, 1), 80);
    const P<CTCPAddress> tcp81 = newObject<CTCPAddress>(bytes(10, 0, 0, 1), 81);
    const P<CTCPAddress> otherHost = newObject<CTCPAddress>(bytes(10, 0, 0, 2), 80);
    const P<CEndpoint> endpoint = newObject<CEndpoint>(newObject<CTCPAddress>(*tcp80));
    // A wrapper around a wrapper around null: the search goes down two levels and must end without
    // an address.
    const P<CEndpoint> empty = newObject<CEndpoint>(newObject<CEndpoint>(P<IBase>()));
    const P<CIPAddress> ipCopy = newObject<CIPAddress>(*ip);
    const P<CTCPAddress> tcp80Copy = newObject<CTCPAddress>(*tcp80);

    struct Row {
        const INetAddress* receiver;
        const IBase* other;
        bool equal;
    };
    const Row rows[] = {
        {ip.get(), ipCopy.get(), true},       {ip.get(), tcp80.get(), true},
        {tcp80.get(), ip.get(), false},       {tcp80.get(), tcp81.get(), false},
        {tcp80.get(), tcp80Copy.get(), true}, {tcp80.get(), otherHost.get(), false},
        {ip.get(), otherHost.get(), false},   {ip.get(), nullptr, false},
        {tcp80.get(), nullptr, false},        {tcp80.get(), endpoint.get(), true},
        {ip.get(), endpoint.get(), true},     {ip.get(), empty.get(), false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].receiver->equals(rows[i].other), rows[i].equal);
    }
}

TEST(AddressTest, LookupFindsAddressesInsideObjectsAndTheMustFormsRefuseOthers) {
    const P<CTCPAddress> tcp = newObject<CTCPAddress>(bytes(10, 0, 0, 1), 80);
    const P<CEndpoint> endpoint = newObject<CEndpoint>(tcp);
    // The lookup returns the wrapped object itself, not a copy, as the pointer comparison shows.
    EXPECT_EQ(findTCPAddress(endpoint.get(), true).get(), tcp.get());
    EXPECT_EQ(mustFindIPAddress(endpoint.get()).get(), static_cast<IIPAddress*>(tcp.get()));
    const P<CIPAddress> ip = newObject<CIPAddress>(1);
    EXPECT_FALSE(findTCPAddress(ip.get(), true));
    EXPECT_FALSE(findIPAddress(nullptr, true));
    // The must forms pass null through as an empty result; they raise a cast error just for an
    // object that yields no suitable address.
    EXPECT_FALSE(mustFindIPAddress(nullptr));
    EXPECT_FALSE(mustFindTCPAddress(nullptr));

    const P<CEndpoint> nothing = newObject<CEndpoint>(P<IBase>());
    EXPECT_TRUE(raisedBy<CCastError>([&] { mustFindIPAddress(nothing.get()); }));
    EXPECT_TRUE(raisedBy<CCastError>([&] { mustFindTCPAddress(ip.get()); }));
}

TEST(AddressTest, ClonesAreIndependent) {
    const P<CTCPAddress> original = newObject<CTCPAddress>(bytes(10, 0, 0, 1), 80);
    const P<INetAddress> copy = cloneAddress(original.get());
    const P<ITCPAddress> tcp = findTCPAddress(copy.get(), true);
    ASSERT_TRUE(tcp);
    // Both sides are converted to the same base, so the comparison is about object identity and
    // not about differing interface pointers.
    EXPECT_NE(static_cast<const IBase*>(copy.get()), static_cast<const IBase*>(original.get()));
    EXPECT_TRUE(original->equals(copy.get()));
    // Changes the clone's port and host; either one showing up in the source object would mean
    // shared state.
    tcp->setPort(81);
    tcp->setAddress(bytes(10, 0, 0, 2));
    EXPECT_EQ(original->getPort(), 80);
    EXPECT_EQ(original->getAddress(), bytes(10, 0, 0, 1));

    const P<CIPAddress> ip = newObject<CIPAddress>(bytes(1, 2, 3, 4));
    const P<INetAddress> ipCopy = ip->clone();
    findIPAddress(ipCopy.get(), true)->setAddress(0);
    EXPECT_EQ(ip->getAddress(), bytes(1, 2, 3, 4));
    EXPECT_FALSE(cloneAddress(nullptr));
}

}  // namespace
}  // namespace tolv::net
