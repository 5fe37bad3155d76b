/*
 * Opens and reads regular files and refuses names that stand for anything else. The kind is
 * checked twice, by path before the open and by descriptor after it, because the name can change
 * hands in between. A refusal travels as a pair, either a system error or error 0 with the kind
 * that was found, and describeRefusal turns the pair into words.
 */
#include "foundation/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolv {

namespace {

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
}

}  // namespace

FileKind fileKind(const std::string& path, int& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = errno;
        return FileKind::Other;
    }
    error = 0;
    return kindOf(info.st_mode);
}

int openRegularFile(const std::string& path, int& error, FileKind& kind) {
    // A file of another kind is not even opened: opening a device can have effects of its own.
    kind = fileKind(path, error);
    if (error != 0 || kind != FileKind::Regular) return -1;
    int descriptor = -1;
    do {
        // O_NONBLOCK keeps the open from waiting if a FIFO took the name after the first check;
        // O_NOCTTY keeps a terminal from becoming the controlling one.
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        error = errno;
        return -1;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        error = errno;
        ::close(descriptor);
        return -1;
    }
    kind = kindOf(info.st_mode);
    // The error is still 0 here, which tells the caller to look at the kind for the reason.
    if (kind != FileKind::Regular) {
        ::close(descriptor);
        return -1;
    }
    // A regular file's reads never wait on the flag; reads through the descriptor are plain
    // reads from here on.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

bool readRegularFile(const std::string& path, std::string& bytes, std::string& reason) {
    bytes.clear();
    int error = 0;
    FileKind kind = FileKind::Regular;
    const int descriptor = openRegularFile(path, error, kind);
    if (descriptor < 0) {
        reason = describeRefusal(error, kind);
        return false;
    }
    // The size is only a hint for the reservation. The loop reads until read() returns 0, so a
    // file that grows or shrinks meanwhile is still taken to its end.
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char piece[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(descriptor, piece, sizeof piece);
        if (count > 0) {
            bytes.append(piece, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            // Worded before the close, which may change errno. The bytes read so far are dropped
            // so that a failure never hands back part of a file.
            reason = describeRefusal(errno, FileKind::Regular);
            bytes.clear();
            ::close(descriptor);
            return false;
        }
    }
    ::close(descriptor);
    return true;
}

std::string describeRefusal(int error, FileKind kind) {
    if (error != 0) return std::strerror(error);
    switch (kind) {
        case FileKind::Regular:
            // Error 0 with a regular file names no cause, so the answer is the system's general
            // text for an invalid argument.
            return std::strerror(EINVAL);
        case FileKind::Folder:
            return "it is a folder, not a regular file";
        case FileKind::Fifo:
            return "it is a FIFO, not a regular file";
        case FileKind::Device:
            return "it is a device, not a regular file";
        case FileKind::Socket:
            return "it is a socket, not a regular file";
        case FileKind::Other:
            break;
    }
    return "it is a special file, not a regular file";
}

}  // namespace tolv
