/*
 * Implements an IPv4 address object around one 32-bit value, leaving text conversion and interface
 * lookup to the shared address functions.
 */
#include "foundation/platform/net/IPAddress.h"

namespace tolv::net {

CIPAddress::CIPAddress(std::uint32_t value) : m_address(value) {}

CIPAddress::CIPAddress(const IIPAddress& other) : m_address(other.getAddress()) {}

String CIPAddress::toString() const {
    return ipAddressText(m_address);
}

P<INetAddress> CIPAddress::clone() const {
    return newObject<CIPAddress>(m_address);
}

bool CIPAddress::equals(const IBase* other) const {
    const P<IIPAddress> address = findIPAddress(other, true);
    return address && address->getAddress() == m_address;
}

// Parsing finishes before the assignment, so a text that raises leaves the old address in place.
std::uint32_t CIPAddress::setAddressText(const String& text) {
    return m_address = parseIPAddressText(text);
}

}  // namespace tolv::net
