/*
 * Gathers the system's description, memory counts and processor count from C library calls and
 * from text files. A file that cannot be read counts as empty text, so osDescription leaves its
 * part out and memoryCounts falls back to the figures of sysinfo. Only a failing sysinfo call
 * makes memoryCounts fail.
 */
#include "foundation/platform/os/SystemInfo.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <sstream>

#include "foundation/platform/os/FileOperations.h"
#include "foundation/platform/os/QuotedValue.h"

namespace tolv::os {

namespace {

// The text of a file that adds to a description; none when it cannot be read.
std::string optionalFileText(const char* path) {
    return readTextFile(path).valueOr(std::string());
}

// The kilobytes of a /proc/meminfo line such as "MemAvailable:   123 kB"; no value without one.
bool meminfoKilobytes(const std::string& text, const char* key, std::uint64_t& kilobytes) {
    // The colon keeps a key from matching a longer one that starts with it.
    const std::string prefix = std::string(key) + ":";
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.starts_with(prefix)) continue;
        // Extraction skips the padding and stops before " kB"; a line without a number answers
        // false.
        std::istringstream value(line.substr(prefix.size()));
        return static_cast<bool>(value >> kilobytes);
    }
    return false;
}

}  // namespace

std::string prettyNameOfOSRelease(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string name;
    while (std::getline(lines, line)) {
        // 12 is the length of "PRETTY_NAME=". The loop runs on, so the last such line wins, as
        // with repeated assignments in a shell.
        if (line.starts_with("PRETTY_NAME=")) name = unquotedValue(line.substr(12));
    }
    return name;
}

std::string osDescription() {
    utsname system{};
    std::string description = "Linux";
    if (uname(&system) == 0) description += std::string(" ") + system.release;
    std::string name = prettyNameOfOSRelease(optionalFileText("/etc/os-release"));
    // The second file is also tried when the first one exists but gives no name.
    if (name.empty()) name = prettyNameOfOSRelease(optionalFileText("/usr/lib/os-release"));
    if (!name.empty()) description += " (" + name + ")";
    return description;
}

Result<MemoryCounts> memoryCounts() {
    MemoryCounts counts;
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return lastFailure();
    // sysinfo counts in units of mem_unit bytes; a zero there is taken as plain bytes, so the
    // products below do not collapse to zero.
    const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    counts.totalPhysical = static_cast<std::uint64_t>(info.totalram) * unit;
    std::uint64_t availableKilobytes = 0;
    // Older kernels do not tell MemAvailable; free and buffer memory come closest.
    counts.availablePhysical =
        meminfoKilobytes(optionalFileText("/proc/meminfo"), "MemAvailable", availableKilobytes)
            ? availableKilobytes * 1024
            : (static_cast<std::uint64_t>(info.freeram) + info.bufferram) * unit;
    // Swap is added to the physical count above, so both totals are in bytes.
    counts.totalVirtual = counts.totalPhysical + static_cast<std::uint64_t>(info.totalswap) * unit;
    counts.availableVirtual =
        counts.availablePhysical + static_cast<std::uint64_t>(info.freeswap) * unit;
    return counts;
}

std::int32_t processorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 when it cannot tell, which becomes 1 here.
    return count > 0 ? static_cast<std::int32_t>(count) : 1;
}

}  // namespace tolv::os
