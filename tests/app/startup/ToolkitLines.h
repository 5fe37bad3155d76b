// The lines a process wrote for a warning, a critical error, a debug message or a failed
// assertion of the toolkit or its libraries: each names a fault of the program (a focus moved
// where it could not go, a window given a size below zero), which nobody reads on a desktop.
#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace jek::testing {

// The lines of the output that GLib's log writes for a warning, a critical error or a debug
// message of GTK, GDK, GLib or another library ("(program:pid): Gtk-CRITICAL **: ..."), the
// ones the toolkit's own log writes ("12:00:00: Debug: ..."), and the program's line for a failed
// assertion of the toolkit ("quoravel-vellumor: toolkit assertion failed in ...").
inline std::vector<std::string> ToolkitLines(const std::string& output) {
    static const std::regex library(
        R"(^\([^)]*:\d+\): ([\w.-]+-)?(WARNING|CRITICAL|ERROR|DEBUG) \*\*)");
    static const std::regex toolkit(R"(^([\d:]+( [AP]M)?: )?(Debug|Warning|Error): )");
    static const std::regex assertion(R"(^quoravel-vellumor: toolkit assertion failed )");
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, library) || std::regex_search(line, toolkit) ||
            std::regex_search(line, assertion))
            found.push_back(line);
    }
    return found;
}

}  // namespace jek::testing
