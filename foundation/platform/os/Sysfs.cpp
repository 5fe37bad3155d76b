/*
 * Looks up block devices in a sysfs tree and properties in udev's text records. blockDeviceFolder
 * turns a device number into a real folder by way of resolveLink, and that folder can then be
 * passed to readAttribute or resolveLink again. Failures carry a system error code, including the
 * cases chosen here: EINVAL for a name that is no link and ENODATA for an empty file.
 */
#include "foundation/platform/os/Sysfs.h"

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "foundation/platform/os/FileOperations.h"

namespace tolv::os {

namespace {

Failure<std::uint32_t> failureOf(const std::error_code& error) {
    return failure(systemErrorCode(error.value()));
}

}  // namespace

Result<std::string> resolveLink(const std::string& folder, const char* name) {
    std::error_code error;
    const std::filesystem::path link = std::filesystem::path(folder) / name;
    if (!std::filesystem::is_symlink(link, error)) {
        // A name that is there but no link is not what was asked for either.
        return error ? failureOf(error) : failure(systemErrorCode(EINVAL));
    }
    // Resolves every link along the path, and fails when the target does not exist.
    std::filesystem::path target = std::filesystem::canonical(link, error);
    if (error) return failureOf(error);
    return target.string();
}

Result<std::string> blockDeviceFolder(const std::string& sysfsRoot, const std::string& number) {
    return resolveLink(sysfsRoot + "/dev/block", number.c_str());
}

Result<std::string> readAttribute(const std::string& folder, const char* name) {
    const Result<std::string> text = readTextFile((std::filesystem::path(folder) / name).string());
    if (!text.ok()) return text.failure();
    if (text.value().empty()) return failure(systemErrorCode(ENODATA));
    // Without a line end, find answers npos and the whole text is kept. A file holding just a line
    // end succeeds with an empty value.
    return text.value().substr(0, text.value().find('\n'));
}

Result<std::optional<std::string>> udevBlockProperty(const std::string& udevDataRoot,
                                                     const std::string& number,
                                                     const std::string& name) {
    const Result<std::string> record = readTextFile(udevDataRoot + "/b" + number);
    if (!record.ok()) return record.failure();
    std::istringstream lines(record.value());
    // The equals sign keeps "ID_PATH" from matching a line for "ID_PATH_TAG".
    const std::string prefix = "E:" + name + "=";
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::optional<std::string>(line.substr(prefix.size()));
    }
    return std::optional<std::string>();
}

}  // namespace tolv::os
