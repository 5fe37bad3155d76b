// Facts of the running system for reports and for sizing work.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

// "Linux", the kernel release and, when the system names itself in os-release, its name in
// brackets: "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))".
std::string osDescription();

// The PRETTY_NAME of an os-release text; empty when it has none.
std::string prettyNameOfOSRelease(const std::string& text);

// Byte counts. Physical memory is the RAM, its available part what can be used without swapping
// (MemAvailable). Virtual memory is RAM and swap together, its available part the available RAM
// and the free swap.
struct MemoryCounts {
    std::uint64_t totalVirtual = 0;
    std::uint64_t availableVirtual = 0;
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
};
Result<MemoryCounts> memoryCounts();

// The processors online; at least 1.
std::int32_t processorCount();

}  // namespace tolv::os
