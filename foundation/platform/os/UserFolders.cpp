/*
 * Finds the user's folders, login name and program path from the environment, the account
 * database, user-dirs.dirs and /proc. Environment variables are asked first, and homeFolder
 * supplies the base for the default paths and for $HOME in folder entries. The account entry
 * serves userName, and homeFolder only when HOME gives nothing.
 */
#include "foundation/platform/os/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileOperations.h"
#include "foundation/platform/os/QuotedValue.h"

namespace tolv::os {

namespace {

// An unset, empty or relative value gives no path, so the callers' value_or puts in the default.
std::optional<std::string> environmentPath(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/') return std::nullopt;
    return std::string(value);
}

// The account entry of the effective user; errno tells why there is none.
bool accountEntry(passwd& entry, std::vector<char>& buffer) {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    buffer.resize(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    for (;;) {
        passwd* found = nullptr;
        // The strings of the entry point into the buffer, so the caller owns both and must keep
        // the buffer unchanged while it reads them. ERANGE means the buffer is too small, and the
        // call is repeated with twice the size.
        const int error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // getpwuid_r returns its error and reports a missing user as success without an entry;
        // ENOENT gives that case a reason too.
        errno = error != 0 ? error : ENOENT;
        return found != nullptr;
    }
}

}  // namespace

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return home;
    passwd entry{};
    std::vector<char> buffer;
    if (accountEntry(entry, buffer) && entry.pw_dir) return entry.pw_dir;
    return "/";
}

std::string dataHome() {
    return environmentPath("XDG_DATA_HOME").value_or(homeFolder() + "/.local/share");
}

std::string configHome() {
    return environmentPath("XDG_CONFIG_HOME").value_or(homeFolder() + "/.config");
}

Result<std::optional<std::string>> userDirectory(const char* name) {
    const Result<std::string> text = readTextFile(configHome() + "/user-dirs.dirs");
    // Many systems have no such file: then every folder has its default.
    if (text.code() == ErrorFileNotFound || text.code() == ErrorPathNotFound)
        return std::optional<std::string>();
    if (!text.ok()) return text.failure();
    std::istringstream lines(text.value());
    const std::string key = std::string("XDG_") + name + "_DIR=";
    std::string line;
    std::optional<std::string> found;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = unquotedValue(line.substr(start + key.size()));
        // The check of the sixth character accepts "$HOME" and "$HOME/Desktop" but not
        // "$HOMEWORK", which is another variable.
        if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
            found = homeFolder() + value.substr(5);
        } else if (value.starts_with('/')) {
            found = value;
        } else {
            // The last entry for the key decides, so an unusable one also cancels a usable one
            // before it.
            found.reset();
        }
    }
    return found;
}

std::string temporaryFolder() {
    return environmentPath("TMPDIR").value_or("/tmp");
}

Result<std::string> userName() {
    passwd entry{};
    std::vector<char> buffer;
    if (!accountEntry(entry, buffer) || !entry.pw_name) return lastFailure();
    return std::string(entry.pw_name);
}

Result<std::string> executablePath() {
    std::vector<char> buffer(1024);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return lastFailure();
        // readlink cuts a long path without an error and adds no terminator. A completely filled
        // buffer may therefore hold a cut path, and the read is repeated with twice the room.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace tolv::os
