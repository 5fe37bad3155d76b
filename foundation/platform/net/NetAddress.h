// Network endpoints as address objects. Only IPv4 exists: an address value is an unsigned 32-bit
// number in host order whose most significant byte is the first number of the dotted text, so
// 127.0.0.1 is 0x7F000001.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"
#include "foundation/core/String.h"

namespace tolv::net {

class INetAddress : public virtual IBase {
public:
    // A new, independent copy.
    virtual P<INetAddress> clone() const = 0;
    // Whether the other object (which may be null) names the same endpoint, as this address
    // understands it: an IP address equals any object that provides the same IP address.
    virtual bool equals(const IBase* other) const = 0;
};

class IIPAddress : public virtual INetAddress {
public:
    // Parses dotted IPv4 text ("10.0.0.1") and stores the value; a text that is not four decimal
    // numbers of at most 255 joined by points raises CParseError.
    virtual std::uint32_t setAddressText(const String& text) = 0;
    virtual std::uint32_t setAddress(std::uint32_t value) = 0;
    virtual std::uint32_t getAddress() const = 0;
};

class ITCPAddress : public virtual IIPAddress {
public:
    // -1 stands for no port.
    virtual std::int32_t setPort(std::int32_t port) = 0;
    virtual std::int32_t getPort() const = 0;
};

// The address inside any object, found through the object's provider answer, so that
// address-like objects need not be cast by hand. Null for a null object or one that provides
// none.
P<IIPAddress> findIPAddress(const IBase* object, bool followDelegate);
P<ITCPAddress> findTCPAddress(const IBase* object, bool followDelegate);
// The same, following delegates; a non-null object that provides none raises CCastError.
P<IIPAddress> mustFindIPAddress(const IBase* object);
P<ITCPAddress> mustFindTCPAddress(const IBase* object);

// The address's clone; null for null.
P<INetAddress> cloneAddress(const INetAddress* address);

// The dotted text of an address value: four decimal numbers without leading zeros.
String ipAddressText(std::uint32_t value);
// The value of dotted text. Each number must start with a digit ("Error parsing integer."
// otherwise, also for a number too long for 32 bits); a number above 255, a missing point or
// text left over raise CParseError "Error parsing IP address.". Leading zeros are decimal:
// 010 is ten.
std::uint32_t parseIPAddressText(const String& text);

}  // namespace tolv::net
