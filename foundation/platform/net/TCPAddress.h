// An IPv4 address with a TCP port.
#pragma once

#include "foundation/platform/net/NetAddress.h"

namespace tolv::net {

class CTCPAddress : public CObject, public ITCPAddress {
public:
    static constexpr std::int32_t NoPort = -1;

    CTCPAddress(std::uint32_t value, std::int32_t port);
    explicit CTCPAddress(const ITCPAddress& other);
    CTCPAddress(const IIPAddress& address, std::int32_t port);

    // The dotted text, then ":" and the port unless there is none.
    String toString() const override;

    P<INetAddress> clone() const override;
    // True only for objects that provide a TCP address of the same address and port: a plain
    // IP address never equals a TCP address.
    bool equals(const IBase* other) const override;

    std::uint32_t setAddressText(const String& text) override;
    std::uint32_t setAddress(std::uint32_t value) override { return m_address = value; }
    std::uint32_t getAddress() const override { return m_address; }
    std::int32_t setPort(std::int32_t port) override { return m_port = port; }
    std::int32_t getPort() const override { return m_port; }

private:
    std::uint32_t m_address;
    std::int32_t m_port;
};

}  // namespace tolv::net
