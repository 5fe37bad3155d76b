// Damage done to one named entry of a zip file in place, for the tests of damaged packages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/FileContents.h"

namespace testsupport {

// Flips a bit of the named entry's checksum in its local and its central header.
inline void DamageChecksum(const std::string& path, const std::string& name) {
    std::string bytes = ReadFileBytes(path);
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    int patched = 0;
    for (std::size_t at = 0; at + 46 <= bytes.size(); ++at) {
        if (bytes[at] != 'P' || bytes[at + 1] != 'K') continue;
        const bool local = byte(at + 2) == 3 && byte(at + 3) == 4;
        const bool central = byte(at + 2) == 1 && byte(at + 3) == 2;
        if (!local && !central) continue;
        const std::size_t nameAt = at + (local ? 30 : 46);
        const std::size_t lengthAt = at + (local ? 26 : 28);
        const std::size_t nameLength = byte(lengthAt) | std::size_t{byte(lengthAt + 1)} << 8;
        if (nameLength != name.size() || nameAt + nameLength > bytes.size() ||
            bytes.compare(nameAt, nameLength, name) != 0) {
            continue;
        }
        bytes[at + (local ? 14 : 16)] ^= 1;
        ++patched;
    }
    ASSERT_EQ(patched, 2) << name;
    WriteFileBytes(path, bytes);
}

}  // namespace testsupport
