// An IPv4 address.
#pragma once

#include "foundation/platform/net/NetAddress.h"

namespace tolv::net {

class CIPAddress : public CObject, public IIPAddress {
public:
    explicit CIPAddress(std::uint32_t value);
    explicit CIPAddress(const IIPAddress& other);

    // The dotted text.
    String toString() const override;

    P<INetAddress> clone() const override;
    // True for any object that provides an IIPAddress of the same value, whatever else it holds
    // (a TCP address of the same address, whatever its port).
    bool equals(const IBase* other) const override;

    std::uint32_t setAddressText(const String& text) override;
    std::uint32_t setAddress(std::uint32_t value) override { return m_address = value; }
    std::uint32_t getAddress() const override { return m_address; }

private:
    std::uint32_t m_address;
};

}  // namespace tolv::net
