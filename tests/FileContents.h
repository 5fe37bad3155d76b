// A file's bytes as a string, and a file made of a string, for tests that look at what code
// wrote to disk.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testsupport
