/*
 * Implements an IPv4 address with a port, sharing the text conversion and interface lookup of
 * plain IP addresses.
 */
#include "foundation/platform/net/TCPAddress.h"

#include "foundation/core/NumberText.h"

namespace tolv::net {

CTCPAddress::CTCPAddress(std::uint32_t value, std::int32_t port) : m_address(value), m_port(port) {}

CTCPAddress::CTCPAddress(const ITCPAddress& other)
    : m_address(other.getAddress()), m_port(other.getPort()) {}

CTCPAddress::CTCPAddress(const IIPAddress& address, std::int32_t port)
    : m_address(address.getAddress()), m_port(port) {}

String CTCPAddress::toString() const {
    const String address = ipAddressText(m_address);
    return m_port == NoPort ? address : address + ":" + intToString(m_port);
}

P<INetAddress> CTCPAddress::clone() const {
    return newObject<CTCPAddress>(m_address, m_port);
}

bool CTCPAddress::equals(const IBase* other) const {
    const P<ITCPAddress> address = findTCPAddress(other, true);
    return address && address->getAddress() == m_address && address->getPort() == m_port;
}

std::uint32_t CTCPAddress::setAddressText(const String& text) {
    return m_address = parseIPAddressText(text);
}

}  // namespace tolv::net
