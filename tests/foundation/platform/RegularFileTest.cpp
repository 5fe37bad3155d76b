// Opening a file to read it only when it is a regular file, never waiting: each kind of name
// answers what it is, and nothing but a regular file is ever opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "foundation/platform/RegularFile.h"
#include "tests/TemporaryFolder.h"
#include "tests/WatchedFifo.h"

namespace tolv {
namespace {

TEST(RegularFileTest, OnlyARegularFileOpensAndEveryOtherKindSaysWhatItIs) {
    const testsupport::TemporaryFolder folder("regular-file");
    const std::string regular = folder.path("regular");
    std::ofstream(regular, std::ios::binary) << std::string("a\0b", 3);
    std::filesystem::create_symlink(regular, folder.path("link"));
    std::filesystem::create_directory(folder.path("folder"));
    std::filesystem::create_symlink("/dev/null", folder.path("device"));
    testsupport::CWatchedFifo fifo(folder.path("fifo"));
    ASSERT_TRUE(fifo.Made());
    // A socket bound under a name; connecting to it is not opening it.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder.path("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        FileKind kind;
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {"regular", FileKind::Regular, 0, ""},
        {"link", FileKind::Regular, 0, ""},
        {"folder", FileKind::Folder, 0, "it is a folder, not a regular file"},
        {"device", FileKind::Device, 0, "it is a device, not a regular file"},
        {"fifo", FileKind::Fifo, 0, "it is a FIFO, not a regular file"},
        {"socket", FileKind::Socket, 0, "it is a socket, not a regular file"},
        {"missing", FileKind::Other, ENOENT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path(c.name);
        int error = -1;
        FileKind kind = FileKind::Other;
        const int descriptor = openRegularFile(path, error, kind);
        EXPECT_EQ(error, c.error);
        std::string bytes = "left over";
        std::string reason;
        const bool read = readRegularFile(path, bytes, reason);
        if (c.kind == FileKind::Regular && c.error == 0) {
            ASSERT_GE(descriptor, 0);
            EXPECT_EQ(kind, FileKind::Regular);
            // Reads through it are plain reads, which wait as reads from a file do.
            EXPECT_EQ(::fcntl(descriptor, F_GETFL) & O_NONBLOCK, 0);
            EXPECT_NE(::fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
            ::close(descriptor);
            EXPECT_TRUE(read);
            EXPECT_EQ(bytes, std::string("a\0b", 3));
            continue;
        }
        EXPECT_EQ(descriptor, -1);
        if (c.error == 0) EXPECT_EQ(kind, c.kind);
        EXPECT_FALSE(read);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(reason, c.error ? std::string(std::strerror(c.error)) : std::string(c.reason));
    }
    EXPECT_FALSE(fifo.Stop()) << "the FIFO was opened";
    ::close(socket);
}

}  // namespace
}  // namespace tolv
