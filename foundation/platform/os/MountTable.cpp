/*
 * Parses the kernel's mount list into entries and answers questions about them: which mount holds
 * a path, and which mounts are visible volumes. Each line is split into fields before its escapes
 * are decoded, and the lookups then work on the resulting vector without reading the system again.
 * Free space and device labels are separate queries that go straight to the file system.
 */
#include "foundation/platform/os/MountTable.h"

#include <sys/statvfs.h>

#include <array>
#include <cctype>
#include <filesystem>

#include "foundation/platform/os/FileOperations.h"

namespace tolv::os {

namespace {

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

// A run of spaces counts as one separator, so no field is empty. The fields are views into the
// line and live only as long as its text.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        std::size_t end = line.find(' ', pos);
        if (end == std::string_view::npos) end = line.size();
        if (end > pos) fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

bool parseDevice(std::string_view text, unsigned& major, unsigned& minor) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    auto number = [](std::string_view digits, unsigned& value) {
        // At most nine digits, so the largest value, 999999999, fits a 32-bit unsigned without
        // overflow.
        if (digits.empty() || digits.size() > 9) return false;
        value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + unsigned(c - '0');
        }
        return true;
    };
    return number(text.substr(0, colon), major) && number(text.substr(colon + 1), minor);
}

// by-label link names escape bytes as "\xHH".
std::string decodeLabelName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The bound makes sure both hex digits exist before they are read, and the digit checks
        // keep stoi from throwing. "My\x20Disk" becomes "My Disk"; anything malformed is copied as
        // it stands.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            out += static_cast<char>(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace

std::string decodeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // Three octal digits reach 511, more than a byte holds. "\040" gives 4 * 8 = 32, a
            // space; "\777" is too large and stays as text.
            if (value <= 0xFF) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    std::vector<MountEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        // Split first, decode later: a mount point with an escaped space would otherwise fall
        // apart into two fields.
        std::vector<std::string_view> fields = splitFields(text.substr(pos, end - pos));
        // Moves on before the checks below, since each `continue` relies on the position already
        // being at the next line.
        pos = end + 1;
        // id, parent, major:minor, root, mount point, options, optional fields..., "-", type,
        // source
        std::size_t separator = 6;
        while (separator < fields.size() && fields[separator] != "-") ++separator;
        // The type and source must follow the separator. Without optional fields it is field 6, so
        // the line needs at least nine fields; each optional field moves it on by one.
        if (separator + 2 >= fields.size()) continue;
        MountEntry entry;
        if (!parseDevice(fields[2], entry.major, entry.minor)) continue;
        entry.root = decodeMountField(fields[3]);
        entry.mountPoint = decodeMountField(fields[4]);
        if (entry.mountPoint.empty() || entry.mountPoint[0] != '/') continue;
        // The kernel writes none, but a final '/' would keep lookups from matching the point.
        while (entry.mountPoint.size() > 1 && entry.mountPoint.ends_with('/'))
            entry.mountPoint.pop_back();
        entry.fsType = decodeMountField(fields[separator + 1]);
        entry.source = decodeMountField(fields[separator + 2]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

Result<std::vector<MountEntry>> readMountTable() {
    const Result<std::string> text = readTextFile("/proc/self/mountinfo");
    if (!text.ok()) return text.failure();
    return parseMountInfo(text.value());
}

// Works by exclusion: a type not listed, such as tmpfs, counts as holding files.
bool holdsFiles(const MountEntry& entry) {
    static constexpr std::array<std::string_view, 22> pseudo = {
        "proc",       "sysfs",     "devpts",   "cgroup",         "cgroup2",  "securityfs",
        "pstore",     "bpf",       "debugfs",  "tracefs",        "mqueue",   "hugetlbfs",
        "configfs",   "fusectl",   "autofs",   "binfmt_misc",    "efivarfs", "nsfs",
        "rpc_pipefs", "selinuxfs", "devtmpfs", "fuse.gvfsd-fuse"};
    for (std::string_view type : pseudo) {
        if (entry.fsType == type) return false;
    }
    return true;
}

// The longest matching mount point wins. The answer points into `entries`, so it is valid only
// while that vector is unchanged.
const MountEntry* mountOfPath(const std::vector<MountEntry>& entries, std::string_view path) {
    const MountEntry* found = nullptr;
    std::size_t foundLength = 0;
    for (const MountEntry& entry : entries) {
        std::string_view point = entry.mountPoint;
        // The character after the mount point must be '/', so "/home" does not hold "/home2". The
        // root needs its own case, as its point already ends in the slash that test looks for.
        bool contains = point == "/" ? !path.empty() && path[0] == '/'
                                     : path.starts_with(point) && (path.size() == point.size() ||
                                                                   path[point.size()] == '/');
        // Equal lengths: the later entry is mounted over the earlier one.
        if (contains && point.size() >= foundLength) {
            found = &entry;
            foundLength = point.size();
        }
    }
    return found;
}

std::vector<std::string> volumeMountPoints(const std::vector<MountEntry>& entries) {
    std::vector<std::string> points;
    for (const MountEntry& entry : entries) {
        // Compares addresses, not contents: of two mounts on "/data", looking up "/data" gives the
        // later one, so the earlier fails the test. A pseudo file system mounted on top hides a
        // volume in the same way.
        if (holdsFiles(entry) && mountOfPath(entries, entry.mountPoint) == &entry) {
            points.push_back(entry.mountPoint);
        }
    }
    return points;
}

Result<FreeSpace> queryFreeSpace(const std::string& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return lastFailure();
    FreeSpace space;
    // Blocks are counted in units of f_frsize. Widening before the multiplication keeps the
    // product in 64 bits: 1000 blocks of 4096 bytes give 4096000.
    space.available =
        static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
    // Counts all free blocks, including those reserved for privileged users; it is not the
    // capacity of the file system.
    space.total =
        static_cast<std::int64_t>(info.f_bfree) * static_cast<std::int64_t>(info.f_frsize);
    return space;
}

Result<std::string> deviceLabel(const std::string& devicePath) {
    std::error_code error;
    // Resolves links in the given path, as the label links are resolved below, so that both sides
    // compare as the same device node.
    std::filesystem::path device = std::filesystem::canonical(devicePath, error);
    if (error) return failure(systemErrorCode(error.value()));
    // If the folder cannot be opened, the iterator equals the end, the loop does not run and the
    // answer is the empty label.
    for (const auto& link : std::filesystem::directory_iterator("/dev/disk/by-label", error)) {
        std::error_code linkError;
        // A link that does not resolve is passed over, and the search goes on with the next.
        if (std::filesystem::canonical(link.path(), linkError) == device && !linkError) {
            return decodeLabelName(link.path().filename().string());
        }
    }
    return std::string();
}

}  // namespace tolv::os
