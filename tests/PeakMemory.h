// The peak resident size of this process's memory, for measuring what a piece of work costs: reset
// the peak, do the work, read how far the peak grew.
#pragma once

#include <fstream>
#include <string>

namespace testsupport {

// In KiB. Not getrusage's: that one keeps the larger peak a process had before it ran this
// program, and a reset does not lower it.
inline long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return -1;
}

// Lets the peak start again from the resident size now.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace testsupport
