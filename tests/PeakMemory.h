// The peak resident size of this process's memory, for measuring what a piece of work costs: reset
// the peak, do the work, read how far the peak grew. The resident size now, for what work keeps.
#pragma once

#include <fstream>
#include <string>

namespace testsupport {

// A size field of /proc/self/status ("VmHWM:"), in KiB; -1 when missing.
inline long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    }
    return -1;
}

// In KiB. Not getrusage's: that one keeps the larger peak a process had before it ran this
// program, and a reset does not lower it.
inline long PeakKiB() {
    return StatusKiB("VmHWM:");
}

// In KiB.
inline long ResidentKiB() {
    return StatusKiB("VmRSS:");
}

// Lets the peak start again from the resident size now.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace testsupport
