#include "foundation/platform/os/Sysfs.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tolv::os {

std::optional<std::string> resolveLink(const std::string& folder, const char* name) {
    std::error_code error;
    const std::filesystem::path link = std::filesystem::path(folder) / name;
    if (!std::filesystem::is_symlink(link, error)) return std::nullopt;
    std::filesystem::path target = std::filesystem::canonical(link, error);
    if (error) return std::nullopt;
    return target.string();
}

std::optional<std::string> blockDeviceFolder(const std::string& sysfsRoot,
                                             const std::string& number) {
    return resolveLink(sysfsRoot + "/dev/block", number.c_str());
}

std::optional<std::string> readAttribute(const std::string& folder, const char* name) {
    std::ifstream file(std::filesystem::path(folder) / name);
    std::string line;
    if (!file || !std::getline(file, line)) return std::nullopt;
    return line;
}

std::optional<std::string> udevBlockProperty(const std::string& udevDataRoot,
                                             const std::string& number, const std::string& name) {
    std::ifstream file(udevDataRoot + "/b" + number);
    const std::string prefix = "E:" + name + "=";
    for (std::string line; std::getline(file, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
    }
    return std::nullopt;
}

}  // namespace tolv::os
