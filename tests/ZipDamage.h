// Damage done to one named entry of a zip file in place, for the tests of damaged packages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "tests/FileContents.h"

namespace testsupport {

// Calls change for the named entry's local and central header (local true for the first), with
// the offset the header starts at; expects both to be found, then writes the file back.
inline void ChangeHeaders(
    const std::string& path, const std::string& name,
    const std::function<void(std::string& bytes, std::size_t at, bool local)>& change) {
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
        change(bytes, at, local);
        ++patched;
    }
    ASSERT_EQ(patched, 2) << name;
    WriteFileBytes(path, bytes);
}

// Flips a bit of the named entry's checksum in its local and its central header.
inline void DamageChecksum(const std::string& path, const std::string& name) {
    ChangeHeaders(path, name, [](std::string& bytes, std::size_t at, bool local) {
        bytes[at + (local ? 14 : 16)] ^= 1;
    });
}

// Makes the named entry declare `change` bytes more (or, negative, fewer) unpacked than its data
// holds, in both headers: its data then runs short of the declared size, or past it.
inline void ChangeDeclaredSize(const std::string& path, const std::string& name, int change) {
    ChangeHeaders(path, name, [change](std::string& bytes, std::size_t at, bool local) {
        const std::size_t sizeAt = at + (local ? 22 : 24);
        std::uint32_t size = 0;
        for (int i = 3; i >= 0; --i)
            size = size << 8 | static_cast<std::uint8_t>(bytes[sizeAt + i]);
        size += static_cast<std::uint32_t>(change);
        for (int i = 0; i < 4; ++i) bytes[sizeAt + i] = static_cast<char>(size >> (8 * i));
    });
}

// Makes the named entry declare that many bytes unpacked, in both its headers.
inline void DeclareSize(const std::string& path, const std::string& name, std::uint32_t size) {
    ChangeHeaders(path, name, [size](std::string& bytes, std::size_t at, bool local) {
        const std::size_t sizeAt = at + (local ? 22 : 24);
        for (int i = 0; i < 4; ++i) bytes[sizeAt + i] = static_cast<char>(size >> (8 * i));
    });
}

}  // namespace testsupport
