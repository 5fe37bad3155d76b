/*
 * Finds address interfaces inside arbitrary objects and converts between a 32-bit IPv4 value and
 * its dotted text. Both conversions take the most significant byte as the first number, so the
 * text made from a value parses back to that value.
 */
#include "foundation/platform/net/NetAddress.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/QueryInterface.h"

namespace tolv::net {

P<IIPAddress> findIPAddress(const IBase* object, bool followDelegate) {
    return providerCast<IIPAddress>(object, followDelegate);
}

P<ITCPAddress> findTCPAddress(const IBase* object, bool followDelegate) {
    return providerCast<ITCPAddress>(object, followDelegate);
}

P<IIPAddress> mustFindIPAddress(const IBase* object) {
    return mustQueryInterface<IIPAddress>(object);
}

P<ITCPAddress> mustFindTCPAddress(const IBase* object) {
    return mustQueryInterface<ITCPAddress>(object);
}

P<INetAddress> cloneAddress(const INetAddress* address) {
    return address ? address->clone() : P<INetAddress>();
}

String ipAddressText(std::uint32_t value) {
    String text;
    // Goes from the top byte down: 0x7F000001 gives 127, 0, 0 and 1. The shift must be signed,
    // since it reaches -8 to end the loop.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const String number = intToString(static_cast<std::int32_t>((value >> shift) & 0xFF));
        text = shift == 24 ? number : text + "." + number;
    }
    return text;
}

namespace {

[[noreturn]] void throwAddressError() {
    throw CParseError(String("Error parsing IP address."));
}

}  // namespace

std::uint32_t parseIPAddressText(const String& text) {
    std::uint32_t value = 0;
    String rest = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (rest.charAt(StringPosition(0, 0)) != '.') throwAddressError();
            rest = rest.mid(1);
        }
        std::int32_t used = 0;
        // The digit parser raises its own error for a number without digits and refuses a
        // number too long for 32 bits, so no octet can wrap into range.
        const std::uint32_t number = parseDigitsPrefix(rest, &used);
        if (number > 255) throwAddressError();
        value = (value << 8) | number;
        rest = rest.mid(used);
    }
    // Refuses anything after the fourth number, such as the ".5" left of 1.2.3.4.5.
    if (!rest->isEmpty()) throwAddressError();
    return value;
}

}  // namespace tolv::net
